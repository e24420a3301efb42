#pragma once
// Starts the real stage headless for a test, and runs a script against it, headless, as the dressup binary
// would, and keeps what it printed.
#include <filesystem>
#include <sstream>
#include <string>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"

namespace testsupport {

struct ScriptResult {
    int status;
    std::string out;
    std::string err;
};

// A headless game on the stage scene with the build's content, its data in `data`.
inline app::HostConfig stageConfig(const std::filesystem::path& data,
                                   const std::filesystem::path& content = DRESSUP_CONTENT_DIR) {
    app::HostConfig config;
    config.dataDir = data;
    config.contentDir = content;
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

}  // namespace testsupport
