// A new accessory copy shows that it was made: a sparkle over it and a sound, while the copy keeps
// its own scale (whose sign is its flip). Every copy lands on the template's spot, so without them
// the second and third taps would look like taps that did nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

std::vector<nlohmann::json> lines(const std::string& out) {
    std::vector<nlohmann::json> all;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') all.push_back(nlohmann::json::parse(line));
    return all;
}

}  // namespace

TEST(CopySparkle, EveryNewCopySparklesAndChimesAndNothingElseDoes) {
    struct Case {
        const char* name;
        const char* tap;
        bool sparkles;
        int sounds;  // chimes so far
    };
    const Case cases[] = {
        {"the first copy", "tap StarClipBTN", true, 1},
        {"the second copy, on the first's spot", "tap StarClipBTN", true, 2},
        {"the third copy", "tap StarClipBTN", true, 3},
        {"a garment is no copy", "tap WearTab\ntap ScarfBTN\ntap ExtrasTab", false, 3},
        {"over the limit no copy is made", "tap StarClipBTN", false, 3},
    };
    testsupport::TempDir dir;
    std::string script = "frames 2\ntap ExtrasTab\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        script += std::string(cases[i].tap) +
                  "\nframes 2\nquery NewCopySparkle\nwait 1\nquery NewCopySparkle\n" + "state " +
                  (dir / ("state" + std::to_string(i) + ".json")).string() + "\n";
    const auto run = testsupport::runScript(script, dir / "data");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<nlohmann::json> queries = lines(run.out);
    ASSERT_EQ(queries.size(), 2 * std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(queries[2 * i]["shown"].get<bool>(), c.sparkles);
        EXPECT_FALSE(queries[2 * i + 1]["shown"].get<bool>()) << "it goes again";
        const auto state =
            nlohmann::json::parse(std::ifstream(dir / ("state" + std::to_string(i) + ".json")));
        const auto& sounds = state["services"]["sounds"];
        EXPECT_EQ(sounds.value("NewCopySparkle", 0), c.sounds);
        for (const auto& item : state["stage"])
            EXPECT_EQ(item["scale"], (nlohmann::json{1.0, 1.0, 1.0})) << item["name"];
    }
}
