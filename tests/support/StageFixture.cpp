/*
 * Builds a live stage out of real behaviours and gives tests the means to press it and read the
 * result. SetUp() readies the services and registers build() with the engine; load() runs it, and
 * open() adds a frame. build() writes what it creates into the registry's fields, and the add
 * helpers take their parents from there, so they work from beforeLoad onwards and not before the
 * scene is built. Taps go through the input system in frame pixels, while the boxes are placed in
 * canvas reference units. The worn list in the registry is what the reading helpers report from.
 */
#include "support/StageFixture.hpp"

#include <algorithm>
#include <utility>

#include "colour/ColourRules.hpp"
#include "platform/render/SortingLayers.hpp"
#include "settings/KeptSettingsReader.hpp"
#include "stage/AttachToHair.hpp"
#include "stage/MoveSystem.hpp"

namespace stagetest {

namespace {

// Every holder the registry knows, so the wardrobe rules can tell them apart.
const std::pair<const char*, SceneObject * game::ActiveItems::*> kHolders[] = {
    {"HairCategory1", &game::ActiveItems::HairCategory1},
    {"EyeCategory", &game::ActiveItems::EyeCategory},
    {"EyeBrowCategory", &game::ActiveItems::EyeBrowCategory},
    {"MouthCategory", &game::ActiveItems::MouthCategory},
    {"UnderGarmentCategory", &game::ActiveItems::UnderGarmentCategory},
    {"SocksCategory", &game::ActiveItems::SocksCategory},
    {"ShoeCategory", &game::ActiveItems::ShoeCategory},
    {"PantsCategory", &game::ActiveItems::PantsCategory},
    {"TopCategory", &game::ActiveItems::TopCategory},
    {"DressCategory", &game::ActiveItems::DressCategory},
    {"JacketCategory", &game::ActiveItems::JacketCategory},
    {"AccessoryClothesEtcCategory", &game::ActiveItems::AccessoryClothesEtcCategory},
    {"AccessoryCategory", &game::ActiveItems::AccessoryCategory},
    {"PetCategory", &game::ActiveItems::PetCategory},
    {"PetACCCategory", &game::ActiveItems::PetACCCategory},
    {"HairCategory2", &game::ActiveItems::HairCategory2},
    {"HairCategory3", &game::ActiveItems::HairCategory3},
    {"HairCategory4", &game::ActiveItems::HairCategory4},
    {"EyeBackCategory", &game::ActiveItems::EyeBackCategory},
    {"MakeUpCategory", &game::ActiveItems::MakeUpCategory},
    {"HairCategoryDye", &game::ActiveItems::HairCategoryDye},
    {"HairCategoryDyeBack", &game::ActiveItems::HairCategoryDyeBack},
    {"ArmLeftCategory", &game::ActiveItems::ArmLeftCategory},
    {"ArmRightCategory", &game::ActiveItems::ArmRightCategory},
};

// Each name stands beside the registry field it fills, so buildControls() creates and stores the
// object in one loop. bookkeepingRan() depends on the ButtonDelete row.
const std::pair<const char*, SceneObject * game::ActiveItems::*> kEditButtons[] = {
    {"ButtonFlip", &game::ActiveItems::ButtonFlip},
    {"ButtonUndo", &game::ActiveItems::ButtonUndo},
    {"ButtonRedo", &game::ActiveItems::ButtonRedo},
    {"ButtonbringtoTop", &game::ActiveItems::ButtonbringtoTop},
    {"ButtonMagnet", &game::ActiveItems::ButtonMagnet},
    {"ButtonDelete", &game::ActiveItems::ButtonDelete},
};

// Made on the first call and shared by the sprites of all later ones, which is why it is handed
// out as const. At 100 pixels per unit the 2x2 picture is 0.02 world units wide, and a pivot of
// (1, 1) is its centre.
std::shared_ptr<const platform::Image> tinyImage() {
    static const std::shared_ptr<const platform::Image> image = [] {
        auto i = std::make_shared<platform::Image>(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) i->setPixel(x, y, {200, 80, 120, 255});
        return i;
    }();
    return image;
}

}  // namespace

// Nothing of the scene exists after this: scene, registry and the other pointers stay null until
// load() runs the builder. A test sets beforeLoad in between.
void StageFixture::SetUp() {
    // Layer names passed to addItem(), addChild() and the other sprite helpers are meant to come
    // from this list.
    platform::SortingLayers::of(engine).set(
        {"Background", "Body", "Default", "Pants", "Tops", "ACCESSORIES", "UI"});
    // Storage comes first because Prefs is constructed on it, and both are services before the
    // builder can run, so behaviours can reach them from their creation step. The two members are
    // declared ahead of the engine and therefore outlive it.
    storage.ensureFolders();
    engine.setService(&storage);
    prefs = std::make_unique<platform::Prefs>(prefsFile(), &storage);
    engine.setService(prefs.get());
    engine.setService(&input);
    music.addGroup("Music");
    music.exposeParameter("MusicVol", "Music");
    sfx.addGroup("SFX");
    sfx.exposeParameter("SFX_MasterVol", "SFX");
    engine.addSystem(&input);
    // Half the canvas reference size on both axes, so a box corner at reference (600, 100) lands
    // on frame pixel (300, 50).
    input.setFrameSize(540, 960);
    engine.scenes().addToBuild("stage", [this](platform::Scene& s) { build(s); });
}

// The engine keeps a plain pointer to input, and input, declared later, is destroyed before the
// engine. Taking it out here keeps that pointer from dangling.
void StageFixture::TearDown() { engine.removeSystem(&input); }

// Index 0 is the one scene SetUp() registers. Loading again runs build() again and points the
// fixture's fields at the new objects; pointers a test kept itself still refer to the earlier
// scene.
void StageFixture::load() { engine.scenes().loadNow(0); }

void StageFixture::open() {
    load();
    engine.frame();
}

// The old Prefs must stay alive until open() has replaced the scene that was using it, so the new
// one is made the service first and moved into prefs last. Items a test added to the previous run
// are not carried over; beforeLoad, if set, runs again and can add them.
void StageFixture::relaunch() {
    auto next = std::make_unique<platform::Prefs>(prefsFile(), &storage);
    engine.setService(next.get());
    open();
    prefs = std::move(next);
}

// The order matters: the registry comes before the parts that store themselves in it, the canvas
// before the bubble and the player's page, and the holders and canvas before the shorts.
void StageFixture::build(platform::Scene& s) {
    scene = &s;
    // Restarts the button grid, so a reloaded stage places its buttons where the first one did.
    wardrobeButtons_ = 0;
    holder = s.create("ScriptHolder");
    registry = holder->add<game::ActiveItems>();
    history = holder->add<game::HistoryStates>();
    holder->add<game::ColourRules>();
    holder->add<game::KeptSettingsReader>();
    registry->ScriptHolder = holder;
    history->ScriptHolder = holder;
    registry->MusicMixer = &music;
    registry->SFXMixer = &sfx;
    registry->materialSpriteDefault = defaultMaterial;
    buildGirl(s);
    buildControls(s);
    buildBubble(s);
    SceneObject* playerObject = s.create("Player");
    player = playerObject->add<game::Player>();
    player->ScriptHolder = holder;
    player->Btn_Content_Array = {canvas};
    registry->PlayerwithScript = playerObject;
    history->Player = playerObject;
    // Takes grid slot 0, so the first item a test adds gets slot 1, at reference (130, 1400).
    shorts = addItem("Shorts", registry->PantsCategory, {.layer = "Pants"});
    registry->DefaultShortBTN = shorts->object();
    // Last, so the hook can use the registry and all the add helpers while the scene is still
    // cold.
    if (beforeLoad) beforeLoad();
}

// With the girl at (2, 1), a template at local (0.5, -1) under a holder stands at world (2.5, 0).
// Code that mixes up the two spaces therefore gives a visibly different position.
void StageFixture::buildGirl(platform::Scene& s) {
    girl = s.create("Girl");
    girl->setLocalPosition(Vec3{2, 1, 0});
    registry->BaseBody = spriteObject("BaseBody", girl, "Body");
    registry->DefaultShirt = spriteObject("DefaultShirt", girl, "Body");
    registry->PosenohandsLeft = s.create("PosenohandsLeft", girl);
    registry->PosenohandsRight = s.create("PosenohandsRight", girl);
    // Has to precede the arms below, which are parented to two of these holders.
    for (const auto& [name, field] : kHolders) registry->*field = s.create(name, girl);
    registry->ArmLeft = spriteObject("ArmLeft", registry->ArmLeftCategory, "Body");
    registry->ArmRight = spriteObject("ArmRight", registry->ArmRightCategory, "Body");
    registry->SecondHairMask = s.create("SecondHairMask", girl);
    registry->SecondHairBackMask = s.create("SecondHairBackMask", girl);
    registry->SecondHairMask->setActive(false);
    registry->SecondHairBackMask->setActive(false);
}

void StageFixture::buildControls(platform::Scene& s) {
    canvas = s.create("Canvas");
    canvas->add<platform::Canvas>()->setReferenceResolution({1080, 1920});
    canvas->add<platform::RectTransform>();
    for (const auto& [name, field] : kEditButtons) {
        registry->*field = s.create(name, canvas);
        (registry->*field)->add<platform::Button>();
    }
    registry->SettingsMagnetSwitch = s.create("SettingsMagnetSwitch", canvas);
    registry->SettingsMagnetSwitch->add<platform::Slider>()->setRange(0, 1);
    registry->TutorialBTN = s.create("TutorialBTN", canvas);
    registry->TutorialBTN->add<platform::Button>()->onClick.addListener([this] { ++tutorialOpened; });
    registry->BTN_PoseContent = s.create("BTN_PoseContent", canvas);
    for (const char* pose : {"PoseStand", "PoseWave", "PoseSit"}) s.create(pose, registry->BTN_PoseContent);
    // Shares its corner of the canvas with the button grid: the grid's fourth row starts at y 1730
    // and reaches 1830, so slot 27 overlaps this box. The 27 slots before it, the shorts'
    // included, stay clear.
    elsewhere = box("Elsewhere", {20, 1800}, {100, 100}, canvas);
    elsewhere->add<platform::Button>();
}

// Needs the canvas and holder already made. The bubble is its own Panel, so what UnderBubbles does
// to its panel happens to this object.
void StageFixture::buildBubble(platform::Scene&) {
    bubble = box("ColourBubble", {600, 100}, {400, 400}, canvas);
    bubbleControl = bubble->add<game::UnderBubbles>();
    bubbleControl->Panel = bubble;
    bubbleControl->ScriptHolder = holder;
    bubble->add<game::HideItems>();
    bubbleAnimator = bubble->add<platform::Animator>();
    bubbleAnimator->addBool("isOpen");
    registry->ClothingColourBubble = bubble;
}

// Takes `at` as the top left corner, measured down from the parent's top left. UI y grows upwards,
// hence the negated y: (20, 1400) becomes an anchored position of (20, -1400).
SceneObject* StageFixture::box(const std::string& name, Vec2 at, Vec2 size, SceneObject* parent) {
    SceneObject* o = scene->create(name, parent);
    auto* rect = o->add<platform::RectTransform>();
    rect->setAnchors({0, 1}, {0, 1});
    rect->setPivot({0, 1});
    rect->setAnchoredPosition({at.x, -at.y});
    rect->setSizeDelta(size);
    o->add<platform::UiImage>();
    return o;
}

// The object is left active. Callers that want it hidden, such as addArm(), switch it off
// afterwards.
SceneObject* StageFixture::spriteObject(const std::string& name, SceneObject* parent,
                                        const std::string& layer) {
    SceneObject* o = scene->create(name, parent);
    auto* sprite = o->add<platform::SpriteRenderer>();
    sprite->setSprite({tinyImage(), {1, 1}, 100, name});
    sprite->setSortingLayer(layer);
    return o;
}

// The child itself is active; it is out of sight just as long as something above it, such as a
// hidden template, is inactive.
SceneObject* StageFixture::addChild(const std::string& name, SceneObject* parent, const std::string& layer) {
    return spriteObject(name, parent, layer);
}

// Each call uses up one slot, so the order of adding decides the place. Slot 10 is column 10 % 9 =
// 1 and row 10 / 9 = 1, which gives (130, 1510).
SceneObject* StageFixture::buttonBox(const std::string& name) {
    const int slot = wardrobeButtons_++;
    const Vec2 at{20.0f + 110.0f * static_cast<float>(slot % 9),
                  1400.0f + 110.0f * static_cast<float>(slot / 9)};
    SceneObject* o = box(name + "BTN", at, {100, 100}, canvas);
    o->add<platform::Button>();
    return o;
}

// Wires the behaviour but connects no click; the caller decides which method a tap runs.
game::BTN_Instantiate* StageFixture::wardrobeButton(const std::string& name, SceneObject* templ,
                                                    SceneObject* category) {
    SceneObject* o = buttonBox(name);
    auto* b = o->add<game::BTN_Instantiate>();
    b->attachedClothingItem = templ;
    b->CategoryParent = category;
    b->ScriptHolder = holder;
    return b;
}

game::BTN_Instantiate* StageFixture::addItem(const std::string& name, SceneObject* category,
                                             ItemOptions options) {
    SceneObject* templ = scene->create(name, category);
    templ->setActive(false);  // first, so nothing below wakes up in a live scene
    templ->setLocalPosition(options.at);
    auto* sprite = templ->add<platform::SpriteRenderer>();
    sprite->setSprite({tinyImage(), {1, 1}, 100, name});
    sprite->setSortingLayer(options.layer);
    // olderDrag is tested first and wins, since draggable is true by default and would otherwise
    // hide it.
    if (options.olderDrag)
        templ->add<game::MoveSystem>()->ScriptHolder = holder;
    else if (options.draggable)
        templ->add<game::DragandDrop>();
    else
        templ->add<game::AddToList>();
    game::BTN_Instantiate* b = wardrobeButton(name, templ, category);
    b->object()->get<platform::Button>()->onClick.addListener([b] { b->TurnItemOn(); });
    return b;
}

game::BTN_Instantiate* StageFixture::addAccessory(const std::string& name, SceneObject* category, int max) {
    game::BTN_Instantiate* b = addItem(name, category, {.layer = "ACCESSORIES"});
    auto& click = b->object()->get<platform::Button>()->onClick;
    // addItem() has already connected TurnItemOn; left in place, one tap would run both methods.
    click.removeAllListeners();
    click.addListener([b] { b->TurnACCon(); });
    b->MaxTimesToInstantiate = max;
    return b;
}

game::BTNHair* StageFixture::addHair(const std::string& name, SceneObject* category, HairOptions options) {
    SceneObject* templ = scene->create(name, category);
    templ->setActive(false);
    templ->setLocalPosition(options.at);
    auto* sprite = templ->add<platform::SpriteRenderer>();
    sprite->setSprite({tinyImage(), {1, 1}, 100, name});
    sprite->setSortingLayer("Body");
    if (options.draggable)
        templ->add<game::DragandDrop>();
    else
        templ->add<game::AddToList>();
    // Eyes, brows and mouth match none of these and go without the behaviour, as do the two dye
    // holders. The four are separate objects, so it is added at most once.
    for (SceneObject* hair :
         {registry->HairCategory1, registry->HairCategory2, registry->HairCategory3, registry->HairCategory4})
        if (category == hair) templ->add<game::AttachToHair>();
    SceneObject* o = buttonBox(name);
    auto* b = o->add<game::BTNHair>();
    b->attachedClothingItem = templ;
    b->CategoryParent = category;
    b->ScriptHolder = holder;
    o->get<platform::Button>()->onClick.addListener([b] { b->ClickedOnItem(); });
    return b;
}

// Both arm fields get the base arms; a test that wants the pose to use arms from addArm() sets
// them on the returned button.
game::BTNItemWHands* StageFixture::addPose(const std::string& name, int number) {
    SceneObject* o = buttonBox(name);
    auto* p = o->add<game::BTNItemWHands>();
    p->PoseNumber = number;
    p->ArmLeft = registry->ArmLeft;
    p->ArmRight = registry->ArmRight;
    p->ScriptHolder = holder;
    o->get<platform::Button>()->onClick.addListener([p] { p->ClickedOnItem(); });
    return p;
}

SceneObject* StageFixture::addArm(const std::string& name, bool left) {
    SceneObject* arm =
        spriteObject(name, left ? registry->ArmLeftCategory : registry->ArmRightCategory, "Body");
    arm->setActive(false);
    return arm;
}

// Changes the template and the button, not a copy already worn, so call it before the item is put
// on.
void StageFixture::addLongSleeves(game::BTN_Instantiate* item) {
    addChild("LeftForearmMask", item->attachedClothingItem);
    addChild("RightForearmMask", item->attachedClothingItem);
    item->Longsleeves = true;
}

// Names derive from the template: "Dress" gives "DressColours" and "DressColoursPick". The pick's
// corner is at canvas (650, 150) and its centre at (700, 200), so a tap on it goes to frame pixel
// (350, 100).
SceneObject* StageFixture::addColourChoices(game::BTN_Instantiate* item) {
    const std::string name = item->attachedClothingItem->name() + "Colours";
    SceneObject* choices = scene->create(name, bubble);
    choices->setActive(false);
    auto* rect = choices->add<platform::RectTransform>();
    // Anchors on opposite corners with a zero size delta stretch the group over the whole bubble,
    // 400 x 400.
    rect->setAnchors({0, 0}, {1, 1});
    rect->setSizeDelta({0, 0});
    choices->add<platform::UiImage>();
    choices->add<platform::UiGroup>();
    choices->add<game::UIPointerHandle>();
    box(name + "Pick", {50, 50}, {100, 100}, choices)->add<platform::Button>();
    item->ThishasExtraColours = true;
    item->attachedColourChoices = choices;
    return choices;
}

// Null entries are kept as "<null>", so a hole in the list shows in a comparison and the indexes
// still match those of orders().
std::vector<std::string> StageFixture::worn() const {
    std::vector<std::string> out;
    for (SceneObject* o : registry->PlayerSelectedActiveItem) out.push_back(o ? o->name() : "<null>");
    return out;
}

std::vector<int> StageFixture::orders() const {
    std::vector<int> out;
    for (SceneObject* o : registry->PlayerSelectedActiveItem) out.push_back(orderOf(o));
    return out;
}

// -1000 stands for a null object or one without a sprite, so keep real sorting orders in tests
// away from it.
int StageFixture::orderOf(SceneObject* o) {
    auto* sprite = o ? o->get<platform::SpriteRenderer>() : nullptr;
    return sprite ? sprite->sortingOrder() : -1000;
}

// Being listed is not enough: a listed piece hidden by itself or by a parent does not count as
// worn.
bool StageFixture::isWorn(SceneObject* o) const {
    const auto& list = registry->PlayerSelectedActiveItem;
    return o && o->activeInHierarchy() && std::find(list.begin(), list.end(), o) != list.end();
}

// Reads the interactable flag alone, and gives false for null or an object without a Selectable.
// Whether a press can get there is what reachable() answers.
bool StageFixture::accepts(SceneObject* control) {
    auto* selectable = control ? control->get<platform::Selectable>() : nullptr;
    return selectable && selectable->isInteractable();
}

// The topmost hit must be the element itself; if another one, even its own child, takes the press
// at that point, the answer is false.
bool StageFixture::reachable(SceneObject* element) const {
    return input.uiElementAt(centre(element)) == element;
}

// Switches the delete button off, runs `press`, and takes the button being on again as the sign.
// When the bookkeeping did not run, the button stays off for the rest of the test.
bool StageFixture::bookkeepingRan(const std::function<void()>& press) {
    registry->ButtonDelete->get<platform::Button>()->setInteractable(false);
    press();
    return accepts(registry->ButtonDelete);
}

void StageFixture::frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
}

// Press and release each get a frame of their own, so behaviours see the pointer held before it is
// let go. One tap therefore advances the game by two frames.
void StageFixture::tap(Vec2 at, int pointer) {
    input.pointerDown(pointer, at);
    engine.frame();
    input.pointerUp(pointer, at);
    engine.frame();
}

// The result is in frame pixels, ready for tap(). The element must have a RectTransform; there is
// no check for one.
Vec2 StageFixture::centre(SceneObject* element) {
    const platform::Rect r = element->get<platform::RectTransform>()->screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace stagetest
