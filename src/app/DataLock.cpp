/*
 * Opens or creates a lock file in the data folder and asks for an exclusive flock without waiting,
 * so a second game is refused at once; the descriptor then belongs to the returned object, and
 * closing it releases the lock.
 */
#include "app/DataLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace app {

std::unique_ptr<DataLock> DataLock::take(const std::filesystem::path& dataDir, std::string* why) {
    const std::filesystem::path file = dataDir / ".lock";
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return nullptr;
    };
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail("cannot lock the data folder \"" + dataDir.string() +
                    "\": " + std::generic_category().message(errno));
    // Kept apart from errno, which close() may overwrite before the message is built.
    int err = 0;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A signal cut the call short, which says nothing about who holds the lock.
        if (errno == EINTR) continue;
        err = errno;
        break;
    }
    if (err == 0) return std::unique_ptr<DataLock>(new DataLock(fd));
    ::close(fd);
    if (err == EWOULDBLOCK)
        return fail("another game is already running on the data folder \"" + dataDir.string() + "\"");
    return fail("cannot lock the data folder \"" + dataDir.string() +
                "\": " + std::generic_category().message(err));
}

DataLock::~DataLock() { ::close(fd_); }

}  // namespace app
