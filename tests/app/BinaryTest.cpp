// The dressup binary itself, run as a player or CI would run it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/render/Png.hpp"
#include "support/TempDir.hpp"

namespace {

int runDressup(const std::string& args, const testsupport::TempDir& dir, std::string* err,
               const std::string& env = "") {
    const auto errFile = dir / "stderr.txt";
    const std::string cmd = env + " SDL_AUDIODRIVER=dummy \"" + DRESSUP_BINARY + "\" " + args + " >" +
                            (dir / "stdout.txt").string() + " 2>" + errFile.string();
    const int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    *err = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(DressupBinary, HeadlessShotShowsTheGirlOnTheStage) {
    testsupport::TempDir dir;
    const auto script = dir / "look.script";
    const auto shot = dir / "look.png";
    std::ofstream(script) << "frames 2\nshot " << shot.string() << "\n";
    std::string err;
    ASSERT_EQ(runDressup("--headless --data " + (dir / "data").string() + " --script " + script.string(), dir,
                         &err),
              0)
        << err;
    std::string error;
    auto picture = platform::loadPng(shot, &error);
    ASSERT_TRUE(picture) << error;
    // The camera puts world (0, -3.3) at the centre; 40 pixels a unit at 540 x 960.
    auto at = [&](float wx, float wy) {
        return picture->pixel(static_cast<int>(270 + wx * 40), static_cast<int>(480 - (wy + 3.3f) * 40));
    };
    const auto cheek = at(-0.9f, 4.6f);  // skin, through the skin map: warm and light
    EXPECT_GT(cheek.r, 200);
    EXPECT_GT(cheek.r, cheek.b + 20);
    const auto hair = at(0.0f, 7.6f);  // brown hair on top of her head
    EXPECT_LT(hair.r, 200);
    EXPECT_GT(hair.r, hair.b + 30);
    const auto iris = at(-0.73f, 5.17f);  // blue eyes, below the pupil
    EXPECT_GT(iris.b, iris.r + 40);
}

TEST(DressupBinary, BadCommandLinesAndScriptsExitWithStatusOne) {
    testsupport::TempDir dir;
    std::string err;
    EXPECT_EQ(runDressup("--size tiny", dir, &err), 1);
    EXPECT_NE(err.find("--size needs WIDTHxHEIGHT"), std::string::npos) << err;
    EXPECT_EQ(runDressup("--headless --script " + (dir / "missing.script").string(), dir, &err), 1);
    EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;
}

TEST(DressupBinary, ABadWardrobeStopsTheStartWithStatusOne) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "content");
    std::ofstream(dir / "content" / "wardrobe.json") << R"({"categories": [{"tab": "Tops", "layer": "Tops",
        "items": [{"name": "Tee", "art": "tops/tee", "colour": "purple"}]}]})";
    const auto script = dir / "look.script";
    std::ofstream(script) << "frames 1\n";
    std::string err;
    EXPECT_EQ(runDressup("--headless --data " + (dir / "data").string() + " --script " + script.string(), dir,
                         &err, "DRESSUP_CONTENT=" + (dir / "content").string()),
              1);
    EXPECT_NE(err.find("item \"Tee\""), std::string::npos) << err;
    EXPECT_NE(err.find("colour \"purple\""), std::string::npos) << err;
}

TEST(DressupBinary, SaveFilesToJsonAndBack) {
    testsupport::TempDir dir;
    std::string err;
    const std::string sample = std::string(DRESSUP_TEST_DATA) + "/nrbf/player-basic";
    ASSERT_EQ(runDressup("inspect " + sample + ".bin", dir, &err), 0) << err;
    std::ifstream printed(dir / "stdout.txt"), expected(sample + ".json");
    std::stringstream a, b;
    a << printed.rdbuf();
    b << expected.rdbuf();
    EXPECT_EQ(a.str(), b.str()) << "the reference tool's own form, line for line";

    const auto packed = dir / "packed.fun";
    ASSERT_EQ(runDressup("pack " + sample + ".json " + packed.string(), dir, &err), 0) << err;
    ASSERT_EQ(runDressup("inspect " + packed.string(), dir, &err), 0) << err;
    std::ifstream again(dir / "stdout.txt");
    std::stringstream c;
    c << again.rdbuf();
    EXPECT_EQ(c.str(), b.str());
}

TEST(DressupBinary, BadSaveFilesAndJsonExitWithStatusOne) {
    testsupport::TempDir dir;
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {"inspect " + (dir / "missing.fun").string(), "cannot read"},
        {"inspect " + write("garbage.fun", "not a save file"), "is not a save file"},
        {"pack " + write("broken.json", "{\"class\": ") + " " + (dir / "out.fun").string(),
         "is not valid JSON"},
        {"pack " + write("class.json", R"({"class": "Wardrobe", "fields": {}})") + " " +
             (dir / "out.fun").string(),
         "unknown class \"Wardrobe\""},
        {"pack " + write("field.json", R"({"class": "PlayerData", "fields": {"lvel": 3}})") + " " +
             (dir / "out.fun").string(),
         "PlayerData has no field \"lvel\""},
        {"pack " +
             write("type.json",
                   R"({"class": "PlayerData", "fields": {"storedValues": {"Eyes1": "seven"}}})") +
             " " + (dir / "out.fun").string(),
         "storedValues[\"Eyes1\"] must be a 32-bit integer"},
        {"pack " +
             write("range.json", R"({"class": "HistoryData", "fields": {"selectedPose": 3000000000}})") +
             " " + (dir / "out.fun").string(),
         "selectedPose must be a 32-bit integer"},
        {"pack " + write("ok.json", R"({"class": "PersistentData"})") + " " +
             (dir / "no" / "such" / "out.fun").string(),
         "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string err;
        EXPECT_EQ(runDressup(c.args, dir, &err), 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.fun")) << "a refused pack writes nothing";
}

TEST(DressupBinary, AnUnknownSceneIsNamedWithTheScenesThereAreAndExitsWithStatusOne) {
    testsupport::TempDir dir;
    const auto script = dir / "look.script";
    std::ofstream(script) << "frames 1\n";
    const std::string data = (dir / "data").string();
    const std::string cases[] = {
        "--data " + data + " --scene Backstage",
        "--headless --data " + data + " --scene Backstage --script " + script.string(),
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        std::string err;
        EXPECT_EQ(runDressup(args, dir, &err), 1);
        EXPECT_NE(err.find("there is no scene \"Backstage\" (the scenes are: Stage)"), std::string::npos)
            << err;
    }
    EXPECT_FALSE(std::filesystem::exists(data)) << "refused before any file is touched";
    std::string err;
    EXPECT_EQ(
        runDressup("--headless --data " + data + " --scene Stage --script " + script.string(), dir, &err), 0)
        << err;
}
