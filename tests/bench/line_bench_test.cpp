// The benchmark drivers: the wire limits against the link blocks' own sizes, finding a command's
// exchange in a trace, how the table marks goals and the waits beside a row, and one configuration
// read over the paced cable, whose bytes on the wire must be the ones the limit counts and whose
// time cannot beat that limit.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "line/bench_table.h"
#include "line/panel_rig.h"
#include "line/wire_limits.h"
#include "support/pacing_relay.h"
#include "support/record_bytes.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

TEST(WireLimits, CountEveryByteOfABlockMessageAndTheFramePauses)
{
    struct Case { const char* name; std::size_t length; std::size_t bytes; };
    const Case cases[] = {
        // 'C', blocks of header, number, complement, data and CRC with an ACK each, EOT and ACK.
        {"one byte: one 64-byte block", 1, 1 + (3 + 64 + 2 + 1) + 2},
        {"64 bytes: a second block for the end", 64, 1 + 2 * 70 + 2},
        {"the status word", 4, 73},
        {"the whole image: 52 blocks of 1024", image_size, 1 + 52 * (3 + 1024 + 2 + 1) + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(block_message_wire_bytes(c.length), c.bytes);
    }
    EXPECT_EQ(block_command_wire_bytes({7, 4}), 73u + 73 - 1) << "the request's 'C' came before";
    EXPECT_EQ(frame_send_pauses(7), 500ms);        // after the CRC only
    EXPECT_EQ(frame_send_pauses(257), 1000ms);     // after data byte 256 too
    EXPECT_EQ(frame_send_pauses(image_size), 205 * 500ms);
}

// A trace of a one-block request, its answer and the status poll behind it, one byte a
// millisecond from `t0` (the program's bytes first).
struct TraceBuilder {
    SteadyClock::time_point t0 = SteadyClock::now();
    std::vector<WireEvent> events;
    int step = 0;
    SteadyClock::time_point add(LineDirection d, std::vector<std::uint8_t> bytes)
    {
        for (const std::uint8_t b : bytes) events.push_back({t0 + std::chrono::milliseconds(++step), d, b});
        return events.back().at;
    }
};

std::vector<std::uint8_t> block_of(std::uint8_t code)
{
    return zero_padded({0x19, 0x01, 0xFE, code, 0x1A}, 3 + 64 + 2);
}

TEST(CommandExchange, RunsFromTheRequestToTheLastAcknowledgementBeforeThePoll)
{
    TraceBuilder t;
    t.add(LineDirection::to_program, {'C'});                                 // before the mark
    const auto mark = t.events.back().at;
    t.add(LineDirection::to_peer, block_of(0x02));
    t.add(LineDirection::to_program, {0x06});
    t.add(LineDirection::to_peer, {0x04});
    const auto request_acked = t.add(LineDirection::to_program, {0x06});
    t.add(LineDirection::to_program, {'C', 'C'});                            // the second 'C' is taken
    const auto image_starts = t.add(LineDirection::to_peer, {0x02});
    t.add(LineDirection::to_peer, {0x01, 0xFE});
    const auto last = t.add(LineDirection::to_peer, {0x06});                 // the status word's end
    t.add(LineDirection::to_program, {'C'});                                 // the panel waits again
    t.add(LineDirection::to_peer, block_of(0x24));                           // the status poll ...
    t.add(LineDirection::to_program, {'C'});                                 // ... a stray 'C' ...
    t.add(LineDirection::to_peer, block_of(0x24));                           // ... has it sent again

    const auto x = command_exchange(t.events, mark, Framing::blocks, 1ms);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->start, mark);   // the first request byte arrived 1 ms later, one byte time
    EXPECT_EQ(x->end, last);
    EXPECT_EQ(x->sent, 69u + 1 + 3 + 1);
    EXPECT_EQ(x->received, 1u + 1 + 2);
    ASSERT_TRUE(x->after_request);
    EXPECT_EQ(*x->after_request, image_starts - 1ms - request_acked);

    EXPECT_FALSE(command_exchange(t.events, t.events.back().at, Framing::blocks, 1ms)) << "no request after the mark";
}

TEST(CommandExchange, OnFramesEndsWithThePanelsLastFrameBeforeThePoll)
{
    TraceBuilder t;
    const auto mark = t.t0;
    t.add(LineDirection::to_peer, {'S', 0x01, 0x00, 0x99, 0x11, 0x22});   // a one-byte request
    t.add(LineDirection::to_peer, std::vector<std::uint8_t>(4, 'C'));     // the program's wakeups
    t.add(LineDirection::to_program, std::vector<std::uint8_t>(4, 'C'));  // the panel asks for data
    t.add(LineDirection::to_peer, {'S', 0x05, 0x00, 'S', 0x01, 0x00, 0x12, 0x34, 0x56, 0x78});   // a frame holding 'S' 1 0
    const auto reply_end = t.add(LineDirection::to_program, {'S', 0x02, 0x00, 'S', 0x01, 0x33, 0x44});
    t.add(LineDirection::to_program, std::vector<std::uint8_t>(4, 'C'));  // the panel asks again
    t.add(LineDirection::to_peer, {'S', 0x01, 0x00, 0x55, 0x66, 0x77});   // the status poll

    const auto x = command_exchange(t.events, mark, Framing::frames, 0ns);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->start, t.t0 + 1ms);
    EXPECT_EQ(x->end, reply_end) << "a data byte 'S' inside the reply starts no frame";
    EXPECT_EQ(x->sent, 20u);
    EXPECT_EQ(x->received, 11u);
}

TEST(BenchTable, TakesTheMedianOfOddAndEvenCounts)
{
    EXPECT_EQ(median_of({3, 1, 2}), 2);
    EXPECT_EQ(median_of({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(median_of({}), 0);
}

// A goal is marked as one and explained under the table; a wait a limit leaves out stands beside
// its row; a limit is shown bare.
TEST(BenchTable, MarksGoalsAndPrintsWhatALimitLeavesOutBesideItsRow)
{
    BenchTable table;
    table.add("read: transfer", "s", 2.0, 3.0);
    table.add("read: from queueing", "s", 2.0, 3.3);
    table.row("read: from queueing", "s", 2.0).beside = "+ up to 400 ms for the next 'C'";
    table.add_against_goal("CPU per byte", "µs/B", 0.5, 0.25);
    std::ostringstream out;
    table.print(out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_NE(lines[0].find("limit or goal"), std::string::npos) << lines[0];
    EXPECT_NE(lines[2].find("  2 s  "), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].find("goal"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].find("+ up to"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("1.650  + up to 400 ms for the next 'C'"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("goal 0.5 µs/B"), std::string::npos) << lines[4];
    EXPECT_NE(lines[4].find("0.500"), std::string::npos) << lines[4];
    EXPECT_NE(lines[6].find("\"goal\" marks"), std::string::npos) << lines[6];
}

// Real time on the paced line: about ten seconds (the task's start, a poll, the read).
TEST(PanelRig, MeasuresAReadThatCarriesTheBytesItsLimitCounts)
{
    PanelRig rig(RigLink::cable);
    const CommandRun read = rig.run(cmd_read_config, [] { forget_reference_image(); });
    ASSERT_TRUE(reference_valid) << "the image arrived and was unpacked";
    const std::size_t limit_bytes = block_command_wire_bytes({7, 4, image_size});
    const std::size_t carried = read.exchange.sent + read.exchange.received;
    EXPECT_GE(carried, limit_bytes);
    // A loaded machine may hold a side up long enough for a block or two to go again.
    EXPECT_LE(carried, limit_bytes + 2 * (3 + 1024 + 2 + 1)) << "exactly the counted bytes but for retries";
    const double taken = std::chrono::duration<double>(read.exchange.end - read.exchange.start).count();
    EXPECT_GE(taken, 0.999 * static_cast<double>(limit_bytes) / line_bytes_per_second) << "faster than the line";
    EXPECT_GT(read.exchange.end - read.queued, read.exchange.end - read.exchange.start);
    EXPECT_GT(read.cpu.count(), 0);
}

} // namespace
