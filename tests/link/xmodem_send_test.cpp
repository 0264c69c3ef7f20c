// The block sender against scripted receivers: golden blocks, start bytes, retries, give-ups.
#include <gmock/gmock.h>

#include "image/crc16.h"
#include "link/link_block.h"
#include "support/link_fixture.h"

namespace {

using namespace std::chrono_literals;
using testing::Each;
using testing::ElementsAre;
using testing::Eq;

// Control bytes of the exchange; the golden cases show that a C start byte gets CRC blocks and a
// NAK start byte gets a one-byte sum.
constexpr std::uint8_t C = 0x43, ACK = 0x06, NAK = 0x15, CAN = 0x18, EOT = 0x04;

// One 64-byte block of message 1F: three leading bytes (the last two being block number 1 and its
// complement 0xFE), the message byte, one 0x1A byte, 62 zeros, then two check bytes, 69 bytes in
// all.
const Bytes block_1F = cat({{0x19, 0x01, 0xFE, 0x1F, 0x1A}, zeros(62), {0x0A, 0xDE}});

} // namespace

TEST(XmodemSend, GoldenBlocks)
{
    const struct {
        const char* name;
        Bytes message;
        std::uint8_t start;
        Bytes wire;
    } cases[] = {
        {"message 1F (printed example)", {0x1F}, C, cat({block_1F, {EOT}})},
        {"message 03", {0x03}, C, cat({{0x19, 0x01, 0xFE, 0x03, 0x1A}, zeros(62), {0xE5, 0x2E, EOT}})},
        {"message 03, start NAK: 8-bit sum", {0x03}, NAK, cat({{0x19, 0x01, 0xFE, 0x03, 0x1A}, zeros(62), {0x1D, EOT}})},
        {"empty message: one filler block", {}, C, cat({{0x19, 0x01, 0xFE, 0x1A}, zeros(63), {0x0A, 0x5E, EOT}})},
    };
    // Each receiver script is the start byte, one ACK for the block and one for the EOT, and every
    // case returns 64, the data length of its single block.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLinkRig r;
        r.port->arrive({c.start, ACK, ACK});
        EXPECT_EQ(xmodem_send(r.link, c.message), 64);
        EXPECT_EQ(r.port->written(), c.wire);
        EXPECT_EQ(r.link.transfer_progress.load(), 100);
        EXPECT_EQ(r.port->purges(), 2);   // after the start byte and after the end
    }
}

// 64 bytes fill the first block exactly, so a second block, numbered 2, follows with only the 0x1A
// byte and zeros; the result counts both blocks, 2 × 64 = 128.
TEST(XmodemSend, MessageOfWholeBlocksGetsAFillerBlock)
{
    ScriptedLinkRig r;
    const Bytes message = counting_bytes(64);
    r.port->arrive({C, ACK, ACK, ACK});
    EXPECT_EQ(xmodem_send(r.link, message), 128);
    const Bytes wire = r.port->written();
    ASSERT_EQ(wire.size(), 69u + 69u + 1u);
    // The first 67 bytes are the three leading bytes and the message, and the next two are its
    // CRC-16, high byte first.
    EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 67), cat({{0x19, 0x01, 0xFE}, message}));
    const std::uint16_t crc = crc16(message);
    EXPECT_THAT(Bytes(wire.begin() + 67, wire.begin() + 69), ElementsAre(crc >> 8, crc & 0xFF));
    EXPECT_EQ(Bytes(wire.begin() + 69, wire.end()), cat({{0x19, 0x02, 0xFD, 0x1A}, zeros(63), {0x0A, 0x5E, EOT}}));
}

// 52412 bytes need 52 blocks of 1024 (51 × 1024 = 52224, leaving 188), so the result is 52 × 1024
// = 53248; the 53 ACKs cover the 52 blocks and the EOT.
TEST(XmodemSend, ImageGoesIn52BlocksOf1024)
{
    ScriptedLinkRig r;
    const Bytes image = counting_bytes(52412);
    r.port->arrive({C});
    r.port->arrive(repeated(ACK, 53));
    EXPECT_EQ(xmodem_send(r.link, image), 53248);
    const Bytes wire = r.port->written();
    const std::size_t block = 3 + 1024 + 2;
    ASSERT_EQ(wire.size(), 52 * block + 1);
    for (std::size_t k = 0; k < 52; ++k) {
        SCOPED_TRACE("block " + std::to_string(k + 1));
        const std::uint8_t* b = wire.data() + k * block;
        EXPECT_EQ(b[0], 0x02);
        EXPECT_EQ(b[1], k + 1);
        EXPECT_EQ(b[2], 0xFF - (k + 1));
    }
    // The data of block 52 starts after its three leading bytes: 52412 − 52224 = 188 message
    // bytes, then one 0x1A byte, then 1024 − 189 = 835 zeros.
    const std::uint8_t* last = wire.data() + 51 * block + 3;
    EXPECT_TRUE(std::equal(last, last + 188, image.begin() + 51 * 1024));
    EXPECT_EQ(last[188], 0x1A);
    EXPECT_THAT(Bytes(last + 189, last + 1024), Each(Eq(0)));   // 835 zeros
    EXPECT_EQ(wire.back(), EOT);
}

// The on_read hook samples progress before each read the sender makes; the samples must never fall
// and must end at exactly 100, both for one block and for the 52-block image, and 60 ACKs are more
// than either needs.
TEST(XmodemSend, ProgressClimbsToExactly100)
{
    for (const std::size_t length : {std::size_t{64}, std::size_t{52412}}) {
        SCOPED_TRACE(length);
        ScriptedLinkRig r;
        r.port->arrive({C});
        r.port->arrive(repeated(ACK, 60));
        std::vector<int> seen;
        r.port->on_read([&] { seen.push_back(r.link.transfer_progress.load()); });
        EXPECT_GT(xmodem_send(r.link, counting_bytes(length)), 0);
        seen.push_back(r.link.transfer_progress.load());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 100);
        EXPECT_EQ(seen.back(), 100);
    }
}

TEST(XmodemSend, StartByteCases)
{
    // Only two CANs in a row cancel, and that cancel is answered by one ACK and gives -1; a CAN
    // followed by any other byte, and noise before the start byte (an ACK included), are skipped.
    const struct {
        const char* name;
        int silent_reads;
        Bytes arriving;   // silence after the script
        int result;
        Bytes wire;
        std::uint32_t virtual_ms;
    } cases[] = {
        {"CAN CAN cancels with ACK", 0, {CAN, CAN}, -1, {ACK}, 0},
        {"CAN then another byte keeps waiting", 0, {CAN, 'x', C, ACK, ACK}, 64, cat({block_1F, {EOT}}), 0},
        {"noise is skipped", 0, {'a', 'b', ACK, C, ACK, ACK}, 64, cat({block_1F, {EOT}}), 0},
        {"16 silent reads give up", 16, {}, -2, {CAN, CAN, CAN}, 16 * 400},
        {"15 silent reads, then C", 15, {C, ACK, ACK}, 64, cat({block_1F, {EOT}}), 15 * 400},
    };
    // Silent reads come first, and each one costs the 400 ms start wait on the fake clock, so 15
    // silent reads before a C take 6000 ms, while a 16th silent read gives up with -2 and three
    // CANs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLinkRig r;
        const std::uint32_t start = r.clock.now();
        r.port->silence(c.silent_reads).arrive(c.arriving);
        EXPECT_EQ(xmodem_send(r.link, Bytes{0x1F}), c.result);
        EXPECT_EQ(r.port->written(), c.wire);
        EXPECT_EQ(r.clock.now() - start, c.virtual_ms);
    }
}

// With nothing arriving, the start is waited for in exactly 16 reads, each asking for 400 ms.
TEST(XmodemSend, SilentStartReadsAre16Of400ms)
{
    ScriptedLinkRig r;
    EXPECT_EQ(xmodem_send(r.link, Bytes{0x1F}), -2);
    EXPECT_EQ(r.port->read_timeouts(), std::vector(16, 400ms));
}

TEST(XmodemSend, BlockRetries)
{
    // A NAK, a noise byte, or a lone CAN followed by a NAK each cost one more send of the same
    // block; a fourth failed send ends with -4 and three CANs.
    const struct {
        const char* name;
        Bytes answers;   // to the block sends, then silence
        int result;
        int block_sends;
        Bytes tail;      // written after the last send of the block
    } cases[] = {
        {"three NAKs, then ACK", {NAK, NAK, NAK, ACK, ACK}, 64, 4, {EOT}},
        {"silence and noise count as no answer", {0xFF, NAK, ACK, ACK}, 64, 3, {EOT}},
        {"four NAKs give up", {NAK, NAK, NAK, NAK}, -4, 4, {CAN, CAN, CAN}},
        {"CAN CAN cancels with ACK", {NAK, CAN, CAN}, -1, 2, {ACK}},
        {"a single CAN is no cancel", {CAN, NAK, ACK, ACK}, 64, 2, {EOT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLinkRig r;
        r.port->arrive({C}).arrive(c.answers);
        EXPECT_EQ(xmodem_send(r.link, Bytes{0x1F}), c.result);
        Bytes expected;
        for (int i = 0; i < c.block_sends; ++i) expected = cat({expected, block_1F});
        EXPECT_EQ(r.port->written(), cat({expected, c.tail}));
    }
}

// The responder sees every written byte and queues one ACK each time a whole 1029-byte block has
// gone out; after three ACKs the stop query holds, so the fourth block is never started and the
// wire ends with three CANs.
TEST(XmodemSend, AStopEndsTheSendAtTheNextBlock)
{
    ScriptedLinkRig r;
    r.port->arrive({C});
    constexpr std::size_t block_length = 3 + 1024 + 2;
    std::size_t written = 0;
    int acks = 0;
    r.port->respond([&](std::uint8_t) {
        if (++written % block_length != 0) return;
        ++acks;   // each whole block is acknowledged
        r.port->arrive({ACK});
    });
    r.link.set_stop_query([&] { return acks >= 3; });
    EXPECT_EQ(xmodem_send(r.link, Bytes(10 * 1024, 0x5A)), -1);
    EXPECT_EQ(r.port->written().size(), 3 * block_length + 3) << "three blocks, then the cancel";
    const Bytes wire = r.port->written();
    EXPECT_EQ(Bytes(wire.end() - 3, wire.end()), (Bytes{CAN, CAN, CAN}));
}

// The port accepts only the first 10 writes, so the block is cut short and the send ends with -4,
// while port_failed stays false: a refused write does not mark the link's port as failed.
TEST(XmodemSend, ByteNotWrittenGivesMinus4)
{
    ScriptedLinkRig r;
    r.port->arrive({C, ACK, ACK});
    r.port->fail_writes_after(10);
    EXPECT_EQ(xmodem_send(r.link, Bytes{0x1F}), -4);
    EXPECT_EQ(r.port->written().size(), 10u);
    EXPECT_FALSE(r.link.port_failed);
}

// After the block's ACK nothing answers the EOT, so it is sent 10 times, each followed by a 400 ms
// read, and then the send ends with -5.
TEST(XmodemSend, UnansweredEotTenTimesGivesMinus5)
{
    ScriptedLinkRig r;
    r.port->arrive({C, ACK});
    EXPECT_EQ(xmodem_send(r.link, Bytes{0x1F}), -5);
    EXPECT_EQ(r.port->written(), cat({block_1F, repeated(EOT, 10)}));
    const auto timeouts = r.port->read_timeouts();
    EXPECT_EQ(std::vector(timeouts.end() - 10, timeouts.end()), std::vector(10, 400ms));
}

// With port_failed already set, link_send returns -1 before any port operation and opens no
// reporter box, even though a full answer script is queued.
TEST(XmodemSend, FailedPortSendsNothingAndTouchesNothing)
{
    ScriptedLinkRig r;
    r.link.port_failed = true;
    r.port->arrive({C, ACK, ACK});
    EXPECT_EQ(link_send(r.link, Bytes{0x1F}), -1);
    EXPECT_EQ(r.port->operations(), 0);
    EXPECT_TRUE(r.reporter.boxes().empty());
}

namespace {

// A receiver that answers the start with 'C' and every block and the end with ACK, and counts
// how the sender hands it the bytes.
class CountingReceiver final : public ByteTransport {
public:
    // Single-byte writes queue an answer only for EOT, so block bytes written one at a time would
    // get no ACK.
    bool write_byte(std::uint8_t byte) override
    {
        ++single_writes;
        if (byte == EOT) answers.push_back(ACK);
        return true;
    }
    // Each multi-byte write is taken as one whole block and answered by one ACK.
    bool write_bytes(std::span<const std::uint8_t> bytes) override
    {
        block_writes.push_back(bytes.size());
        answers.push_back(ACK);
        return true;
    }
    // Answers are handed out in order whatever the time-out, and -1 comes back once they run out,
    // as for silence.
    int read_byte(std::chrono::milliseconds) override
    {
        if (answers.empty()) return -1;
        const int b = answers.front();
        answers.erase(answers.begin());
        return b;
    }
    void purge_input() override {}
    void flush() override {}

    // Starts with the C that the sender waits for before its first block.
    std::vector<int> answers = {C};
    std::vector<std::size_t> block_writes;
    int single_writes = 0;
};

} // namespace

// The 52412 bytes must go as 52 writes of 1029 bytes each, and the only single-byte write is the
// EOT.
TEST(XmodemSend, HandsEachBlockOverInOneWrite)
{
    FakeClock clock;
    LinkState link;
    auto receiver = std::make_shared<CountingReceiver>();
    link.serial_stand_in.fill(receiver);
    EXPECT_EQ(xmodem_send(link, counting_bytes(52412)), 53248);
    EXPECT_EQ(receiver->block_writes, std::vector<std::size_t>(52, 3 + 1024 + 2));
    EXPECT_EQ(receiver->single_writes, 1) << "the EOT";
}
