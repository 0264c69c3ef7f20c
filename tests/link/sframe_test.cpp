// S-frames on a scripted TCP slot: golden frames both ways, hostile lengths, time-outs, pacing.
#include <gmock/gmock.h>

#include "support/link_fixture.h"

namespace {

using namespace std::chrono_literals;

// 'C' is the receiver's request byte and 'S' starts a frame.
constexpr std::uint8_t C = 0x43, S = 0x53;

// Golden frames under key "0123456789ABCDEF" and second key "zo5k -n#".
const Bytes frame_of_01 = {S, 0x01, 0x00, 0xE1, 0x0F, 0xED};
// Each frame is 'S', a two-byte length with the low byte first, the enciphered data, and two check
// bytes: 1 data byte here gives 6 bytes, and 4 data bytes give 9.
const Bytes frame_of_status_1 = {S, 0x04, 0x00, 0xE1, 0xA1, 0x99, 0xEC, 0x23, 0xE6};

struct TcpRig : ScriptedLinkRig {
    // This takes the TCP path of the link, which uses S-frames.
    TcpRig() { use_tcp(true); }
};

} // namespace

TEST(SFrame, GoldenFramesGoOut)
{
    const struct {
        const char* name;
        Bytes message;
        Bytes frame;
    } cases[] = {{"message 01", {0x01}, frame_of_01}, {"status word 1", {0x01, 0, 0, 0}, frame_of_status_1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpRig r;
        // 64 requests are queued, and the second purge drops those after the first one.
        r.port->arrive(repeated(C, 64));
        const Bytes message = c.message;
        EXPECT_EQ(link_send(r.link, message), static_cast<int>(message.size()));
        EXPECT_EQ(r.port->written(), c.frame);
        // The sender enciphers a copy, so the caller's buffer stays plain.
        EXPECT_EQ(message, c.message);   // the caller's bytes stay plain
        EXPECT_EQ(r.port->purges(), 2);  // before the wait and after the first 'C'
    }
}

TEST(SFrame, GoldenFramesComeIn)
{
    const struct {
        const char* name;
        Bytes frame;
        Bytes message;
    } cases[] = {{"message 01", frame_of_01, {0x01}}, {"status word 1", frame_of_status_1, {0x01, 0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpRig r;
        r.port->arrive(c.frame);
        // The 0xEE fill shows that only the first message.size() bytes are written.
        Bytes buffer(16, 0xEE);
        EXPECT_EQ(link_receive(r.link, buffer), static_cast<int>(c.message.size()));
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(c.message.size())), c.message);
        // The receiver asks once with 64 'C's and flushes them.
        EXPECT_EQ(r.port->written(), repeated(C, 64));
        EXPECT_EQ(r.port->flush_times().size(), 1u);
        EXPECT_EQ(r.link.transfer_progress.load(), 100);
    }
}

TEST(SFrame, HostileAndDamagedFrames)
{
    const struct {
        const char* name;
        Bytes arriving;
        int silent_after;   // silent reads after `arriving`, then `rest`
        Bytes rest;
        std::size_t capacity;
        int result;
        // Traced reads: the header is 'S' plus two length bytes (3), then the data, then two check
        // bytes. Length 5 over a capacity of 4 stops after 3 reads with -1. Silence inside the
        // header gives -1. Length 0 still reads both check bytes (5 reads), even with no room.
        std::size_t reads;  // reads the receiver made
    } cases[] = {
        {"length above the capacity", {S, 0x05, 0x00, 1, 2, 3, 4, 5, 0, 0}, 0, {}, 4, -1, 3},
        {"first length byte missing", {S}, 1, {0x01, 0x00, 0xE1, 0x0F, 0xED}, 16, -1, 2},
        {"second length byte missing", {S, 0x01}, 1, {0x00, 0xE1, 0x0F, 0xED}, 16, -1, 3},
        {"length 0", {S, 0x00, 0x00, 0x00, 0x00}, 0, {}, 16, 0, 5},
        {"length 0 into no room", {S, 0x00, 0x00, 0x00, 0x00}, 0, {}, 0, 0, 5},
        {"length 1 deciphered", frame_of_01, 0, {}, 1, 1, 6},
        {"eight data time-outs are tolerated", {S, 0x01, 0x00}, 8, {0xE1, 0x0F, 0xED}, 16, 1, 14},
        {"the ninth data time-out ends", {S, 0x01, 0x00}, 9, {0xE1, 0x0F, 0xED}, 16, -2, 12},
        {"CRC mismatch", {S, 0x01, 0x00, 0xE1, 0x0F, 0xEE}, 0, {}, 16, -2, 6},
        {"CRC byte missing", {S, 0x01, 0x00, 0xE1, 0x0F}, 1, {}, 16, -2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpRig r;
        // The script plays bytes, then silent reads, then more bytes, in that order.
        r.port->arrive(c.arriving).silence(c.silent_after).arrive(c.rest);
        Bytes buffer(c.capacity);
        EXPECT_EQ(link_receive(r.link, buffer), c.result);
        // Every read uses a 2000 ms time-out, whatever the stage.
        EXPECT_EQ(r.port->read_timeouts(), std::vector(c.reads, 2000ms));
        if (c.result == 1) {
            EXPECT_EQ(buffer[0], 0x01);
        }
        // Progress stays within 0..100 even when a frame fails.
        EXPECT_GE(r.link.transfer_progress.load(), 0);
        EXPECT_LE(r.link.transfer_progress.load(), 100);
    }
}

TEST(SFrame, NoStartAfterFourWakeupsGivesMinus3)
{
    TcpRig r;
    // Each wake-up sends 64 'C's, flushes and reads one byte. After the three bytes, the fourth
    // read is silent, and with no 'S' seen the result is -3.
    r.port->arrive({C, C, 0x00});   // anything but 'S' is no start
    Bytes buffer(16);
    EXPECT_EQ(link_receive(r.link, buffer), -3);
    EXPECT_EQ(r.port->written(), repeated(C, 4 * 64));
    EXPECT_EQ(r.port->flush_times().size(), 4u);
    EXPECT_EQ(r.port->read_timeouts(), std::vector(4, 2000ms));
}

TEST(SFrame, SenderWaitsFourReadsForTheRequest)
{
    const struct {
        const char* name;
        int silent_reads;
        int result;
    } cases[] = {{"'C' on the fourth read", 3, 1}, {"no 'C' in four reads", 4, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpRig r;
        // The sender reads up to four times for a 'C'. If none comes, it returns -1 and writes
        // nothing.
        r.port->silence(c.silent_reads).arrive({C});
        EXPECT_EQ(link_send(r.link, Bytes{0x01}), c.result);
        EXPECT_EQ(r.port->written(), c.result > 0 ? frame_of_01 : Bytes{});
    }
}

TEST(SFrame, SenderRefusesWhatCannotBeFramed)
{
    TcpRig r;
    r.port->arrive({C});
    // 65536 does not fit the two-byte length, so this is refused before any port operation, even
    // the wait for a request.
    EXPECT_EQ(link_send(r.link, Bytes(65536, 0x55)), -1);
    EXPECT_EQ(r.port->operations(), 0);

    // The fifth write fails, so the send gives -1.
    r.port->fail_writes_after(4);
    EXPECT_EQ(link_send(r.link, Bytes{1, 2, 3, 4}), -1);
}

TEST(SFrame, SenderPausesAfterEach256DataBytesAndAfterTheCrc)
{
    TcpRig r;
    r.port->arrive({C});
    EXPECT_EQ(link_send(r.link, counting_bytes(600)), 600);
    // Three pauses of 500 ms each: two inside the data and one after the check bytes.
    EXPECT_EQ(r.clock.slept_ms(), 1500u);
    const auto writes = r.port->writes();
    // Each byte is written separately: 3 header bytes, 600 data bytes and 2 check bytes.
    ASSERT_EQ(writes.size(), 3u + 600u + 2u);
    const auto data_at = [&](std::size_t i) { return writes[3 + i].at_ms; };
    // The data writes at indices 256 and 512 are each flushed and followed by the pause; no pause
    // comes before index 256.
    EXPECT_EQ(data_at(257) - data_at(256), 500u);
    EXPECT_EQ(data_at(513) - data_at(512), 500u);
    EXPECT_EQ(data_at(256) - data_at(0), 0u);
    const std::uint32_t crc_written = writes.back().at_ms;
    EXPECT_EQ(r.port->flush_times(), (std::vector<std::uint32_t>{data_at(256), data_at(512), crc_written}));
    // The last pause comes after the check bytes, so the send returns 500 ms after they are
    // written.
    EXPECT_EQ(r.clock.now() - crc_written, 500u);
}
