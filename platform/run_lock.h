// One memora per directory. Two runs on the same reminder files would each save their own
// table over the other's changes, so a run holds the kernel's advisory lock on its
// directory for as long as it lives. The lock goes with the process: a run that crashes
// or is killed cannot leave it behind, and no lock file is ever created.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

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

// Who holds the directory's lock, for a refusal that names it: "memora (pid 4242)",
// "memora-ical sync (pid 4243)", another program by its name, or "" when the holder
// cannot be found (it just ended, or the kernel's lock table is not readable here). The
// kernel keeps the holder's pid beside each lock, so no lock file is needed for this.
std::string lock_holder(const std::filesystem::path& dir);
// The holder's name from its command line: "memora", "memora-ical sync", or the program's
// own file name; "" for an empty one.
std::string holder_name(const std::vector<std::string>& args);

}  // namespace memora::platform
