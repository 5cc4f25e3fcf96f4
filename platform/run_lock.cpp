#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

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

namespace {

// The command line of a process, one argument each; empty when it cannot be read.
std::vector<std::string> command_line(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
}

}  // namespace

std::string holder_name(const std::vector<std::string>& args) {
    if (args.empty()) return {};
    const std::string name = std::filesystem::path(args[0]).filename().string();
    if (name != "memora-ical") return name;
    // Its command is the first word after the options (-C and -f take a value).
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-C" || a == "-f" || a == "--directory" || a == "--file") {
            ++i;
            continue;
        }
        if (!a.empty() && a[0] != '-') return name + " " + a;
    }
    return name;
}

std::string lock_holder(const std::filesystem::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return {};
    // /proc/locks: "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234567 0 EOF"; the device is
    // in hex, major:minor.
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string number, type, mode, access, where;
        long pid = 0;
        if (!(in >> number >> type)) continue;
        if (type == "->") continue;  // a waiter, not the holder
        if (!(in >> mode >> access >> pid >> where)) continue;
        if (type != "FLOCK" || where != device || pid <= 0) continue;
        // A holder whose command line is gone has ended (its lock lives on in a child).
        const std::string program = holder_name(command_line(pid));
        return program.empty() ? std::string() : program + " (pid " + std::to_string(pid) + ")";
    }
    return {};
}

}  // namespace memora::platform
