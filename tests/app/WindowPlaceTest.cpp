// The window's place comes back from the preferences as it was left, and a damaged one counts as
// none.
#include <gtest/gtest.h>

#include "app/WindowPlace.hpp"
#include "platform/system/Prefs.hpp"
#include "support/TempDir.hpp"

using app::WindowPlace;

// The inner block ends the first Prefs before the second opens the same file, so the place can
// only arrive through what was saved. The negative x is a valid place and has to survive.
TEST(WindowPlace, ComesBackFromTheNextRunsPreferences) {
    testsupport::TempDir dir;
    const auto file = dir / "prefs.json";
    {
        platform::Prefs prefs(file);
        EXPECT_FALSE(app::rememberedWindowPlace(prefs)) << "a first run remembers nothing";
        app::rememberWindowPlace(prefs, {-1200, 40, 720, 1280});
        ASSERT_TRUE(prefs.save());
    }
    platform::Prefs again(file);
    EXPECT_EQ(app::rememberedWindowPlace(again), (WindowPlace{-1200, 40, 720, 1280}));
}

TEST(WindowPlace, ADamagedPlaceCountsAsNone) {
    struct Case {
        const char* what;
        const char* key;
        int value;
    };
    const Case cases[] = {
        {"no width", "WindowWidth", 0},
        {"a negative height", "WindowHeight", -960},
        {"too narrow", "WindowWidth", 89},
        {"wider than any display", "WindowWidth", 1 << 20},
        {"far off to the left", "WindowX", -(1 << 24)},
        {"far below", "WindowY", 1 << 24},
    };
    // Each case starts from its own directory and a place just proved good, so the one overwritten
    // key is the sole reason for the refusal. Width 540 is accepted, while 89 and 1 << 20
    // (1048576) are not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        platform::Prefs prefs(dir / "prefs.json");
        app::rememberWindowPlace(prefs, {10, 20, 540, 960});
        ASSERT_TRUE(app::rememberedWindowPlace(prefs));
        prefs.setInt(c.key, c.value);
        EXPECT_FALSE(app::rememberedWindowPlace(prefs));
    }
    testsupport::TempDir dir;
    platform::Prefs prefs(dir / "prefs.json");
    app::rememberWindowPlace(prefs, {10, 20, 540, 960});
    // 540.5 lies close to the accepted 540, so it is the stored type, not the size, that is
    // refused.
    prefs.setFloat("WindowWidth", 540.5f);
    EXPECT_FALSE(app::rememberedWindowPlace(prefs)) << "a width of another type";
}
