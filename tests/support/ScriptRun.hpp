#pragma once
// Starts the real stage headless for a test, and runs a script against it, headless, as the dressup binary
// would, and keeps what it printed.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"

namespace testsupport {

struct ScriptResult {
    int status;
    std::string out;
    std::string err;
};

// A headless game on the stage scene with the build's content, its data in `data`; the build's
// art is drawn once for all the tests (a test's own content, and the art cache's tests, start cold).
inline app::HostConfig stageConfig(const std::filesystem::path& data,
                                   const std::filesystem::path& content = DRESSUP_CONTENT_DIR) {
    app::HostConfig config;
    config.dataDir = data;
    config.contentDir = content;
    if (content == DRESSUP_CONTENT_DIR) config.artCacheDir = DRESSUP_TEST_ART_CACHE;
    config.scene = "Stage";
    return config;
}

inline ScriptResult runScript(const std::string& script, const std::filesystem::path& data,
                              const std::filesystem::path& content = DRESSUP_CONTENT_DIR) {
    app::GameHost host(stageConfig(data, content));
    host.start();
    std::ostringstream out, err;
    std::istringstream in(script);
    const int status = app::ScriptRunner(host, out, err).run(in, "test.script");
    return {status, out.str(), err.str()};
}

// The real stage, live, for a test that runs script lines on it and looks inside between them.
class LiveStage {
   public:
    explicit LiveStage(const std::filesystem::path& data) : host_(stageConfig(data)) { host_.start(); }

    // Runs script lines on the stage; an error is the runner's message.
    std::string run(const std::string& lines) {
        std::ostringstream out, err;
        std::istringstream in(lines);
        return app::ScriptRunner(host_, out, err).run(in, "test.script") == 0 ? "" : err.str();
    }
    platform::SceneObject* find(const std::string& name) { return app::resolveTarget(host_, name, true); }
    game::ActiveItems& registry() { return *app::stageRegistry(host_); }
    app::GameHost& host() { return host_; }

   protected:
    app::GameHost host_;
};

// What a script printed with `state -` and `query`, one JSON value each, in order.
inline std::vector<nlohmann::json> printedValues(const std::string& out) {
    std::vector<nlohmann::json> values;
    std::istringstream in(out);
    while (in >> std::ws && in.peek() != EOF) {
        nlohmann::json j;
        in >> j;
        values.push_back(std::move(j));
    }
    return values;
}

}  // namespace testsupport
