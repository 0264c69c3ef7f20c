// The block receiver against scripted senders: the golden block, garbled and repeated blocks,
// capacities, give-ups and the stop request.
#include <gmock/gmock.h>

#include "link/link_block.h"
#include "link/link_timings.h"
#include "support/link_fixture.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr std::uint8_t C = 0x43, ACK = 0x06, NAK = 0x15, CAN = 0x18, EOT = 0x04;

// The printed 64-byte block of message 1F.
const Bytes block_1F = cat({{0x19, 0x01, 0xFE, 0x1F, 0x1A}, zeros(62), {0x0A, 0xDE}});

Bytes block_of(const Bytes& chunk, std::size_t size, unsigned number)
{
    return make_link_block(chunk, size, number, BlockCheck::crc16).bytes;
}

Bytes with_byte(Bytes bytes, std::size_t index, std::uint8_t value)
{
    bytes[index] = value;
    return bytes;
}

// A sender as it behaves on the wire: the block again after each NAK, EOT after an ACK.
void resend_after_nak(ScriptedLinkRig& r, const Bytes& block)
{
    r.port->respond([&r, block](std::uint8_t byte) {
        if (byte == NAK) r.port->arrive(block);
        if (byte == ACK) r.port->arrive({EOT});
    });
}

// 1024 data bytes without a header, EOT or CAN among them, so a receiver that takes them for
// headers gives up instead of finding a block by chance.
Bytes letters(std::size_t n)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>('A' + i % 26);
    return out;
}

} // namespace

TEST(XmodemReceive, GoldenBlockIsAcknowledgedAndStored)
{
    for (const std::size_t capacity : {std::size_t{64}, std::size_t{200}}) {
        SCOPED_TRACE(capacity);
        ScriptedLinkRig r;
        r.port->arrive(block_1F).arrive({EOT});
        Bytes buffer(capacity, 0xEE);
        EXPECT_EQ(xmodem_receive(r.link, buffer), 64);
        EXPECT_EQ(r.port->written(), (Bytes{C, ACK, ACK}));
        EXPECT_THAT(Bytes(buffer.begin(), buffer.begin() + 3), ElementsAre(0x1F, 0x1A, 0x00));
        EXPECT_EQ(r.link.transfer_progress.load(), 64 * 100 / static_cast<int>(capacity));
    }
}

TEST(XmodemReceive, GarbledBlocksAreRejectedAndWaitedForAgain)
{
    const struct {
        const char* name;
        Bytes garbled;
        int silent_reads;
    } cases[] = {
        {"wrong complement", with_byte(block_1F, 2, 0xFD), 0},
        {"unexpected number", with_byte(with_byte(block_1F, 1, 0x03), 2, 0xFC), 0},
        {"bad CRC", with_byte(block_1F, 68, 0xDF), 0},
        {"damaged data", with_byte(block_1F, 10, 0x01), 0},
        {"time-out in mid-block", Bytes(block_1F.begin(), block_1F.begin() + 40), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLinkRig r;
        r.port->arrive(c.garbled).silence(c.silent_reads);
        resend_after_nak(r, block_1F);
        Bytes buffer(64);
        EXPECT_EQ(xmodem_receive(r.link, buffer), 64);
        EXPECT_EQ(r.port->written(), (Bytes{C, NAK, ACK, ACK}));   // no new 'C' after the first header
        EXPECT_EQ(buffer[0], 0x1F);
        EXPECT_EQ(r.port->purges(), 2);   // before the NAK and at the end
    }
}

TEST(XmodemReceive, RepeatedBlockIsStoredOnceAndTheFourthRepeatEnds)
{
    const Bytes second = block_of({0x22}, 64, 2);
    const struct {
        const char* name;
        int repeats;
        int result;
        Bytes wire;
    } cases[] = {
        {"repeat after a lost ACK", 1, 128, {C, ACK, ACK, ACK, ACK}},
        {"three repeats are acknowledged", 3, 128, {C, ACK, ACK, ACK, ACK, ACK, ACK}},
        {"the fourth repeat in a row ends", 4, -3, {C, ACK, ACK, ACK, ACK, CAN, CAN, CAN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLinkRig r;
        r.port->arrive(block_1F);
        for (int i = 0; i < c.repeats; ++i) r.port->arrive(block_1F);
        r.port->arrive(second).arrive({EOT});
        Bytes buffer(256, 0xEE);
        EXPECT_EQ(xmodem_receive(r.link, buffer), c.result);
        const Bytes wire = r.port->written();
        EXPECT_EQ(Bytes(wire.begin(), wire.begin() + std::min(wire.size(), c.wire.size())), c.wire);
        if (c.result > 0) {
            EXPECT_EQ(buffer[0], 0x1F);
            EXPECT_EQ(buffer[64], 0x22);
        }
    }
}

TEST(XmodemReceive, SmallCapacityStoresWhatFitsAndAcknowledgesEveryBlock)
{
    const Bytes message = counting_bytes(300);   // three 128-byte blocks
    const struct {
        std::size_t capacity;
        int result;
        int progress;
    } cases[] = {{150, 150, 100}, {0, 0, 100}, {384, 384, 100}, {1000, 384, 38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        ScriptedLinkRig r;
        for (unsigned k = 0; k < 3; ++k) {
            const std::size_t from = k * 128;
            const Bytes chunk(message.begin() + from, message.begin() + std::min<std::size_t>(from + 128, 300));
            r.port->arrive(block_of(chunk, 128, k + 1));
        }
        r.port->arrive({EOT});
        Bytes buffer(c.capacity);
        EXPECT_EQ(xmodem_receive(r.link, buffer), c.result);
        EXPECT_EQ(r.port->written(), (Bytes{C, ACK, ACK, ACK, ACK}));
        const std::size_t kept = std::min<std::size_t>(c.capacity, 300);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + kept, message.begin()));
        EXPECT_EQ(r.link.transfer_progress.load(), c.progress);
    }
}

TEST(XmodemReceive, EndsAndCancels)
{
    const struct {
        const char* name;
        Bytes arriving;   // silence after it
        int result;
        Bytes wire;
        std::uint32_t virtual_ms;
    } cases[] = {
        {"EOT first", {EOT}, 0, {C, ACK}, 0},
        {"CAN CAN cancels with ACK", {CAN, CAN}, -1, {C, ACK}, 0},
        {"a single CAN is no cancel", {CAN, 'x', EOT}, 0, {C, C, ACK}, 0},
        {"16 reads of noise give up", repeated('?', 16), -2, cat({repeated(C, 16), {CAN, CAN, CAN}}), 0},
        {"16 silent reads give up", {}, -2, cat({repeated(C, 16), {CAN, CAN, CAN}}), 16 * 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLinkRig r;
        const std::uint32_t start = r.clock.now();
        r.port->arrive(c.arriving);
        Bytes buffer(64);
        EXPECT_EQ(xmodem_receive(r.link, buffer), c.result);
        EXPECT_EQ(r.port->written(), c.wire);
        EXPECT_EQ(r.clock.now() - start, c.virtual_ms);
    }
}

TEST(XmodemReceive, ReadsHeadersIn400msAndBlockBytesIn200ms)
{
    ScriptedLinkRig r;
    r.port->arrive(block_1F).arrive({EOT});
    Bytes buffer(64);
    ASSERT_EQ(xmodem_receive(r.link, buffer), 64);
    std::vector<std::chrono::milliseconds> expected{400ms};
    expected.insert(expected.end(), 2 + 64 + 2, 200ms);
    expected.push_back(400ms);
    EXPECT_EQ(r.port->read_timeouts(), expected);
}

TEST(XmodemReceive, EndlessBadBlocksEndOnAStopRequest)
{
    ScriptedLinkRig r;
    const Bytes bad = with_byte(block_1F, 68, 0x00);
    r.port->arrive(bad);
    int naks = 0;
    r.port->respond([&](std::uint8_t byte) {
        if (byte != NAK) return;
        ++naks;
        r.port->arrive(bad);
    });
    r.link.set_stop_query([&] { return naks >= 50; });
    Bytes buffer(64);
    EXPECT_EQ(xmodem_receive(r.link, buffer), -1);
    EXPECT_EQ(naks, 50);
    const Bytes wire = r.port->written();
    EXPECT_EQ(Bytes(wire.end() - 4, wire.end()), (Bytes{NAK, CAN, CAN, CAN}));
}

TEST(XmodemReceive, EndlessGoodBlocksEndOnAStopRequest)
{
    ScriptedLinkRig r;
    unsigned number = 1;
    r.port->arrive(block_of({0x01}, 64, number));
    int acks = 0;
    r.port->respond([&](std::uint8_t byte) {
        if (byte != ACK || ++acks > 1000) return;   // a bound, so a receiver that never stops fails
        ++number;
        r.port->arrive(block_of({static_cast<std::uint8_t>(number)}, 64, number));
    });
    r.link.set_stop_query([&] { return acks >= 30; });
    Bytes buffer(64);
    EXPECT_EQ(xmodem_receive(r.link, buffer), -1);
    EXPECT_EQ(acks, 30) << "the stop is seen at the next block";
    const Bytes wire = r.port->written();
    EXPECT_EQ(Bytes(wire.end() - 4, wire.end()), (Bytes{ACK, CAN, CAN, CAN}));
}

TEST(XmodemReceive, AStopInMidBlockEndsBeforeTheNextByte)
{
    ScriptedLinkRig r;
    r.port->arrive(Bytes(block_1F.begin(), block_1F.begin() + 10));
    r.link.set_stop_query([&] { return r.port->read_timeouts().size() >= 5; });
    Bytes buffer(64);
    EXPECT_EQ(xmodem_receive(r.link, buffer), -1);
    EXPECT_EQ(r.port->read_timeouts().size(), 5u) << "no read after the stop";
    EXPECT_EQ(r.port->written(), (Bytes{C, CAN, CAN, CAN}));
}

TEST(XmodemReceive, FailedPortEndsWithMinus1)
{
    ScriptedLinkRig r;
    r.link.port_failed = true;
    Bytes buffer(64);
    EXPECT_EQ(xmodem_receive(r.link, buffer), -1);
    EXPECT_EQ(r.port->operations(), 0);
}

// A sender that pauses for longer than a block byte's wait in mid-block still sends the rest of
// that block before it waits for the answer. The receiver lets it finish and NAKs into the quiet;
// what it drops is not read for control bytes, so a CAN pair among the data cancels nothing.
TEST(XmodemReceive, APauseInMidBlockIsSurvived)
{
    const Bytes data = letters(1024);
    const Bytes cans_in_data = with_byte(with_byte(data, 500, CAN), 501, CAN);
    const struct {
        const char* name;
        std::size_t before_pause;   // of the 1029 bytes on the wire
        const Bytes& data;
    } cases[] = {
        {"after the header, number and complement", 3, data},
        {"after 100 bytes", 100, data},
        {"after 600 bytes", 600, data},
        {"after 1000 bytes", 1000, data},
        {"CAN CAN in the dropped rest", 100, cans_in_data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes block = block_of(c.data, 1024, 1);
        const auto pause_at = block.begin() + static_cast<std::ptrdiff_t>(c.before_pause);
        ScriptedLinkRig r;
        const std::uint32_t start = r.clock.now();
        r.port->arrive(Bytes(block.begin(), pause_at)).silence().arrive(Bytes(pause_at, block.end()));
        resend_after_nak(r, block);
        Bytes buffer(1024);
        const int stored = xmodem_receive(r.link, buffer);
        EXPECT_EQ(stored, 1024);
        if (stored != 1024) continue;
        EXPECT_EQ(buffer, c.data);
        ASSERT_EQ(r.port->written(), (Bytes{C, NAK, ACK, ACK}));
        // The timed-out byte read, then the rest of the block, then one quiet byte read.
        EXPECT_EQ(r.port->writes()[1].at_ms - start, 2 * 200u);
    }
}

// A sender that gives up on the NAK is heard as before, once the late block has been dropped.
TEST(XmodemReceive, ACancelAnsweringTheNakAfterAPauseEnds)
{
    const Bytes block = block_of(letters(1024), 1024, 1);
    ScriptedLinkRig r;
    r.port->arrive(Bytes(block.begin(), block.begin() + 100)).silence().arrive(Bytes(block.begin() + 100, block.end()));
    r.port->respond([&r](std::uint8_t byte) {
        if (byte == NAK) r.port->arrive({CAN, CAN, CAN});
    });
    Bytes buffer(1024);
    EXPECT_EQ(xmodem_receive(r.link, buffer), -1);
    EXPECT_EQ(r.port->written(), (Bytes{C, NAK, ACK}));
}

// A peer that never pauses: the drain ends after the longest block's worth of bytes, the NAK
// goes, and the header reads give up on the stream as before.
TEST(XmodemReceive, AStreamWithoutPauseEndsWithTheHeaderGiveUp)
{
    ScriptedLinkRig r;
    r.port->arrive(with_byte(block_1F, 68, 0xDF));
    long fed = 0;
    r.port->on_read([&] {
        if (r.port->unread() == 0 && ++fed < 1'000'000) r.port->arrive({'?'});   // a bound for a receiver that never stops
    });
    Bytes buffer(64);
    EXPECT_EQ(xmodem_receive(r.link, buffer), -2);
    EXPECT_EQ(r.port->written(), (Bytes{C, NAK, CAN, CAN, CAN}));
    const std::size_t block_reads = 1 + 68;
    EXPECT_EQ(r.port->read_timeouts().size(), block_reads + link_timings.reject_drain_bytes + 16);
}

TEST(XmodemReceive, AStopDuringTheDrainEndsBeforeTheNextByte)
{
    ScriptedLinkRig r;
    r.port->arrive(Bytes(block_1F.begin(), block_1F.begin() + 10)).silence().arrive(repeated('?', 500));
    const std::size_t stop_after = 10 + 1 + 20;   // 20 bytes into the drain
    r.link.set_stop_query([&] { return r.port->read_timeouts().size() >= stop_after; });
    Bytes buffer(64);
    EXPECT_EQ(xmodem_receive(r.link, buffer), -1);
    EXPECT_EQ(r.port->read_timeouts().size(), stop_after) << "no read after the stop";
    EXPECT_EQ(r.port->written(), (Bytes{C, CAN, CAN, CAN})) << "no NAK";
}

// A TCP read waits its connection's own time-out whatever is asked, so no short quiet can be
// seen there: only the cable waits for one before its NAK.
TEST(XmodemReceive, OnlyTheCableWaitsForQuietBeforeTheNak)
{
    const struct {
        const char* name;
        bool tcp;
        std::size_t quiet_reads;
    } cases[] = {{"cable", false, 1}, {"TCP", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLinkRig r;
        if (c.tcp) r.use_tcp(true);
        r.port->arrive(with_byte(block_1F, 68, 0xDF));
        resend_after_nak(r, block_1F);
        Bytes buffer(64);
        EXPECT_EQ(xmodem_receive(r.link, buffer), 64);
        EXPECT_EQ(r.port->written(), (Bytes{C, NAK, ACK, ACK}));
        EXPECT_EQ(r.port->read_timeouts().size(), 2 * (1 + 68) + c.quiet_reads + 1);
    }
}
