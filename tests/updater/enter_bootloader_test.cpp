// The enter-bootloader handshake over a scripted link that counts reads, and over a
// pseudo-terminal against the emulated running firmware.
#include <gtest/gtest.h>

#include "image/crc16.h"
#include "support/emulated_bootloader.h"
#include "support/fake_updater_clock.h"
#include "support/fd_byte_link.h"
#include "support/pseudo_terminal.h"
#include "support/scripted_link.h"
#include "updater/core/com_port_link.h"

namespace {
using namespace std::chrono_literals;

const Bytes golden_block = [] {
    Bytes block = {0x19, 0x01, 0xFE, 0x1F, 0x1A};
    block.insert(block.end(), 62, 0x00);
    block.push_back(0x0A);
    block.push_back(0xDE);
    return block;
}();
constexpr std::uint8_t ack = 0x06, nak = 0x15;

TEST(EnterBootloaderBlock, IsTheFixedLinkBlock)
{
    EXPECT_EQ(Bytes(enter_bootloader_block.begin(), enter_bootloader_block.end()), golden_block);
    EXPECT_EQ(crc16(std::span(golden_block).subspan(3, 64)), 0x0ADE);
}

struct ScriptCase {
    const char* name;
    std::size_t c_at_read;               // 0-based read that brings the 'C'
    std::vector<std::uint8_t> answer;    // queued as soon as the block is written
    std::size_t ack_at_step3_read;       // when the answer is empty: read of step 3 with the ACK
    bool entered;
};

TEST(EnterBootloader, CountsReadsNotTime)
{
    constexpr std::size_t never = 100000;
    const ScriptCase cases[] = {
        {"'C' after 0.3 s", 60, {ack}, 0, true},
        {"'C' only after 1.5 s", 300, {ack}, 0, false},
        {"'C' as the 199th read is taken", 198, {ack}, 0, true},
        {"'C' as the 200th read is not", 199, {ack}, 0, false},
        {"an ACK already waiting is found by the first read", 0, {ack}, 0, true},
        {"ACK as the 99th read of step 3", 0, {}, 98, true},
        {"ACK as the 100th read of step 3 is not", 0, {}, 99, false},
        {"NAK", 0, {nak}, 0, false},
        {"silence after the block", 0, {}, never, false},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUpdaterClock clock;
        ScriptedLink link(clock);
        std::size_t block_written_at = never;
        link.script_reads([&](std::size_t index) {
            if (index == c.c_at_read)
                return Bytes{'C'};
            if (block_written_at != never && c.answer.empty() && index == block_written_at + c.ack_at_step3_read)
                return Bytes{ack};
            return Bytes{};
        });
        link.respond_to_writes([&](const Bytes& written, std::size_t) {
            if (written.size() == 69)
                block_written_at = link.reads();
            return written.size() == 69 && !c.answer.empty() ? std::vector<Bytes>{c.answer} : std::vector<Bytes>{};
        });
        EXPECT_EQ(enter_bootloader(link), c.entered);
        if (c.entered) {
            ASSERT_EQ(link.writes().size(), 2u);
            EXPECT_EQ(link.writes()[0].bytes, golden_block);
            EXPECT_EQ(link.writes()[1].bytes, Bytes{0x04});
        } else {
            EXPECT_LE(link.writes().size(), 1u) << "no EOT without the ACK";
        }
    }
}

// The device runs on a virtual clock that the test moves: the host's start reads stand for the
// first 200 ms of it, so a 'C' due by then waits on the line before the handshake begins and one
// due later goes out only after the host has given up. A wait that the device's bytes end has
// reads to spare for a loaded machine (up to 10 s); one that must run out is short.
TEST(EnterBootloader, BringsTheFirmwareIntoItsBootloaderOverAPseudoTerminal)
{
    struct Case {
        const char* name;
        std::chrono::milliseconds c_delay;
        EmulatedBootloader::RunningFirmware::Answer answer;
        HandshakeLimits limits;
        bool entered;
    };
    using Answer = EmulatedBootloader::RunningFirmware::Answer;
    constexpr std::chrono::milliseconds start_reads_span = 200ms;
    constexpr int until_it_comes = 2000;   // reads of 5 ms
    constexpr int running_out = 20;
    const Case cases[] = {
        {"'C' soon, ACK", 30ms, Answer::ack, {until_it_comes, until_it_comes}, true},
        {"'C' too late", 400ms, Answer::ack, {40, running_out}, false},
        {"NAK", 0ms, Answer::nak, {until_it_comes, running_out}, false},
        {"no answer", 0ms, Answer::none, {until_it_comes, running_out}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool late = c.c_delay > start_reads_span;
        PseudoTerminal pty;
        FdByteLink master(pty.master());
        FakeUpdaterClock device_time;
        EmulatedBootloader device(master, device_time);
        CComPortLink link;
        ASSERT_TRUE(link.Open(pty.slave_path(), com_port_default_baud).opened());
        device.set_running_firmware({c.c_delay, 20ms, c.answer, 0ms});
        device_time.advance(start_reads_span);
        device.start();
        EXPECT_EQ(link.EnterBootloader(c.limits), c.entered);
        device_time.advance(1s);   // a late 'C' goes out now
        if (late) {
            EXPECT_TRUE(pty.wait_until_queued(1, 10s)) << "the late 'C' came after the give-up";
        }
        link.Close();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (c.entered && !device.in_bootloader() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        device.stop();
        const Bytes received = device.firmware_received();
        if (c.entered) {
            Bytes expected = golden_block;
            expected.push_back(0x04);
            EXPECT_EQ(received, expected) << "the block and one EOT, nothing else";
            EXPECT_TRUE(device.in_bootloader());
        } else {
            EXPECT_LE(received.size(), golden_block.size());
        }
    }
}
} // namespace
