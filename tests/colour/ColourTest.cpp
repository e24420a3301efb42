// Colour choices: what each choice recolours, the number it records for its kind, how the registry
// re-applies the recorded numbers, and the order of the colour palette's overlapping tabs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "colour/ChangeEyeColourScript.hpp"
#include "colour/ChangeGradientMap.hpp"
#include "colour/ChangeShirtColourScript.hpp"
#include "colour/ChangeSkinColour.hpp"
#include "colour/PlayerMaterialSwaper.hpp"
#include "colour/Tab_ColourPalette.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/silent/SilentAudioBackend.hpp"
#include "platform/render/GradientMap.hpp"
#include "support/StageFixture.hpp"

using namespace stagetest;
using platform::Material;
using platform::ShaderKind;

namespace {

using Map = std::shared_ptr<const platform::Image>;

// The red value keeps the maps apart. Tests compare the shared pointers, not the pixels, so an
// expected map must be the very object handed to the choice.
Map strip(int red) { return platform::makeGradientMap({{0, platform::Color::bytes(red, 40, 90)}}); }

std::shared_ptr<Material> recolourable(const std::string& name) {
    return Material::create(name, ShaderKind::GradientMap);
}

// Gives null for a piece without a renderer, without a material or without a map, so a comparison
// fails cleanly instead of crashing.
Map mapOf(SceneObject* piece) {
    auto* sprite = piece->get<platform::SpriteRenderer>();
    return sprite && sprite->material() ? sprite->material()->texture(platform::kGradientMapTexture)
                                        : nullptr;
}

// Unlike mapOf, this needs the piece to have a SpriteRenderer; a null result means the renderer
// has no material.
std::shared_ptr<Material> materialOf(SceneObject* piece) {
    return piece->get<platform::SpriteRenderer>()->material();
}

// Indices in the order of the registry's table.
int game::ActiveItems::*const kIndices[] = {
    &game::ActiveItems::SelectedColour,       &game::ActiveItems::SelectedEyeColour,
    &game::ActiveItems::SelectedSkinColour,   &game::ActiveItems::SelectedShirtColour,
    &game::ActiveItems::SelectedJacketColour, &game::ActiveItems::SelectedDressColour,
    &game::ActiveItems::SelectedBottomColour};

// The member pointers name the registry's list and index for a kind, which lets one test body run
// over all four. Exactly one of the flags is true in each row.
struct ClothingKind {
    const char* name;
    game::ObjectList game::ActiveItems::*worn;
    int game::ActiveItems::*index;
    bool top, jacket, dress, bottom;
};

// Tests pick rows by position (0 shirt, 1 jacket, 2 dress, 3 bottom), so the order must stay.
const ClothingKind kKinds[] = {
    {"Shirt", &game::ActiveItems::shirtToColour, &game::ActiveItems::SelectedShirtColour, true, false, false,
     false},
    {"Jacket", &game::ActiveItems::jacketToColour, &game::ActiveItems::SelectedJacketColour, false, true,
     false, false},
    {"Dress", &game::ActiveItems::dressToColour, &game::ActiveItems::SelectedDressColour, false, false, true,
     false},
    {"Bottom", &game::ActiveItems::bottomToColour, &game::ActiveItems::SelectedBottomColour, false, false,
     false, true},
};

// The stage with small palettes: hair colours 1, 3, 3 (two maps) and 5; eye colours 0 and 2; skin
// colours 0 and 4; clothing choices 0 and 2 of every kind, one shared material per kind; a front
// and a back hair style, an eye piece, and the skin on BaseBody and both arms.
struct Colours : StageFixture {
    // Declared before audio, which is built on it, so it is destroyed later.
    platform::SilentAudioBackend backend;
    std::unique_ptr<platform::AudioSystem> audio;
    // Each is shared by all pieces of its kind, so setting its map once recolours them together.
    std::shared_ptr<Material> hair = recolourable("Hair"), eyes = recolourable("Eyes"),
                              skin = recolourable("Skin");
    std::map<std::string, std::shared_ptr<Material>> garment;
    // Garment number 0 has no map on purpose: that choice returns a garment to its own colours.
    std::map<int, Map> hairMaps{{1, strip(1)}, {5, strip(5)}}, eyeMaps{{0, strip(10)}, {2, strip(12)}},
        skinMaps{{0, strip(20)}, {4, strip(24)}}, garmentMaps{{2, strip(32)}};
    // Two buttons carry the number 3 with different maps, which shows whether one or both of them
    // are applied.
    Map threeA = strip(3), threeB = strip(33);
    game::BTNHair *fringe = nullptr, *tails = nullptr, *roundEyes = nullptr;
    std::map<std::string, SceneObject*> choices;  // "Shirt2", "Jacket0", ...

    // The base comes first because it provides the engine. The audio service and beforeLoad are
    // both in place before open(), so the stage loads with sound available and the registry
    // gathers its lists from the palettes built here.
    void SetUp() override {
        StageFixture::SetUp();
        audio = std::make_unique<platform::AudioSystem>(backend);
        engine.setService(audio.get());
        beforeLoad = [this] { buildPalettes(); };
        open();
    }
    // The audio system goes before the fixture's engine unloads the stage.
    void TearDown() override {
        // audio belongs to this derived struct and is destroyed before the fixture's part, so the
        // engine must let go of the pointer first.
        engine.setService<platform::AudioSystem>(nullptr);
        StageFixture::TearDown();
    }

    // Works for any choice script with ScriptHolder, ColourNumber and m_MainTexture. The map may
    // be null, and since it is passed by value, moving it leaves the caller's copy intact.
    template <class T>
    T* choice(SceneObject* parent, const std::string& name, int number, Map map) {
        SceneObject* o = scene->create(name, parent);
        auto* c = o->add<T>();
        c->ScriptHolder = holder;
        c->ColourNumber = number;
        c->m_MainTexture = std::move(map);
        return c;
    }

    void buildPalettes() {
        fringe = addHair("Fringe", registry->HairCategory1);
        tails = addHair("Tails", registry->HairCategory4);
        roundEyes = addHair("RoundEyes", registry->EyeCategory);
        // The material goes on the original pieces before the stage loads. The copies worn later
        // show the same map, as the hair tests check.
        for (auto* b : {fringe, tails})
            b->attachedClothingItem->get<platform::SpriteRenderer>()->setMaterial(hair);
        roundEyes->attachedClothingItem->get<platform::SpriteRenderer>()->setMaterial(eyes);

        registry->Palette_HairColourBtns = scene->create("Palette_HairColourBtns", canvas);
        // The order of creation matters: the gathered list is expected as Hair1, Hair3a, Hair3b,
        // Hair5, and for number 3 the later button's map is the one left showing.
        choice<game::ChangeGradientMap>(registry->Palette_HairColourBtns, "Hair1", 1, hairMaps[1]);
        scene->create("PaletteTitle", registry->Palette_HairColourBtns);  // not a colour: left out
        choice<game::ChangeGradientMap>(registry->Palette_HairColourBtns, "Hair3a", 3, threeA);
        choice<game::ChangeGradientMap>(registry->Palette_HairColourBtns, "Hair3b", 3, threeB);
        choice<game::ChangeGradientMap>(registry->Palette_HairColourBtns, "Hair5", 5, hairMaps[5]);

        SceneObject* eyePalette = scene->create("EyePalette", canvas);
        // A std::map runs in ascending key order, so number 0 is created before the higher one,
        // here and for the skins below; the gathered skin list is expected in that order.
        for (auto& [number, map] : eyeMaps) {
            auto* c =
                choice<game::ChangeEyeColourScript>(eyePalette, "Eye" + std::to_string(number), number, map);
            // Both fields hold the same material, so these choices change its map without swapping
            // the piece's material.
            c->Default = c->materialtobeassigned = eyes;
            // The eye list is filled by hand, while the hair and skin lists are left for the
            // registry to gather from their parents.
            registry->eyesColourBTNList.push_back(c->object());
        }
        registry->SkinColourContent = scene->create("SkinColourContent", canvas);
        for (auto& [number, map] : skinMaps)
            choice<game::ChangeSkinColour>(registry->SkinColourContent, "Skin" + std::to_string(number),
                                           number, map)
                ->materialtobeassigned = skin;
        // These three pieces must end up as skinToColour after loading.
        registry->DragSkinsToColourHere = {registry->BaseBody, registry->ArmLeft, registry->ArmRight};
        for (SceneObject* s : registry->DragSkinsToColourHere)
            s->get<platform::SpriteRenderer>()->setMaterial(skin);

        for (const ClothingKind& kind : kKinds) buildClothing(kind);
        // The tests ask this source whether it is playing to learn that a choice clicked.
        registry->BTNSound = scene->create("BTNSound");
        registry->BTNSound->add<platform::AudioSource>()->clip =
            platform::AudioClip::tone("Click", 880, 0.5f, 0.3f, 8000);
    }

    // The conditional yields one of the registry's four fields itself, not a copy, so the
    // assignment stores the parent there. Whatever is not a top, jacket or dress falls to the
    // bottoms.
    void buildClothing(const ClothingKind& kind) {
        SceneObject* parent = scene->create(std::string("All") + kind.name + "ColourParent", bubble);
        (kind.top      ? registry->AllShirtColourParent
         : kind.jacket ? registry->AllJacketColourParent
         : kind.dress  ? registry->AllDressColourParent
                       : registry->AllBottomColourParent) = parent;
        garment[kind.name] = recolourable(kind.name);
        // Number 0 gets a null map and number 2 a real one. Both know the default material and the
        // kind's shared material, so pressing 2 and then 0 goes from one to the other.
        for (int number : {0, 2}) {
            auto* c = choice<game::ChangeShirtColourScript>(parent, kind.name + std::to_string(number),
                                                            number, number ? garmentMaps[number] : nullptr);
            c->materialSpriteDefault = defaultMaterial;
            c->assignedmaterial = garment[kind.name];
            // There is no flag for tops: a shirt choice is the one with all three false.
            c->JacketColour = kind.jacket;
            c->DressColour = kind.dress;
            c->BottomColour = kind.bottom;
            choices[kind.name + std::to_string(number)] = c->object();
        }
    }

    // Presses a clothing choice as its button would.
    void pressClothing(const ClothingKind& kind, int number) {
        // Only numbers 0 and 2 were built. Another number would make operator[] insert a null
        // pointer, which is then dereferenced. Tops have their own entry point; the other kinds
        // share ChangeColour and are told apart by their flags.
        auto* c = choices[kind.name + std::to_string(number)]->get<game::ChangeShirtColourScript>();
        if (kind.top)
            c->ChangeShirtColour();
        else
            c->ChangeColour();
    }

    // Puts the piece straight into the kind's list without pressing a wardrobe button. The parent
    // is TopCategory for every kind, because only the list matters here. The piece starts with no
    // material, which later checks rely on.
    SceneObject* wear(const ClothingKind& kind) {
        SceneObject* worn = addChild(std::string(kind.name) + "Worn", registry->TopCategory);
        (registry->*kind.worn).push_back(worn);
        return worn;
    }

    // Finds hidden objects too, as palettes may be closed. The name has to exist, or the call goes
    // through a null pointer.
    template <class T>
    T* button(const std::string& name) {
        return scene->findIncludingInactive(name)->get<T>();
    }
    // Follows the order of kIndices: hair, eyes, skin, top, jacket, dress, bottom. The expected
    // rows in the tests are written in that order.
    std::vector<int> indices() const {
        std::vector<int> out;
        for (auto field : kIndices) out.push_back(registry->*field);
        return out;
    }
    void setIndices(int value) {
        for (auto field : kIndices) registry->*field = value;
    }
};

TEST_F(Colours, CreationGathersTheListsAndShowsHairColourFive) {
    const auto named = [this](const char* n) { return scene->findIncludingInactive(n); };
    // PaletteTitle sits between Hair1 and Hair3a in the palette but carries no choice script, so
    // it must not appear.
    EXPECT_EQ(registry->HairColours,
              (game::ObjectList{named("Hair1"), named("Hair3a"), named("Hair3b"), named("Hair5")}));
    EXPECT_EQ(registry->hairsToColour,
              (game::ObjectList{fringe->attachedClothingItem, tails->attachedClothingItem}))
        << "the hair placed in the scene, front holder first; no copies yet";
    EXPECT_EQ(registry->skinColourBTNList, (game::ObjectList{named("Skin0"), named("Skin4")}));
    EXPECT_EQ(registry->skinToColour, registry->DragSkinsToColourHere);
    // No test code chose a colour yet: loading itself selects number 5 and puts its map on the
    // shared hair material.
    EXPECT_EQ(registry->SelectedColour, 5);
    EXPECT_EQ(hair->texture(platform::kGradientMapTexture), hairMaps[5]);
}

TEST_F(Colours, WardrobeHairButtonsAndExtraHairAreGatheredAfterTheHolders) {
    // This replaces the hook set in SetUp, so it has to call buildPalettes itself before adding
    // the extra hair; the load() below then gathers from both.
    beforeLoad = [this] {
        buildPalettes();
        registry->extrahairsToColour = {addChild("LooseStrand", girl)};
        registry->BTN_HairContent = scene->create("BTN_HairContent", canvas);
        scene->create("HairPageTitle", registry->BTN_HairContent);
        // Only the button moves under BTN_HairContent. Its piece stays with the holder, which is
        // why Bob and BobBTN both appear in the list, far apart.
        addHair("Bob", registry->HairCategory2)->object()->setParent(registry->BTN_HairContent);
    };
    load();
    const auto named = [this](const char* n) { return scene->findIncludingInactive(n); };
    // Holders come first in category order (1, 2, 4), then the extra hair already listed, then the
    // wardrobe buttons themselves. HairPageTitle is left out.
    EXPECT_EQ(registry->hairsToColour, (game::ObjectList{named("Fringe"), named("Bob"), named("Tails"),
                                                         named("LooseStrand"), named("BobBTN")}));
}

TEST_F(Colours, EachChoiceRecordsItsNumberForItsKindOnly) {
    roundEyes->ClickedOnItem();  // makes the eye piece the eye choices colour
    // Every kind needs a garment on, because a clothing choice with nothing to colour leaves its
    // index alone.
    for (const ClothingKind& kind : kKinds) wear(kind);
    struct Case {
        const char* what;
        std::function<void()> press;
        std::vector<int> expected;  // hair, eyes, skin, top, jacket, dress, bottom
    };
    const Case cases[] = {
        {"hair",
         [&] { button<game::ChangeGradientMap>("Hair1")->AssignMaterialToTheThreeObjects(); },
         {1, -1, -1, -1, -1, -1, -1}},
        {"eyes",
         [&] { button<game::ChangeEyeColourScript>("Eye2")->ChangeEyeColour(); },
         {-1, 2, -1, -1, -1, -1, -1}},
        {"skin",
         [&] { button<game::ChangeSkinColour>("Skin4")->ChangeToSkinColour(); },
         {-1, -1, 4, -1, -1, -1, -1}},
        {"top", [&] { pressClothing(kKinds[0], 2); }, {-1, -1, -1, 2, -1, -1, -1}},
        {"jacket", [&] { pressClothing(kKinds[1], 2); }, {-1, -1, -1, -1, 2, -1, -1}},
        {"dress", [&] { pressClothing(kKinds[2], 2); }, {-1, -1, -1, -1, -1, 2, -1}},
        {"bottom", [&] { pressClothing(kKinds[3], 2); }, {-1, -1, -1, -1, -1, -1, 2}},
    };
    for (const Case& c : cases) {
        // No choice uses -1, so any other value afterwards was written by this press. Pressing the
        // jacket's number 2 must give 2 in the fifth place and -1 in the other six.
        setIndices(-1);
        c.press();
        EXPECT_EQ(indices(), c.expected) << c.what;
    }
}

// Number 2 puts the kind's shared material on the garment; number 0 swaps the default material
// back in and leaves the shared one alone. Garments pile up over the loop, but each kind has its
// own list.
TEST_F(Colours, ClothingChoiceRecoloursTheWornGarmentAndNumberZeroGivesItsOwnColoursBack) {
    for (const ClothingKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        SceneObject* worn = wear(kind);
        // Opened by hand so that the later false can only come from the choice.
        bubbleAnimator->setBool("isOpen", true);
        pressClothing(kind, 2);
        EXPECT_EQ(materialOf(worn), garment[kind.name]);
        EXPECT_EQ(mapOf(worn), garmentMaps[2]);
        EXPECT_FALSE(bubbleAnimator->getBool("isOpen")) << "a choice closes the bubble";
        pressClothing(kind, 0);
        EXPECT_EQ(materialOf(worn), defaultMaterial);
        EXPECT_EQ(garment[kind.name]->texture(platform::kGradientMapTexture), garmentMaps[2])
            << "the kind's material keeps its map for the next garment";
    }
}

TEST_F(Colours, ATopChoiceWithNoTopToColourKeepsTheIndexButStillClicksAndCloses) {
    // 7 matches no choice and nothing is worn, so either a written 2 or a reset would show.
    registry->SelectedShirtColour = 7;
    bubbleAnimator->setBool("isOpen", true);
    pressClothing(kKinds[0], 2);
    EXPECT_EQ(registry->SelectedShirtColour, 7);
    EXPECT_TRUE(registry->BTNSound->get<platform::AudioSource>()->isPlaying());
    EXPECT_FALSE(bubbleAnimator->getBool("isOpen"));
}

TEST_F(Colours, HairColourReachesStylesPutOnLaterAndIsReappliedByNumber) {
    fringe->ClickedOnItem();
    button<game::ChangeGradientMap>("Hair1")->AssignMaterialToTheThreeObjects();
    // No colour is chosen after this click: the new copy shows Hair1's map because it refers to
    // the same material.
    tails->ClickedOnItem();  // put on after the colour was chosen
    EXPECT_EQ(mapOf(tails->attachedClothingItemClone), hairMaps[1]);
    EXPECT_EQ(mapOf(fringe->attachedClothingItemClone), hairMaps[1]);
    struct Case {
        int selected;
        Map shown;
    };
    // Both buttons numbered 3 apply, in list order; a number no button carries changes nothing.
    const Case cases[] = {{5, hairMaps[5]}, {3, threeB}, {9, threeB}, {1, hairMaps[1]}};
    // The cases build on each other: 9 expects threeB only because 3 ran just before it. Setting
    // the index alone changes nothing on screen; GetSelectedHairColour looks the number up and
    // applies it.
    for (const Case& c : cases) {
        registry->SelectedColour = c.selected;
        registry->GetSelectedHairColour();
        EXPECT_EQ(mapOf(tails->attachedClothingItemClone), c.shown) << "number " << c.selected;
    }
    // Starts from number 1, left by the last case, so both the index and the map have to move back
    // to 5.
    registry->ResetHairColour();
    EXPECT_EQ(registry->SelectedColour, 5);
    EXPECT_EQ(mapOf(fringe->attachedClothingItemClone), hairMaps[5]);
}

// Numbers are written straight into the registry, as if restored, and one call must apply them
// all. Eyes and clothes need a worn piece first; the skin pieces are already listed.
TEST_F(Colours, GetSelectedColourReappliesSkinEyesAndClothes) {
    roundEyes->ClickedOnItem();
    SceneObject* top = wear(kKinds[0]);
    SceneObject* dress = wear(kKinds[2]);
    registry->SelectedSkinColour = 4;
    registry->SelectedEyeColour = 2;
    registry->SelectedShirtColour = 2;
    registry->SelectedDressColour = 9;  // no such dress colour: the dress stays as it is
    registry->GetSelectedColour();
    for (SceneObject* s : registry->skinToColour) EXPECT_EQ(mapOf(s), skinMaps[4]) << s->name();
    EXPECT_EQ(mapOf(roundEyes->attachedClothingItemClone), eyeMaps[2]);
    EXPECT_EQ(materialOf(top), garment["Shirt"]);
    EXPECT_EQ(mapOf(top), garmentMaps[2]);
    // Still null, as wear() left it: number 9 matched no dress choice, so not even the shared
    // material was assigned.
    EXPECT_EQ(materialOf(dress), nullptr);
    EXPECT_TRUE(registry->BTNSound->get<platform::AudioSource>()->isPlaying()) << "the top's choice clicks";
}

TEST_F(Colours, OneSharedMaterialRecoloursEveryPieceThatRefersToIt) {
    // A pose arm outside the skin list shares the material, so it follows the skin choice too.
    SceneObject* poseArm = addArm("WaveArm", true);
    // The arm is never added to skinToColour, so only the shared material can bring it the new
    // map.
    poseArm->get<platform::SpriteRenderer>()->setMaterial(skin);
    button<game::ChangeSkinColour>("Skin4")->ChangeToSkinColour();
    for (SceneObject* s : {registry->BaseBody, registry->ArmLeft, registry->ArmRight, poseArm}) {
        EXPECT_EQ(materialOf(s), skin) << s->name();
        EXPECT_EQ(materialOf(s)->activeGradientMap(), skinMaps[4]) << s->name();
    }
}

TEST_F(Colours, AnEyeChoiceWithoutAMapOnlySwapsTheMaterial) {
    roundEyes->ClickedOnItem();
    // Made after loading and not put in the registry's eye list, so it is pressed directly. Its
    // two materials differ, which makes the swap visible.
    auto* plainEyes = choice<game::ChangeEyeColourScript>(canvas, "EyePlain", 6, nullptr);
    plainEyes->Default = eyes;
    plainEyes->materialtobeassigned = defaultMaterial;
    plainEyes->ChangeEyeColour();
    EXPECT_EQ(materialOf(roundEyes->attachedClothingItemClone), defaultMaterial);
    EXPECT_EQ(registry->SelectedEyeColour, 6);
    // Nothing earlier in this test gave the eye material a map, so null proves the choice did not
    // write to it.
    EXPECT_EQ(eyes->texture(platform::kGradientMapTexture), nullptr)
        << "the shared eye material is untouched";
}

TEST_F(Colours, MaterialSwaperGivesItsObjectTheMaterialBeforeTheFirstFrame) {
    SceneObject* o = addChild("Piece", girl);
    o->setActive(true);
    auto* swap = scene->create("Swap")->add<game::PlayerMaterialSwaper>();
    swap->Object = o;
    swap->Material1 = skin;
    // Setting the fields does nothing by itself; the material arrives during the single frame that
    // follows.
    EXPECT_EQ(materialOf(o), nullptr);
    frames(1);
    EXPECT_EQ(materialOf(o), skin);
}

// The palette's tabs: the pressed one goes to the front, lit; the others take their fixed places.
struct Tabs : Colours {
    SceneObject* group = nullptr;
    std::map<std::string, SceneObject*> tab;

    void SetUp() override {
        Colours::SetUp();
        group = scene->create("PaletteTabs", canvas);
        // All four objects are created before any script is added, because every tab refers to all
        // of them. This order, HairDyeCol, SkinCol, EyeCol, HairCol, is also the starting sibling
        // order.
        for (const char* name : {"HairDyeCol", "SkinCol", "EyeCol", "HairCol"}) {
            tab[name] = scene->create(name, group);
            tab[name]->add<platform::UiImage>();
        }
        for (auto& [name, o] : tab) {
            auto* c = o->add<game::Tab_ColourPalette>();
            c->SkinCol = tab["SkinCol"];
            c->EyeCol = tab["EyeCol"];
            c->HairCol = tab["HairCol"];
            c->HairDyeCol = tab["HairDyeCol"];
            // The sprites carry only a name, which pictures() reads back: "SkinCol lit" says both
            // that a tab is lit and whose picture it has.
            c->selectedSprite.name = name + " lit";
            c->deselectedSprite.name = "dim";
        }
    }
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (SceneObject* c : group->children()) out.push_back(c->name());
        return out;
    }
    std::vector<std::string> pictures() const {
        std::vector<std::string> out;
        for (SceneObject* c : group->children()) out.push_back(c->get<platform::UiImage>()->sprite().name);
        return out;
    }
};

TEST_F(Tabs, ThePressedTabComesToTheFrontAndTheOthersTakeTheirPlaces) {
    struct Case {
        const char* pressed;
        std::vector<std::string> backToFront;
    };
    // The first press tells fixed places from merely moving one tab. From the starting order,
    // moving SkinCol alone would leave EyeCol before HairCol, but HairCol is expected before
    // EyeCol.
    const Case cases[] = {
        {"SkinCol", {"HairDyeCol", "HairCol", "EyeCol", "SkinCol"}},
        {"EyeCol", {"HairDyeCol", "HairCol", "SkinCol", "EyeCol"}},
        {"HairCol", {"HairDyeCol", "SkinCol", "EyeCol", "HairCol"}},
        {"HairDyeCol", {"SkinCol", "EyeCol", "HairCol", "HairDyeCol"}},
    };
    // Each press starts from the order the one before left.
    for (const Case& c : cases) {
        tab[c.pressed]->get<game::Tab_ColourPalette>()->BringTabToTop();
        EXPECT_EQ(order(), c.backToFront) << c.pressed;
        // The three tabs behind must be dim, including the one lit by the press before, and the
        // front one must show its own lit picture.
        EXPECT_EQ(pictures(),
                  (std::vector<std::string>{"dim", "dim", "dim", std::string(c.pressed) + " lit"}))
            << c.pressed;
    }
}

TEST_F(Tabs, ATabThatIsNoneOfTheFourOnlyComesToTheFront) {
    SceneObject* other = scene->create("OtherTab", group);
    other->add<platform::UiImage>();
    auto* c = other->add<game::Tab_ColourPalette>();
    c->SkinCol = tab["SkinCol"];
    c->EyeCol = tab["EyeCol"];
    c->HairCol = tab["HairCol"];
    c->HairDyeCol = tab["HairDyeCol"];
    // Starts the fifth tab at the back: OtherTab, HairDyeCol, SkinCol, EyeCol, HairCol. The press
    // takes it to index 3, the last place in a group of four, so with five tabs HairCol stays last
    // and the others keep their order.
    other->setAsFirstSibling();
    c->BringTabToTop();
    EXPECT_EQ(order(), (std::vector<std::string>{"HairDyeCol", "SkinCol", "EyeCol", "OtherTab", "HairCol"}));
}

}  // namespace
