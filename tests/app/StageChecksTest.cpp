// The data-file rule, as the monkey runs it after every action: a file read back once is skipped
// only while it stays as it was; and the copy buttons' rule it runs after a reset.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "app/StageChecks.hpp"
#include "menus/PageNumberScript.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/BTN_InstantiateACC.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

// One record of files read is handed to every check, and the same file is then damaged and mended
// in turn. A check that skipped the file by name alone, or by name and size, would miss one of the
// damages.
TEST(DataFilesRule, AFileWrittenAgainAfterItReadBackIsReadAgain) {
    testsupport::TempDir dir;
    const fs::path prefs = dir / "prefs.json";
    const auto write = [&](const std::string& text, int secondsLater) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement.
        // That has to happen before the time is set below, or the late write would replace the
        // chosen time.
        std::ofstream(prefs, std::ios::binary) << text;
        // Setting the time by hand keeps the test free of the file system's clock steps: two quick
        // writes could otherwise carry the same time. The offsets rise through the test as 0, 2,
        // 3, 4 and 5 seconds.
        fs::last_write_time(prefs, fs::file_time_type::clock::now() + std::chrono::seconds(secondsLater));
    };
    // Must outlive all the checks. A fresh record for each call would have nothing to skip, and
    // the test would prove nothing.
    app::DataFilesRead read;
    write("{}", 0);
    ASSERT_EQ(app::checkDataFiles(dir.path(), {}, &read), "");
    struct Case {
        const char* what;
        std::string text;
        int secondsLater;
    };
    // Each damage comes after a good read of the same file.
    for (const Case& c : {Case{"longer", "{\"a\":", 2}, Case{"the same size, written later", "{x", 4}}) {
        SCOPED_TRACE(c.what);
        write(c.text, c.secondsLater);
        EXPECT_NE(app::checkDataFiles(dir.path(), {}, &read).find("does not read back"), std::string::npos);
        // Mends the file one second after the damage, so the check below reads it with success and
        // the next damage again follows a good read.
        write("{}", c.secondsLater + 1);
        EXPECT_EQ(app::checkDataFiles(dir.path(), {}, &read), "");
    }
}

// Builds a bare scene with only the registry and two copy buttons, one of each kind. The rule is
// given the registry alone and must find the buttons itself, including the flower button, which is
// switched off in every case.
TEST(CopyButtonsRule, AButtonThatWouldMakeNoCopyAfterAResetIsNamed) {
    struct Case {
        const char* what;
        // The first count goes to the BTN_Instantiate button and the second to the
        // BTN_InstantiateACC one, so each case shows which kind the rule has noticed.
        int count, olderCount;
        bool takesTaps;
        const char* named;  // in the rule's message, or "" for none
    };
    const Case cases[] = {
        {"every count back to nought", 0, 0, true, ""},
        {"a copy button still at its limit", 3, 0, true, "FlowerBTN still counts 3"},
        {"a copy button that refuses taps", 0, 0, false, "FlowerBTN takes no taps"},
        {"an older copy button still counting", 0, 2, true, "StarStickerBTN still counts 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps the buttons and counts of the last one out of the
        // scene.
        platform::Engine engine;
        // The scene has to be registered before loadNow(0) can load it by its index. Its build
        // function is empty, so it holds just what is created below.
        engine.scenes().addToBuild("test", [](platform::Scene&) {});
        platform::Scene* scene = engine.scenes().loadNow(0);
        auto* registry = scene->create("ScriptHolder")->add<game::ActiveItems>();
        platform::SceneObject* flower = scene->create("FlowerBTN");
        flower->setActive(false);  // on a page not shown
        auto* copies = flower->add<game::BTN_Instantiate>();
        copies->MaxTimesToInstantiate = 3;
        copies->InstantiateCount = c.count;
        flower->add<platform::Button>()->interactable = c.takesTaps;
        scene->create("StarStickerBTN")->add<game::BTN_InstantiateACC>()->InstantiateCount = c.olderCount;
        const std::string wrong = app::checkCopyButtonsAfterReset(*registry);
        if (*c.named)
            EXPECT_NE(wrong.find(c.named), std::string::npos) << wrong;
        else
            EXPECT_EQ(wrong, "");
    }
}

namespace {

// The real stage, dressed by script lines.
struct DressedStage {
    explicit DressedStage(const fs::path& data) : host(testsupport::stageConfig(data)) { host.start(); }
    // Each call makes a new runner on the same host, so the stage carries on from where the last
    // lines left it while line numbers in messages start again from 1. Success gives an empty
    // string and failure gives the error text.
    std::string run(const std::string& lines) {
        std::ostringstream out, err;
        std::istringstream in(lines);
        return app::ScriptRunner(host, out, err).run(in, "checks.script") == 0 ? "" : err.str();
    }
    platform::SceneObject* find(const std::string& name) { return app::resolveTarget(host, name, true); }
    // Taps a wardrobe button on its tab, turned to the button's page.
    std::string putOn(const std::string& tab, const std::string& button) {
        std::string lines = "tap " + tab + "Tab\nwait 0.6\n";
        platform::SceneObject* b = find(button);
        if (auto* page = b && b->parent() ? b->parent()->get<game::PageNumberScript>() : nullptr;
            page && page->attachedTab)
            lines += "tap " + page->attachedTab->path() + "\nwait 0.6\n";
        return run(lines + "tap " + button + "\n");
    }
    game::ActiveItems& registry() { return *find("ScriptHolder")->get<game::ActiveItems>(); }
    app::GameHost host;
};

}  // namespace

// No tap is made for the rules to judge: the test dresses her, removes one worn item by hand, and
// tells both rules which button was supposedly tapped. The same loss can be right or wrong
// depending on that button: the top's own button may take it off, the shoes' button may not.
TEST(TapRules, WhatATapTookOffAgainstTheRulesIsNamed) {
    struct Case {
        const char* what;
        const char* tab;  // the tab and button that dress her first
        const char* wear;
        const char* plant;    // the worn item the planted fault switches off
        const char* tapped;   // the button the tap is said to have reached
        const char* bare;     // in the never-bare rule's message, or "" when it holds
        const char* another;  // in the other-category rule's message, or ""
    };
    const Case cases[] = {
        {"shoes took the top off", "Tops", "TShirtBTN", "TShirt", "SneakersBTN", "no top", "TShirt came off"},
        {"the top's own button took it off", "Tops", "TShirtBTN", "TShirt", "TShirtBTN", "", ""},
        {"a top took the shorts off", "Tops", "TShirtBTN", "DefaultShort", "TShirtBTN", "no bottom",
         "DefaultShort came off"},
        {"a pose took the held balloon", "Wear", "BalloonBTN", "Balloon", "PosePeaceBTN", "", ""},
        {"a pose took the cargo trousers", "Bottoms", "CargoTrousersBTN", "CargoTrousers", "PosePeaceBTN",
         "no bottom", "CargoTrousers came off"},
        {"shoes took the mermaid tail", "Bottoms", "MermaidTailBTN", "MermaidTail", "SneakersBTN", "", ""},
        {"a tap on no wardrobe button is not judged", "Tops", "TShirtBTN", "TShirt", "ClearBTN", "", ""},
    };
    testsupport::TempDir dir;
    DressedStage stage(dir / "data");
    ASSERT_EQ(stage.run("frames 2\n"), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one stage, and the last case's planted fault is still in it, so each
        // begins with a reset to the default look.
        ASSERT_EQ(stage.run("tap ClearBTN\ntap ResetYesBTN\n"), "");
        ASSERT_EQ(stage.putOn(c.tab, c.wear), "");
        game::ActiveItems& r = stage.registry();
        // Has to be taken after dressing and before the fault, as the rules compare this record
        // with what is worn afterwards.
        const app::WornBefore before = app::wornNow(r);
        platform::SceneObject* planted = nullptr;
        // Some worn items are copies named with "(Clone)", so either form of the name is accepted.
        // The loop only remembers the item, because erasing from the list here would invalidate
        // the iteration.
        for (platform::SceneObject* e : r.PlayerSelectedActiveItem)
            if (e->name() == c.plant || e->name() == std::string(c.plant) + "(Clone)") planted = e;
        ASSERT_TRUE(planted) << c.plant << " is not worn";
        // The item is both switched off and taken out of the worn list, so the object and the
        // registry agree that it is gone.
        planted->setActive(false);
        std::erase(r.PlayerSelectedActiveItem, planted);
        const platform::SceneObject* tapped = stage.find(c.tapped);
        ASSERT_TRUE(tapped);
        // Both rules are run before the loop body starts, each paired with the text it should
        // give. For shoes taking the top off, the first must say "no top" and the second "TShirt
        // came off"; an empty text means the rule must stay silent.
        for (const auto& [rule, expected] :
             {std::pair{app::checkNeverBare(r, before, tapped), c.bare},
              std::pair{app::checkNothingElseTakenOff(r, before, tapped), c.another}}) {
            if (*expected)
                EXPECT_NE(rule.find(expected), std::string::npos) << rule;
            else
                EXPECT_EQ(rule, "");
        }
    }
}
