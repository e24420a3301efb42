/*
 * Turns the errno of a failed write into the OS's words and, where there is one, a step the player
 * can take. describeWriteError joins the two; writeErrorFix picks the advice by error number and
 * looks at the disk to name the right path. The helpers climb from the target to something that
 * exists, or walk down towards it to find a file in the way. Nothing is kept between calls, so the
 * advice reflects the disk when asked, not when the write failed.
 */
#include "platform/system/FileErrors.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

bool isThere(const fs::path& path) {
    std::error_code ec;
    // Looks at the link itself, so a dangling symlink counts as there; a path that cannot be
    // examined counts as absent.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

bool isFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// chmod works only for the owner; anyone else must take the folder over first.
bool isOurs(const fs::path& path) {
    struct stat info {};
    // A folder that cannot be examined counts as ours, which leads to the chmod advice rather than
    // chown.
    return ::stat(path.c_str(), &info) != 0 || info.st_uid == ::geteuid();
}

// The folder a write into target goes through: the nearest existing one above it.
fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? nearestExisting(target.parent_path()) : fs::path(".");
}

// The first folder on the way to target (target too when it is to be a folder) that is there but
// is a file.
std::optional<fs::path> fileInTheWay(const fs::path& target, Written what) {
    const fs::path way = what == Written::Folder ? target : target.parent_path();
    fs::path part;
    for (const fs::path& piece : way) {
        part /= piece;
        // Below a missing part nothing can be in the way, so the walk ends here.
        if (!isThere(part)) return std::nullopt;
        if (!isFolder(part)) return part;
    }
    return std::nullopt;
}

}  // namespace

std::string osErrorText(int err) { return std::error_code(err, std::generic_category()).message(); }

fs::path nearestExisting(const fs::path& path) {
    for (fs::path at = path; !at.empty(); at = at.parent_path()) {
        if (isThere(at)) return at;
        // The root is its own parent, so without this the climb would never end.
        if (at == at.parent_path()) break;
    }
    return ".";
}

std::string writeErrorFix(int err, const fs::path& target, Written what) {
    const std::string folder = quoted(folderOf(target));
    switch (err) {
        case EACCES:
            if (!isOurs(folderOf(target)))
                return folder + " belongs to another user: make it yours (sudo chown \"$USER\" " + folder +
                       ")";
            return "make " + folder + " writable (chmod u+w " + folder + ")";
        case EPERM:
            return folder + " may be marked unchangeable (lsattr -d " + folder +
                   " shows it; sudo chattr -i " + folder + " clears it)";
        case EROFS:
            return folder + " is on a read-only filesystem: remount it read-write (findmnt -T " + folder +
                   " shows where it is mounted)";
        case ENOSPC:
            return "the disk that holds " + folder + " is full: free some space on it (df -h " + folder +
                   " shows how much is left)";
        case EDQUOT:
            return "your disk quota for " + folder + " is used up: free some space (quota -s shows it)";
        case EIO:
            return "the disk that holds " + folder +
                   " reported a fault: the kernel's log (sudo dmesg) says more";
        case ENOTDIR:
        case EEXIST:
            // Writing "/d/a/b.txt" while "/d/a" is a plain file names "/d/a". With no such file
            // the cases below still apply, since the target itself may be a folder.
            if (const auto file = fileInTheWay(target, what))
                return quoted(*file) + " is a file where a folder should be: move it away";
            [[fallthrough]];
        case EISDIR:
        case ENOTEMPTY:
            if (what == Written::File && isFolder(target))
                return quoted(target) + " is a folder where a file should be: move it away";
            return "";
        default:
            return "";
    }
}

std::string describeWriteError(int err, const fs::path& target, Written what) {
    const std::string fix = writeErrorFix(err, target, what);
    return osErrorText(err) + (fix.empty() ? "" : "; " + fix);
}

}  // namespace platform
