// published_timers.cpp - the published copy of the schedule timers behind its own mutex.
#include "image/published_timers.h"

#include <cstring>
#include <mutex>

static_assert(sizeof schedule_timers == sizeof(ScheduleTimerSet));

namespace {

std::mutex published_lock;
ScheduleTimerSet published{};   // guarded by published_lock

} // namespace

void publish_schedule_timers()
{
    ScheduleTimerSet copy;
    std::memcpy(copy.data(), schedule_timers, sizeof schedule_timers);
    const std::lock_guard<std::mutex> hold(published_lock);
    published = copy;
}

ScheduleTimerSet published_schedule_timers()
{
    const std::lock_guard<std::mutex> hold(published_lock);
    return published;
}
