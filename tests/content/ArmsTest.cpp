// Her arms on the real stage: whatever the order of a pose, a pose item or an arm-bringing garment
// and a long-sleeved top, and however they come off again, one arm shows on each side, the one
// that what she wears and her pose call for, and a long sleeve is cut only where an arm replaced
// hers. The same checks run after every step of every sequence in the tables, and after each tap
// the rules that a tap never leaves her bare and takes nothing of another category off.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "app/StageChecks.hpp"
#include "menus/PageNumberScript.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Png.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/Btn_DeleteDrag.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/StageObjects.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

using platform::SceneObject;

struct Thing {
    const char* name;
    const char* tab;
};

const Thing kPoseItems[] = {{"Balloon", "Wear"}, {"Bouquet", "Wear"}, {"ShoppingJacket", "Jackets"}};
// Held items added later run as a test of their own, so the long table runs beside it, not longer.
const Thing kHeldItems[] = {{"StarWand", "Wear"}};
const char* const kPoses[] = {"PoseStand", "PoseWave", "PoseHips", "PosePeace", "PoseBehind"};
const Thing kHoodie{"Hoodie", "Tops"};
// A long-sleeved garment of an older item button, worn in place.
const Thing kOlderGarment{"RainyDayHoodie", "Charms"};

class Stage {
   public:
    explicit Stage(const std::filesystem::path& data) : host_(config(data)) { host_.start(); }

    // Runs script lines on the stage; an error is the runner's message.
    std::string run(const std::string& lines) {
        std::ostringstream out, err;
        std::istringstream in(lines);
        return app::ScriptRunner(host_, out, err).run(in, "arms.script") == 0 ? "" : err.str();
    }
    SceneObject* find(const std::string& name) { return app::resolveTarget(host_, name, true); }
    game::ActiveItems& registry() { return *find("ScriptHolder")->get<game::ActiveItems>(); }
    // Recording a change names an instance after its template; before that it ends in "(Clone)".
    SceneObject* worn(const std::string& item) {
        for (SceneObject* e : registry().PlayerSelectedActiveItem)
            if (e && e->activeInHierarchy() && (e->name() == item || e->name() == item + "(Clone)")) return e;
        return nullptr;
    }
    // Drops a worn item on the delete bar, as a drag released over it does.
    std::string dropOnDeleteBar(const std::string& item) {
        SceneObject* o = worn(item);
        if (!o) return item + " is not worn";
        auto* drag = o->get<game::DragandDrop>();
        auto* bar = registry().DeleteBtnDrag->get<game::Btn_DeleteDrag>();
        drag->moving = true;
        bar->deleteYes = true;
        drag->onPointerUp({});
        host_.frame();
        return "";
    }
    app::GameHost& host() { return host_; }
    // Script lines that tap the page tab of the button's page, as a player turns to it, and wait
    // for the page to slide in; none when its tab has one page.
    std::string turnToPageOf(const std::string& button) {
        SceneObject* b = find(button);
        auto* page = b && b->parent() ? b->parent()->get<game::PageNumberScript>() : nullptr;
        if (!page || !page->attachedTab) return "";
        return "tap " + page->attachedTab->path() + "\nwait 0.6\n";
    }

   private:
    static app::HostConfig config(const std::filesystem::path& data) {
        return testsupport::stageConfig(data);
    }
    app::GameHost host_;
};

// Every way a sequence acts on the girl.
struct Step {
    enum Kind { PutOn, Pose, Tap, Delete, DeleteButton, Clear, Reset } kind;
    Thing thing;
};

std::string describe(const Step& s) {
    switch (s.kind) {
        case Step::PutOn:
            return std::string("put on ") + s.thing.name;
        case Step::Pose:
            return std::string("pose ") + s.thing.name;
        case Step::Tap:
            return std::string("tap ") + s.thing.name + " again";
        case Step::Delete:
            return std::string("delete ") + s.thing.name;
        case Step::DeleteButton:
            return std::string("delete button on ") + s.thing.name;
        case Step::Clear:
            return std::string("clear tile of ") + s.thing.tab;
        case Step::Reset:
            return "reset";
    }
    return "";
}

std::string act(Stage& stage, const Step& s) {
    switch (s.kind) {
        case Step::PutOn:
        case Step::Tap: {
            if (std::string error = stage.run(std::string("tap ") + s.thing.tab + "Tab\n"); !error.empty())
                return error;
            const std::string button = std::string(s.thing.name) + "BTN";
            return stage.run(stage.turnToPageOf(button) + "tap " + button + "\n");
        }
        case Step::Pose:
            return stage.run(std::string("tap PosesTab\ntap ") + s.thing.name + "BTN\n");
        case Step::Delete:
            return stage.dropOnDeleteBar(s.thing.name);
        case Step::DeleteButton:
            if (stage.registry().PlayerSelectedActiveItem.empty() || !stage.worn(s.thing.name) ||
                stage.registry().PlayerSelectedActiveItem.front() != stage.worn(s.thing.name))
                return std::string(s.thing.name) + " is not the front item";
            return stage.run("tap ButtonDelete\n");
        case Step::Clear: {
            // The tile stands first on the tab's first page.
            const std::string tab = s.thing.tab;
            std::string lines = "tap " + tab + "Tab\nwait 0.6\n";
            if (stage.find(tab + "PageTab1")) lines += "tap " + tab + "PageTab1\nwait 0.6\n";
            return stage.run(lines + "tap " + tab + "ClearBTN\n");
        }
        case Step::Reset:
            return stage.run("tap ClearBTN\ntap ResetYesBTN\n");
    }
    return "";
}

// The button a step taps, or null for a step that is no tap on a wardrobe, pose or clear button.
SceneObject* tappedBy(Stage& stage, const Step& s) {
    switch (s.kind) {
        case Step::PutOn:
        case Step::Tap:
        case Step::Pose:
            return stage.find(std::string(s.thing.name) + "BTN");
        case Step::Clear:
            return stage.find(std::string(s.thing.tab) + "ClearBTN");
        default:
            return nullptr;
    }
}

// The arms and sleeves of the stage against the rule; empty when they keep it, else what is wrong.
std::string checkArms(Stage& stage) { return app::checkArms(stage.registry()); }

// Acts, then checks every rule a step keeps: one arm on each side, and, for a tap, that she is
// never left bare and nothing of another category came off.
std::string actAndCheck(Stage& stage, const Step& step) {
    const SceneObject* button = tappedBy(stage, step);
    const app::WornBefore before = app::wornNow(stage.registry());
    if (std::string error = act(stage, step); !error.empty()) return "could not: " + error;
    std::string wrong = checkArms(stage);
    if (button) {
        wrong += app::checkNeverBare(stage.registry(), before, button);
        wrong += app::checkNothingElseTakenOff(stage.registry(), before, button);
    }
    return wrong;
}

// Every pose with every pose item and arm garment, with the hoodie put on first, last or not at
// all, in every order and every way off.
template <std::size_t N>
std::vector<std::vector<Step>> sequences(const Thing (&items)[N]) {
    std::vector<std::vector<Step>> out;
    for (const char* poseName : kPoses) {
        const Step pose{Step::Pose, {poseName, "Poses"}}, older{Step::PutOn, kOlderGarment};
        out.push_back({older, pose});
        out.push_back({pose, older, {Step::DeleteButton, kOlderGarment}, older});
    }
    for (const char* poseName : kPoses)
        for (const Thing& item : items)
            for (int hoodie = 0; hoodie < 3; ++hoodie) {  // none, first, last
                const Step pose{Step::Pose, {poseName, "Poses"}};
                const Step on{Step::PutOn, item};
                std::vector<std::vector<Step>> orders = {
                    {on, pose},
                    {pose, on},
                    {pose, on, pose, on},
                    {on, pose, on, {Step::Tap, item}},
                    {pose, on, {Step::Delete, item}, on},
                    {pose, on, {Step::Reset, {}}, on},
                    {pose, on, {Step::DeleteButton, item}, on},
                };
                if (std::string(item.tab) != "Jackets") orders.push_back({pose, on, {Step::Clear, item}, on});
                for (std::vector<Step> seq : orders) {
                    if (hoodie == 1) seq.insert(seq.begin(), {Step::PutOn, kHoodie});
                    if (hoodie == 2) seq.push_back({Step::PutOn, kHoodie});
                    out.push_back(seq);
                }
            }
    return out;
}

// Runs every sequence on one stage, checking her arms after each step.
void checkEverySequence(const std::vector<std::vector<Step>>& sequences) {
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\n"), "");
    ASSERT_EQ(checkArms(stage), "") << "the stage as it opens";
    for (const std::vector<Step>& seq : sequences) {
        ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\n"), "");
        std::string done;
        for (const Step& step : seq) {
            done += (done.empty() ? "" : ", ") + describe(step);
            EXPECT_EQ(actAndCheck(stage, step), "") << done;
        }
    }
}

}  // namespace

TEST(Arms, OneArmOnEachSideAndSleevesCutOnlyWhereAnArmReplacedHers) {
    checkEverySequence(sequences(kPoseItems));
}

TEST(Arms, AHeldItemShowsOneArmOnEachSideInEveryPoseAndOrder) { checkEverySequence(sequences(kHeldItems)); }

// Garments that bring a hand or an arm, held things, poses, and the long gown and skirt: whatever
// the order, each tap leaves one arm on each side, never leaves her bare, and takes nothing of
// another category off. The one put on later shows its arm; the other stays on.
TEST(Arms, ATapNeverTakesOffAGarmentOfAnotherCategory) {
    const Step cargo{Step::PutOn, {"CargoTrousers", "Bottoms"}},
        carried{Step::PutOn, {"CarriedJacket", "Jackets"}}, cheer{Step::PutOn, {"CheerTop", "Tops"}},
        fairy{Step::PutOn, {"FairyDress", "Dresses"}}, shopping{Step::PutOn, {"ShoppingJacket", "Jackets"}},
        balloon{Step::PutOn, {"Balloon", "Wear"}}, bouquet{Step::PutOn, {"Bouquet", "Wear"}},
        wand{Step::PutOn, {"StarWand", "Wear"}}, gown{Step::PutOn, {"BallGown", "Dresses"}},
        maxi{Step::PutOn, {"MaxiSkirt", "Bottoms"}}, tail{Step::PutOn, {"MermaidTail", "Bottoms"}},
        sneakers{Step::PutOn, {"Sneakers", "Shoes"}}, socks{Step::PutOn, {"AnkleSocks", "Socks"}},
        jeans{Step::PutOn, {"Jeans", "Bottoms"}}, hoodie{Step::PutOn, kHoodie};
    const auto pose = [](const char* name) { return Step{Step::Pose, {name, "Poses"}}; };
    const auto del = [](const Step& s) { return Step{Step::Delete, s.thing}; };
    const auto again = [](const Step& s) { return Step{Step::Tap, s.thing}; };
    checkEverySequence({
        // A pose over a bottom or jacket with a hand of its own, and the other way round.
        {cargo, pose("PosePeace")},
        {cargo, pose("PoseHips"), again(cargo)},
        {pose("PosePeace"), cargo, pose("PoseThumbsUp")},
        {cargo, pose("PosePeace"), pose("PoseStand")},
        {hoodie, carried, pose("PoseHips"), pose("PoseWave")},
        {cheer, pose("PosePeace"), again(cheer)},
        // Two worn things that bring an arm for the same side.
        {cheer, balloon},
        {balloon, cheer},
        {fairy, bouquet},
        {bouquet, fairy},
        {cheer, shopping},
        {shopping, cheer},
        {cargo, balloon},
        {balloon, cargo},
        {carried, wand, del(wand)},
        {cheer, balloon, del(balloon)},
        {hoodie, fairy, bouquet, del(fairy)},
        {cargo, carried, again(cargo)},
        // Long things over her legs, and shoes, socks or trousers after them.
        {gown, sneakers},
        {gown, socks, sneakers},
        {sneakers, gown},
        {gown, jeans},
        {maxi, sneakers},
        {sneakers, maxi},
        {tail, sneakers},
    });
}

TEST(Arms, APoseItemTakenOffByAPoseGoesOnAgainAtTheNextTap) {
    struct Case {
        Thing item;
        const char* pose;
    };
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    for (const Case& c : {Case{{"Bouquet", "Wear"}, "PoseWave"}, Case{{"Balloon", "Wear"}, "PosePeace"},
                          Case{{"Bouquet", "Wear"}, "PoseBehind"}, Case{{"Balloon", "Wear"}, "PoseHips"}}) {
        SCOPED_TRACE(std::string(c.item.name) + " then " + c.pose);
        ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\n"), "");
        ASSERT_EQ(act(stage, {Step::PutOn, c.item}), "");
        ASSERT_TRUE(stage.worn(c.item.name));
        ASSERT_EQ(act(stage, {Step::Pose, {c.pose, "Poses"}}), "");
        EXPECT_FALSE(stage.worn(c.item.name)) << "the pose's arm takes its side";
        EXPECT_TRUE(stage.registry().CustomNoHands.empty() && stage.registry().CustomHands.empty());
        ASSERT_EQ(act(stage, {Step::PutOn, c.item}), "");
        EXPECT_TRUE(stage.worn(c.item.name)) << "the next tap puts it on again";
        EXPECT_EQ(checkArms(stage), "");
    }
}

namespace {

// The girl's half of a 540 x 960 picture on one side of her middle, above the wardrobe.
int differingPixels(const platform::Image& a, const platform::Image& b, bool left) {
    int count = 0;
    for (int y = 0; y < 620; ++y)
        for (int x = left ? 0 : 276; x < (left ? 264 : 540); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y))) ++count;
    return count;
}

}  // namespace

TEST(Arms, AnArmRegionDrawsOneArmNotTwo) {
    struct Case {
        const char* name;
        std::vector<Step> look, same;
        bool left;  // the half of the picture that must match
    };
    const Step balloon{Step::PutOn, {"Balloon", "Wear"}}, jacket{Step::PutOn, {"ShoppingJacket", "Jackets"}},
        hoodie{Step::PutOn, kHoodie};
    const auto pose = [](const char* name) { return Step{Step::Pose, {name, "Poses"}}; };
    const Case cases[] = {
        {"hips then the balloon: no hip arm beside the balloon's",
         {pose("PoseHips"), balloon},
         {balloon},
         false},
        {"wave then the balloon: the wave stays alone on its side",
         {pose("PoseWave"), balloon},
         {pose("PoseWave")},
         true},
        {"peace in the hoodie, then the shopping jacket: no peace arm beside the bag's",
         {hoodie, pose("PosePeace"), jacket},
         {hoodie, jacket},
         false},
        {"the hoodie after the hips pose is cut as before it",
         {pose("PoseHips"), hoodie},
         {hoodie, pose("PoseHips")},
         true},
    };
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    const auto picture = [&](const std::vector<Step>& steps, const std::string& file) {
        EXPECT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\n"), "");
        for (const Step& s : steps) EXPECT_EQ(act(stage, s), "") << describe(s);
        // A stage tap closes any colour bubble, then the picture as the window would show it.
        EXPECT_EQ(stage.run("tapat 60 600\nframes 2\nshot " + (dir / file).string() + "\n"), "");
        return platform::loadPng(dir / file);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto look = picture(c.look, "look.png"), same = picture(c.same, "same.png");
        ASSERT_TRUE(look && same);
        EXPECT_EQ(differingPixels(*look, *same, c.left), 0);
    }
}

TEST(Arms, APoseItemLetGoAwayFromHerGoesHomeWithItsArm) {
    const Thing items[] = {{"Balloon", "Wear"},
                           {"Bouquet", "Wear"},
                           {"StarWand", "Wear"},
                           {"CargoTrousers", "Bottoms"},
                           {"CarriedJacket", "Jackets"}};
    // Beside her, and down on the floor below her feet.
    const char* const places[] = {"450 250", "120 900"};
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    for (const Thing& item : items)
        for (const char* place : places) {
            SCOPED_TRACE(std::string(item.name) + " let go at " + place);
            ASSERT_EQ(act(stage, {Step::Reset, {}}), "");
            stage.registry().SnapOff();
            ASSERT_EQ(act(stage, {Step::PutOn, item}), "");
            ASSERT_EQ(stage.run("frames 1\n"), "");  // it takes its home before its first frame
            SceneObject* worn = stage.worn(item.name);
            ASSERT_TRUE(worn);
            const auto home = worn->localPosition();
            // With the magnet off, whatever the swipe carried stays where it fell: nothing else did.
            std::vector<std::pair<SceneObject*, platform::Vec3>> others;
            for (SceneObject* e : stage.registry().PlayerSelectedActiveItem)
                if (e != worn) others.emplace_back(e, e->localPosition());
            const platform::Vec2 from = app::screenPointOf(stage.host(), worn);
            ASSERT_EQ(stage.run("swipe " + std::to_string(int(from.x)) + " " + std::to_string(int(from.y)) +
                                " " + place + "\nframes 2\n"),
                      "");
            ASSERT_EQ(stage.worn(item.name), worn) << "it is still worn";
            for (const auto& [e, was] : others)
                EXPECT_TRUE(e->localPosition().x == was.x && e->localPosition().y == was.y)
                    << e->name() << " was carried instead";
            const auto at = worn->localPosition();
            EXPECT_TRUE(at.x == home.x && at.y == home.y)
                << "it stays at " << at.x << ", " << at.y << ", not at home " << home.x << ", " << home.y;
            const auto& r = stage.registry();
            EXPECT_TRUE(game::contains(r.CustomHands, worn) || game::contains(r.CustomNoHands, worn))
                << "its pose holds";
            EXPECT_EQ(checkArms(stage), "");
        }
}

namespace {

// The arm objects that show on each side and the worn items whose own arm shows, by name.
std::string armsShown(Stage& stage) {
    game::ActiveItems& r = stage.registry();
    std::string out;
    const auto name = [](const SceneObject* o) {
        std::string n = o->name();
        if (const auto at = n.find("(Clone)"); at != std::string::npos) n.erase(at);
        return n;
    };
    for (bool left : {true, false}) {
        for (SceneObject* holder :
             {(left ? r.ArmLeft : r.ArmRight)->parent(), left ? r.ArmLeftCategory : r.ArmRightCategory})
            for (SceneObject* c : holder->children())
                if (c->activeInHierarchy()) out += name(c) + " ";
        for (SceneObject* e : r.PlayerSelectedActiveItem)
            if (SceneObject* arm = e && e->activeInHierarchy() ? game::wornArmOf(e, left) : nullptr;
                arm && arm->activeInHierarchy())
                out += name(e) + " ";
        out += left ? "| " : "";
    }
    return out;
}

}  // namespace

TEST(Arms, AnUndoOrALoadShowsTheArmsTheLookHadWhenItWasRecorded) {
    const Step cargo{Step::PutOn, {"CargoTrousers", "Bottoms"}},
        carried{Step::PutOn, {"CarriedJacket", "Jackets"}}, balloon{Step::PutOn, {"Balloon", "Wear"}},
        cheer{Step::PutOn, {"CheerTop", "Tops"}}, sneakers{Step::PutOn, {"Sneakers", "Shoes"}};
    const auto pose = [](const char* name) { return Step{Step::Pose, {name, "Poses"}}; };
    struct Case {
        const char* what;
        std::vector<Step> look;
    };
    const Case cases[] = {
        {"the peace pose over the cargo trousers' pocket hand", {cargo, pose("PosePeace")}},
        {"the pocket hand over the peace pose", {pose("PosePeace"), cargo}},
        {"the hips pose over the carried jacket", {carried, pose("PoseHips")}},
        {"the cheer top over the balloon", {balloon, cheer}},
    };
    // Back by undo after one more change, and by loading a slot the look was saved in (which
    // closes the wardrobe panel; it opens again for the next look).
    struct Way {
        const char* lines;
        bool oneMoreChange;
        const char* after;
    };
    const Way ways[] = {{"press Ctrl+Z\nframes 1\n", true, ""},
                        {"call Player Player.Selectedslot1\ncall Player Player.SavePlayer\n"
                         "call Player Player.LoadPlayer\nframes 1\n",
                         false, "call @PanelOpener PanelOpener.OpenPanel\nwait 1\n"}};
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\n"), "");
    for (const Case& c : cases)
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(c.what) + ", then " + way.lines);
            ASSERT_EQ(act(stage, {Step::Reset, {}}), "");
            for (const Step& s : c.look) ASSERT_EQ(act(stage, s), "") << describe(s);
            const std::string recorded = armsShown(stage);
            if (way.oneMoreChange) {
                ASSERT_EQ(act(stage, sneakers), "");
            }
            ASSERT_EQ(stage.run(way.lines), "");
            EXPECT_EQ(armsShown(stage), recorded);
            EXPECT_EQ(checkArms(stage), "");
            ASSERT_EQ(stage.run(way.after), "");
        }
}
