// updater_clock.cpp - the steady clock behind UpdaterClock.
#include "updater/core/updater_clock.h"

#include <thread>

namespace {
class SteadyUpdaterClock final : public UpdaterClock {
public:
    std::uint32_t now_ms() override
    {
        // The epoch of steady_clock has no fixed meaning, so only differences between two readings
        // count, and truncating to 32 bits leaves those differences correct under tick_passed.
        const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
    }
    void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};
} // namespace

UpdaterClock& steady_updater_clock()
{
    // A function-local static is built once, on the first call and without a race, and every
    // caller shares the same clock.
    static SteadyUpdaterClock clock;
    return clock;
}
