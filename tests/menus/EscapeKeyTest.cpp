// The Escape key closes what lies on top, one thing a press, as a touch beside it would.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "pictures/PictureMode.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "support/TempDir.hpp"

namespace {

struct Shown {
    bool settings, pictureMode;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "{settings " << s.settings << ", picture mode " << s.pictureMode << "}";
}

}  // namespace

TEST(EscapeKey, ClosesTheUppermostOverlayThenThePictureMode) {
    struct Case {
        const char* what;
        const char* lines;
        bool settingsOnTop;  // shown by hand over what the lines opened
        Shown before, after;
    };
    const Case cases[] = {
        {"the settings", "tap SettingsBTN\n", false, {true, false}, {false, false}},
        {"the picture mode", "tap PictureModeBTN\nwait 1\n", false, {false, true}, {false, false}},
        {"the settings over the picture mode",
         "tap PictureModeBTN\nwait 1\n",
         true,
         {true, true},
         {false, true}},
        {"nothing open: she stays", "", false, {false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        app::HostConfig config;
        config.dataDir = dir / "data";
        config.contentDir = DRESSUP_CONTENT_DIR;
        config.scene = "Stage";
        app::GameHost host(config);
        ASSERT_FALSE(host.start());
        platform::Scene& scene = *host.engine().activeScene();
        auto shown = [&] {
            bool pictures = false;
            for (platform::SceneObject* o : scene.listDepthFirst())
                if (auto* m = o->get<game::PictureMode>()) pictures = pictures || m->isOn;
            return Shown{scene.findIncludingInactive("Settings")->activeInHierarchy(), pictures};
        };
        auto run = [&](const std::string& lines) {
            std::ostringstream out, err;
            std::istringstream in(lines);
            return app::ScriptRunner(host, out, err).run(in, "escape.script") == 0 ? std::string()
                                                                                   : err.str();
        };
        ASSERT_EQ(run(std::string("frames 2\n") + c.lines), "");
        if (c.settingsOnTop) scene.findIncludingInactive("Settings")->setActive(true);
        EXPECT_EQ(shown(), c.before);
        ASSERT_EQ(run("press Escape\nframes 2\n"), "");
        EXPECT_EQ(shown(), c.after);
        EXPECT_FALSE(host.engine().quitRequested());
    }
}
