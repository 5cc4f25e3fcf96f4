// A machine without a screen or a keyboard for driving the store, the configuration and
// the active-file record from outside a terminal: the files are a real directory (or any
// Files the caller hands in, such as one that fails chosen system calls), keys never
// come, the clock stands at a fixed moment (Saturday 1 June 2024, 10:00:00) and bells and
// print jobs are only counted. A fixed clock, not the system's, so that a start-up's update
// pass does the same on any day the scripts run.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace memora::reliability {

class HeadlessPlatform : public platform::Platform {
  public:
    explicit HeadlessPlatform(std::unique_ptr<platform::Files> files)
        : Platform(std::move(files)) {}

    int bells = 0;
    int jobs = 0;

    std::optional<platform::Key> poll_key() override { return std::nullopt; }
    void wait_input(double) override {}
    platform::SystemDate date() override { return {6, 1, 2024}; }
    double seconds_since_midnight() override { return 10 * 3600.0; }
    void pause(double) override {}
    double monotonic() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void bell() override { ++bells; }
    void print_job(const std::string&) override { ++jobs; }

  protected:
    platform::MousePress raw_presses() override { return {}; }
};

}  // namespace memora::reliability
