// The button's modes with the program's own bridge client and server against the emulated
// service, module and discovery responder on 127.0.0.1: a close pressed during an attempt, and
// which mode a bad [Remote] entry stops. The test thread plays the window thread; the
// remote-link thread's pauses are shrunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "link/link_kind.h"
#include "link/link_state.h"
#include "platform/program_settings.h"
#include "remote/bridge_client.h"
#include "remote/bridge_server.h"
#include "remote/operator_thread.h"
#include "remote/remote_session.h"
#include "support/bridge_service_emulator.h"
#include "support/discovery_responder.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/fake_remote_window.h"
#include "support/loopback_remote_settings.h"
#include "support/manual_window_thread.h"
#include "support/recording_reporter.h"
#include "support/scripted_address_prompt.h"
#include "support/tcp_peer_io.h"

namespace {

using namespace std::chrono_literals;

// Waits on another thread, bounded, for the close to return. When it has not by then, it
// records that and lets the attempt go, so a failing test does not wait for the time-outs.
class CloseWatch {
public:
    CloseWatch(std::chrono::milliseconds bound, std::function<void()> let_go)
        : thread_([this, bound, let_go = std::move(let_go)] {
              std::unique_lock l(lock_);
              if (changed_.wait_for(l, bound, [&] { return closed_; })) return;
              late_ = true;
              l.unlock();
              let_go();
          })
    {
    }
    ~CloseWatch()
    {
        closed();
        thread_.join();
    }
    CloseWatch(const CloseWatch&) = delete;
    CloseWatch& operator=(const CloseWatch&) = delete;

    void closed()
    {
        std::lock_guard l(lock_);
        closed_ = true;
        changed_.notify_all();
    }
    bool late() const
    {
        std::lock_guard l(lock_);
        return late_;
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool closed_ = false;
    bool late_ = false;
    std::thread thread_;
};

class RemoteSessionTest : public ::testing::Test {
protected:
    RemoteSessionTest()
    {
        RemoteTimings& t = remote_timings();
        t.sms_wait_steps = 1;
        t.sms_wait_step = 10ms;
        t.attempt_pause = 5000ms;   // the thread waits here after a refusal; the close ends it
        t.last_attempt_pause = 10ms;
        t.linked_pause = 10ms;
        t.close_wait_before_stop = 10ms;
        t.close_wait_after_stop = 10ms;
        t.discovery_wait = 5000ms;   // the responder's answer ends it
        t.found_wait = 10ms;
        t.discovery_slice = 10ms;
        reset_remote_session();
        link_state().transfer_progress.store(0);
        set_link_kind(LinkKind::cable);
    }
    ~RemoteSessionTest() override
    {
        stop_remote_session_for_exit();
        reset_remote_session();
        if (bridge_server) stop_bridge_server_for_exit();
        bridge_server.reset();
        bridge_client.reset();
        set_link_kind(LinkKind::cable);
        remote_timings() = saved_;
    }

    // The bridge objects of the start-up, made from the settings as they are now.
    void start_up()
    {
        bridge_server.reset();
        bridge_client = std::make_unique<TCPBridgeClient>(read_remote_settings(program_settings()), remote_timings());
        bridge_server = std::make_unique<TCPBridgeServer>(read_remote_settings(program_settings()), remote_timings(),
                                                          bridge_server_engine_events());
    }
    RemoteClick click(int mode) const
    {
        RemoteClick c;
        c.chosen_mode = mode;
        c.board_identity = "0102030405060708";
        c.service_code = "907K";
        c.tcp_key = "0123456789ABCDEF";
        c.tcp_port = listen_port;
        return c;
    }
    bool idle() const
    {
        return !operator_running && !operator_thread && !remote_mode && !link_state().remote_link_client &&
               !bridge_server_listening();
    }
    bool process_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s)
    {
        return window_thread.process_until(done, limit);
    }

    RemoteTimings saved_ = remote_timings();
    int listen_port = free_loopback_port();
    RecordingReporter reporter;
    ManualWindowThread window_thread;
    EventJournal journal;
    FakeCommWindow comm{journal};
    FakeRemoteWindow window;
};

std::size_t index_of(const std::vector<std::string>& all, const std::string& text)
{
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), text) - all.begin());
}

} // namespace

// The close pressed while an attempt waits on the service: the status line says at once that
// the link is being closed, the attempt's socket is closed, so the attempt ends in a moment
// instead of after its time-outs (two minutes here), and nothing is linked.
TEST_F(RemoteSessionTest, ACloseDuringAnAttemptSaysSoAndEndsTheAttemptAtOnce)
{
    struct AttemptCase {
        const char* name;
        bool hold_verdict;   // false: the service never sends its challenge
    };
    const AttemptCase cases[] = {
        {"the service accepts and never answers", false},
        {"the service holds its verdict", true},
    };
    remote_timings().connect_timeout = 120s;
    remote_timings().client_read_timeout = 120s;
    for (const AttemptCase& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        window.clear();
        BridgeServiceEmulator service;
        BridgeScript script;
        script.silent = !c.hold_verdict;
        if (c.hold_verdict) script.hold = std::make_shared<VerdictHold>();
        service.set_default_script(script);
        LoopbackRemoteSettings settings({service.port()});
        start_up();
        remote_connect_click(click(mode_bridge));
        ASSERT_TRUE(process_until([&] {
            if (c.hold_verdict) return script.hold->holding();
            const auto records = service.connection_records();
            return !records.empty() && records[0].received.size() >= bridge_identifier_size;
        }));

        {
            CloseWatch watch(15s, [&] { service.close_connection(0); });
            remote_connect_click(click(mode_bridge));
            watch.closed();
            EXPECT_FALSE(watch.late()) << "the close waited for the attempt's time-outs";
        }

        const std::vector<std::string> statuses = reporter.statuses();
        const std::size_t closing = index_of(statuses, "Zamykanie połączenia z centralą ... ");
        ASSERT_LT(closing, statuses.size()) << "the close is shown";
        EXPECT_LT(closing, index_of(statuses, "Rozłączony z TalviBridge"));
        EXPECT_TRUE(idle());
        EXPECT_EQ(window.count("run task"), 0);
        EXPECT_FALSE(bridge_client_connected(*bridge_client));
        EXPECT_EQ(window.image(), remote_image_idle);
        EXPECT_TRUE(window.cable_button_enabled());
        EXPECT_EQ(reporter.error_beeps(), 0);
        EXPECT_EQ(service.connections(), 1);
    }
}

// One bad entry stops only the modes that read it: such a mode names the entry (and its value,
// unless the key is secret) and starts nothing; the others make their link as usual.
TEST_F(RemoteSessionTest, ABadEntryStopsOnlyTheModesThatReadIt)
{
    struct EntryCase {
        const char* key;
        const char* value;   // nullptr: the entry is missing
        int mode;
        const char* named;   // in the message of a refused start; nullptr: the mode works
    };
    const char* const constant_named = "Ustawienie bridge_handshake_constant w sekcji [Remote]";
    const EntryCase cases[] = {
        {"discovery_reply_port", "0", mode_bridge, nullptr},
        {"discovery_reply_port", "0", mode_listen, nullptr},
        {"discovery_reply_port", "0", mode_lan_module, "Ustawienie discovery_reply_port=0 w sekcji [Remote]"},
        {"discovery_address", "10.0.0", mode_lan_module, "discovery_address=10.0.0 "},
        {"server_listen_address", "localhost", mode_bridge, nullptr},
        {"server_listen_address", "localhost", mode_listen, "server_listen_address=localhost "},
        {"server_listen_address", "localhost", mode_lan_module, nullptr},
        {"server_port", "x", mode_listen, nullptr},   // the listen mode takes the port typed
        {"bridge_service_port", "65536", mode_bridge, "bridge_service_port=65536 "},
        {"bridge_service_port", "65536", mode_lan_module, nullptr},
        {"lan_module_port", "88a2", mode_lan_module, "lan_module_port=88a2 "},
        {"lan_module_port", "88a2", mode_bridge, nullptr},
        {"bridge_service_host", nullptr, mode_bridge, "Brak ustawienia bridge_service_host w sekcji [Remote]"},
        {"bridge_service_host", nullptr, mode_listen, nullptr},
        {"bridge_handshake_constant", "0x0123456789ABCDEZ", mode_bridge, constant_named},
        {"bridge_handshake_constant", "0x0123456789ABCDEZ", mode_listen, constant_named},
        {"bridge_handshake_constant", "0x0123456789ABCDEZ", mode_lan_module, constant_named},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + (c.value ? c.value : "(missing)") + ", mode " + std::to_string(c.mode));
        reporter.clear();
        window.clear();
        BridgeScript refusing;
        refusing.verdict = "DEVICE_NOT_FOUND\n";
        BridgeServiceEmulator service;
        service.set_default_script(refusing);
        BridgeServiceEmulator module;
        module.set_default_script(refusing);
        ResponderScript answer;
        answer.reply_port = free_loopback_udp_port();
        DiscoveryResponder responder(answer);
        ASSERT_TRUE(responder.ready());
        LoopbackPorts ports;
        ports.bridge_service = service.port();
        ports.lan_module = module.port();
        ports.discovery = responder.port();
        ports.discovery_reply = answer.reply_port;
        LoopbackRemoteSettings settings(ports);
        if (c.value)
            settings.set(c.key, c.value);
        else
            settings.erase(c.key);
        start_up();
        ScriptedAddressPrompt prompt;

        remote_connect_click(click(c.mode));

        if (c.named) {
            ASSERT_EQ(reporter.messages().size(), 1u);
            EXPECT_EQ(reporter.messages()[0].caption, "Połączenie zdalne");
            EXPECT_NE(reporter.messages()[0].line.find(c.named), std::string::npos) << reporter.messages()[0].line;
            if (c.value && is_secret_remote_key(c.key)) {
                EXPECT_EQ(reporter.messages()[0].line.find(c.value), std::string::npos) << "a secret stays unshown";
            }
            EXPECT_EQ(reporter.error_beeps(), 1);
            EXPECT_TRUE(reporter.statuses().empty()) << "no search, no SMS instruction, no listening";
            EXPECT_TRUE(idle());
            EXPECT_TRUE(window.events().empty()) << "the button and the controls stay as they were";
            EXPECT_EQ(service.connections() + module.connections(), 0);
            continue;
        }
        if (c.mode == mode_listen) {
            EXPECT_TRUE(bridge_server_listening());
        } else {
            BridgeServiceEmulator& reached = c.mode == mode_bridge ? service : module;
            EXPECT_TRUE(process_until([&] { return reached.connections() >= 1; }))
                << "the attempt reaches the " << (c.mode == mode_bridge ? "service" : "module");
        }
        EXPECT_EQ(reporter.error_beeps(), 0);
        remote_connect_click(click(c.mode));   // the close, or the listen stop
        EXPECT_TRUE(process_until([&] { return idle(); }));
    }
}
