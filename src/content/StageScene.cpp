// The stage scene: the background, the girl on the body grid, the category holders that later
// hold her clothes, the registry's object, the camera and the wardrobe panel's canvas.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "colour/ColourRules.hpp"
#include "content/ColourPalette.hpp"
#include "content/Content.hpp"
#include "content/EditTools.hpp"
#include "content/HairDye.hpp"
#include "content/Palette.hpp"
#include "content/PictureControls.hpp"
#include "content/SaveCard.hpp"
#include "content/StageInterface.hpp"
#include "content/StartScreen.hpp"
#include "content/Tutorial.hpp"
#include "content/Wardrobe.hpp"
#include "editing/ClickFace.hpp"
#include "menus/EscapeKey.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/input/PointerArea.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ShapePosition.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/Player.hpp"
#include "saving/SaveSlotNumber.hpp"
#include "settings/KeptSettingsReader.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNAccessories.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTNItem.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/BTN_InstantiateACC.hpp"

namespace content {

namespace {

using platform::Scene;
using platform::SceneObject;
using platform::Vec3;

// The camera frames the girl in the top two thirds of a portrait screen; the wardrobe panel
// covers the rest. Every piece of art is drawn on this grid (see content/art/README.md).
constexpr float kCameraSize = 12.0f;
constexpr float kCameraY = -3.3f;
// With no panel below her in landscape she stands higher in the middle, room kept for her to move
// down and grow when the panel slides away.
constexpr float kWideCameraY = -1.8f;
constexpr float kArtPixelsPerUnit = 100.0f;
// The stage art is 13.5 units wide; each wing, 15 units of art stretched, reaches 33 units beyond it.
constexpr float kStageHalfWidth = 6.75f, kWingHalfWidth = 7.5f, kWingStretch = 2.2f, kWingOverlap = 0.1f;
constexpr float kWardrobeWorldWidth = 1080.0f / 1920.0f * 2 * kCameraSize;

// Category holders, in the order their items stack on her (back to front).
const std::vector<std::string> kCategoryHolders = {
    "UnderGarmentCategory", "SocksCategory", "ShoeCategory",   "PantsCategory",
    "TopCategory",          "DressCategory", "JacketCategory", "AccessoryClothesEtcCategory",
    "AccessoryCategory",    "PetCategory",   "PetACCCategory"};

struct Materials {
    std::shared_ptr<platform::Material> skin, hair, eyes;
};

Materials makeMaterials() {
    using platform::Material;
    using platform::ShaderKind;
    Materials m{Material::create("SkinMaterial", ShaderKind::GradientMap),
                Material::create("HairMaterial", ShaderKind::GradientMap),
                Material::create("EyeMaterial", ShaderKind::GradientMap)};
    m.skin->setTexture(platform::kGradientMapTexture, defaultSkinMap());
    m.hair->setTexture(platform::kGradientMapTexture, defaultHairMap());
    m.eyes->setTexture(platform::kGradientMapTexture, defaultEyeMap());
    return m;
}

class StageBuilder {
   public:
    StageBuilder(Scene& scene, const Assets& assets) : scene_(scene), assets_(assets) {}

    // A piece of body-grid art, placed where it was drawn.
    SceneObject* piece(const std::string& name, SceneObject* parent, const std::string& art,
                       const std::string& layer, int order,
                       std::shared_ptr<platform::Material> material = nullptr) {
        SceneObject* o = scene_.create(name, parent);
        auto* r = o->add<platform::SpriteRenderer>();
        // A missing or broken file was reported by the loader; the object stays, drawing nothing.
        if (auto loaded = assets_.artCache().bodyGrid(assets_.art(art), kArtPixelsPerUnit)) {
            o->setPosition(loaded->placement);
            r->setSprite(loaded->sprite);
        }
        r->setSortingLayer(layer);
        r->setSortingOrder(order);
        r->setMaterial(std::move(material));
        return o;
    }
    // A mask from body-grid art, cutting the sprites of the layers from `back` to `front`.
    SceneObject* mask(const std::string& name, SceneObject* parent, const std::string& art,
                      const std::string& back, const std::string& front) {
        SceneObject* o = scene_.create(name, parent);
        auto* m = o->add<platform::SpriteMask>();
        m->setLayerRange(back, front);
        if (auto loaded = assets_.artCache().bodyGrid(assets_.art(art), kArtPixelsPerUnit)) {
            o->setPosition(loaded->placement);
            m->setSprite(loaded->sprite);
        }
        return o;
    }
    SceneObject* holder(const std::string& name, SceneObject* parent) { return scene_.create(name, parent); }
    Scene& scene() { return scene_; }

   private:
    Scene& scene_;
    const Assets& assets_;
};

// Pressing her face shows a laughing face; its mask hides her own features where it draws.
void buildPressedFace(StageBuilder& b, SceneObject* girl) {
    Scene& scene = b.scene();
    SceneObject* head = scene.findIncludingInactive("Head");
    head->add<platform::PointerArea>();
    auto* face = head->add<game::ClickFace>();
    face->facetoshow = b.piece("FacePressed", girl, "face_pressed", "Face", 50);
    face->masktoshow = b.mask("FacePressedMask", girl, "face_pressed_mask", "Body", "Face");
    face->EyesCategory = scene.findIncludingInactive("EyeCategory");
    face->EyesBackCategory = scene.findIncludingInactive("EyeBackCategory");
    face->MouthCategory = scene.findIncludingInactive("MouthCategory");
    face->EyebrowsCategory = scene.findIncludingInactive("EyeBrowCategory");
    face->ScriptHolder = scene.findIncludingInactive("ScriptHolder");
    face->facetoshow->setActive(false);
    face->masktoshow->setActive(false);
}

SceneObject* buildGirl(StageBuilder& b, const Materials& m) {
    SceneObject* girl = b.holder("Girl", nullptr);
    b.holder("HairCategory4", girl);
    b.piece("BaseBody", girl, "body", "Body", 0, m.skin);
    // Her plain camisole and briefs are part of her body: whatever comes off, she is never bare.
    b.piece("BaseUnderwear", girl, "body_underwear", "Body", 1);
    // Each base arm has a parent of its own: the arm variants of that side become its siblings.
    b.piece("ArmLeft", b.holder("ArmLeftParent", girl), "arm_left", "Arms", 0, m.skin);
    b.piece("ArmRight", b.holder("ArmRightParent", girl), "arm_right", "Arms", 0, m.skin);
    b.holder("ArmLeftCategory", girl);
    b.holder("ArmRightCategory", girl);
    b.piece("DefaultShirt", girl, "shirt_default", "Tops", 0, nullptr);
    b.piece("Head", girl, "head", "Body", 5, m.skin);
    // Hair and face pieces come from the wardrobe; the holders keep them in stacking order.
    for (const char* name :
         {"EyeBackCategory", "EyeCategory", "EyeBrowCategory", "MouthCategory", "MakeUpCategory"})
        b.holder(name, girl);
    for (const std::string& name : kCategoryHolders) b.holder(name, girl);
    b.holder("HairCategory1", girl);
    b.holder("HairCategory2", girl);
    b.holder("HairCategory3", girl);
    buildPressedFace(b, girl);
    return girl;
}

void buildCamera(Scene& scene) {
    SceneObject* o = scene.create("MainCamera");
    o->setTag("MainCamera");
    o->setLocalPosition(Vec3{0, kCameraY, -10});
    auto* camera = o->add<platform::Camera>();
    camera->setOrthographicSize(kCameraSize);
    camera->setBackgroundColor(platform::Color::bytes(250, 236, 244));
    // In landscape the wardrobe (1080 canvas units, 13.5 world units at any width) stands on the
    // right: the camera moves half that way so she stands in the middle of the rest.
    auto* shape = scene.create("CameraFraming")->add<platform::ShapePosition>();
    shape->target = o;
    shape->upright = Vec3{0, kCameraY, -10};
    shape->wide = Vec3{kWardrobeWorldWidth / 2, kWideCameraY, -10};
}

// Objects that the registry's fields refer to carry the field's name.
class WireByName : public platform::RefVisitor {
   public:
    explicit WireByName(Scene& scene) : scene_(scene) {}
    void ref(std::string_view name, SceneObject*& field) override {
        if (!field) field = scene_.findIncludingInactive(name);
    }
    void refs(std::string_view, std::vector<SceneObject*>&) override {}

   private:
    Scene& scene_;
};

SceneObject* buildRegistry(Scene& scene) {
    SceneObject* holder = scene.create("ScriptHolder");
    holder->add<game::ActiveItems>()->ScriptHolder = holder;
    holder->add<game::HistoryStates>();
    holder->add<game::EscapeKey>();
    // What the registry asks of the colour and settings floors (its undo states are HistoryStates').
    holder->add<game::ColourRules>();
    holder->add<game::KeptSettingsReader>();
    return holder;
}

void wireRegistry(Scene& scene, SceneObject* holder, std::shared_ptr<platform::Material> plain) {
    auto* registry = holder->get<game::ActiveItems>();
    WireByName wire(scene);
    registry->references(wire);
    registry->materialSpriteDefault = std::move(plain);
    // One label for each file number the save pages show: 999 pages of three slots.
    registry->SaveSection.assign(999 * 3, "");
    if (auto* audio = scene.engine() ? scene.engine()->service<platform::AudioSystem>() : nullptr) {
        platform::AudioMixer& mixer = audio->mixer();
        mixer.addGroup("Music");
        mixer.addGroup("SFX");
        mixer.exposeParameter("MusicVol", "Music");
        mixer.exposeParameter("SFX_MasterVol", "SFX");
        registry->MusicMixer = registry->SFXMixer = &mixer;
    }
}

// The slot controller on an object of its own. Its wardrobe pages are whatever objects hold item
// buttons directly, wherever the wardrobe's layout puts them, and the pose page.
void buildPlayer(Scene& scene, SceneObject* holder) {
    SceneObject* o = scene.create("Player");
    auto* player = o->add<game::Player>();
    player->ScriptHolder = holder;
    auto addPage = [player](SceneObject* page) {
        if (page && std::find(player->Btn_Content_Array.begin(), player->Btn_Content_Array.end(), page) ==
                        player->Btn_Content_Array.end())
            player->Btn_Content_Array.push_back(page);
    };
    for (SceneObject* each : scene.listDepthFirst())
        if (each->get<game::BTNHair>() || each->get<game::BTN_Instantiate>() || each->get<game::BTNItem>() ||
            each->get<game::BTNAccessories>() || each->get<game::BTN_InstantiateACC>())
            addPage(each->parent());
    auto* registry = holder->get<game::ActiveItems>();
    addPage(registry->BTN_PoseContent);
    // Page 1 shows the slots with file numbers 0, 1 and 2.
    const char* slots[] = {"SectionNumber", "SectionNumber2", "SectionNumber3"};
    for (int i = 0; i < 3; ++i) {
        SceneObject* slot = scene.create(slots[i], o);
        {
            auto* number = slot->add<game::SaveSlotNumber>();
            number->Filenumber = i;
            number->ScriptHolder = holder;
        }
    }
    player->SectionNumber = o->child(0);
    player->SectionNumber2 = o->child(1);
    player->SectionNumber3 = o->child(2);
    registry->PlayerwithScript = o;
    auto* history = holder->get<game::HistoryStates>();
    history->ScriptHolder = holder;
    history->Player = o;
}

SceneObject* buildCanvas(Scene& scene) {
    SceneObject* canvas = scene.create("Canvas");
    // A landscape window keeps the layout's full height; the wardrobe then stands beside the stage.
    canvas->add<platform::Canvas>()->setScaleMode(platform::CanvasScale::Expand);
    canvas->add<platform::RectTransform>();
    return canvas;
}

}  // namespace

Assets::Assets(std::filesystem::path folder, std::shared_ptr<platform::ArtCache> cache)
    : folder_(std::move(folder)), cache_(std::move(cache)) {}

namespace {

// Every piece drawn on the body grid (all art but the interface's), handed to the loader threads
// together so they read or rasterise them while the stage is built.
std::vector<std::filesystem::path> bodyGridArt(const Assets& assets) {
    std::vector<std::filesystem::path> out;
    const std::filesystem::path art = assets.folder() / "art", ui = art / "ui";
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(art, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path() == ui)
            it.disable_recursion_pending();
        else if (it->path().extension() == ".svg")
            out.push_back(it->path());
    }
    return out;
}

}  // namespace

// The stage in a few steps, so a loading screen keeps moving: first the body-grid art is handed to
// the loader threads, then the stage is built a part at a time, each piece taken as it is ready.
std::vector<platform::SceneManager::Step> stageSteps(
    Scene& scene, const Assets& assets, std::shared_ptr<const std::vector<WardrobeCategory>> catalogue) {
    struct Build {
        Build(Scene& s, const Assets& a) : scene(s), assets(a), builder(scene, assets) {}
        Scene& scene;
        Assets assets;
        StageBuilder builder;
        StageParts parts;
    };
    auto b = std::make_shared<Build>(scene, assets);
    return {
        [b] {
            if (b->scene.engine()) platform::SortingLayers::of(*b->scene.engine()).set(kDrawingLayers);
            b->assets.artCache().startBodyGrid(bodyGridArt(b->assets), kArtPixelsPerUnit);
        },
        [b] {
            buildCamera(b->scene);
            // The wings, stretched sideways either side of the stage, fill windows wider than it;
            // in a phone's shape they lie off the picture and cost nothing to draw.
            for (const float side : {-1.0f, 1.0f}) {
                SceneObject* wing = b->builder.piece(side < 0 ? "StageWingLeft" : "StageWingRight", nullptr,
                                                     "background_wings", "Background", -1);
                wing->setLocalScale(Vec3{kWingStretch, 1, 1});
                const Vec3 at = wing->localPosition();
                wing->setLocalPosition(Vec3{
                    side * (kStageHalfWidth + kWingHalfWidth * kWingStretch - kWingOverlap), at.y, at.z});
            }
            // Above the stage, curtain that meets its valance (off the picture in a phone's shape).
            b->builder.piece("StageTop", nullptr, "background_top", "Background", -1)
                ->setLocalScale(Vec3{3 * kWingStretch, 1, 1});
            b->builder.piece("Stage", nullptr, "background", "Background", 0);
            b->parts.scriptHolder = buildRegistry(b->scene);
            const Materials materials = makeMaterials();
            b->parts.girl = buildGirl(b->builder, materials);
            b->parts.hair = materials.hair;
            b->parts.eyes = materials.eyes;
            b->parts.skin = materials.skin;
            b->parts.canvas = buildCanvas(b->scene);
            b->parts.plain = platform::Material::create("Sprites-Default");
        },
        [b] { buildColourBubble(b->scene, b->assets, b->parts); },
        [b, catalogue] { buildWardrobe(b->scene, b->assets, *catalogue, b->parts); },
        [b] {
            buildEditButtons(b->scene, b->assets, b->parts);
            wireEditTools(b->scene, b->parts);
            buildDeleteBar(b->scene, b->assets, b->parts);
            buildSettings(b->scene, b->assets, b->parts);
        },
        [b] {
            buildColourChoices(b->scene, b->assets, b->parts);
            buildHairDye(b->scene, b->assets, b->parts);
            buildDyeSwitch(b->scene, b->assets, b->parts);
            buildPanelControls(b->scene, b->assets, b->parts);
            wireRegistry(b->scene, b->parts.scriptHolder, b->parts.plain);
            buildPlayer(b->scene, b->parts.scriptHolder);
            buildPicturesAndSettings(b->scene, b->assets, b->parts);
            buildSaveCard(b->scene, b->assets, b->parts);
        },
        [b] {
            buildTutorial(b->scene, b->assets, b->parts);
            buildLanguage(b->scene, b->assets, b->parts);
        },
    };
}

void buildStage(Scene& scene, const Assets& assets, const std::vector<WardrobeCategory>& catalogue) {
    // The catalogue outlives the steps here, so it is lent rather than copied.
    const std::shared_ptr<const std::vector<WardrobeCategory>> lent(&catalogue, [](const auto*) {});
    for (auto& step : stageSteps(scene, assets, lent)) step.finish();
}

std::vector<std::string> sceneNames() { return {kFirstScene, kStartScene, kStageScene}; }

SceneObject* buildDefaultGirl(Scene& scene, const Assets& assets,
                              const std::vector<WardrobeCategory>& catalogue) {
    StageBuilder b(scene, assets);
    const Materials m = makeMaterials();
    SceneObject* girl = b.holder("Girl", nullptr);
    b.piece("BaseBody", girl, "body", "Body", 0, m.skin);
    b.piece("BaseUnderwear", girl, "body_underwear", "Body", 1);
    b.piece("ArmLeft", girl, "arm_left", "Arms", 0, m.skin);
    b.piece("ArmRight", girl, "arm_right", "Arms", 0, m.skin);
    b.piece("DefaultShirt", girl, "shirt_default", "Tops", 0, nullptr);
    b.piece("Head", girl, "head", "Body", 5, m.skin);
    int order = 10;
    for (const WardrobeCategory& category : catalogue)
        for (const WardrobeItem& item : category.items) {
            // The pieces the registry's default buttons put on, and the default garments.
            static const std::set<std::string> kDefaultLook = {"DefaultHair", "DefaultHairBack", "DefaultEye",
                                                               "DefaultEyebrows", "DefaultMouth"};
            if (!item.isDefault && !kDefaultLook.count(item.name)) continue;
            const auto material = category.material == "hair"   ? m.hair
                                  : category.material == "eyes" ? m.eyes
                                                                : nullptr;
            const std::string& layer = item.layer.empty() ? category.layer : item.layer;
            if (!item.back.empty()) b.piece(item.name + "Back", girl, item.back, layer, order - 1, nullptr);
            b.piece(item.name, girl, item.art, layer, order, material);
            for (const ItemPart& part : item.parts)
                b.piece(item.name + part.art, girl, part.art, part.layer.empty() ? layer : part.layer,
                        part.top ? order + 1 : order - 1, part.skin ? m.skin : material);
            order += 10;
        }
    return girl;
}

// The catalogue is read and checked once, before any scene is built: bad content stops the start.
void registerScenes(platform::SceneManager& scenes, const Assets& assets) {
    auto catalogue = std::make_shared<const std::vector<WardrobeCategory>>(
        loadCatalogue(assets.folder() / "wardrobe.json"));
    checkWardrobeLayout(*catalogue);
    scenes.addToBuild(kFirstScene, [assets](Scene& scene) { buildFirst(scene, assets); });
    scenes.addToBuild(kStartScene,
                      [assets, catalogue](Scene& scene) { buildStart(scene, assets, *catalogue); });
    scenes.addSteppedToBuild(
        kStageScene, [assets, catalogue](Scene& scene) { return stageSteps(scene, assets, catalogue); });
}

}  // namespace content
