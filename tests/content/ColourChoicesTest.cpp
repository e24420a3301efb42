// The colour bubble of every dyeable garment on the real stage: its own colours as choice 0 and
// eight more, none of them a copy of the colours the garment already shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/GameHost.hpp"
#include "app/ScriptTargets.hpp"
#include "content/Catalogue.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/UiImage.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

// Two colours a player tells apart at a glance on a swatch: some channel differs by this much.
constexpr float kApart = 39.5f / 255.0f;

float farthestChannel(platform::Color a, platform::Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

std::string bytes(platform::Color c) {
    return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
           std::to_string(std::lround(c.b * 255));
}

TEST(ColourChoices, EveryDyeableGarmentHasEightChoicesApartFromItsOwnColours) {
    testsupport::TempDir dir;
    app::HostConfig config = testsupport::stageConfig(dir.path());
    app::GameHost host(config);
    host.start();
    const auto catalogue =
        content::loadCatalogue(std::filesystem::path(DRESSUP_CONTENT_DIR) / "wardrobe.json");
    int dyeable = 0;
    for (const content::WardrobeCategory& category : catalogue)
        for (const content::WardrobeItem& item : category.items) {
            if (item.colour.empty()) continue;
            ++dyeable;
            SCOPED_TRACE(item.name);
            ASSERT_TRUE(item.tint) << "a dyeable garment names its own colours";
            platform::SceneObject* button = app::resolveTarget(host, item.name + "BTN", true);
            auto* b = button ? button->get<game::BTN_Instantiate>() : nullptr;
            ASSERT_NE(b, nullptr);
            ASSERT_NE(b->attachedColourChoices, nullptr);
            platform::SceneObject* row = b->attachedColourChoices->findChild("Choices");
            ASSERT_NE(row, nullptr);
            ASSERT_EQ(row->childCount(), 9u) << "its own colours and eight more";
            for (std::size_t i = 1; i < row->childCount(); ++i) {
                const platform::Color choice = row->child(i)->get<platform::UiImage>()->color();
                EXPECT_GE(farthestChannel(choice, *item.tint), kApart)
                    << "choice " << i << " (" << bytes(choice) << ") repeats its own colour "
                    << bytes(*item.tint);
            }
        }
    EXPECT_GT(dyeable, 0);
}

}  // namespace
