// fake_updater_clock.h - virtual time for the updater's engine: sleep advances the tick count at
// once, nothing waits. Thread-safe.
#pragma once
#include <atomic>
#include <cstdint>

#include "updater/core/updater_clock.h"

class FakeUpdaterClock final : public UpdaterClock {
public:
    explicit FakeUpdaterClock(std::uint32_t start_ms = 1000) : now_(start_ms) {}

    std::uint32_t now_ms() override { return now_.load(); }
    void sleep(std::chrono::milliseconds duration) override { advance(duration); }
    void advance(std::chrono::milliseconds duration)
    {
        now_.fetch_add(static_cast<std::uint32_t>(duration.count()));
    }

private:
    std::atomic<std::uint32_t> now_;
};
