// Short sequences of player actions after which the stage once broke one of its rules (the
// monkey found them); after each, every rule holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "app/StageChecks.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

// A fresh stage that plays script lines after its first frames, then answers what the rules say.
struct Stage {
    testsupport::TempDir dir;
    app::GameHost host{testsupport::stageConfig(dir / "data")};

    // "" when every line ran, else the runner's message.
    std::string play(const std::string& lines) {
        if (host.start()) return "the stage did not start";
        return more("frames 2\n" + lines + "frames 2\n");
    }
    // More lines on the stage already playing.
    std::string more(const std::string& lines) {
        std::ostringstream out, err;
        std::istringstream in(lines);
        return app::ScriptRunner(host, out, err).run(in, "rules.script") == 0 ? "" : err.str();
    }
    game::ActiveItems& registry() { return *app::stageRegistry(host); }
    std::string everyRule() {
        return app::checkEveryRule(registry(), host.storage().saveFolder(), host.storage().dataDir(), {});
    }
};

}  // namespace

TEST(StageRules, HoldAfterSequencesThatOnceBrokeThem) {
    struct Case {
        const char* what;
        const char* lines;
    };
    const Case cases[] = {
        {"a press on her mouth brings it forward as an undo state",
         "tap PaletteBTN\nwait 0.5\ntap SkinCol\ntap SkinColour5\ndrag DefaultMouth 498 271\n"},
        {"an accessory copy switched off by a redo stays off when the next copy is made",
         "tap ExtrasTab\ntap StarClipBTN\ntap ClearBTN\ntap ResetYesBTN\ncall ScriptHolder "
         "HistoryStates.Undo\n"
         "call ScriptHolder HistoryStates.Redo\ntap StarClipBTN\n"},
        {"a press on her worn hair's button brings it forward as an undo state", "tap DefaultHairBTN\n"},
        {"the front top dropped on the delete bar from its own place is an undo state",
         "tap TopsTab\ntap TShirtBTN\ndrag TShirt 270 589\n"},
        {"a long dress dropped on the delete bar leaves the shorts under it shown",
         "call BallGownBTN BTN_Instantiate.TurnItemOn\ndrag BallGown 270 589\n"},
        {"the layer button deals the Default layer's items new orders and leaves the list",
         "tap UnderTab\ntap CamisoleBTN\ntap SocksTab\ntap AnkleSocksBTN\ntap ButtonbringtoTop\n"},
        {"shorts pressed to the front, their own number the same after a category's clear, are an undo state",
         "tap ShoesTab\ntap SandalsBTN\ndrag DefaultShort 272 631\ndrag DefaultMouth 498 271\n"
         "tap ShoesClearBTN\ndrag DefaultShort 272 631\n"},
        {"a mirrored copy taken off by the reset leaves no flip to the next copy of its name",
         "tap ExtrasTab\ntap StarClipBTN\ntap ButtonFlip\ntap ClearBTN\ntap ResetYesBTN\ntap ExtrasTab\ntap "
         "StarClipBTN\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        ASSERT_EQ(stage.play(c.lines), "");
        EXPECT_EQ(stage.everyRule(), "");
    }
}

// An item taken off while the player holds it (a slot's load or an undo finishing under the finger)
// is let go there: when the look that wears it comes back, it stays where that look keeps it, not
// under the pointer with no release to come.
TEST(StageRules, AnItemTakenOffWhileHeldIsLetGo) {
    struct Item {
        const char* putOn;
        const char* target;
    };
    const Item items[] = {
        {"tap ExtrasTab\ntap StarClipBTN\n", "Girl/AccessoryCategory/StarClip(Clone)ACNumber1"},
        // An older item, with its older drag behaviour.
        {"tap CharmsTab\nwait 0.6\ntap TiaraBTN\n", "Tiara"},
    };
    struct Way {
        const char* what;
        const char* takeOff;
        const char* bringBack;
    };
    const Way ways[] = {
        {"a slot's load", "call Player Player.Selectedslot2\ncall Player Player.LoadPlayer\n",
         "call Player Player.Selectedslot1\ncall Player Player.LoadPlayer\n"},
        {"an undo", "press Ctrl+Z\n", "press Ctrl+Y\n"},
    };
    for (const Item& item : items) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(item.target) + ", " + way.what);
            Stage stage;
            ASSERT_EQ(stage.play("call Player Player.Selectedslot2\ncall Player Player.SavePlayer\n" +
                                 std::string(item.putOn) +
                                 "call Player Player.Selectedslot1\ncall Player Player.SavePlayer\n"),
                      "");
            platform::SceneObject* held = app::resolveTarget(stage.host, item.target);
            ASSERT_NE(held, nullptr);
            platform::Input& input = stage.host.input();
            platform::Vec2 at = app::screenPointOf(stage.host, held);
            input.pointerDown(0, at);
            stage.host.frame();
            at = {at.x + 60, at.y + 240};
            input.pointerMove(0, at);
            stage.host.frame();
            ASSERT_EQ(stage.more(way.takeOff + std::string("frames 2\n")), "");
            EXPECT_FALSE(held->activeInHierarchy());
            input.pointerUp(0, at);
            stage.host.frame();
            ASSERT_EQ(stage.more(way.bringBack + std::string("frames 2\n")), "");
            ASSERT_TRUE(held->activeInHierarchy());
            // Her own place on the stage: the loaded look moves the whole stage while the wardrobe slides.
            const platform::Vec3 shown = held->localPosition();
            input.pointerMove(0, {at.x - 120, at.y + 80});
            stage.host.frame();
            EXPECT_EQ(held->localPosition(), shown);
            EXPECT_FALSE(stage.registry().deletebtn->activeSelf());
            EXPECT_EQ(stage.everyRule(), "");
        }
    }
}

// The tail hides her legs and takes her shorts off with the other bottoms; every way of taking it
// (or a plain bottom in its place) off gives them back, as a long dress's removal leaves her in
// them, and the look then keeps every rule through undo, redo and a slot's save and load.
TEST(StageRules, TakingOffABottomLeavesHerInHerShorts) {
    struct Case {
        const char* what;
        const char* lines;
        // After an undo, a redo rightly brings the tail back.
        bool recorded = true;
    };
    const std::string tail = "tap BottomsTab\nwait 0.6\ntap BottomsPageTab2\nwait 0.6\ntap MermaidTailBTN\n";
    const Case cases[] = {
        {"its own tile", "tap MermaidTailBTN\n"},
        {"a plain skirt put on in its place, then the skirt's own tile",
         "tap PlaidSkirtBTN\ntap PlaidSkirtBTN\n"},
        {"its own tile after a slot's load",
         "call Player Player.Selectedslot1\ncall Player Player.SavePlayer\n"
         "frames 2\ncall Player Player.LoadPlayer\nframes 2\n"
         "tap MermaidTailBTN\n"},
        {"its own tile, then undo and redo", "tap MermaidTailBTN\npress Ctrl+Z\npress Ctrl+Y\n"},
        {"the delete button", "tap ButtonDelete\n"},
        {"the delete bar", "drag MermaidTail 270 589\n"},
        {"the bottoms' clear tile", "tap BottomsPageTab1\nwait 0.6\ntap BottomsClearBTN\n"},
        {"undo", "press Ctrl+Z\n", false},
    };
    const std::string afterwards[] = {
        "",
        "press Ctrl+Z\npress Ctrl+Y\n",
        "call Player Player.Selectedslot2\ncall Player Player.SavePlayer\nframes 2\n"
        "call Player Player.LoadPlayer\nframes 2\n",
    };
    for (const Case& c : cases) {
        for (const std::string& more : afterwards) {
            if (!c.recorded && more.starts_with("press")) continue;
            SCOPED_TRACE(std::string(c.what) + " then " + (more.empty() ? "nothing" : more));
            Stage stage;
            ASSERT_EQ(stage.play(tail + c.lines + more), "");
            game::ActiveItems& r = stage.registry();
            std::vector<std::string> bottoms;
            for (platform::SceneObject* e : r.PlayerSelectedActiveItem)
                if (e->parent() == r.PantsCategory) bottoms.push_back(e->name());
            EXPECT_EQ(bottoms, std::vector<std::string>{"DefaultShort"});
            EXPECT_FALSE(r.BaseLegsHidden);
            EXPECT_EQ(stage.everyRule(), "");
        }
    }
}

// Socks draw under shoes whichever she put on last, whatever the layer button deals, and so does
// the look an undo or a slot brings back.
TEST(StageRules, SocksDrawUnderShoes) {
    struct Case {
        const char* what;
        std::string lines;
    };
    const std::string socks = "tap SocksTab\nwait 0.6\ntap KneeSocksBTN\n";
    const std::string shoes = "tap ShoesTab\nwait 0.6\ntap SneakersBTN\n";
    const std::string layer = "tap UnderTab\nwait 0.6\ntap CamisoleBTN\ntap ButtonbringtoTop\n";
    const std::string slot =
        "call Player Player.Selectedslot1\ncall Player Player.SavePlayer\nframes 2\n"
        "call Player Player.LoadPlayer\nframes 2\n";
    const Case cases[] = {
        {"socks, then shoes", socks + shoes},
        {"shoes, then socks", shoes + socks},
        {"shoes, socks and the layer button", shoes + socks + layer},
        {"the layer button twice", shoes + socks + layer + "tap ButtonbringtoTop\n"},
        {"shoes, socks, undo and redo", shoes + socks + "press Ctrl+Z\npress Ctrl+Y\n"},
        {"shoes, socks, a slot's save and load", shoes + socks + slot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        ASSERT_EQ(stage.play(c.lines), "");
        game::ActiveItems& r = stage.registry();
        const platform::SpriteRenderer *sock = nullptr, *shoe = nullptr;
        for (platform::SceneObject* e : r.PlayerSelectedActiveItem) {
            if (e->parent() == r.SocksCategory) sock = e->get<platform::SpriteRenderer>();
            if (e->parent() == r.ShoeCategory) shoe = e->get<platform::SpriteRenderer>();
        }
        ASSERT_TRUE(sock && shoe) << "she wears both";
        const auto depth = [](const platform::SpriteRenderer* s) {
            return std::pair(s->sortingLayerIndex(), s->sortingOrder());
        };
        EXPECT_LT(depth(sock), depth(shoe));
        EXPECT_EQ(stage.everyRule(), "");
    }
}
