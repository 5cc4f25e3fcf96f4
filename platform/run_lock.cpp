#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace memora::platform {

RunLock::RunLock(const std::filesystem::path& dir) {
    // flock, not fcntl: an fcntl lock would be dropped when any other descriptor of the
    // directory is closed (a save opens it to make its rename durable).
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    // A file system without lock support must not keep memora from running at all.
    state_ = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

RunLock::~RunLock() { release(); }

void RunLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the only descriptor releases the lock
        fd_ = -1;
    }
    if (state_ == State::Held) state_ = State::Released;
}

}  // namespace memora::platform
