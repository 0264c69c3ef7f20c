// Our block sender and receiver against lrzsz's rx and sx over a pseudo-terminal, in real time.
#include <gmock/gmock.h>

#include <fstream>

#include "link/link.h"
#include "support/link_fixture.h"
#include "support/lrzsz_runner.h"
#include "support/pseudo_terminal.h"
#include "support/temp_program_folder.h"

namespace {

// The cable side: TCommPort on the pseudo-terminal's slave, the real clock.
struct CableToLrzsz {
    // Members are built in declaration order, so the pseudo-terminal exists before the port opens
    // its slave side, and the port is destroyed before the pseudo-terminal it uses; link.comm_port
    // points at the port, so the port must outlive every use of link.
    CableToLrzsz()
    {
        port.SetPortName(pty.slave_path());
        port.SetBaudRate(115200);
        port.Open();
        link.comm_port = &port;
    }
    // lrzsz runs in this folder, and files are read from and written to it.
    TempProgramFolder folder;
    RecordingReporter reporter;
    PseudoTerminal pty;
    TCommPort port;
    LinkState link;
};

// Binary mode keeps every byte unchanged, including 0x1A and zeros.
void write_file(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// read_file_bytes gives a string; it is turned into Bytes so it can be compared with the expected
// block contents.
Bytes file_bytes(const std::filesystem::path& path)
{
    const std::string s = read_file_bytes(path);
    return Bytes(s.begin(), s.end());
}

} // namespace

TEST(Lrzsz, OurSenderToRx)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::size_t length;
        // The receiver keeps the padding, so the file holds the message, one 0x1A and zeros up to
        // this count. The 0x1A needs a byte of its own: 500+1=501 rounds up to 4×128=512, and
        // 1024+1=1025 needs a second 1024-byte block, giving 2048.
        int sent;   // whole blocks: 128 bytes below 1024, else 1024
    } cases[] = {
        {"128-byte blocks, CRC", {"rx", "-b", "-c", "message.bin"}, 500, 512},
        {"128-byte blocks, checksum", {"rx", "-b", "message.bin"}, 300, 384},
        {"1024-byte blocks, CRC", {"rx", "-b", "-c", "message.bin"}, 2500, 3072},
        {"1024-byte blocks, checksum", {"rx", "-b", "message.bin"}, 1024, 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CableToLrzsz cable;
        const Bytes message = counting_bytes(c.length);
        // rx is started on the master side before our sender writes on the slave side.
        LrzszRunner rx(cable.folder.path(), c.arguments, cable.pty.master(), true);
        EXPECT_EQ(xmodem_send(cable.link, message), c.sent);
        EXPECT_EQ(rx.wait(), 0);
        // For 300 bytes this expects 300 message bytes, 0x1A, then 384-300-1=83 zeros.
        EXPECT_EQ(file_bytes(cable.folder.path() / "message.bin"), cat({message, {0x1A}, zeros(c.sent - c.length - 1)}));
        // A clean transfer raises no message box.
        EXPECT_TRUE(cable.reporter.boxes().empty());
    }
}

TEST(Lrzsz, SxToOurReceiver)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::size_t length;
        std::size_t capacity;
        // The first byte sx writes: 0x01 (XMODEM SOH) for 128-byte blocks, 0x02 (STX) once -k asks
        // for 1024-byte blocks.
        std::uint8_t header;
    } cases[] = {
        {"128-byte blocks", {"sx", "-b", "file.bin"}, 700, 4096, 0x01},
        {"1024-byte blocks", {"sx", "-b", "-k", "file.bin"}, 5000, 8192, 0x02},
        {"capacity below the file", {"sx", "-b", "-k", "file.bin"}, 5000, 2000, 0x02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CableToLrzsz cable;
        const Bytes file = counting_bytes(c.length);
        // The file must exist before sx starts, because sx reads it.
        write_file(cable.folder.path() / "file.bin", file);
        LrzszRunner sx(cable.folder.path(), c.arguments, cable.pty.master());
        Bytes buffer(c.capacity);
        const int stored = xmodem_receive(cable.link, buffer);
        EXPECT_EQ(sx.wait(), 0);
        // With 5000 bytes into 2000 of room, kept is 2000, and the bounds below then force stored
        // to be exactly 2000.
        const std::size_t kept = std::min(c.length, c.capacity);
        ASSERT_GE(stored, static_cast<int>(kept));
        EXPECT_LE(stored, static_cast<int>(c.capacity));
        // Stored counts whole 128-byte units unless the capacity cut it short; 700 bytes in
        // 128-byte blocks gives 768.
        EXPECT_TRUE(stored % 128 == 0 || static_cast<std::size_t>(stored) == c.capacity);
        EXPECT_TRUE(std::equal(file.begin(), file.begin() + static_cast<long>(kept), buffer.begin()));
        // This is the raw stream sx sent, so its first byte is the header of the first block.
        const Bytes wire = sx.sent_by_program();
        ASSERT_FALSE(wire.empty());
        EXPECT_EQ(wire.front(), c.header);
        EXPECT_TRUE(cable.reporter.boxes().empty());
    }
}
