// The main window's remote links against the emulated bridge service and a panel that connects
// in, on 127.0.0.1 in real time on the Qt window thread: the bridge objects of the start-up, a
// client link run as the remote-link thread will run it, a server link that the task gives up,
// and the program's end during a link.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <thread>

#include "editor_fixture.h"
#include "remote/remote_window.h"
#include "link/link_kind.h"
#include "link/link_state.h"
#include "panel/comm_task.h"
#include "remote/bridge_client.h"
#include "remote/bridge_server.h"
#include "remote/remote_timings.h"
#include "support/bridge_service_emulator.h"
#include "support/connecting_panel.h"
#include "support/loopback_remote_settings.h"
#include "support/scripted_random_source.h"

namespace {

using namespace std::chrono_literals;
using Outcome = ConnectingPanel::Outcome;

const BridgeIdentifier identifier = {'0', '1', '0', '2', '0', '3', '0', '4', '0', '5', '0', '6', '0', '7', '0', '8'};
// The key the window's new configuration gets is random; the tests type their own.
const char* const typed_key = "0123456789ABCDEF";

LinkKey key_of(const char* text)
{
    LinkKey key{};
    std::copy_n(text, key.size(), key.begin());
    return key;
}

struct MainWindowRemoteTest : EditorTestWithData {
    MainWindowRemoteTest()
    {
        remote_timings().server_read_timeout = 300ms;
        remote_timings().client_read_timeout = 1000ms;
        remote_timings().hang_up_check = 20ms;
        comm_timings().remote_stop_wait = 500ms;
    }
    ~MainWindowRemoteTest() override
    {
        remote_timings() = saved_remote_;
        set_link_kind(LinkKind::cable);
    }
    std::unique_ptr<MainWindow> start_window()
    {
        auto window = start_main_window();
        std::copy_n(typed_key, 16, comm_settings.tcp_key);
        window->board_identity_edit->setText("0102030405060708");
        return window;
    }
    ConnectingPanelScript panel_script(EmulatorFault fault = EmulatorFault::none) const
    {
        ConnectingPanelScript s;
        s.key = key_of(typed_key);
        s.fault = fault;
        return s;
    }
    bool flags_clear() const
    {
        return !remote_mode && !link_state().remote_link_server && !link_state().remote_link_client;
    }

    RemoteTimings saved_remote_ = remote_timings();
    ShortLinkPauses pauses;
    LoopbackRemoteSettings settings;
    ScriptedRandomSource random{std::vector<std::uint8_t>(400, 0x5A)};
};

} // namespace

TEST_F(MainWindowRemoteTest, StartUpMakesBothBridgeObjectsAndNothingListens)
{
    auto window = start_window();
    ASSERT_NE(bridge_client, nullptr);
    ASSERT_NE(bridge_server, nullptr);
    EXPECT_FALSE(bridge_server_listening());
    EXPECT_EQ(bridge_server->default_port(), 1);   // the installed server_port
    EXPECT_FALSE(bridge_client_connected(*bridge_client));
    window.reset();
    EXPECT_EQ(bridge_client, nullptr);
    EXPECT_EQ(bridge_server, nullptr);
}

// What the remote-link thread does: connect on its own thread, then on the window thread set
// the kind and run the task. boardID shows the panel that the task identified.
TEST_F(MainWindowRemoteTest, ClientLinkIdentifiesThePanelAndPollsIt)
{
    BridgeServiceEmulator service;
    BridgeScript script;
    script.key = key_of(typed_key);
    service.script_next(script);
    comm_timings().remote_stop_wait = 3000ms;   // the restart goes out before the task stops
    auto window = start_window();
    window->board_identity_edit->clear();

    BridgeResult result = BridgeResult::other_problem;
    std::thread linker([&] { result = bridge_connect(*bridge_client, "127.0.0.1", service.port(), identifier); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.wait_handled(0, 0ms); }, 20000));
    linker.join();
    ASSERT_EQ(result, BridgeResult::ok);
    set_link_kind(LinkKind::bridge);
    window->RunCommTask();

    ASSERT_TRUE(QTest::qWaitFor([&] { return service.panel(0) && service.panel(0)->count_of(cmd_status) >= 2; }, 30000));
    EXPECT_EQ(window->board_identity_edit->text(), "0102030405060708");
    EXPECT_TRUE(service.panel(0)->unexpected_codes().empty());

    window->StopCommTask();
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.panel(0)->count_of(cmd_restart_panel) == 1; }, 5000));
    bridge_client_disconnect(*bridge_client);
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.client_hung_up(0); }, 10000));
}

// The panel passes, then never answers; after the task's give-up the server link ends
// as a listen stop: nothing listens, the flags are clear and open_comm is enabled.
TEST_F(MainWindowRemoteTest, ServerLinkThatTheTaskGaveUpEndsAndNothingListens)
{
    comm_timings().remote_identify_limit = 2;
    auto window = start_window();
    const int port = free_loopback_port();
    bridge_listen_start(port);
    ASSERT_TRUE(bridge_server_listening());
    EXPECT_FALSE(window->cable_link_button->isEnabled());
    ConnectingPanel panel(port, panel_script(EmulatorFault::silent));

    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.outcome() == Outcome::linked; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bridge_server_listening() && flags_clear(); }, 60000));

    const auto statuses = reporter.statuses();
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), text("IDS_568")), statuses.end());
    ASSERT_FALSE(reporter.messages().empty());
    EXPECT_EQ(reporter.messages().back().line, "Zamykanie połączenia z centralą ... ");
    EXPECT_TRUE(window->cable_link_button->isEnabled());
    EXPECT_EQ(window->remote_link_button->property("image").toInt(), remote_image_idle);
    EXPECT_TRUE(bridge_server->threads_ended());
    EXPECT_FALSE(comm_task_running);
    EXPECT_EQ(link_state().bridge_server_connection.get(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.program_hung_up(); }, 10000));
}

TEST_F(MainWindowRemoteTest, ClosingTheWindowDuringAServerLinkJoinsEveryThread)
{
    auto window = start_window();
    const int port = free_loopback_port();
    bridge_listen_start(port);
    ConnectingPanel panel(port, panel_script());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.panel() && panel.panel()->count_of(cmd_status) >= 1; }, 30000));
    EXPECT_EQ(window->board_identity_edit->text(), "0102030405060708");
    reporter.answer_next(true);

    window->close();

    EXPECT_FALSE(comm_task_running);
    EXPECT_TRUE(bridge_server->threads_ended());
    EXPECT_FALSE(bridge_server_listening());
    EXPECT_TRUE(flags_clear());
    EXPECT_EQ(panel.panel()->count_of(cmd_restart_panel), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.program_hung_up(); }, 10000));
}
