// The [Remote] settings: the shipped file, every malformed or missing entry reported at start-up
// by its key and never by its value, the message of a mode that reads a bad entry, and what a
// bad entry does to the client and the server.
#include <gtest/gtest.h>

#include "platform/program_settings.h"
#include "remote/bridge_client.h"
#include "remote/bridge_server.h"
#include "support/bridge_service_emulator.h"
#include "support/fake_remote_window.h"
#include "support/loopback_remote_settings.h"
#include "support/recording_reporter.h"
#include "support/tcp_peer_io.h"
#include "support/temp_program_folder.h"

TEST(RemoteSettingsTest, ShippedFileIsUsableWithAnEmptyBridgeHost)
{
    // Reads the ini file shipped in the source tree's data folder.
    const ProgramSettings shipped = read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings;
    const RemoteSettings remote = read_remote_settings(shipped);
    EXPECT_TRUE(remote.usable());
    // An empty host still counts as usable, while a missing host entry is unusable (case at 708).
    EXPECT_EQ(remote.bridge_service_host, "");
    EXPECT_EQ(remote.bridge_service_port, 8080);
    EXPECT_EQ(remote.lan_module_port, 8882);
    EXPECT_EQ(remote.server_port, 8085);
    EXPECT_EQ(remote.server_listen_address, "0.0.0.0");
    // The constant is written as 0x followed by sixteen hex digits. The cases at 717 to 720 refuse
    // fifteen or seventeen digits, an uppercase 0X prefix and a non-hex digit.
    EXPECT_EQ(remote.handshake_constant, 0x0123456789ABCDEFull);
}

TEST(RemoteSettingsTest, MalformedOrMissingEntriesAreNamedByKeyOnly)
{
    struct BadCase {
        const char* key;
        const char* value;   // nullptr: the entry is missing
    };
    const BadCase cases[] = {
        {"bridge_service_host", nullptr},
        {"bridge_service_port", "0"},
        {"bridge_service_port", "65536"},
        {"lan_module_port", "88a2"},
        {"lan_module_port", "-1"},
        {"server_port", ""},
        {"server_port", nullptr},
        {"server_listen_address", "localhost"},
        {"server_listen_address", "10.0.0"},
        {"bridge_handshake_constant", "0x0123456789ABCDE"},
        {"bridge_handshake_constant", "0X0123456789ABCDEF"},
        {"bridge_handshake_constant", "0x0123456789ABCDEF0"},
        {"bridge_handshake_constant", "0x0123456789ABCDEZ"},
        {"bridge_handshake_constant", nullptr},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.value ? c.value : "(missing)"));
        // Every other entry is valid, so each case leaves exactly one unusable key.
        LoopbackRemoteSettings settings;
        if (c.value)
            settings.set(c.key, c.value);
        else
            settings.erase(c.key);
        // 0 and 65536 fall outside the accepted ports. A name such as localhost and a three-part
        // address are not accepted as listen addresses.
        EXPECT_EQ(settings.remote().unusable, std::vector<std::string>{c.key});

        RecordingReporter reporter;
        report_unusable_remote_settings();
        ASSERT_EQ(reporter.boxes().size(), 1u);
        EXPECT_NE(reporter.boxes()[0].text.find(c.key), std::string::npos);
        // Skipped for a missing or empty value, since finding an empty string always succeeds at
        // position 0.
        if (c.value && *c.value) {
            EXPECT_EQ(reporter.boxes()[0].text.find(c.value), std::string::npos);
        }
        // The start-up report uses the error icon.
        EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::error);
    }
}

TEST(RemoteSettingsTest, UsableSettingsReportNothingAndSeveralBadOnesOneBox)
{
    LoopbackRemoteSettings settings;
    RecordingReporter reporter;
    report_unusable_remote_settings();
    // Valid settings produce no box at all.
    EXPECT_TRUE(reporter.boxes().empty());

    settings.set("server_port", "x");
    settings.erase("bridge_handshake_constant");
    report_unusable_remote_settings();
    // Two bad entries still give a single box that lists both keys, separated by a comma.
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text,
              "Ustawienia server_port, bridge_handshake_constant w sekcji [Remote] pliku LumexaGSMManager.ini są "
              "nieprawidłowe. Tryby połączenia zdalnego, które z nich korzystają, nie będą uruchamiane.");
}

TEST(RemoteSettingsTest, TheModeMessageNamesTheKeyAndItsValueUnlessSecret)
{
    struct MessageCase {
        const char* key;
        const char* value;   // nullptr: missing
        const char* line;
    };
    // A bad value is shown as key=value, a missing entry gets its own wording, and the secret
    // constant's message leaves its value out.
    const MessageCase cases[] = {
        {"discovery_reply_port", "0",
         "Ustawienie discovery_reply_port=0 w sekcji [Remote] pliku LumexaGSMManager.ini jest nieprawidłowe. Ten "
         "tryb połączenia nie zostanie uruchomiony."},
        // 41 bytes would end inside the 'ę': cut before it.
        {"server_listen_address", "aąęść.ąęść.ąęść.ąęść.ąęść.ąęść.ąęść.ąęść.",
         "Ustawienie server_listen_address=aąęść.ąęść.ąęść.ąęść.ą... w sekcji [Remote] pliku "
         "LumexaGSMManager.ini jest nieprawidłowe. Ten tryb połączenia nie zostanie uruchomiony."},
        {"lan_module_port", nullptr,
         "Brak ustawienia lan_module_port w sekcji [Remote] pliku LumexaGSMManager.ini. Ten tryb połączenia nie "
         "zostanie uruchomiony."},
        {"bridge_handshake_constant", "0x0123456789ABCDEZ",
         "Ustawienie bridge_handshake_constant w sekcji [Remote] pliku LumexaGSMManager.ini ma nieprawidłową "
         "wartość. Ten tryb połączenia nie zostanie uruchomiony."},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.key);
        LoopbackRemoteSettings settings;
        if (c.value)
            settings.set(c.key, c.value);
        else
            settings.erase(c.key);
        // The text is built from the parsed settings and the key alone.
        EXPECT_EQ(unusable_remote_key_text(settings.remote(), c.key), c.line);
    }
}

// The client needs only the constant of the settings; the server its address and the constant.
TEST(RemoteSettingsTest, ABadEntryStopsTheClientOrTheServerOnlyWhenTheyReadIt)
{
    RecordingReporter reporter;
    FakeRemoteWindow window;
    const BridgeIdentifier id{};
    struct ServerCase {
        const char* key;
        const char* value;
        bool listens;
    };
    // The server reads the listen address and the constant, so ::1 and a fifteen-digit constant
    // stop it. The two ports are not read, so it listens.
    const ServerCase server_cases[] = {
        {"server_listen_address", "::1", false},
        {"bridge_handshake_constant", "0x0123456789ABCDE", false},
        {"discovery_reply_port", "0", true},
        {"bridge_service_port", "0", true},
    };
    for (const ServerCase& c : server_cases) {
        SCOPED_TRACE(c.key);
        reporter.clear();
        LoopbackRemoteSettings settings;
        settings.set(c.key, c.value);
        // The global server is replaced for each case, with default timings.
        bridge_server = std::make_unique<TCPBridgeServer>(settings.remote(), RemoteTimings{}, bridge_server_engine_events());
        bridge_listen_start(free_loopback_port());
        EXPECT_EQ(bridge_server_listening(), c.listens);
        // A refused start shows its message and beeps once.
        if (!c.listens) {
            ASSERT_FALSE(reporter.messages().empty());
            EXPECT_EQ(reporter.messages().back().line, "Błąd uruchomienia serwera !");
            EXPECT_EQ(reporter.error_beeps(), 1);
        }
        // The server is stopped before it is released, so the next case starts with none.
        stop_bridge_server_for_exit();
        bridge_server.reset();
    }

    BridgeServiceEmulator service;
    BridgeScript refusing;
    refusing.verdict = "DEVICE_NOT_FOUND\n";
    service.set_default_script(refusing);
    LoopbackRemoteSettings settings;
    // Entries the client does not read: it still reaches the service.
    settings.set("server_listen_address", "::1");
    settings.set("discovery_reply_port", "0");
    {
        TCPBridgeClient client(settings.remote(), RemoteTimings{});
        // The service's scripted verdict comes back as device_not_found.
        EXPECT_EQ(bridge_connect(client, "127.0.0.1", service.port(), id), BridgeResult::device_not_found);
    }
    // With a fifteen-digit constant the client is unusable.
    settings.set("bridge_handshake_constant", "0x0123456789ABCDE");
    TCPBridgeClient client(settings.remote(), RemoteTimings{});
    // The connect is refused without opening a connection, so the service's count stays at 1.
    EXPECT_EQ(bridge_connect(client, "127.0.0.1", service.port(), id), BridgeResult::connection_refuse);
    EXPECT_EQ(service.connections(), 1) << "no connection without the constant";
}
