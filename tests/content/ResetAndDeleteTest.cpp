// The reset and the two ways of deleting on the real stage, played through the script runner as a
// player taps and drags: the reset asks first and one undo takes it back, after a reset every copy
// button makes its copies again and every item put on again stands at home, and the delete bar
// leaves the girl as the delete button does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "app/StageChecks.hpp"
#include "menus/PageNumberScript.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/PointerArea.hpp"
#include "platform/render/Camera.hpp"
#include "saving/HistoryStates.hpp"
#include "stage/ActiveItems.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

using platform::SceneObject;

// A spot on the stage beside the girl and the delete bar's centre, in picture pixels (540 x 960).
constexpr const char* kBeside = "450 250";
constexpr const char* kBar = "270 589";

class Stage : public testsupport::LiveStage {
   public:
    using LiveStage::LiveStage;
    // Taps a wardrobe button, turning to its tab and page first as a player does.
    std::string tapButton(const std::string& tab, const std::string& button) {
        std::string lines = "tap " + tab + "Tab\nwait 0.6\n";
        SceneObject* b = find(button);
        auto* page = b && b->parent() ? b->parent()->get<game::PageNumberScript>() : nullptr;
        if (page && page->attachedTab) lines += "tap " + page->attachedTab->path() + "\nwait 0.6\n";
        return run(lines + "tap " + button + "\n");
    }
    // Drags an item from a point of it that a press picks (its middle may lie under another item)
    // to `to`, in picture pixels.
    std::string drag(SceneObject* item, const std::string& to) {
        const platform::Camera* camera = platform::Camera::main(host_.engine());
        const platform::Vec2 middle = app::screenPointOf(host_, item);
        for (float dy = -150; dy <= 150; dy += 5)
            for (float dx = -150; dx <= 150; dx += 5) {
                const platform::Vec2 p{middle.x + dx, middle.y + dy};
                if (platform::pickWorldObject(host_.engine(), camera->screenToWorld(p)) == item)
                    return run("swipe " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + to + "\n");
            }
        return "no point of " + item->name() + " picks it";
    }
    // The worn items whose name begins with the template's: its instance or its copies.
    std::vector<SceneObject*> worn(const std::string& item) {
        std::vector<SceneObject*> out;
        for (SceneObject* e : registry().PlayerSelectedActiveItem)
            if (e && e->activeInHierarchy() && e->name().rfind(item, 0) == 0) out.push_back(e);
        return out;
    }
};

struct Wardrobe {
    const char* item;
    const char* tab;
    std::string button() const { return std::string(item) + "BTN"; }
};

}  // namespace

// The reset button asks before it takes anything off: only "Yes" resets, and what she wore comes
// back with one undo; "No", the back key and a touch beside the card keep her look and its undo
// states as they are.
TEST(ResetOnStage, TheResetAsksFirstAndOneUndoTakesItBack) {
    struct Case {
        const char* name;
        const char* answer;  // script lines
        bool resets;
    };
    const Case cases[] = {
        {"yes", "tap ResetYesBTN\n", true},
        {"no", "tap ResetNoBTN\n", false},
        {"the back key", "press Escape\nframes 1\n", false},
        {"a touch beside the card", "tapat 270 60\n", false},
    };
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\n"), "");
    SceneObject* ask = stage.find("ResetAskCanvas");
    ASSERT_NE(ask, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(stage.tapButton("Tops", "HoodieBTN"), "");
        ASSERT_EQ(stage.tapButton("Extras", "FlowerBTN"), "");
        const app::Look before = app::lookOnStage(stage.registry());
        const int state = game::HistoryStates::HistoryStateVersion;
        ASSERT_EQ(stage.run("tap ClearBTN\n"), "");
        EXPECT_TRUE(ask->activeInHierarchy()) << "the card asks";
        EXPECT_EQ(app::compareLooks(before, app::lookOnStage(stage.registry())), "") << "nothing off yet";
        ASSERT_EQ(stage.run(c.answer), "");
        EXPECT_FALSE(ask->activeInHierarchy()) << "the answer closes the card";
        EXPECT_EQ(stage.worn("Hoodie").empty(), c.resets);
        EXPECT_EQ(stage.worn("Flower").empty(), c.resets);
        EXPECT_EQ(game::HistoryStates::HistoryStateVersion, c.resets ? state + 1 : state);
        if (c.resets) {
            ASSERT_EQ(stage.run("tap ButtonUndo\n"), "");
            EXPECT_EQ(app::compareLooks(before, app::lookOnStage(stage.registry())), "")
                << "one undo brings back the look before the reset";
        }
        EXPECT_EQ(app::compareLooks(before, app::lookOnStage(stage.registry())), "");
        ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\n"), "");
    }
}

TEST(ResetOnStage, EveryCopyButtonMakesItsCopiesAgainAfterAReset) {
    struct Case {
        Wardrobe button;
        int limit;
    };
    // The copy button of most accessories and the older copy button, each tapped once past its limit.
    const Case cases[] = {
        {{"Flower", "Extras"}, 3}, {{"StarClip", "Extras"}, 3}, {{"StarSticker", "Charms"}, 3}};
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\n"), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.item);
        for (int i = 0; i <= c.limit; ++i) ASSERT_EQ(stage.tapButton(c.button.tab, c.button.button()), "");
        ASSERT_EQ(stage.worn(c.button.item).size(), std::size_t(c.limit)) << "no copy past the limit";
        ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\n"), "");
        ASSERT_TRUE(stage.worn(c.button.item).empty()) << "the reset took them all off";
        for (int i = 1; i <= c.limit; ++i) {
            ASSERT_EQ(stage.tapButton(c.button.tab, c.button.button()), "");
            EXPECT_EQ(stage.worn(c.button.item).size(), std::size_t(i)) << "tap " << i << " after the reset";
        }
        ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\n"), "");
    }
}

TEST(ResetOnStage, AnItemDraggedAwayComesBackHomeWhenPutOnAfterAReset) {
    // The older accessory in place, and garments of the wardrobe button.
    const Wardrobe items[] = {{"Tiara", "Charms"}, {"Hoodie", "Tops"}, {"TShirt", "Tops"}};
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\n"), "");
    // The magnet off, as the settings switch leaves it, so a dropped item stays where it falls.
    stage.registry().SnapOff();
    for (const Wardrobe& w : items) {
        SCOPED_TRACE(w.item);
        ASSERT_EQ(stage.tapButton(w.tab, w.button()), "");
        ASSERT_EQ(stage.worn(w.item).size(), 1u);
        SceneObject* item = stage.worn(w.item).front();
        const platform::Vec3 home = item->localPosition();
        ASSERT_EQ(stage.drag(item, kBeside), "");
        ASSERT_NE(item->localPosition(), home) << "the drag moved it";
        // The wardrobe slides away while an older item is carried and back after.
        ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\nwait 0.6\n"), "");
        ASSERT_EQ(stage.tapButton(w.tab, w.button()), "");
        ASSERT_EQ(stage.worn(w.item).size(), 1u);
        EXPECT_EQ(stage.worn(w.item).front()->localPosition(), home);
        ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\n"), "");
    }
}

namespace {

// What a deletion leaves of her pose and arms in the registry.
struct PoseAfter {
    int pose;
    bool handsLeft, handsRight, noHandsLeft, noHandsRight, armLeft, armRight, handsListed, noHandsListed;
    bool operator==(const PoseAfter&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PoseAfter& p) {
    return out << "pose " << p.pose << " hands " << p.handsLeft << p.handsRight << " no hands "
               << p.noHandsLeft << p.noHandsRight << " custom arms " << p.armLeft << p.armRight << " listed "
               << p.handsListed << p.noHandsListed;
}

PoseAfter poseAfter(const game::ActiveItems& r) {
    return {r.SelectedPose,
            r.CustomPoseAndHandsLeft,
            r.CustomPoseAndHandsRight,
            r.CustomPoseButNoHandsLeft,
            r.CustomPoseButNoHandsRight,
            r.CustomArmLeft,
            r.CustomArmRight,
            !r.CustomHands.empty(),
            !r.CustomNoHands.empty()};
}

}  // namespace

TEST(DeleteOnStage, TheDeleteBarLeavesHerPoseAsTheDeleteButtonDoes) {
    struct Case {
        const char* pose;
        Wardrobe item;
    };
    const Case cases[] = {{"PoseHips", {"Balloon", "Wear"}},           {"PoseHips", {"Bouquet", "Wear"}},
                          {"PoseWave", {"Balloon", "Wear"}},           {"PoseBehind", {"Bouquet", "Wear"}},
                          {"PoseHips", {"ShoppingJacket", "Jackets"}}, {"PoseHips", {"StarWand", "Wear"}}};
    testsupport::TempDir dir;
    Stage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\n"), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pose) + " then " + c.item.item);
        PoseAfter after[2]{};
        for (int bar = 0; bar < 2; ++bar) {
            ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\ntap PosesTab\nwait 0.6\ntap " +
                                std::string(c.pose) + "BTN\n"),
                      "");
            ASSERT_EQ(stage.tapButton(c.item.tab, c.item.button()), "");
            ASSERT_EQ(stage.worn(c.item.item).size(), 1u);
            SceneObject* item = stage.worn(c.item.item).front();
            ASSERT_EQ(stage.registry().PlayerSelectedActiveItem.front(), item);
            ASSERT_EQ(bar ? stage.drag(item, kBar) : stage.run("tap ButtonDelete\n"), "");
            ASSERT_TRUE(stage.worn(c.item.item).empty())
                << (bar ? "the bar" : "the button") << " took it off";
            after[bar] = poseAfter(stage.registry());
            EXPECT_EQ(app::checkArms(stage.registry()), "") << (bar ? "the bar" : "the button");
        }
        EXPECT_EQ(after[1], after[0]) << "the bar, then the button";
    }
}
