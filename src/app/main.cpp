// dressup: the game in a window, the headless script runner, and the save-file tools.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/DataLock.hpp"
#include "app/GameHost.hpp"
#include "app/Monkey.hpp"
#include "app/Options.hpp"
#include "app/SaveFileTools.hpp"
#include "app/ScriptRunner.hpp"
#include "app/StartProblems.hpp"
#include "app/Window.hpp"
#include "content/Catalogue.hpp"
#include "platform/core/Log.hpp"

// fontconfig keeps its caches for the life of the process; sanitized builds would report them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\nleak:libharfbuzz\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

// The content is found beside the binary, so the game runs wherever it was installed: under the
// prefix's share/dressup/ when installed, in the build folder's "content" link to the source tree
// when run from there. DRESSUP_CONTENT overrides both.
std::filesystem::path contentDir() {
    if (const char* env = std::getenv("DRESSUP_CONTENT"); env && *env) return env;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path here = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    for (const auto& candidate : {here / ".." / "share" / "dressup", here / "content"})
        if (std::filesystem::exists(candidate / "wardrobe.json", ec)) return candidate;
    return here / ".." / "share" / "dressup";  // the start then says what is missing there
}

app::HostConfig hostConfig(const app::Options& o) {
    app::HostConfig c;
    c.headless = o.mode == app::Options::Mode::Headless;
    c.width = o.width;
    c.height = o.height;
    c.dataDir = o.dataDir ? *o.dataDir : platform::Storage::defaultDataDir();
    c.contentDir = contentDir();
    c.scene = o.scene;
    c.picturesDir = o.picturesDir;
    c.rememberWindow = !o.sizeGiven;
    return c;
}

int runHeadless(const app::Options& o) {
    // No window and no speakers: SDL's dummy drivers keep clip loading working anywhere.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (o.monkeyActions > 0) {
        app::GameHost host(hostConfig(o));
        if (auto problem = host.start()) {
            std::cerr << "dressup: " << *problem << "\n";
            return 1;
        }
        return app::Monkey(host, o.monkeySeed, std::cout, std::cerr)
            .run(o.monkeyActions, o.monkeyTrace.value_or(std::filesystem::path()));
    }
    std::ifstream file;
    std::istream* script = &std::cin;
    if (o.script != "-") {
        // A folder opens as a file would and reads as empty: the run would do nothing and succeed.
        std::error_code ec;
        if (std::filesystem::is_directory(o.script, ec)) {
            std::cerr << "dressup: the script '" << o.script << "' is a folder; give a script file or -\n";
            return 1;
        }
        file.open(o.script);
        if (!file) {
            std::cerr << "dressup: cannot read the script '" << o.script << "'\n";
            return 1;
        }
        script = &file;
    }
    app::GameHost host(hostConfig(o));
    if (auto problem = host.start()) {
        std::cerr << "dressup: " << *problem << "\n";
        return 1;
    }
    return app::ScriptRunner(host, std::cout, std::cerr).run(*script, o.script == "-" ? "stdin" : o.script);
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (auto problem = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::cerr << "dressup: " << *problem << "\n" << app::usage();
        return 1;
    }
    if (options.mode == app::Options::Mode::Help) {
        std::cout << app::usage();
        return 0;
    }
    if (options.mode == app::Options::Mode::Inspect)
        return app::inspectSaveFile(options.files[0], std::cout, std::cerr);
    if (options.mode == app::Options::Mode::Pack)
        return app::packSaveFile(options.files[0], options.files[1], std::cerr);
    auto sink = std::make_shared<platform::StderrSink>(options.verbose);
    platform::Log::addSink(sink);
    const auto config = hostConfig(options);
    // Checked before any window opens or file is touched.
    if (auto problem = app::GameHost::sceneProblem(config)) {
        std::cerr << "dressup: " << *problem << "\n";
        return 1;
    }
    std::error_code created;
    std::filesystem::create_directories(config.dataDir, created);
    // Held until exit; before the log, the preferences or the clean-up touch the folder.
    int lockErr = 0;
    const auto lock = app::DataLock::take(config.dataDir, &lockErr);
    if (!lock) {
        // A folder that could not be made is the cause; the lock failing in it only follows.
        const auto origin =
            options.dataDir ? app::DataFolderOrigin::CommandLine : app::DataFolderOrigin::Default;
        std::cerr << "dressup: "
                  << (created ? app::dataFolderProblem(config.dataDir, created.value(),
                                                       app::DataFolderStep::Create, origin)
                              : app::dataFolderProblem(config.dataDir, lockErr, app::DataFolderStep::Lock,
                                                       origin))
                  << "\n";
        return 1;
    }
    platform::Log::addSink(std::make_shared<platform::FileSink>((config.dataDir / "dressup.log").string()));
    // Only this game writes here now, so any temporary file is one a crash left behind.
    platform::Storage(config.dataDir).removeStaleTemporaryFiles();
    try {
        if (options.mode == app::Options::Mode::Headless) return runHeadless(options);
        return app::runWindow(config);
    } catch (const content::CatalogueError& e) {
        // Bad content stops the start; the log says why, on the terminal and in the data folder.
        platform::Log::error(e.what() + app::missingContentFix(config.contentDir));
        return 1;
    }
}
