// The way off for what a second tap keeps on: a garment with colours and a pose item stay on when
// tapped again, so the colour bubble of the one and the card a second tap opens for the other
// offer a take-off, which takes the item off exactly as a second tap takes off a plain item of
// the same kind: the same look afterwards, the same sound, one undo state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "app/StageChecks.hpp"
#include "app/StateDump.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

struct Stage {
    testsupport::TempDir dir;
    app::GameHost host{testsupport::stageConfig(dir / "data")};

    // "" when every line ran, else the runner's message.
    std::string play(const std::string& lines) {
        if (host.start()) return "the stage did not start";
        return more("frames 2\n" + lines);
    }
    std::string more(const std::string& lines) {
        std::ostringstream out, err;
        std::istringstream in(lines);
        return app::ScriptRunner(host, out, err).run(in, "takeoff.script") == 0 ? "" : err.str();
    }
    game::ActiveItems& registry() { return *app::stageRegistry(host); }
    app::Look look() { return app::lookOnStage(registry()); }
    bool shows(const std::string& name) { return host.engine().find(name) != nullptr; }
    int played(const std::string& sound) {
        const auto sounds = app::gameState(host)["services"]["sounds"];
        return sounds.contains(sound) ? sounds[sound].get<int>() : 0;
    }
    std::string everyRule() {
        return app::checkEveryRule(registry(), host.storage().saveFolder(), host.storage().dataDir(), {});
    }
};

struct Case {
    const char* what;
    const char* keptPage;   // the lines that bring the kept item's page into view
    const char* kept;       // an item a second tap keeps on
    const char* plainPage;  // and the plain item's
    const char* plain;      // an item of its kind that a second tap takes off
};

const char* const kTops = "tap TopsTab\nwait 0.6\n";
const char* const kBottoms = "tap BottomsTab\nwait 0.6\n";
const char* const kBottoms2 = "tap BottomsTab\nwait 0.6\ntap BottomsPageTab2\nwait 0.6\n";
const char* const kJackets = "tap JacketsTab\nwait 0.6\n";
const char* const kJackets2 = "tap JacketsTab\nwait 0.6\ntap JacketsPageTab2\nwait 0.6\n";
const char* const kWear = "tap WearTab\nwait 0.6\n";
const char* const kWear2 = "tap WearTab\nwait 0.6\ntap WearPageTab2\nwait 0.6\n";

const Case kCases[] = {
    {"a top with colours", kTops, "Blouse", kTops, "StripedTop"},
    {"a bottom with colours gives her shorts back", kBottoms, "Jeans", kBottoms2, "PlaidSkirt"},
    {"trousers with colours that hold an arm", kBottoms2, "CargoTrousers", kBottoms2, "PlaidSkirt"},
    {"a jacket with colours carried in her hand", kJackets2, "CarriedJacket", kJackets, "DenimJacket"},
    {"a balloon in her hand", kWear2, "Balloon", kWear, "Scarf"},
    {"a bouquet held without a hand", kWear2, "Bouquet", kWear, "Glasses"},
};

}  // namespace

TEST(TakeOff, WhatASecondTapKeepsOnComesOffFromTheBubbleAsAPlainItemComesOffByItsSecondTap) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case on its own: a failed line ends only its case.
        [&] {
            const std::string kept = c.kept, plain = c.plain;

            Stage byTap;
            ASSERT_EQ(byTap.play(std::string(c.plainPage) + "tap " + plain + "BTN\nwait 0.5\ntap " + plain +
                                 "BTN\n" + "wait 0.5\n"),
                      "");
            ASSERT_FALSE(byTap.shows(plain)) << "the second tap takes " << plain << " off";

            Stage byBubble;
            ASSERT_EQ(byBubble.play(std::string(c.keptPage) + "tap " + kept + "BTN\nwait 0.5\ntap " + kept +
                                    "BTN\n" + "wait 0.5\n"),
                      "");
            const app::Look dressed = byBubble.look();
            EXPECT_TRUE(byBubble.shows(kept)) << "a second tap keeps " << kept << " on";
            ASSERT_TRUE(byBubble.shows("TakeOffBTN"))
                << "nothing on screen offers to take " << kept << " off";

            ASSERT_EQ(byBubble.more("tap TakeOffBTN\nwait 0.5\n"), "");
            EXPECT_FALSE(byBubble.shows(kept));
            EXPECT_FALSE(byBubble.shows("TakeOffBTN")) << "the bubble closes";
            EXPECT_EQ(app::compareLooks(byTap.look(), byBubble.look()), "");
            EXPECT_EQ(byBubble.registry().DefaultShirt->activeSelf(),
                      byTap.registry().DefaultShirt->activeSelf());
            EXPECT_EQ(byBubble.played("Sound_TakeOff"), 1);
            EXPECT_EQ(byBubble.played("Sound_TakeOff"), byTap.played("Sound_TakeOff"));
            EXPECT_EQ(byBubble.everyRule(), "");

            // One undo state: an undo brings the item back, a redo takes it off again.
            ASSERT_EQ(byBubble.more("press Ctrl+Z\nframes 2\n"), "");
            EXPECT_EQ(app::compareLooks(dressed, byBubble.look()), "");
            ASSERT_EQ(byBubble.more("press Ctrl+Y\nframes 2\n"), "");
            EXPECT_EQ(app::compareLooks(byTap.look(), byBubble.look()), "");
            EXPECT_EQ(byBubble.everyRule(), "");
        }();
    }
}
