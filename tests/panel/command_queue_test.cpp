/*
 * Checks the global fixed-capacity command queue. It covers oldest-first taking, silent dropping
 * when full, clearing, and a status poll that never waits twice. Request bytes must be copied at
 * queue time and cut to the request capacity, and the queue is also used from two threads at once.
 * Every test works on the one shared queue, so the fixture empties it before and after. run
 * replays a script of operations and then drains the queue. Each case's expected list therefore
 * ends with the {0, 0} an empty queue gives.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "panel/command_queue.h"

namespace {

class CommandQueueTest : public ::testing::Test {
protected:
    void SetUp() override { clear_commands(); }
    void TearDown() override { clear_commands(); }
};

struct Op {
    // The four calls a script can make on the queue.
    enum Kind { queue, clear, poll, take } kind;
    PanelCommand code = cmd_status;
    std::int32_t argument = 0;
};
Op queued(PanelCommand code, std::int32_t argument = 0) { return {Op::queue, code, argument}; }
const Op cleared{Op::clear};
const Op polled{Op::poll};
const Op taken{Op::take};

using Taken = std::vector<std::pair<std::int32_t, std::int32_t>>;   // code, argument

// Runs the operations, then takes until the queue is empty, plus one take of the empty queue.
Taken run(const std::vector<Op>& ops)
{
    Taken out;
    auto take_one = [&out] {
        std::int32_t argument = -1;
        // Starts at -1, so the result shows that an empty take still writes 0 into the argument.
        const std::int32_t code = take_command(&argument);
        out.emplace_back(code, argument);
    };
    for (const Op& op : ops) {
        switch (op.kind) {
        case Op::queue: queue_command(op.code, op.argument); break;
        case Op::clear: clear_commands(); break;
        case Op::poll: queue_status_poll(); break;
        case Op::take: take_one(); break;
        }
    }
    while (command_count() > 0) take_one();
    take_one();
    return out;
}

std::vector<Op> ten_output_commands()
{
    std::vector<Op> ops;
    // Fills the queue exactly, with arguments 0 to capacity-1, so each argument tells its
    // position.
    for (int i = 0; i < command_queue_capacity; ++i) ops.push_back(queued(cmd_output_on, i));
    return ops;
}

Taken ten_output_commands_taken()
{
    Taken t;
    for (int i = 0; i < command_queue_capacity; ++i) t.emplace_back(cmd_output_on, i);
    return t;
}

struct QueueCase {
    const char* name;
    std::vector<Op> ops;
    Taken expected;   // ends with {0, 0}: the empty queue
};

std::vector<QueueCase> queue_cases()
{
    std::vector<Op> eleven = ten_output_commands();
    // One past capacity: the argument 99 must never come out.
    eleven.push_back(queued(cmd_output_off, 99));
    Taken ten_then_empty = ten_output_commands_taken();
    ten_then_empty.emplace_back(0, 0);

    std::vector<Op> full_then_poll = ten_output_commands();
    full_then_poll.push_back(polled);

    // A poll is added only if none is waiting. After poll, set-clock, poll, one poll comes out.
    // Once the first is taken, a later one queues behind the set-clock. A full queue refuses a
    // poll like any other command.
    return {
        {"eleventh command is dropped, the ten keep their order", eleven, ten_then_empty},
        {"empty queue gives 0 and argument 0", {}, {{0, 0}}},
        {"empty take changes nothing", {taken, queued(cmd_read_config)},
         {{0, 0}, {cmd_read_config, 0}, {0, 0}}},
        {"clear then queue 3 gives 3", {queued(cmd_set_clock), queued(cmd_status), cleared,
                                        queued(cmd_read_config)},
         {{cmd_read_config, 0}, {0, 0}}},
        {"13 then 36 yields 13 first", {queued(cmd_set_clock), queued(cmd_status)},
         {{cmd_set_clock, 0}, {cmd_status, 0}, {0, 0}}},
        {"arguments travel with their commands", {queued(cmd_read_events, 1), queued(cmd_output_off, 7)},
         {{cmd_read_events, 1}, {cmd_output_off, 7}, {0, 0}}},
        {"a waiting poll is not doubled", {polled, queued(cmd_set_clock), polled},
         {{cmd_status, 0}, {cmd_set_clock, 0}, {0, 0}}},
        {"a taken poll is queued again", {polled, taken, queued(cmd_set_clock), polled},
         {{cmd_status, 0}, {cmd_set_clock, 0}, {cmd_status, 0}, {0, 0}}},
        {"a full queue refuses a poll too", full_then_poll, ten_then_empty},
    };
}

TEST_F(CommandQueueTest, TakesOldestFirstAndDropsWhenFull)
{
    for (const QueueCase& c : queue_cases()) {
        SCOPED_TRACE(c.name);
        // Cleared per case, since all cases share the queue.
        clear_commands();
        EXPECT_EQ(run(c.ops), c.expected);
    }
}

TEST_F(CommandQueueTest, KeepsACopyOfEachModuleRequest)
{
    std::vector<std::uint8_t> hub_request(24, 0);
    hub_request[0] = 5;   // delete sensor 5
    queue_command(cmd_hub, 0, hub_request);
    // queue_command must copy the bytes, because the caller changes this same buffer before the
    // second call.
    hub_request[0] = 2;   // the page reuses its buffer: delete remote 2
    hub_request[1] = 1;
    queue_command(cmd_hub, 0, hub_request);
    queue_command(cmd_status, 0);

    CommandRequestBytes first, second, none;
    // The argument pointer may be null when only the request bytes are wanted.
    ASSERT_EQ(take_command(nullptr, &first), cmd_hub);
    ASSERT_EQ(take_command(nullptr, &second), cmd_hub);
    ASSERT_EQ(take_command(nullptr, &none), cmd_status);

    std::vector<std::uint8_t> expected_first(24, 0), expected_second(24, 0);
    expected_first[0] = 5;
    expected_second[0] = 2;
    expected_second[1] = 1;
    EXPECT_EQ(std::vector<std::uint8_t>(first.view().begin(), first.view().end()), expected_first);
    EXPECT_EQ(std::vector<std::uint8_t>(second.view().begin(), second.view().end()), expected_second);
    // A command queued without request bytes hands back length 0.
    EXPECT_EQ(none.length, 0u);
}

TEST_F(CommandQueueTest, CutsARequestLongerThanTheRoom)
{
    // Forty bytes valued 0 to 39, longer than the room one command holds.
    std::vector<std::uint8_t> long_request(40);
    for (std::size_t i = 0; i < long_request.size(); ++i) long_request[i] = static_cast<std::uint8_t>(i);
    queue_command(cmd_io_nodes, 0, long_request);

    CommandRequestBytes got;
    // Set to 99 so that both takes below must overwrite it.
    got.length = 99;
    ASSERT_EQ(take_command(nullptr, &got), cmd_io_nodes);
    ASSERT_EQ(got.length, command_request_capacity);
    // The last kept byte holds capacity-1, so the request is cut at its end and its start is kept.
    EXPECT_EQ(got.bytes.back(), command_request_capacity - 1);

    // An empty take resets the length to 0.
    EXPECT_EQ(take_command(nullptr, &got), 0);
    EXPECT_EQ(got.length, 0u);
}

// One thread queues numbered commands and sometimes clears; the other takes. Under
// ThreadSanitizer this also shows that the unlocked count is race-free.
TEST_F(CommandQueueTest, QueueTakeAndClearFromTwoThreads)
{
    constexpr int commands = 20000;
    std::atomic<bool> producing{true};
    std::thread producer([&] {
        for (int i = 0; i < commands; ++i) {
            queue_command(cmd_output_on, i);
            // Clearing at every 97th command drops some of them, so the consumer sees gaps but
            // never a repeat or a step back.
            if (i % 97 == 0) clear_commands();
        }
        producing = false;
    });

    std::int32_t last = -1;
    int taken_count = 0;
    bool count_in_range = true, strictly_increasing = true;
    // Keeps taking until the producer has finished and the queue is empty, so nothing queued is
    // left behind.
    while (producing || command_count() > 0) {
        const int count = command_count();
        // The count is read without taking. It must stay within 0 to capacity even while the other
        // thread changes the queue.
        count_in_range = count_in_range && count >= 0 && count <= command_queue_capacity;
        std::int32_t argument = 0;
        if (take_command(&argument) == cmd_output_on) {
            // The producer queues arguments in rising order and the queue is first-in first-out,
            // so any repeat or fall means a double or misordered take.
            strictly_increasing = strictly_increasing && argument > last;
            last = argument;
            ++taken_count;
        }
    }
    producer.join();

    EXPECT_TRUE(count_in_range);
    EXPECT_TRUE(strictly_increasing) << "a command was taken twice or out of order";
    EXPECT_GT(taken_count, 0);
    EXPECT_EQ(command_count(), 0);
}

} // namespace
