// logic_timers_test.cpp - the six timer blocks against their state tables on slot 0, the tick's
// count-down and its relay_count bound, seconds_of_day, and a tick racing the blocks on all
// twenty slots (run under ThreadSanitizer too).
#include "logic/logic_timers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/fake_clock.h"
#include "support/local_time.h"

namespace {

// One call of the block (in, reset; for tonr also the seconds of the day), or n ticks.
struct Op {
    enum Kind { step, ticks } kind;
    std::int32_t in = 0;
    std::int32_t reset = 0;
    std::uint32_t seconds = 0;
};
Op step(std::int32_t in, std::int32_t reset = 0, std::uint32_t seconds = 0) { return {Op::step, in, reset, seconds}; }
Op ticks(std::int32_t n) { return {Op::ticks, n}; }

struct BlockCase {
    const char* name;
    TimerBlock block;
    std::int32_t time;
    std::vector<Op> ops;
    std::vector<int> outputs;   // of the steps, in order
};

// Golden values worked out from the state tables; "n ticks" are n ticks between two steps.
const BlockCase block_cases[] = {
    {"tond: 0 until the tick after 20, then 1; an input of 0 starts a new delay", TimerBlock::tond, 2,
     {step(1), ticks(20), step(1), ticks(1), step(1), step(0), step(1)}, {0, 0, 1, 0, 0}},
    {"tond: a reset while timing stops it", TimerBlock::tond, 1,
     {step(1), ticks(11), step(1, 1), step(1)}, {0, 0, 0}},
    {"pons: 1 for its time, then 0 until the input was 0", TimerBlock::pons, 1,
     {step(1), ticks(10), step(1), ticks(1), step(1), step(0), step(1)}, {1, 1, 0, 0, 1}},
    {"mtod: runs on whatever the input does, reset ends it", TimerBlock::mtod, 1,
     {step(1), step(0, 0), ticks(11), step(0, 0), step(0, 0), step(0, 1)}, {0, 0, 1, 1, 0}},
    {"blnk: 0 for its time, 1 for its time, again; an input of 0 ends it", TimerBlock::blnk, 1,
     {step(1), ticks(10), step(1), ticks(1), step(1), ticks(10), step(1), ticks(1), step(1), step(0)},
     {0, 0, 1, 1, 0, 0}},
    {"tofd: holds 1 while the delay runs", TimerBlock::tofd, 1,
     {step(1), step(0), step(0), ticks(11), step(0), step(1)}, {1, 1, 1, 0, 1}},
    {"tofd: a reset gives 0 at once", TimerBlock::tofd, 1, {step(0), step(0, 1), step(0, 1)}, {1, 0, 0}},
    {"tonr: measured by the clock of the day, kept over an input of 0", TimerBlock::tonr, 5,
     {step(1, 0, 100), step(1, 0, 104), step(0, 0, 104), step(1, 0, 105), step(0, 0, 106), step(0, 1, 106)},
     {0, 0, 0, 1, 1, 0}},
    {"tonr: across midnight the unsigned difference counts as elapsed", TimerBlock::tonr, 5,
     {step(1, 0, 86395), step(1, 0, 10)}, {0, 1}},
};

} // namespace

TEST(LogicTimerBlocks, FollowTheirStateTables)
{
    for (const BlockCase& c : block_cases) {
        SCOPED_TRACE(c.name);
        LogicTimers timers;
        std::vector<int> outputs;
        for (const Op& op : c.ops) {
            if (op.kind == Op::ticks) {
                for (int k = 0; k < op.in; ++k) timers.tick(1);
                continue;
            }
            outputs.push_back(timers.step(c.block, 0, {op.in, op.reset, c.time, op.seconds}));
        }
        EXPECT_EQ(outputs, c.outputs);
    }
}

TEST(LogicTimerBlocks, InAndResetAreTestedForExactValues)
{
    LogicTimers timers;
    EXPECT_EQ(timers.step(TimerBlock::tond, 0, {2, 0, 0, 0}), 0);   // in = 2 is neither 1 nor 0
    EXPECT_EQ(timers.slot(0).state(), 0);
    EXPECT_FALSE(timers.slot(0).running());
    EXPECT_EQ(timers.step(TimerBlock::pons, 1, {1, 0, 1, 0}), 1);
    EXPECT_EQ(timers.step(TimerBlock::pons, 1, {1, 7, 1, 0}), 1);   // reset = 7 is no reset
}

TEST(LogicTimerTick, CountsDownTheRelaysOnly)
{
    FakeClock clock;
    struct TickCase { const char* name; int relay_count; int slot; std::int32_t time; int ticks; bool expired; };
    const TickCase cases[] = {
        {"time 1 expires on the tick after 10", 1, 0, 1, 10, false},
        {"...and on the 11th", 1, 0, 1, 11, true},
        {"a slot at relay_count never expires", 1, 1, 0, 100, false},
        {"relay_count 127 counts all 20 slots", 127, 19, 0, 1, true},
        {"relay_count -1 counts none", -1, 0, 0, 100, false},
        {"time 0 expires on the first tick", 20, 5, 0, 1, true},
        {"a negative time never expires", 20, 5, -1, 1000, false},
        {"time x 10 saturates", 20, 5, 2147483647, 1000, false},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogicTimers timers;
        timers.step(TimerBlock::tond, c.slot, {1, 0, c.time, 0});
        for (int k = 0; k < c.ticks; ++k) timers.tick(c.relay_count);
        EXPECT_EQ(timers.slot(c.slot).expired(), c.expired);
        EXPECT_TRUE(timers.slot(c.slot).running());
    }
    LogicTimers saturated;
    saturated.step(TimerBlock::tond, 0, {1, 0, 2147483647, 0});
    EXPECT_EQ(saturated.slot(0).remaining, 2147483647);
    saturated.step(TimerBlock::tond, 1, {1, 0, -2147483647, 0});
    EXPECT_EQ(saturated.slot(1).remaining, -2147483647 - 1);
}

TEST(LogicTimerTick, ResetClearsStateExpiredAndRunningOnly)
{
    LogicTimers timers;
    timers.step(TimerBlock::tond, 3, {1, 0, 0, 0});
    timers.tick(20);
    ASSERT_TRUE(timers.slot(3).expired());
    timers.reset();
    EXPECT_EQ(timers.slot(3).flags, 0);
    EXPECT_EQ(timers.slot(3).remaining, 0);
    EXPECT_EQ(timers.step(TimerBlock::tond, 3, {1, 0, 1, 0}), 0);   // a new delay
    EXPECT_EQ(timers.slot(3).state(), 1);
}

TEST(LogicTimerTick, SecondsOfDayComeFromTheClocksLocalTime)
{
    FakeClock clock;
    clock.set_wall_time(local_time(2026, 3, 4, 13, 7, 9));
    EXPECT_EQ(seconds_of_day(), 13u * 3600 + 7 * 60 + 9);
}

// One thread ticks while another steps every block over the 20 slots: no race, and every delay
// that was started expires (a lost expired bit would hold a tond at 0 for ever).
TEST(LogicTimerLock, TickAndBlocksShareTheSlots)
{
    LogicTimers timers;
    std::atomic<bool> done{false};
    std::thread ticker([&] {
        while (!done.load()) timers.tick(20);
    });
    const TimerBlock blocks[] = {TimerBlock::tond, TimerBlock::pons, TimerBlock::mtod,
                                 TimerBlock::blnk, TimerBlock::tofd, TimerBlock::tonr};
    for (int round = 0; round < 200; ++round)
        for (int slot = 0; slot < logic_timer_slot_count; ++slot)
            timers.step(blocks[(slot + round) % 6], slot, {round % 2, 0, 0, 0});
    for (int slot = 0; slot < logic_timer_slot_count; ++slot) {
        timers.reset();
        timers.step(TimerBlock::tond, slot, {1, 0, 0, 0});
    }
    // The ticker may wait long for a core on a loaded machine: give it time, not a count of tries.
    int seen = 0;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         seen == 0 && std::chrono::steady_clock::now() < until; std::this_thread::yield())
        seen = timers.step(TimerBlock::tond, logic_timer_slot_count - 1, {1, 0, 0, 0});
    done = true;
    ticker.join();
    EXPECT_EQ(seen, 1);
}
