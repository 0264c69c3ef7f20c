// The serial path of the link over a real TCommPort on a pseudo-terminal: polling in virtual
// time, purging, and a pulled cable.
#include <gmock/gmock.h>

#include "link/serial_transport.h"
#include "support/link_fixture.h"
#include "support/pseudo_terminal.h"
#include "platform/texts.h"

namespace {

using namespace std::chrono_literals;

// The FakeClock records pauses, so tests can count the sleeps without waiting through them.
struct CableOnPty {
    CableOnPty()
    {
        port.SetPortName(pty.slave_path());
        port.Open();
        link.comm_port = &port;
    }
    FakeClock clock;
    RecordingReporter reporter;
    PseudoTerminal pty;
    TCommPort port;
    LinkState link;
};

} // namespace

TEST(SerialTransport, PollsTimeoutPlusOneTimesOneMillisecondApart)
{
    CableOnPty cable;
    // On an empty line a 40 ms read polls 41 times, 1 ms apart, and then gives -1.
    EXPECT_EQ(com_read_byte(cable.link, 40ms), -1);
    EXPECT_EQ(cable.clock.slept_ms(), 41u);

    const std::uint8_t byte[] = {0x13};
    cable.pty.write_master(byte);
    // This waits until the byte has crossed the pseudo-terminal, so the read finds it at once and
    // does not poll.
    ASSERT_TRUE(cable.pty.wait_until_queued(1));
    EXPECT_EQ(link_read_byte(cable.link, 400ms), 0x13);
    EXPECT_EQ(cable.clock.slept_ms(), 41u);   // a waiting byte costs no pause
}

TEST(SerialTransport, PurgeDropsEveryWaitingByte)
{
    CableOnPty cable;
    const Bytes noise(300, 0x43);
    cable.pty.write_master(noise);
    ASSERT_TRUE(cable.pty.wait_until_queued(noise.size()));
    // A purge drops all 300 queued bytes and must not mark the port as failed.
    link_purge(cable.link);
    EXPECT_EQ(cable.port.BytesWaiting(), 0);
    EXPECT_FALSE(cable.link.port_failed);
}

TEST(SerialTransport, PulledCableShowsOneBoxAndSilencesThePort)
{
    CableOnPty cable;
    load_comm_error_texts();
    // Closing the master side is the hang-up the slave port sees.
    cable.pty.close_master();
    EXPECT_EQ(link_read_byte(cable.link, 400ms), -1);
    EXPECT_TRUE(cable.link.port_failed);
    EXPECT_LT(cable.clock.slept_ms(), 400u);   // a hang-up is no empty poll
    ASSERT_EQ(cable.reporter.boxes().size(), 1u);
    // The box text is built from the loaded texts, so load_comm_error_texts must run first.
    EXPECT_EQ(cable.reporter.boxes()[0].text, "Rodzaj: " + text("IDS_626"));
    EXPECT_EQ(cable.reporter.boxes()[0].caption, "Błąd portu szeregowego");

    // Once port_failed is set, receive and send fail at once, and no second box is added.
    Bytes buffer(64);
    EXPECT_EQ(link_receive(cable.link, buffer), -1);
    EXPECT_EQ(link_send(cable.link, Bytes{0x1F}), -1);
    EXPECT_EQ(cable.reporter.boxes().size(), 1u);
}
