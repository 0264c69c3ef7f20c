// logic_timers.cpp - the logic timer slots, their tick and the state tables of the six blocks.
// A block's step reads the slot, finds the first row of its table that applies to the slot's
// state, acts on the slot and writes the next state, all in one critical section.
#include "logic/logic_timers.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <span>

#include "platform/clock.h"

LogicTimers logic_timer_slots;

namespace {

// What a row tests: the block's input and the slot as the step found it.
struct StepView {
    const TimerBlockInput& input;
    const LogicTimerSlot& slot;
};
using Condition = bool (*)(const StepView&);

bool in_1(const StepView& v) { return v.input.in == 1; }
bool in_0(const StepView& v) { return v.input.in == 0; }
bool reset_1(const StepView& v) { return v.input.reset == 1; }
bool in_1_reset_0(const StepView& v) { return v.input.in == 1 && v.input.reset == 0; }
bool in_0_reset_0(const StepView& v) { return v.input.in == 0 && v.input.reset == 0; }
bool in_0_or_reset_1(const StepView& v) { return v.input.in == 0 || v.input.reset == 1; }
bool expired(const StepView& v) { return v.slot.expired(); }
bool pending(const StepView& v) { return !v.slot.expired(); }
bool in_1_expired(const StepView& v) { return v.input.in == 1 && v.slot.expired(); }
bool in_0_expired(const StepView& v) { return v.input.in == 0 && v.slot.expired(); }
bool in_0_pending(const StepView& v) { return v.input.in == 0 && !v.slot.expired(); }
bool otherwise(const StepView&) { return true; }
// Compared without sign: a start before midnight and a check after it count as elapsed.
bool in_1_time_elapsed(const StepView& v)
{
    return v.input.in == 1
           && v.input.seconds_of_day - v.slot.start_time >= static_cast<std::uint32_t>(v.input.time);
}

enum class Action { none, start, stop, note_start_time };

constexpr int any_state = -1;

struct BlockRow {
    int state;
    Condition condition;
    Action action;
    int next;
    int output;
};

constexpr BlockRow tond_rows[] = {
    {0, in_1_reset_0, Action::start, 1, 0},
    {1, in_0_or_reset_1, Action::stop, 0, 0},
    {1, in_1_expired, Action::none, 3, 1},
    {3, in_0_or_reset_1, Action::none, 0, 0},
    {3, otherwise, Action::none, 3, 1},
};

constexpr BlockRow pons_rows[] = {
    {0, in_1_reset_0, Action::start, 1, 1},
    {1, reset_1, Action::stop, 0, 0},
    {1, pending, Action::none, 1, 1},
    {1, expired, Action::none, 3, 0},
    {3, in_0, Action::none, 0, 0},
};

// Once started it runs whatever the input does.
constexpr BlockRow mtod_rows[] = {
    {0, in_1_reset_0, Action::start, 1, 0},
    {1, reset_1, Action::stop, 0, 0},
    {1, expired, Action::none, 3, 1},
    {3, reset_1, Action::none, 0, 0},
    {3, otherwise, Action::none, 3, 1},
};

// The first row holds in any state and leaves the slot's count-down as it is.
constexpr BlockRow blnk_rows[] = {
    {any_state, in_0_or_reset_1, Action::none, 0, 0},
    {0, in_1_reset_0, Action::start, 1, 0},
    {1, pending, Action::none, 1, 0},
    {1, expired, Action::start, 2, 1},
    {2, pending, Action::none, 2, 1},
    {2, expired, Action::start, 1, 0},
};

// While the delay runs the output stays 1: an off delay holds until its time has run out.
constexpr BlockRow tofd_rows[] = {
    {0, in_0_reset_0, Action::start, 1, 1},
    {0, reset_1, Action::none, 0, 0},
    {0, in_1, Action::none, 0, 1},
    {1, reset_1, Action::stop, 0, 0},
    {1, in_1, Action::stop, 0, 1},
    {1, in_0_expired, Action::none, 3, 0},
    {1, in_0_pending, Action::none, 1, 1},
    {3, in_1_reset_0, Action::none, 0, 1},
};

// Measured with the clock of the day; not cancelled when the input falls, only by reset.
constexpr BlockRow tonr_rows[] = {
    {0, in_1_reset_0, Action::note_start_time, 1, 0},
    {1, reset_1, Action::none, 0, 0},
    {1, in_1_time_elapsed, Action::none, 3, 1},
    {3, reset_1, Action::none, 0, 0},
    {3, otherwise, Action::none, 3, 1},
};

std::span<const BlockRow> rows_of(TimerBlock block)
{
    switch (block) {
    case TimerBlock::tond: return tond_rows;
    case TimerBlock::pons: return pons_rows;
    case TimerBlock::mtod: return mtod_rows;
    case TimerBlock::blnk: return blnk_rows;
    case TimerBlock::tofd: return tofd_rows;
    case TimerBlock::tonr: return tonr_rows;
    }
    return {};
}

// remaining := time x 10, held to the 32-bit range.
std::int32_t ticks_of(std::int32_t seconds)
{
    const std::int64_t ticks = static_cast<std::int64_t>(seconds) * 10;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ticks, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

void start(LogicTimerSlot& slot, std::int32_t seconds)
{
    slot.remaining = ticks_of(seconds);
    slot.flags = static_cast<std::uint8_t>((slot.flags & ~LogicTimerSlot::expired_bit) | LogicTimerSlot::running_bit);
}

void stop(LogicTimerSlot& slot) { slot.flags = static_cast<std::uint8_t>(slot.flags & ~LogicTimerSlot::running_bit); }

void set_state(LogicTimerSlot& slot, int state)
{
    slot.flags = static_cast<std::uint8_t>((slot.flags & ~LogicTimerSlot::state_mask) | (state & LogicTimerSlot::state_mask));
}

} // namespace

void LogicTimers::reset()
{
    const std::lock_guard guard(lock_);
    for (LogicTimerSlot& slot : slots_)
        slot.flags = static_cast<std::uint8_t>(
            slot.flags & ~(LogicTimerSlot::state_mask | LogicTimerSlot::expired_bit | LogicTimerSlot::running_bit));
}

void LogicTimers::tick(int relay_count)
{
    const int counted = std::clamp(relay_count, 0, logic_timer_slot_count);
    const std::lock_guard guard(lock_);
    for (int n = 0; n < counted; ++n) {
        LogicTimerSlot& slot = slots_[static_cast<std::size_t>(n)];
        if (!slot.running() || slot.expired()) continue;
        if (slot.remaining > 0) --slot.remaining;
        else if (slot.remaining == 0) slot.flags = static_cast<std::uint8_t>(slot.flags | LogicTimerSlot::expired_bit);
    }
}

int LogicTimers::step(TimerBlock block, int n, const TimerBlockInput& input)
{
    if (n < 0 || n >= logic_timer_slot_count) return 0;
    const std::lock_guard guard(lock_);
    LogicTimerSlot& slot = slots_[static_cast<std::size_t>(n)];
    const StepView view{input, slot};
    for (const BlockRow& row : rows_of(block)) {
        if (row.state != any_state && row.state != slot.state()) continue;
        if (!row.condition(view)) continue;
        switch (row.action) {
        case Action::none: break;
        case Action::start: start(slot, input.time); break;
        case Action::stop: stop(slot); break;
        case Action::note_start_time: slot.start_time = input.seconds_of_day; break;
        }
        set_state(slot, row.next);
        return row.output;
    }
    return 0;   // no row applies: the state stays
}

LogicTimerSlot LogicTimers::slot(int n) const
{
    const std::lock_guard guard(lock_);
    return slots_[static_cast<std::size_t>(std::clamp(n, 0, logic_timer_slot_count - 1))];
}

void reset_logic_timers() { logic_timer_slots.reset(); }

std::uint32_t seconds_of_day()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(current_clock().wall_time());
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}
