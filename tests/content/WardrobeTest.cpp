// The wardrobe the content builds from a tiny catalogue and two pieces of art, played through the
// script runner on the real stage builders.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Scene.hpp"
#include "saving/Player.hpp"
#include "stage/BTNAccessories.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTNItem.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/BTN_ClearCategory.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/BTN_InstantiateACC.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

// A grey square one unit wide on the body grid, centred on world (0, y).
std::string square(float y) {
    const int top = static_cast<int>(-100 * y) - 50;
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-675 -870 1350 2400" width="1350" height="2400">)"
           "<rect x=\"-50\" y=\"" +
           std::to_string(top) + R"(" width="100" height="100" fill="#808080"/></svg>)";
}

// A content folder with one page of pieces and a page with one garment; the rest of the stage's art
// is missing, so nothing else catches the pointer. The piece sits above the garment.
void writeContent(const std::filesystem::path& folder, const nlohmann::json& pieces) {
    std::filesystem::create_directories(folder / "art");
    std::ofstream(folder / "art" / "piece.svg") << square(2);
    std::ofstream(folder / "art" / "garment.svg") << square(-2);
    nlohmann::json tops = {{"holder", "TopCategory"},
                           {"tab", "Tops"},
                           {"layer", "Tops"},
                           {"items", {{{"name", "Tee"}, {"art", "garment"}}}}};
    std::ofstream(folder / "wardrobe.json") << nlohmann::json{{"categories", {pieces, tops}}}.dump();
}

}  // namespace

TEST(WardrobePieces, APressOnAHairOrFacePieceBringsItToTheFront) {
    struct Case {
        const char* holder;
        const char* tab;
        const char* layer;
        const char* material;
    };
    const Case cases[] = {
        {"HairCategory1", "Hair", "Hair", "hair"},        {"HairCategory4", "Back hair", "HairBACK", "hair"},
        {"HairCategory2", "Hair extras", "Hair", "hair"}, {"EyeCategory", "Eyes", "Face", "eyes"},
        {"EyeBrowCategory", "Brows", "Face", "hair"},     {"MouthCategory", "Mouths", "Face", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        testsupport::TempDir dir;
        nlohmann::json pieces = {{"holder", c.holder},
                                 {"tab", c.tab},
                                 {"kind", "piece"},
                                 {"layer", c.layer},
                                 {"items", {{{"name", "Piece"}, {"art", "piece"}}}}};
        if (*c.material) pieces["material"] = c.material;
        writeContent(dir / "content", pieces);
        std::string tab = c.tab;
        std::erase(tab, ' ');
        const auto run = testsupport::runScript("frames 2\ntap " + tab + "Tab\ntap PieceBTN\ntap TopsTab\n" +
                                                    "tap TeeBTN\nstate -\ntap Piece\nstate -\n",
                                                dir / "data", dir / "content");
        ASSERT_EQ(run.status, 0) << run.err;
        const auto second = run.out.find("\n{");
        ASSERT_NE(second, std::string::npos) << run.out;
        const auto before = nlohmann::json::parse(run.out.substr(0, second));
        const auto after = nlohmann::json::parse(run.out.substr(second + 1));
        ASSERT_EQ(before["stage"][0]["name"].get<std::string>(), "Tee") << "the garment went on last";
        EXPECT_EQ(after["stage"][0]["name"].get<std::string>(), "Piece") << after["stage"].dump();
    }
}

// A button list without the wardrobe's buttons would rebuild nothing from a save or an undo state.
TEST(WardrobePages, TheSlotControllerListsEveryWardrobeButton) {
    testsupport::TempDir dir;
    app::HostConfig config = testsupport::stageConfig(dir.path());
    app::GameHost host(config);
    ASSERT_FALSE(host.start());
    platform::Scene* scene = host.engine().activeScene();
    const auto* player = scene->findIncludingInactive("Player")->get<game::Player>();
    ASSERT_NE(player, nullptr);
    std::vector<platform::SceneObject*> buttons;
    for (platform::SceneObject* o : scene->listDepthFirst())
        if (o->get<game::BTNHair>() || o->get<game::BTN_Instantiate>() || o->get<game::BTNItemWHands>() ||
            o->get<game::BTN_ClearCategory>() || o->get<game::BTNItem>() || o->get<game::BTNAccessories>() ||
            o->get<game::BTN_InstantiateACC>())
            buttons.push_back(o);
    ASSERT_GT(buttons.size(), 50u);
    std::vector<platform::SceneObject*> listed = player->Btn_List;
    std::sort(buttons.begin(), buttons.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, buttons);
}
