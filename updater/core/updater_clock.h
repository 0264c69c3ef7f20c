// updater_clock.h - where the updater's time comes from: a 32-bit millisecond tick count and sleep.
// The updater's own clock (it shares nothing with the configuration program but crc16): a steady
// clock in the program, a virtual one in tests. Implementations are thread-safe.
#pragma once
#include <chrono>
#include <cstdint>

class UpdaterClock {
public:
    virtual ~UpdaterClock() = default;
    virtual std::uint32_t now_ms() = 0;   // wraps after 2^32 ms
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

// The process's steady clock.
UpdaterClock& steady_updater_clock();

// True once `now` lies after `deadline` on the wrapping tick count.
constexpr bool tick_passed(std::uint32_t now, std::uint32_t deadline)
{
    return static_cast<std::int32_t>(now - deadline) > 0;
}
