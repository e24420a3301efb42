#pragma once
// A small stage for the wardrobe behaviours, built by hand: "ScriptHolder" with the registry and
// the undo controller, the girl with her category holders (the girl stands off the origin, so a
// holder's local and world positions differ), the edit buttons, the magnet slider, the tutorial
// button, two sound mixers, the colour bubble and a row of wardrobe buttons. The default shorts
// are the only item the stage starts with; tests add the items they need with addItem().
//
// The scene is built cold and goes live in load() (the registry's creation step runs there) and
// the first frame runs in open(), as the game's own scenes do. Preferences and save files live in a
// folder of the test's own (the engine's Storage); relaunch() starts the same player's next run there.
//
// Layout (the canvas is written for 1080x1920 and shows at half size in a 540x960 frame):
//   colour bubble     reference (600, 100), 400 x 400; a garment's choices fill it and their
//                     colour button sits at (50, 50) inside, 100 x 100
//   wardrobe buttons  100 x 100, nine to a row from reference (20, 1400), 110 apart, in the
//                     order they are added
//   "Elsewhere"       a plain button at (20, 1800), 100 x 100
//   The rest of the frame (the stage) is empty.
//
// The girl's arms: ArmLeftCategory and ArmRightCategory hold the base arms ArmLeft and ArmRight
// (shown); addArm() puts more arms on a side. The second hair colour's masks stand hidden beside
// the hair holders. beforeLoad, when set, runs at the end of building the cold scene, so a test
// can wire what the creation step reads (the default look) before load().
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "menus/UIPointerHandle.hpp"
#include "menus/UnderBubbles.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/system/Storage.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/Player.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/AddToList.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/HideItems.hpp"
#include "support/TempDir.hpp"

namespace stagetest {

// A long-sleeved garment's forearm masks (shown or not) and its mask interaction, as tests compare them.
struct Sleeve {
    bool right, left;
    platform::MaskInteraction interaction;
    bool operator==(const Sleeve&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Sleeve& s) {
    return os << "{right " << s.right << ", left " << s.left << ", interaction "
              << static_cast<int>(s.interaction) << "}";
}

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

struct ItemOptions {
    std::string layer = "Tops";
    bool draggable = true;   // DragandDrop; otherwise AddToList
    bool olderDrag = false;  // draggable with MoveSystem in place of DragandDrop
    Vec2 at{0.5f, -1.0f};    // the template's place under its holder
};

struct HairOptions {
    bool draggable = false;  // DragandDrop; otherwise AddToList
    Vec2 at{0.25f, 1.5f};
};

struct StageFixture : ::testing::Test {
    testsupport::TempDir dir;
    platform::Storage storage{dir.path()};  // save files in dir/files
    std::unique_ptr<platform::Prefs> prefs;
    platform::AudioMixer music, sfx;
    platform::Engine engine;
    platform::Input input;
    platform::ScopedMemorySink log;

    platform::Scene* scene = nullptr;
    SceneObject* holder = nullptr;  // "ScriptHolder"
    game::ActiveItems* registry = nullptr;
    game::HistoryStates* history = nullptr;  // on "ScriptHolder"
    game::Player* player = nullptr;          // on "Player"; its page is the canvas
    SceneObject* girl = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* bubble = nullptr;
    game::UnderBubbles* bubbleControl = nullptr;
    platform::Animator* bubbleAnimator = nullptr;
    SceneObject* elsewhere = nullptr;
    game::BTN_Instantiate* shorts = nullptr;  // DefaultShortBTN
    std::shared_ptr<platform::Material> defaultMaterial = platform::Material::create("SpriteDefault");
    int tutorialOpened = 0;
    std::function<void()> beforeLoad;

    void SetUp() override;
    void TearDown() override;

    // The creation step of every behaviour (the registry dresses the girl here).
    void load();
    // load(), then the first frame.
    void open();
    // Ends this run and starts the next one on the same preferences file.
    void relaunch();
    // The preferences as the file holds them now.
    platform::Prefs savedPrefs() const { return platform::Prefs(prefsFile()); }
    std::filesystem::path prefsFile() const { return dir / "prefs.json"; }

    // A template under `category` (hidden, as wardrobe templates are) and its wardrobe button,
    // whose Button taps TurnItemOn.
    game::BTN_Instantiate* addItem(const std::string& name, SceneObject* category, ItemOptions options = {});
    // The same for an accessory button: taps go to TurnACCon, up to `max` copies.
    game::BTN_Instantiate* addAccessory(const std::string& name, SceneObject* category, int max);
    // Makes the item colourable: its choices are a group in the bubble with one colour button.
    SceneObject* addColourChoices(game::BTN_Instantiate* item);
    // A one-per-category piece (hair, eyes, eyebrows, mouth): a hidden template under `category`
    // (with AttachToHair when it is a hair holder) and its BTNHair button, whose taps press it.
    game::BTNHair* addHair(const std::string& name, SceneObject* category, HairOptions options = {});
    // A pose button (taps press it) on the base arms, with the given pose number.
    game::BTNItemWHands* addPose(const std::string& name, int number);
    // Another arm on the girl's left or right side, hidden.
    SceneObject* addArm(const std::string& name, bool left);
    // Gives the item long sleeves and the two forearm masks below its template (left, then right).
    void addLongSleeves(game::BTN_Instantiate* item);
    // A hidden template child below `parent`.
    SceneObject* addChild(const std::string& name, SceneObject* parent, const std::string& layer = "Tops");

    // Btn_List again, for buttons added after the creation step.
    void gatherButtons() { player->GatherButtons(); }

    // What the girl wears, front first, and the sprite orders in the same order.
    std::vector<std::string> worn() const;
    std::vector<int> orders() const;
    static int orderOf(SceneObject* o);
    bool isWorn(SceneObject* o) const;
    // The copy a wardrobe button put on last.
    static SceneObject* copyOf(game::BTN_Instantiate* b) { return b->attachedClothingItemClone; }
    static bool accepts(SceneObject* control);
    // Whether a press at the centre of `element` reaches it.
    bool reachable(SceneObject* element) const;

    // Whether `press` ran the registry's bookkeeping, seen on the delete button (a garment must be
    // worn for the bookkeeping to switch it on).
    bool bookkeepingRan(const std::function<void()>& press);

    void frames(int n);
    void tap(Vec2 at, int pointer = platform::Input::kMouse);
    void tapOn(SceneObject* element, int pointer = platform::Input::kMouse) { tap(centre(element), pointer); }
    static Vec2 centre(SceneObject* element);
    bool logged(std::string_view text) const { return log->containsAny(text); }

   private:
    void build(platform::Scene& s);
    void buildGirl(platform::Scene& s);
    void buildControls(platform::Scene& s);
    void buildBubble(platform::Scene& s);
    SceneObject* box(const std::string& name, Vec2 at, Vec2 size, SceneObject* parent);
    SceneObject* buttonBox(const std::string& name);
    SceneObject* spriteObject(const std::string& name, SceneObject* parent, const std::string& layer);
    game::BTN_Instantiate* wardrobeButton(const std::string& name, SceneObject* templ, SceneObject* category);
    int wardrobeButtons_ = 0;
};

}  // namespace stagetest
