// The data-file rule, as the monkey runs it after every action: a file read back once is skipped
// only while it stays as it was; and the copy buttons' rule it runs after a reset.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/StageChecks.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/BTN_InstantiateACC.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

TEST(DataFilesRule, AFileWrittenAgainAfterItReadBackIsReadAgain) {
    testsupport::TempDir dir;
    const fs::path prefs = dir / "prefs.json";
    const auto write = [&](const std::string& text, int secondsLater) {
        std::ofstream(prefs, std::ios::binary) << text;
        fs::last_write_time(prefs, fs::file_time_type::clock::now() + std::chrono::seconds(secondsLater));
    };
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
        write("{}", c.secondsLater + 1);
        EXPECT_EQ(app::checkDataFiles(dir.path(), {}, &read), "");
    }
}

TEST(CopyButtonsRule, AButtonThatWouldMakeNoCopyAfterAResetIsNamed) {
    struct Case {
        const char* what;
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
        platform::Engine engine;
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
