#include "app/DataLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace app {

std::unique_ptr<DataLock> DataLock::take(const std::filesystem::path& dataDir, int* err) {
    const std::filesystem::path file = dataDir / ".lock";
    auto fail = [&](int why) {
        if (err) *err = why;
        return nullptr;
    };
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return fail(errno);
    int lockErr = 0;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        lockErr = errno;
        break;
    }
    if (lockErr == 0) return std::unique_ptr<DataLock>(new DataLock(fd));
    ::close(fd);
    return fail(lockErr);
}

DataLock::~DataLock() { ::close(fd_); }

}  // namespace app
