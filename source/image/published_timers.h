// published_timers.h - a copy of the four schedule timers for threads other than the window
// thread (the logic simulator). The window thread alone writes `schedule_timers` and publishes
// after every change of the records; a reader gets one whole copy, never half of a collect.
#pragma once
#include <array>

#include "image/section_structures.h"

using ScheduleTimerSet = std::array<ScheduleTimer, schedule_timer_count>;

// Window thread: copies `schedule_timers` as they stand into the published copy.
void publish_schedule_timers();

// Any thread: the last published copy (all zero before the first publish).
ScheduleTimerSet published_schedule_timers();
