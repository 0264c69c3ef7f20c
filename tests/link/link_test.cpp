// Transport choice by the flags, direct LAN enciphering, and the failure rules of the byte
// operations (serial error box, port_failed, empty slots).
#include <gmock/gmock.h>

#include "support/link_fixture.h"
#include "image/section_structures.h"
#include "platform/texts.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t C = 0x43, ACK = 0x06, EOT = 0x04;

// Three scripted transports: the serial stand-in and both TCP slots.
struct ThreeTransports {
    // The three transports are built by their default member initializers before this body runs,
    // so it can fill the slots; clock is declared before them, so it exists when they are built
    // with it.
    ThreeTransports()
    {
        // The key source always gives golden_link_key, so enciphered bytes can be compared with
        // fixed values.
        link.set_key_source([] { return golden_link_key; });
        link.serial_stand_in.fill(serial);
        link.bridge_client_connection.fill(client);
        link.bridge_server_connection.fill(server);
    }
    GoldenSecondKey second_key;
    FakeClock clock;
    RecordingReporter reporter;
    LinkState link;
    std::shared_ptr<ScriptedTransport> serial = std::make_shared<ScriptedTransport>(clock);
    std::shared_ptr<ScriptedTransport> client = std::make_shared<ScriptedTransport>(clock);
    std::shared_ptr<ScriptedTransport> server = std::make_shared<ScriptedTransport>(clock);
};

// Holds no CRC, so only the first 67 bytes sent are compared with it.
const Bytes plain_block_of_01 = cat({{0x19, 0x01, 0xFE, 0x01, 0x1A}, zeros(62)});
// Message 01 enciphered under the golden keys, in a block (only the message is enciphered).
const Bytes lan_block_of_01 = cat({{0x19, 0x01, 0xFE, 0xE1, 0x1A}, zeros(62), {0x46, 0xCC}});

} // namespace

TEST(LinkTransport, FlagsChooseTransportAndFraming)
{
    enum Which { serial, client, server };
    enum Framing { plain_block, sframe, enciphered_block };
    // The client flag wins over the server flag. Direct LAN alone stays on serial but enciphers,
    // and together with the client flag it sends an enciphered block plus EOT instead of an
    // S-frame.
    const struct {
        const char* name;
        bool client_flag, server_flag, lan;
        Which used;
        Framing framing;
    } cases[] = {
        {"no flag: serial, plain blocks", false, false, false, serial, plain_block},
        {"client: client slot, S-frames", true, false, false, client, sframe},
        {"server: server slot, S-frames", false, true, false, server, sframe},
        {"client and server: client slot", true, true, false, client, sframe},
        {"client and direct LAN: enciphered blocks", true, false, true, client, enciphered_block},
        {"direct LAN alone: serial, enciphered blocks", false, false, true, serial, enciphered_block},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeTransports t;
        // Every transport gets C, ACK, ACK, so whichever one the flags pick can finish a send.
        for (const auto& port : {t.serial, t.client, t.server}) port->arrive({C, ACK, ACK});
        t.link.remote_link_client = c.client_flag;
        t.link.remote_link_server = c.server_flag;
        t.link.direct_lan = c.lan;
        const int result = link_send(t.link, Bytes{0x01});
        const ScriptedTransport* ports[] = {t.serial.get(), t.client.get(), t.server.get()};
        for (int i = 0; i < 3; ++i) {   // flushes follow their own order
            // A transport counts as used if anything was written to it or it was read with a
            // time-out.
            const bool used = !ports[i]->written().empty() || !ports[i]->read_timeouts().empty();
            EXPECT_EQ(used, i == c.used) << "transport " << i;
        }
        const Bytes wire = ports[c.used]->written();
        // Block framing returns the block size, 64, while S-frames return the message length, 1.
        switch (c.framing) {
        case plain_block:
            EXPECT_EQ(result, 64);
            EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 67), plain_block_of_01);
            break;
        case sframe:
            EXPECT_EQ(result, 1);
            EXPECT_EQ(wire, (Bytes{0x53, 0x01, 0x00, 0xE1, 0x0F, 0xED}));
            break;
        case enciphered_block:
            EXPECT_EQ(result, 64);
            EXPECT_EQ(wire, cat({lan_block_of_01, {EOT}}));
            break;
        }
    }
}

TEST(LinkTransport, DirectLanReceiveDeciphersTheStoredCount)
{
    ThreeTransports t;
    t.link.direct_lan = true;
    // An enciphered block followed by EOT arrives on serial; the receive returns the block size,
    // 64, with the message deciphered back to 0x01, and the receiver writes C, ACK, ACK.
    t.serial->arrive(lan_block_of_01).arrive({EOT});
    Bytes buffer(64, 0xEE);
    EXPECT_EQ(link_receive(t.link, buffer), 64);
    EXPECT_EQ(buffer[0], 0x01);
    EXPECT_EQ(t.serial->written(), (Bytes{C, ACK, ACK}));
}

TEST(LinkTransport, FlushGoesToTheServerConnectionWhenItsFlagIsSet)
{
    const struct {
        bool client_flag, server_flag;
        bool client_flushed, server_flushed;
    } cases[] = {{false, false, true, false}, {true, false, true, false}, {false, true, false, true},
                 {true, true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.client_flag) + std::to_string(c.server_flag));
        ThreeTransports t;
        t.link.remote_link_client = c.client_flag;
        t.link.remote_link_server = c.server_flag;
        // The server slot is flushed only when its flag is set and the client slot otherwise, even
        // with no flag at all; the serial port is never touched.
        link_flush(t.link);
        EXPECT_EQ(t.client->flush_times().size(), c.client_flushed ? 1u : 0u);
        EXPECT_EQ(t.server->flush_times().size(), c.server_flushed ? 1u : 0u);
        EXPECT_EQ(t.serial->operations(), 0);
    }
}

TEST(LinkTransport, ReadErrorFlagFollowsTheLastRead)
{
    ThreeTransports t;
    t.serial->arrive({0x42});
    EXPECT_EQ(link_read_byte(t.link, 400ms), 0x42);
    EXPECT_FALSE(t.link.link_read_error);
    // A read that finds nothing returns -1 and sets link_read_error; the next successful read
    // clears it, even when the byte is 0x00.
    EXPECT_EQ(link_read_byte(t.link, 400ms), -1);
    EXPECT_TRUE(t.link.link_read_error);
    t.serial->arrive({0x00});
    EXPECT_EQ(link_read_byte(t.link, 400ms), 0x00);
    EXPECT_FALSE(t.link.link_read_error);
}

TEST(LinkTransport, MissingTransportFailsQuietly)
{
    const struct {
        const char* name;
        bool client_flag, server_flag;
    } cases[] = {{"no comm_port", false, false}, {"empty client slot", true, false}, {"empty server slot", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingReporter reporter;
        LinkState link;
        link.remote_link_client = c.client_flag;
        link.remote_link_server = c.server_flag;
        // With every slot empty or absent, byte operations fail without a box and port_failed
        // stays false.
        EXPECT_FALSE(link_write_byte(link, 0x43));
        EXPECT_EQ(link_read_byte(link, 1ms), -1);
        link_purge(link);
        link_flush(link);
        EXPECT_FALSE(link.port_failed);
        EXPECT_TRUE(reporter.boxes().empty());
    }
}

TEST(LinkTransport, TransportChosenAgainAtEachByte)
{
    ThreeTransports t;
    t.link.remote_link_client = true;
    t.client->arrive({C});
    // The client's peer goes away after the frame's first data byte: its flag is cleared and
    // the next byte goes to the serial path, which has no port.
    t.link.serial_stand_in.clear();
    int written = 0;
    // Runs after each byte written; after the fourth, the client flag is cleared, so the next byte
    // goes by the serial path, which has no port and fails quietly.
    t.client->respond([&](std::uint8_t) {
        if (++written == 4) t.link.remote_link_client = false;
    });
    EXPECT_EQ(link_send(t.link, Bytes{1, 2, 3}), -1);
    EXPECT_EQ(t.client->written().size(), 4u);
    EXPECT_TRUE(t.reporter.boxes().empty());
    EXPECT_FALSE(t.link.port_failed);
}

TEST(LinkSerialFailure, OneBoxThenSilence)
{
    const struct {
        const char* name;
        int code;
        bool on_write;
    } cases[] = {{"read fails", comm_error_read, false}, {"write fails", comm_error_write, true},
                 {"waiting count fails", comm_error_status, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLinkRig r;
        // Loads the error texts the box's second line is built from; the caption and text are
        // expected in Polish.
        load_comm_error_texts();
        if (c.on_write) {
            r.port->arrive({C});
            r.port->fail_writes_after(0, c.code);
        } else {
            r.port->read_fails(c.code);
        }
        EXPECT_EQ(link_send(r.link, Bytes{0x1F}), -1);
        EXPECT_TRUE(r.link.port_failed);
        const auto boxes = r.reporter.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Błąd portu szeregowego");
        EXPECT_EQ(boxes[0].text, "Rodzaj: " + text(comm_error_keys[static_cast<std::size_t>(c.code)]));
        EXPECT_EQ(boxes[0].icon, BoxIcon::error);

        // Once port_failed is set, receive, send and purge must not touch the port again or show a
        // second box.
        const int operations = r.port->operations();
        Bytes buffer(64);
        EXPECT_EQ(link_receive(r.link, buffer), -1);
        EXPECT_EQ(link_send(r.link, Bytes{0x1F}), -1);
        link_purge(r.link);
        EXPECT_EQ(r.port->operations(), operations);
        EXPECT_EQ(r.reporter.boxes().size(), 1u);
    }
}

TEST(LinkSerialFailure, PurgeFailureSetsPortFailedWithoutABox)
{
    ScriptedLinkRig r;
    r.port->fail_purge(comm_error_flush);
    // A failing purge marks the port failed but, unlike failing reads and writes, shows no box.
    com_purge(r.link);
    EXPECT_TRUE(r.link.port_failed);
    EXPECT_TRUE(r.reporter.boxes().empty());
}

TEST(LinkSerialFailure, TcpFailuresNeverTouchTheSerialState)
{
    ThreeTransports t;
    t.link.remote_link_client = true;
    t.client->read_fails(comm_error_read);
    t.client->fail_writes_after(0, comm_error_write);
    // Failures on a TCP slot leave port_failed and the box list alone; those belong to the serial
    // port only.
    EXPECT_EQ(link_read_byte(t.link, 1ms), -1);
    EXPECT_FALSE(link_write_byte(t.link, 0x43));
    EXPECT_FALSE(t.link.port_failed);
    EXPECT_TRUE(t.reporter.boxes().empty());
}

TEST(LinkKeySource, ProgramLinkTakesTheKeyFieldOfTheCommunicationSettingsPerMessage)
{
    GoldenSecondKey second_key;
    FakeClock clock;
    // comm_settings and link_state() are program-wide, so the test saves the settings and clears
    // the flag and the slot at the end.
    const CommSettings saved = comm_settings;
    const std::string_view key = "0123456789ABCDEF";
    std::copy(key.begin(), key.end(), comm_settings.tcp_key);
    comm_settings.tcp_key[16] = 'Z';   // the field's 17th byte is not part of the key
    // Only the first 16 bytes of tcp_key take part, so the 'Z' at index 16 leaves the derived key
    // equal to golden_link_key.
    EXPECT_EQ(link_state().tcp_link_key(), golden_link_key);

    auto peer = std::make_shared<ScriptedTransport>(clock);
    link_state().bridge_client_connection.fill(peer);
    link_state().remote_link_client = true;
    peer->arrive({C});
    EXPECT_EQ(link_send(Bytes{0x01}), 1);
    EXPECT_EQ(peer->written(), (Bytes{0x53, 0x01, 0x00, 0xE1, 0x0F, 0xED}));

    comm_settings.tcp_key[0] = '1';   // a key stored meanwhile counts from the next message
    peer->arrive({C});
    EXPECT_EQ(link_send(Bytes{0x01}), 1);
    // written() holds both frames: the first took indices 0 to 5, so index 9 is the second frame's
    // fourth byte, where the first frame had 0xE1.
    EXPECT_NE(peer->written()[9], 0xE1);

    link_state().remote_link_client = false;
    link_state().bridge_client_connection.clear();
    comm_settings = saved;
}
