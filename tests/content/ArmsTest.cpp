// Her arms on the real stage: whatever the order of a pose, a pose item or an arm-bringing garment
// and a long-sleeved top, and however they come off again, one arm shows on each side, the one
// that what she wears and her pose call for, and a long sleeve is cut only where an arm replaced
// hers. One checking function runs after every step of every sequence in the table.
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

// The arms and sleeves of the stage against the rule; empty when they keep it, else what is wrong.
std::string checkArms(Stage& stage) { return app::checkArms(stage.registry()); }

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
            ASSERT_EQ(act(stage, step), "") << done;
            EXPECT_EQ(checkArms(stage), "") << done;
        }
    }
}

}  // namespace

TEST(Arms, OneArmOnEachSideAndSleevesCutOnlyWhereAnArmReplacedHers) {
    checkEverySequence(sequences(kPoseItems));
}

TEST(Arms, AHeldItemShowsOneArmOnEachSideInEveryPoseAndOrder) { checkEverySequence(sequences(kHeldItems)); }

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
