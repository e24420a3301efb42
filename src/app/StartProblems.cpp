/*
 * Turns a failed start into advice for the player, worked out from the arguments, the environment
 * lookup passed in and one look at the disk. The data folder's line names the failure, then a fix
 * for the OS error where there is one, then how to choose another folder. The window system's
 * advice goes through the possible causes in turn and returns at the first that fits, so later
 * tests rely on what earlier ones ruled out.
 */
#include "app/StartProblems.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/system/FileErrors.hpp"

namespace app {
namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// An empty value counts as unset, so DISPLAY="" does not pass for a display.
bool isSet(const char* value) { return value && *value; }

std::string otherFolder(DataFolderOrigin origin) {
    return origin == DataFolderOrigin::CommandLine
               ? "start with --data and another folder"
               : "start with --data DIR, or set XDG_DATA_HOME, to use another folder";
}

// The three skipped drivers open no desktop window, so they are no use as advice: x11, dummy,
// wayland gives "x11, wayland".
std::string listOf(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names)
        if (n != "dummy" && n != "offscreen" && n != "evdev") list += (list.empty() ? "" : ", ") + n;
    return list;
}

}  // namespace

std::string dataFolderProblem(const fs::path& dir, int err, DataFolderStep step, DataFolderOrigin origin) {
    if (err == EWOULDBLOCK)
        return "another game is already running on the data folder " + quoted(dir) + "; close it first, or " +
               otherFolder(origin);
    const bool creating = step == DataFolderStep::Create;
    // For the lock, the path that failed is ".lock" inside the folder, so the fix is asked for
    // that file while the message still names the folder. An empty fix also drops its ", or ".
    const std::string fix = creating ? platform::writeErrorFix(err, dir, platform::Written::Folder)
                                     : platform::writeErrorFix(err, dir / ".lock");
    return std::string(creating ? "cannot create" : "cannot use") + " the data folder " + quoted(dir) + ": " +
           platform::osErrorText(err) + "; " + (fix.empty() ? "" : fix + ", or ") + otherFolder(origin);
}

std::string windowSystemFix(const EnvLookup& env, const std::vector<std::string>& drivers) {
    const char* chosen = env("SDL_VIDEODRIVER");
    const char* display = env("DISPLAY");
    const char* wayland = env("WAYLAND_DISPLAY");
    const bool x11 = isSet(chosen) && std::string(chosen) == "x11";
    const bool onWayland = isSet(chosen) && std::string(chosen) == "wayland";
    // Comes before the display tests, since a driver SDL does not have fails whatever display is
    // set.
    if (isSet(chosen) && std::find(drivers.begin(), drivers.end(), std::string(chosen)) == drivers.end()) {
        const std::string known = listOf(drivers);
        return "SDL_VIDEODRIVER=" + std::string(chosen) + " is not a video driver of this SDL: unset it" +
               (known.empty() ? "" : ", or set it to one of: " + known);
    }
    // With no driver chosen, X is looked at before Wayland, so a session with both variables set
    // gets the X advice.
    if ((x11 || !isSet(chosen)) && isSet(display))
        return "check that the X display DISPLAY=" + std::string(display) +
               " is running and lets you in (xhost, XAUTHORITY)";
    if ((onWayland || !isSet(chosen)) && isSet(wayland)) {
        if (!isSet(env("XDG_RUNTIME_DIR")))
            return "Wayland needs XDG_RUNTIME_DIR: set it to your session's folder (usually /run/user/$(id "
                   "-u))";
        return "check that the Wayland display WAYLAND_DISPLAY=" + std::string(wayland) + " is running";
    }
    // An x11 choice gets this far only with DISPLAY unset or empty, and likewise wayland below
    // with WAYLAND_DISPLAY.
    if (x11) return "SDL_VIDEODRIVER=x11 needs DISPLAY: set it to your X display (e.g. DISPLAY=:0)";
    if (onWayland)
        return "SDL_VIDEODRIVER=wayland needs WAYLAND_DISPLAY: start the game from your Wayland session";
    if (!isSet(chosen))
        return "no display: start the game from your desktop, or set DISPLAY (X11) or WAYLAND_DISPLAY "
               "(Wayland)";
    return "unset SDL_VIDEODRIVER to let SDL try the others";
}

std::string missingContentFix(const fs::path& contentDir) {
    std::error_code ec;
    // With the error code, a folder that cannot be examined does not throw; it counts as missing
    // content.
    if (fs::exists(contentDir / "wardrobe.json", ec)) return "";
    return "; the game's content is not in " + quoted(contentDir) +
           ": set DRESSUP_CONTENT to the folder that holds wardrobe.json, or install the game again";
}

}  // namespace app
