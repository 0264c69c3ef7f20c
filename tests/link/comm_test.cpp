// TCommPort and read_bytes_with_timeout on a real pseudo-terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <numeric>
#include <sys/stat.h>

#include "platform/clock.h"
#include "link/comm.h"
#include "link/serial_transport.h"
#include "support/fake_clock.h"
#include "support/off_window_thread.h"
#include "support/pseudo_terminal.h"
#include "support/temp_program_folder.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// Counts the entries under /proc/self/fd. The directory iterator holds a descriptor of its own
// while counting, so counts are only compared with each other, never with a fixed number.
int open_descriptor_count()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Runs operation and returns the code of a thrown ECommError, or -1 when nothing was thrown; any
// other exception passes through to the test.
int error_code_of(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const ECommError& e) {
        return e.code;
    }
    return -1;
}

// All 256 byte values from 0 to 255, in ascending order.
std::vector<std::uint8_t> all_byte_values()
{
    std::vector<std::uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

// A clock that records each pause instead of waiting.
class PauseLog final : public Clock {
public:
    // Installs itself as the clock for its lifetime, and the destructor installs nullptr, so each
    // test case builds a fresh one inside its loop.
    PauseLog() { install_clock(this); }
    ~PauseLog() override { install_clock(nullptr); }
    std::uint32_t tick_ms() override { return tick_; }
    // Records the pause and advances tick_ by its length instead of waiting, so code that measures
    // elapsed time through tick_ms sees the pause pass at once.
    void sleep(std::chrono::milliseconds duration) override
    {
        std::lock_guard l(lock_);
        pauses_.push_back(duration);
        tick_ += static_cast<std::uint32_t>(duration.count());
    }
    std::vector<std::chrono::milliseconds> pauses() const
    {
        std::lock_guard l(lock_);
        return pauses_;
    }

private:
    // Guards pauses_, since sleep may run on a worker thread while the test reads pauses(); tick_
    // is atomic, so tick_ms needs no lock.
    mutable std::mutex lock_;
    std::vector<std::chrono::milliseconds> pauses_;
    std::atomic<std::uint32_t> tick_{0};
};

// Opens the port on the pseudo-terminal's slave before each test; pty is declared before port, so
// port is destroyed first.
struct OpenPort : testing::Test {
    void SetUp() override
    {
        port.SetPortName(pty.slave_path());
        port.Open();
    }
    PseudoTerminal pty;
    TCommPort port;
};

} // namespace

TEST(TCommPort, NewObjectIsClosedCom2AndRefusesByteOperations)
{
    TCommPort port;
    EXPECT_FALSE(port.is_open());
    // A new port is closed, named COM2 and set to 9600 8N1 until something changes it.
    EXPECT_EQ(port.port_name(), "COM2");
    EXPECT_EQ(port.line_settings().baud_rate, 9600u);
    EXPECT_EQ(port.line_settings().data_bits, 8);
    EXPECT_EQ(port.line_settings().parity, Parity::none);
    EXPECT_EQ(port.line_settings().stop_bits, StopBits::one);

    std::uint8_t buffer[4];
    const struct {
        const char* name;
        std::function<void()> operation;
    } operations[] = {
        {"Read", [&] { port.Read(buffer); }},
        {"ReadByte", [&] { port.ReadByte(); }},
        {"WriteByte", [&] { port.WriteByte(1); }},
        {"BytesWaiting", [&] { port.BytesWaiting(); }},
        {"Flush", [&] { port.Flush(); }},
        {"Purge", [&] { port.Purge(); }},
        {"DiscardBytes", [&] { port.DiscardBytes(1); }},
        {"read_bytes_with_timeout", [&] { read_bytes_with_timeout(port, buffer, 10ms); }},
    };
    for (const auto& o : operations) {
        SCOPED_TRACE(o.name);
        // Every byte operation, the free read_bytes_with_timeout included, refuses a closed port
        // with comm_error_not_open.
        EXPECT_EQ(error_code_of(o.operation), comm_error_not_open);
    }

    // Closing a port that is already closed throws nothing, and the name and rate can both be
    // changed while closed.
    EXPECT_EQ(error_code_of([&] { port.Close(); }), -1);
    port.SetPortName("/dev/ttyUSB7");
    port.SetBaudRate(115200);
    EXPECT_EQ(port.port_name(), "/dev/ttyUSB7");
    EXPECT_EQ(port.line_settings().baud_rate, 115200u);
    EXPECT_FALSE(port.is_open());
}

TEST(TCommPort, OpenMakesTheTtyRaw8N1WithTheStoredRate)
{
    PseudoTerminal pty;
    // Checked first so that the later checks show Open changed the settings rather than finding
    // them raw already.
    ASSERT_NE(pty.slave_settings().c_lflag & ECHO, 0u);   // a fresh tty is cooked

    TCommPort port;
    port.SetPortName(pty.slave_path());
    port.SetBaudRate(115200);
    port.Open();
    ASSERT_TRUE(port.is_open());

    const termios t = pty.slave_settings();
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    // VMIN 0 with VTIME 0 makes a read return at once with whatever is queued, possibly nothing.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));

    EXPECT_EQ(port.timeouts().read_interval, 250ms);
    EXPECT_EQ(port.timeouts().read_total_per_byte, 100ms);
    EXPECT_EQ(port.timeouts().read_total_constant, 15ms);
    EXPECT_EQ(port.timeouts().write_total_per_byte, 2ms);
    EXPECT_EQ(port.timeouts().write_total_constant, 250ms);
}

TEST(TCommPort, OpenIsExclusiveAndOpenCloseTwiceChangeNothing)
{
    PseudoTerminal pty;
    TCommPort first;
    first.SetPortName(pty.slave_path());
    first.Open();
    // The count is taken with the port already open; a second Open on the same object must add no
    // descriptor.
    const int descriptors = open_descriptor_count();
    first.Open();
    EXPECT_TRUE(first.is_open());
    EXPECT_EQ(open_descriptor_count(), descriptors);

    TCommPort second;
    second.SetPortName(pty.slave_path());
    // A second object on the same tty fails to open with comm_error_open and leaves nothing open.
    EXPECT_EQ(error_code_of([&] { second.Open(); }), comm_error_open);
    EXPECT_FALSE(second.is_open());
    EXPECT_EQ(open_descriptor_count(), descriptors);

    first.Close();
    first.Close();
    EXPECT_FALSE(first.is_open());
    second.Open();   // the lock went with the first descriptor
    EXPECT_TRUE(second.is_open());
}

TEST(TCommPort, OpenFailuresLeaveThePortClosedAndNothingOpen)
{
    TempProgramFolder folder;
    const std::filesystem::path regular = folder.write("not-a-tty", "x");
    const struct {
        const char* name;
        std::string path;
        std::uint32_t rate;
        int code;
    } cases[] = {
        {"missing path", (folder.path() / "ttyMissing").string(), 9600, comm_error_open},
        {"over-long name", "/dev/" + std::string(5000, 'a'), 9600, comm_error_open},
        {"empty name", "", 9600, comm_error_open},
        {"name with a NUL", std::string("/dev/null\0x", 11), 9600, comm_error_open},
        {"regular file", regular.string(), 9600, comm_error_get_state},
        {"directory", folder.path().string(), 9600, comm_error_get_state},
        {"not a tty", "/dev/null", 9600, comm_error_get_state},
    };
    // Paths that cannot be opened give comm_error_open; paths that open but are no tty fail while
    // reading the tty settings with comm_error_get_state. The unchanged descriptor count shows
    // that a failure after opening also closes what was opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int descriptors = open_descriptor_count();
        TCommPort port;
        port.SetPortName(c.path);
        port.SetBaudRate(c.rate);
        EXPECT_EQ(error_code_of([&] { port.Open(); }), c.code);
        EXPECT_FALSE(port.is_open());
        EXPECT_EQ(port.port_name(), c.path);   // never cut
        EXPECT_EQ(open_descriptor_count(), descriptors);
    }
}

TEST(TCommPort, RateWithoutSystemSpeedFailsOpenOrIsRefusedWhenOpen)
{
    PseudoTerminal pty;
    TCommPort port;
    port.SetPortName(pty.slave_path());
    port.SetBaudRate(12345);
    const int descriptors = open_descriptor_count();
    // 12345 matches no system speed, so Open fails while applying the settings and leaves no
    // descriptor behind.
    EXPECT_EQ(error_code_of([&] { port.Open(); }), comm_error_set_state);
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(open_descriptor_count(), descriptors);

    port.SetBaudRate(57600);
    port.Open();
    // While open, an unsupported rate is refused with comm_error_baud_rate and the old rate stays;
    // a supported one reaches the tty at once.
    EXPECT_EQ(error_code_of([&] { port.SetBaudRate(12345); }), comm_error_baud_rate);
    EXPECT_EQ(port.line_settings().baud_rate, 57600u);
    port.SetBaudRate(115200);
    const termios t = pty.slave_settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
}

TEST_F(OpenPort, SetPortNameWhileOpenRaises6AndKeepsTheName)
{
    EXPECT_EQ(error_code_of([&] { port.SetPortName("/dev/ttyS0"); }), comm_error_rename_open);
    EXPECT_EQ(port.port_name(), pty.slave_path());
}

TEST_F(OpenPort, EveryByteValuePassesBothWaysUnchanged)
{
    const std::vector<std::uint8_t> bytes = all_byte_values();
    // The values include 0x0D, 0x11 and 0x13, which a cooked or flow-controlled line would change
    // or swallow; Flush gets them written before the master reads.
    for (const std::uint8_t b : bytes) port.WriteByte(b);
    port.Flush();
    EXPECT_EQ(pty.read_master(bytes.size(), 2s), bytes);

    pty.write_master(bytes);
    // Waiting until all 256 bytes are queued on the slave keeps BytesWaiting from seeing a partial
    // count.
    ASSERT_TRUE(pty.wait_until_queued(bytes.size()));
    EXPECT_EQ(port.BytesWaiting(), 256);
    std::vector<std::uint8_t> received(bytes.size());
    EXPECT_EQ(port.Read(received), 256);
    EXPECT_EQ(received, bytes);
}

TEST_F(OpenPort, PurgeDropsTheInputAndKeepsWhatWasWrittenWhileTheOtherSideDoesNotRead)
{
    // The fake clock makes the purge's waits cost no real time and lets the test put a bound on
    // them.
    FakeClock clock;
    const std::vector<std::uint8_t> noise(300, 0x43);
    pty.write_master(noise);
    ASSERT_TRUE(pty.wait_until_queued(noise.size()));
    const std::uint8_t cancel[] = {0x18, 0x18, 0x18};
    for (const std::uint8_t b : cancel) port.WriteByte(b);

    SerialTransport(port).purge_input();   // the master reads nothing until the purge is over

    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_LE(clock.slept_ms(), 256u) << "at most the write time-out of the queued bytes";
    EXPECT_EQ(pty.read_master(3, 2s), std::vector<std::uint8_t>(std::begin(cancel), std::end(cancel)))
        << "the bytes written before the purge still go out";
}

TEST(CommPortFlush, WaitsForTheOutputAtMostItsLimit)
{
    FakeClock clock;
    int left = 3;
    // The count function returns 3, 2, 1, 0: three 1 ms pauses come before it reaches zero, giving
    // 3 ms slept.
    EXPECT_TRUE(wait_until_sent([&] { return left--; }, 250ms));
    EXPECT_EQ(clock.slept_ms(), 3u);

    const std::uint64_t before = clock.slept_ms();
    // A count that never reaches zero is waited on for exactly the 250 ms limit, after which
    // wait_until_sent returns false.
    EXPECT_FALSE(wait_until_sent([] { return 7; }, 250ms)) << "a line that never takes its bytes";
    EXPECT_EQ(clock.slept_ms() - before, 250u);
}

TEST_F(OpenPort, ShortReadStoresNulBehindTheBytes)
{
    const std::uint8_t sent[] = {0x11, 0x13, 0x0D};
    pty.write_master(sent);
    ASSERT_TRUE(pty.wait_until_queued(3));
    std::uint8_t buffer[10];
    std::fill(std::begin(buffer), std::end(buffer), 0xFF);
    // A read shorter than the buffer writes a 0 right after the last byte received, at index 3;
    // index 4 keeps 0xFF, so nothing further is written.
    EXPECT_EQ(port.Read(buffer), 3);
    EXPECT_THAT(std::span(buffer).first(5), ElementsAre(0x11, 0x13, 0x0D, 0x00, 0xFF));
}

TEST_F(OpenPort, ReadByteWithNothingArrivingRaises10)
{
    EXPECT_EQ(port.BytesWaiting(), 0);
    // With nothing queued, ReadByte throws comm_error_read rather than returning a value.
    EXPECT_EQ(error_code_of([&] { port.ReadByte(); }), comm_error_read);
}

TEST_F(OpenPort, DiscardBytesDropsWhatCameAndEndsWhenFewerArrive)
{
    const std::vector<std::uint8_t> bytes(700, 0x5A);
    pty.write_master(bytes);
    ASSERT_TRUE(pty.wait_until_queued(bytes.size()));
    // Asking for far more than the 700 queued bytes still returns once input stops coming, and the
    // queue is left empty.
    port.DiscardBytes(1'000'000);
    EXPECT_EQ(port.BytesWaiting(), 0);
}

// What the port took from the device in one read is handed out before anything newer, and every
// way of dropping input drops it too.
TEST_F(OpenPort, BytesTakenFromTheDeviceComeOutInOrderAndGoWithThePurge)
{
    const std::vector<std::uint8_t> first = {1, 2, 3, 4, 5};
    pty.write_master(first);
    ASSERT_TRUE(pty.wait_until_queued(first.size()));
    ASSERT_EQ(port.BytesWaiting(), 5);
    EXPECT_EQ(port.ReadByte(), 1);
    EXPECT_EQ(port.BytesWaiting(), 4) << "the rest is still waiting, counted without the device";

    const std::vector<std::uint8_t> second = {6, 7};
    pty.write_master(second);
    ASSERT_TRUE(pty.wait_until_queued(second.size()));
    std::uint8_t buffer[6] = {};
    // A read of 6 takes the four bytes the port still holds, 2 to 5, before the newer 6 and 7.
    EXPECT_EQ(port.Read(buffer), 6);
    EXPECT_THAT(buffer, ElementsAre(2, 3, 4, 5, 6, 7));

    const struct {
        const char* name;
        std::function<void()> drop;
    } drops[] = {
        {"Purge", [&] { port.Purge(); }},
        {"DiscardBytes", [&] { port.DiscardBytes(3); }},
        {"Close and Open", [&] {
             port.Close();
             port.Open();
         }},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.name);
        // Each drop starts from three fresh bytes the port has counted and must leave BytesWaiting
        // at 0.
        const std::vector<std::uint8_t> held = {8, 9, 10};
        pty.write_master(held);
        ASSERT_TRUE(pty.wait_until_queued(held.size()));
        ASSERT_EQ(port.BytesWaiting(), 3);
        d.drop();
        EXPECT_EQ(port.BytesWaiting(), 0);
    }
}

TEST_F(OpenPort, WriteSendsABlockWholeAndFailsOnAHungUpLine)
{
    const std::vector<std::uint8_t> values = all_byte_values();
    std::vector<std::uint8_t> block;
    for (int i = 0; i < 5; ++i) block.insert(block.end(), values.begin(), values.end());
    block.resize(1029);   // a 1024-byte block with its header and CRC
    port.Write(block);
    EXPECT_EQ(pty.read_master(block.size(), 2s), block);

    pty.close_master();
    // Once the master side is closed, the same Write throws comm_error_write.
    EXPECT_EQ(error_code_of([&] { port.Write(block); }), comm_error_write);
}

TEST_F(OpenPort, HangUpIsAFailureNotAnEmptyQueue)
{
    // After the master closes, each operation throws its own code instead of reporting an empty
    // queue, and Close still succeeds.
    pty.close_master();
    const struct {
        const char* name;
        std::function<void()> operation;
        int code;
    } cases[] = {
        {"BytesWaiting", [&] { port.BytesWaiting(); }, comm_error_status},
        {"ReadByte", [&] { port.ReadByte(); }, comm_error_read},
        {"WriteByte", [&] { port.WriteByte(0x43); }, comm_error_write},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_code_of(c.operation), c.code);
    }
    port.Close();
    EXPECT_FALSE(port.is_open());
}

TEST_F(OpenPort, ReadBytesWithTimeoutCountsOnlyEmptyPolls)
{
    // Pauses are 5 ms each and are taken only when a poll finds no byte; the time-out counts only
    // those pauses. With 0 ms, or 4 ms (less than one pause), none is taken; with nothing arriving
    // and 50 ms, 50 / 5 = 10 pauses.
    const struct {
        const char* name;
        std::vector<std::uint8_t> waiting;
        std::size_t count;
        std::chrono::milliseconds timeout;
        bool complete;
        std::size_t pauses;
    } cases[] = {
        {"all waiting, time-out 0", {1, 2, 3}, 3, 0ms, true, 0},
        {"two of three waiting, time-out 0", {1, 2}, 3, 0ms, false, 0},
        {"time-out below one pause", {1, 2}, 3, 4ms, false, 0},
        {"nothing arriving, time-out 50", {}, 3, 50ms, false, 10},
    };
    OffWindowThread worker;   // the pause of a worker thread is a Clock sleep
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PauseLog clock;
        pty.write_master(c.waiting);
        ASSERT_TRUE(pty.wait_until_queued(c.waiting.size()));
        std::vector<std::uint8_t> buffer(c.count, 0xEE);
        EXPECT_EQ(read_bytes_with_timeout(port, buffer, c.timeout), c.complete);
        // Bytes that did arrive sit at the front of the buffer even when the read is incomplete.
        EXPECT_TRUE(std::equal(c.waiting.begin(), c.waiting.end(), buffer.begin()));
        EXPECT_EQ(clock.pauses(), std::vector<std::chrono::milliseconds>(c.pauses, 5ms));
    }
}
