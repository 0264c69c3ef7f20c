#include "support/fake_clock.h"

FakeClock::FakeClock(std::uint32_t start_tick, std::uint32_t step_per_read) : tick_(start_tick), step_(step_per_read)
{
    install_clock(this);
}

FakeClock::~FakeClock() { install_clock(nullptr); }

std::uint32_t FakeClock::tick_ms() { return tick_.fetch_add(step_); }

void FakeClock::sleep(std::chrono::milliseconds duration)
{
    slept_ += static_cast<std::uint64_t>(duration.count());
    advance(duration);
}

void FakeClock::advance(std::chrono::milliseconds duration)
{
    tick_.fetch_add(static_cast<std::uint32_t>(duration.count()));
}
