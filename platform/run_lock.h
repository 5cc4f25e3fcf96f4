// One memora per directory. Two runs on the same reminder files would each save their own
// table over the other's changes, so a run holds the kernel's advisory lock on its
// directory for as long as it lives. The lock goes with the process: a run that crashes
// or is killed cannot leave it behind, and no lock file is ever created.
#pragma once
#include <filesystem>

namespace memora::platform {

class RunLock {
public:
    enum class State {
        Held,         // this run holds the directory
        Busy,         // another run holds it
        Unavailable,  // the directory cannot be locked here (no lock support, not readable)
        Released,     // this run held it and let it go
    };

    // Tries once, without waiting.
    explicit RunLock(const std::filesystem::path& dir);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    State state() const { return state_; }
    bool busy() const { return state_ == State::Busy; }
    void release();

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace memora::platform
