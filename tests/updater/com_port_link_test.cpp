// The serial link on a pseudo-terminal: how it opens, refuses and sets the line up, and that
// bytes pass untouched both ways.
#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

#include "support/pseudo_terminal.h"
#include "support/temp_program_folder.h"
#include "updater/core/com_port_link.h"

namespace {
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

TEST(CComPortLink, OpensAPseudoTerminalInRawMode)
{
    PseudoTerminal pty;
    CComPortLink link;
    ASSERT_TRUE(link.Open(pty.slave_path(), 115200).opened()) << "raising RTS fails on a pty and is ignored";
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(link.baud_rate(), 115200u);
    const termios settings = pty.slave_settings();
    // Raw mode: no line editing, echo or signals; no flow control or CR and LF translation on
    // input; no output processing; 8 data bits, no parity and one stop bit.
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    EXPECT_EQ(settings.c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t{CS8});
    EXPECT_EQ(cfgetospeed(&settings), speed_t{B115200});
    EXPECT_EQ(cfgetispeed(&settings), speed_t{B115200});
}

TEST(CComPortLink, PassesEveryByteUntouched)
{
    PseudoTerminal pty;
    CComPortLink link;
    ASSERT_TRUE(link.Open(pty.slave_path(), 115200).opened());
    // All 256 byte values, including those a cooked terminal would translate or treat as flow
    // control.
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

    pty.write_master(all);
    // Waits until every byte is queued on the slave, so the bounded reads below find them.
    ASSERT_TRUE(pty.wait_until_queued(all.size()));
    Bytes received;
    std::uint8_t buffer[300];
    // At most 50 reads, each adding whatever it returned, until all 256 bytes have arrived.
    for (int reads = 0; reads < 50 && received.size() < all.size(); ++reads) {
        const std::size_t got = link.Read(buffer);
        received.insert(received.end(), buffer, buffer + got);
    }
    EXPECT_EQ(received, all) << "0x0D, 0x11, 0x13 and the rest arrive as sent";

    link.Write(all);
    // The same bytes sent the other way must reach the master within 2 s, unchanged.
    EXPECT_EQ(pty.read_master(all.size(), 2s), all);
}

TEST(CComPortLink, RefusesWhatItCannotOpen)
{
    PseudoTerminal pty;
    CComPortLink holder;
    // holder keeps the slave open, so the second case finds it already held.
    ASSERT_TRUE(holder.Open(pty.slave_path(), 115200).opened());
    TempProgramFolder folder;
    struct Case {
        const char* name;
        std::string path;
        LinkOpenStatus status;
        const char* reason;
    };
    const Case cases[] = {
        {"missing device", "/dev/lumexa-no-such-port", LinkOpenStatus::cannot_open, "No such file or directory"},
        {"held by another open", pty.slave_path(), LinkOpenStatus::cannot_open, nullptr},
        {"empty text", "", LinkOpenStatus::cannot_open, nullptr},
        {"a folder", folder.path().string(), LinkOpenStatus::cannot_open, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPortLink link;
        const LinkOpenResult result = link.Open(c.path, 115200);
        EXPECT_EQ(result.status, c.status);
        // Every refusal carries a reason text. Only the missing device's is compared word for
        // word, against the system's text for that error.
        EXPECT_FALSE(result.reason.empty());
        if (c.reason != nullptr) {
            EXPECT_EQ(result.reason, c.reason);
        }
        EXPECT_FALSE(link.IsOpen());
    }
}

TEST(CComPortLink, NeverWritesIntoAFile)
{
    TempProgramFolder folder;
    const std::string content = "not a serial port\n";
    const std::filesystem::path file = folder.write("port.txt", content);
    CComPortLink link;
    const LinkOpenResult result = link.Open(file.string(), 115200);
    // A regular file opens, but setting it up as a terminal fails. The reason is the system's
    // error text for an ioctl the file cannot take.
    EXPECT_EQ(result.status, LinkOpenStatus::cannot_set_up);
    EXPECT_EQ(result.reason, "Inappropriate ioctl for device");
    EXPECT_FALSE(link.IsOpen());
    // Write on a link that failed to open must leave the file as it was.
    link.Write(Bytes{1, 2, 3});
    EXPECT_EQ(read_file_bytes(file), content);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "new-port")) << "opening never creates";
    // Opening a path that does not exist fails and must not create the file.
    EXPECT_EQ(link.Open((folder.path() / "new-port").string(), 115200).status, LinkOpenStatus::cannot_open);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "new-port"));
}

TEST(CComPortLink, AHungUpPortReadsEmptyWithoutSpinning)
{
    PseudoTerminal pty;
    CComPortLink link;
    ASSERT_TRUE(link.Open(pty.slave_path(), 115200).opened());
    pty.close_master();   // the cable pulled
    std::uint8_t buffer[16];
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(link.Read(buffer), 0u);
    // Even after the hang-up, each empty read waits its bound, so four reads take at least 16 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 4 * 4ms) << "each read still takes its bound";
    link.Write(Bytes{1, 2, 3});   // fails silently
}

TEST(CComPortLink, ReadWithinTakesItsOwnBoundNeverMoreThanTheReadBound)
{
    PseudoTerminal pty;
    CComPortLink link;
    ASSERT_TRUE(link.Open(pty.slave_path(), 115200).opened());
    std::uint8_t buffer[16];
    // A read that waited the link's bound never takes less than it, while a loaded machine may
    // make any read longer: so the fastest of them tells which bound they keep.
    auto fastest = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 20; ++i) {
        const auto started = std::chrono::steady_clock::now();
        // A 100 µs bound must return empty no sooner than 100 µs.
        EXPECT_EQ(link.ReadWithin(buffer, 100us), 0u);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_GE(took, 100us);
        fastest = std::min(fastest, took);
    }
    EXPECT_LT(fastest, link_read_bound) << "each read ends at its own bound, not the link's";

    const Bytes reply = {0x01, 0x03, 0x63, 0x30, 0x04};
    pty.write_master(reply);
    ASSERT_TRUE(pty.wait_until_queued(reply.size()));
    // With bytes already queued, even a one-hour bound returns at once with all five of them.
    EXPECT_EQ(link.ReadWithin(buffer, 1h), reply.size()) << "what is there comes at once";
}

TEST(CComPortLink, CloseLetsTheLastFrameLeave)
{
    PseudoTerminal pty;
    CComPortLink link;
    ASSERT_TRUE(link.Open(pty.slave_path(), 115200).opened());
    const Bytes run = {0x01, 0x05, 0xA5, 0x50, 0x04};
    link.Write(run);
    // Close must let the written frame leave, so the master still reads all of it afterwards.
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(pty.read_master(run.size(), 2s), run);
    CComPortLink again;
    // A second link can open the same slave once the first has been closed.
    EXPECT_TRUE(again.Open(pty.slave_path(), 115200).opened()) << "the lock went with the close";
}
} // namespace
