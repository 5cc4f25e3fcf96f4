// A machine without a screen or a keyboard for driving the store, the configuration and
// the active-file record from outside a terminal: the files are a real directory (or any
// Files the caller hands in, such as one that fails chosen system calls), keys never
// come, the clock is the system's and bells and print jobs are only counted.
#pragma once
#include <chrono>
#include <ctime>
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
    platform::SystemDate date() override {
        const std::tm t = local_now();
        return {t.tm_mon + 1, t.tm_mday, t.tm_year + 1900};
    }
    double seconds_since_midnight() override {
        const std::tm t = local_now();
        return t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec;
    }
    void pause(double) override {}
    double monotonic() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void bell() override { ++bells; }
    void print_job(const std::string&) override { ++jobs; }

  protected:
    platform::MousePress raw_presses() override { return {}; }

  private:
    static std::tm local_now() {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        return t;
    }
};

}  // namespace memora::reliability
