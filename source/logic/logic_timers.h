// logic_timers.h - the 20 logic timer slots of the simulator with their lock, the 100 ms tick
// that counts them down, and the six timer blocks of the script (tond, pons, mtod, blnk, tofd,
// tonr) as steps over their state tables. Engine code, no Qt.
// The tick runs on the window thread and the blocks on the simulator thread: every step and the
// tick change the slots only under the lock, and nothing is called while it is held.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>

inline constexpr int logic_timer_slot_count = 20;

// One timer block's run-time state.
struct LogicTimerSlot {
    std::uint8_t flags = 0;          // bits 0-3 the state, bit 4 expired, bit 5 running
    std::int32_t remaining = 0;      // 100 ms ticks
    std::uint32_t start_time = 0;    // seconds of the day (tonr)

    static constexpr std::uint8_t state_mask = 0x0F;
    static constexpr std::uint8_t expired_bit = 0x10;
    static constexpr std::uint8_t running_bit = 0x20;

    int state() const { return flags & state_mask; }
    bool expired() const { return (flags & expired_bit) != 0; }
    bool running() const { return (flags & running_bit) != 0; }
};

enum class TimerBlock { tond, pons, mtod, blnk, tofd, tonr };

// The block's inputs as the script passes them; in and reset are tested for exact values.
struct TimerBlockInput {
    std::int32_t in = 0;
    std::int32_t reset = 0;
    std::int32_t time = 0;             // seconds
    std::uint32_t seconds_of_day = 0;  // the local time of the call (tonr)
};

class LogicTimers {
public:
    // reset_logic_timers: state, expired and running cleared in every slot.
    void reset();
    // One tick: slots 0 .. relay_count - 1 (clamped to 0..20) that run and have not expired count
    // down; a slot whose count is 0 expires. The other slots never expire.
    void tick(int relay_count);
    // One step of `block` on slot `slot` (0..19, checked by the caller); the block's output, 0 or 1.
    int step(TimerBlock block, int slot, const TimerBlockInput& input);
    LogicTimerSlot slot(int n) const;   // a copy; n in 0..19

private:
    mutable std::mutex lock_;   // logic_timer_lock
    std::array<LogicTimerSlot, logic_timer_slot_count> slots_{};
};

// The program's slots (logic_timer_slots and logic_timer_lock).
extern LogicTimers logic_timer_slots;
void reset_logic_timers();

// hour * 3600 + minute * 60 + second of the clock's local calendar time.
std::uint32_t seconds_of_day();
