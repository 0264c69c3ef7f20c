// The toolbar's remote modes as a user drives them, against the emulated bridge service, the
// panel's internet module behind the discovery responder, and a panel that connects in; on
// 127.0.0.1 in real time (waits shrunk) on the Qt window thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "editor/pages/comm_page.h"
#include "editor/dialogs/input_ip_box.h"
#include "editor_fixture.h"
#include "remote/remote_window.h"
#include "link/link_kind.h"
#include "link/link_state.h"
#include "panel/comm_task.h"
#include "remote/bridge_client.h"
#include "remote/bridge_server.h"
#include "remote/operator_thread.h"
#include "remote/remote_session.h"
#include "remote/remote_timings.h"
#include "support/bridge_service_emulator.h"
#include "support/connecting_panel.h"
#include "support/discovery_responder.h"
#include "support/loopback_remote_settings.h"
#include "support/scripted_address_prompt.h"
#include "support/scripted_random_source.h"

namespace {

using namespace std::chrono_literals;

// The key typed into the window; the emulated services expect the same key.
const char* const typed_key = "0123456789ABCDEF";

// key.size() characters are copied without checking the text's length, so text must be at least
// that long. The terminating zero is not copied.
LinkKey key_of(const char* text)
{
    LinkKey key{};
    std::copy_n(text, key.size(), key.begin());
    return key;
}

// Gives the emulator a verdict and the typed key. The default "OK\n" lets the attempt link; other
// verdicts, such as DEVICE_NOT_FOUND, refuse it.
BridgeScript service_script(const std::string& verdict = "OK\n")
{
    BridgeScript s;
    s.verdict = verdict;
    s.key = key_of(typed_key);
    return s;
}

struct RemoteModesTest : EditorTestWithData {
    // Shrinks the remote waits to milliseconds. saved_remote_ is initialised before this body
    // runs, so the destructor restores the original values.
    RemoteModesTest()
    {
        RemoteTimings& t = remote_timings();
        t.connect_timeout = 1000ms;
        t.client_read_timeout = 1000ms;
        t.server_read_timeout = 300ms;
        t.hang_up_check = 20ms;
        t.sms_wait_step = 10ms;
        t.attempt_pause = 50ms;
        t.last_attempt_pause = 50ms;
        t.linked_pause = 10ms;
        t.close_wait_before_stop = 10ms;
        t.close_wait_after_stop = 50ms;
        t.discovery_wait = 500ms;
        t.found_wait = 50ms;
        t.discovery_slice = 20ms;
        comm_timings().remote_stop_wait = 3000ms;   // the restart goes out before the task stops
    }
    ~RemoteModesTest() override
    {
        // The window goes first, so its shutdown still runs with the shortened waits and the
        // emulators still exist.
        window.reset();
        remote_timings() = saved_remote_;
        set_link_kind(LinkKind::cable);
    }
    // The window, made after the settings point at the emulators; the user has typed the
    // panel's identity, its service code and the key.
    void start_window()
    {
        // Made after each test has pointed the settings at its emulators.
        window = start_main_window();
        window->board_identity_edit->setText("0102030405060708");
        page_of<CommPage>(*window).servicepassword->setText("907K");
        page_of<CommPage>(*window).tcpippassword->setText(typed_key);
    }
    // Sets the index from code, which also works while the combo box is disabled.
    void choose(int mode) { window->connection_mode->setCurrentIndex(mode); }
    void press() { window->remote_link_button->click(); }
    // The button's "image" property, compared with remote_image_busy and remote_image_idle.
    int image() const { return window->remote_link_button->property("image").toInt(); }
    bool idle() const
    {
        // True only when no operator thread exists or runs, remote mode is off, and none of the
        // three link flags is set.
        return !operator_running && !operator_thread && !remote_mode && !link_state().remote_link_client &&
               !link_state().remote_link_server && !link_state().direct_lan;
    }
    bool has_status(const std::string& text) const
    {
        const auto all = reporter.statuses();
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    RemoteTimings saved_remote_ = remote_timings();
    ShortLinkPauses pauses;
    LoopbackRemoteSettings settings;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(RemoteModesTest, TheModeChoiceTheKeyButtonAndThePortStartAsShipped)
{
    start_window();
    QComboBox* modes = window->connection_mode;
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(0), "TCP/IP Talvi Bridge");
    EXPECT_EQ(modes->itemText(1), "TCP/IP serwer lokalny");
    EXPECT_EQ(modes->itemText(2), "TCP/IP Moduł QX-NET");
    EXPECT_EQ(modes->currentIndex(), 0);
    EXPECT_FALSE(modes->isEditable());
    EXPECT_EQ(modes->toolTip(), "Wybór metody połączenia zdalnego z centralą");
    EXPECT_EQ(modes->parentWidget(), static_cast<QWidget*>(window->main_toolbar));
    EXPECT_EQ(page_of<CommPage>(*window).generate->text(), "Generuj");
    EXPECT_EQ(page_of<CommPage>(*window).tcp_port->value(), 8081);
    EXPECT_EQ(page_of<CommPage>(*window).tcp_port->minimum(), 1);
    EXPECT_EQ(page_of<CommPage>(*window).tcp_port->maximum(), 65535);
    EXPECT_EQ(window->input_ip_box->windowTitle(), "Adres IP");
    EXPECT_EQ(window->input_ip_box->address->maxLength(), 15);

    window->english_action->trigger();
    EXPECT_EQ(modes->itemText(1), "TCP/IP local server");
    EXPECT_EQ(page_of<CommPage>(*window).generate->text(), "Generate");
}

// Eight scripted bytes 1 to 8 become the key "0102030405060708", two hex digits per byte, followed
// by a zero. A source that fails leaves both key and text unchanged, beeps once and shows one box.
TEST_F(RemoteModesTest, GenerateMakesAKeyOrKeepsTheOldOne)
{
    start_window();
    {
        // The scripted source exists only inside this block.
        ScriptedRandomSource random({1, 2, 3, 4, 5, 6, 7, 8});
        page_of<CommPage>(*window).generate->click();
        EXPECT_EQ(std::string(comm_settings.tcp_key, 17), std::string("0102030405060708\0", 17));
        EXPECT_EQ(page_of<CommPage>(*window).tcpippassword->text(), "0102030405060708");
    }
    ScriptedRandomSource failing;
    failing.fail_from_now_on();
    page_of<CommPage>(*window).generate->click();
    EXPECT_EQ(std::string(comm_settings.tcp_key, 16), "0102030405060708");
    EXPECT_EQ(page_of<CommPage>(*window).tcpippassword->text(), "0102030405060708");
    EXPECT_EQ(reporter.error_beeps(), 1);
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, text("TcpKey.failed"));
}

// Type the identity, choose mode 0, press: the SMS instruction, the attempts, a live link; press
// again: the restart and the close.
TEST_F(RemoteModesTest, BridgeModeLinksAfterTwoRefusalsAndPressingAgainClosesWith47)
{
    // Two refusals, then OK, so the link comes on the third connection, panel(2), and a status
    // reports attempt 2 of 20.
    BridgeServiceEmulator service;
    service.script_next(service_script("DEVICE_NOT_FOUND\n"));
    service.script_next(service_script("DEVICE_NOT_FOUND\n"));
    service.script_next(service_script());
    settings.set("bridge_service_port", std::to_string(service.port()));
    start_window();
    choose(mode_bridge);

    // The first press shows the busy image and disables the mode choice and the cable button until
    // the link ends.
    press();
    EXPECT_EQ(image(), remote_image_busy);
    EXPECT_FALSE(window->connection_mode->isEnabled());
    EXPECT_FALSE(window->cable_link_button->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.panel(2) && service.panel(2)->count_of(cmd_status) >= 2; }, 30000));

    EXPECT_TRUE(has_status("Odpowiedź serwera: DEVICE_NOT_FOUND próba połączenia: (2/20)"));
    EXPECT_TRUE(has_status("Sparowano z centralą ,próba nawiązania połączenia "));
    EXPECT_EQ(window->board_identity_edit->text(), "0102030405060708");
    // The operator thread is joined once it has linked; remote mode and the client flag stay set.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !operator_running && !operator_thread; }, 5000)) << "joined";
    EXPECT_TRUE(remote_mode);
    EXPECT_TRUE(link_state().remote_link_client);
    EXPECT_FALSE(window->connection_mode->isEnabled()) << "fixed while linked";
    EXPECT_EQ(service.connections(), 3);

    // The second press sends the restart to the panel once, then adds the closing and ended
    // messages in that order.
    press();
    EXPECT_EQ(service.panel(2)->count_of(cmd_restart_panel), 1u);
    const auto messages = reporter.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].line, "Zamykanie połączenia z centralą ... ");
    EXPECT_EQ(messages.back().caption, "Informacja");
    EXPECT_EQ(messages.back().line, "Połączenie zakończone");
    EXPECT_TRUE(messages.back().clear);
    EXPECT_FALSE(window->remote_lamp_waves->isVisible());
    EXPECT_FALSE(window->remote_lamp_still->isVisible());
    EXPECT_EQ(image(), remote_image_idle);
    EXPECT_TRUE(window->connection_mode->isEnabled());
    EXPECT_TRUE(window->cable_link_button->isEnabled());
    EXPECT_TRUE(idle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.client_hung_up(2); }, 5000));
}

// The service holds its "OK" and the user presses to stop: the status line says so at once, the
// held attempt is ended by closing its socket, so the close does not wait for the read time-out
// (two minutes here; a watch lets the attempt go after 15 s), and nothing links. The next press
// makes exactly one new connection.
TEST_F(RemoteModesTest, AClosePressedDuringAHeldAttemptEndsItAtOnceAndLinksNothing)
{
    // With a two-minute read time-out, only closing the socket can end the attempt in time.
    remote_timings().client_read_timeout = 120'000ms;
    BridgeServiceEmulator service;
    BridgeScript held = service_script();
    // The service withholds its verdict until release() is called. The default script holds too,
    // so later connections wait as well.
    held.hold = std::make_shared<VerdictHold>();
    service.script_next(held);
    service.set_default_script([] {
        BridgeScript s = service_script();
        s.hold = std::make_shared<VerdictHold>();   // never released: the attempt waits
        return s;
    }());
    settings.set("bridge_service_port", std::to_string(service.port()));
    start_window();
    press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.hold->holding(); }, 20000));

    // If the watch fires, late records that the close waited, and the release lets the held
    // attempt go.
    bool late = false;
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        late = true;
        held.hold->release();
    });
    watch.start(15000);
    press();
    watch.stop();

    EXPECT_FALSE(late) << "the close waited for the attempt";
    EXPECT_TRUE(has_status("Zamykanie połączenia z centralą ... "));
    // Still holding shows the verdict never went out, so nothing could link.
    EXPECT_TRUE(held.hold->holding()) << "the verdict never went out";
    EXPECT_FALSE(comm_task_running);
    EXPECT_TRUE(idle());
    EXPECT_EQ(image(), remote_image_idle);
    EXPECT_TRUE(window->cable_link_button->isEnabled());
    EXPECT_TRUE(window->connection_mode->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.client_hung_up(0); }, 5000));
    EXPECT_EQ(service.connections(), 1);

    // The next press opens exactly one new connection, and the press after it closes it, so the
    // count stays at 2.
    press();   // exactly one new thread, one connection
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.connections() == 2; }, 20000));
    EXPECT_TRUE(operator_running);
    press();
    EXPECT_TRUE(idle());
    EXPECT_EQ(service.connections(), 2);
}

// The panel passes and then never answers; after the task's give-up the button is idle
// and the next press opens a new connection.
TEST_F(RemoteModesTest, AClientLinkThatTheTaskGaveUpIsClosed)
{
    // A limit of 2 brings the task's give-up soon. The first connection goes silent after linking;
    // any later one is refused.
    comm_timings().remote_identify_limit = 2;
    BridgeServiceEmulator service;
    BridgeScript silent = service_script();
    silent.fault = EmulatorFault::silent;
    service.script_next(silent);
    service.set_default_script(service_script("DEVICE_NOT_FOUND\n"));
    settings.set("bridge_service_port", std::to_string(service.port()));
    start_window();
    press();

    // The give-up status and the idle state must both appear; the button then needs no second
    // press.
    ASSERT_TRUE(QTest::qWaitFor([&] { return has_status(text("IDS_568")) && idle(); }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.client_hung_up(0); }, 5000));
    EXPECT_EQ(reporter.messages().back().line, "Połączenie zakończone");
    EXPECT_EQ(image(), remote_image_idle);
    EXPECT_TRUE(window->cable_link_button->isEnabled());
    EXPECT_TRUE(window->connection_mode->isEnabled());

    // A new press opens a second connection, which the default script refuses; the next press
    // stops it.
    press();
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.connections() == 2; }, 20000));
    press();
    EXPECT_TRUE(idle());
}

// With a server link up, a press acts on the listen mode whatever the choice shows.
TEST_F(RemoteModesTest, APressDuringAServerLinkStopsListeningWhateverTheChoice)
{
    // Listens on a free port chosen for this test; listening disables the mode choice.
    start_window();
    const int port = free_loopback_port();
    page_of<CommPage>(*window).tcp_port->setValue(port);
    choose(mode_listen);
    press();
    ASSERT_TRUE(bridge_server_listening());
    EXPECT_FALSE(window->connection_mode->isEnabled());
    ConnectingPanelScript script;
    script.key = key_of(typed_key);
    ConnectingPanel panel(port, script);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.panel() && panel.panel()->count_of(cmd_status) >= 1; }, 30000));

    choose(mode_bridge);   // in code: the control is disabled
    press();

    // The restart reached the panel before its connection closed. The missing give-up status shows
    // the link ended through the press, not through the task.
    EXPECT_EQ(panel.panel()->count_of(cmd_restart_panel), 1u) << "restarted before its connection closed";
    EXPECT_FALSE(has_status(text("IDS_568")));
    EXPECT_FALSE(bridge_server_listening());
    EXPECT_EQ(operator_thread, nullptr);
    EXPECT_FALSE(operator_running);
    EXPECT_TRUE(idle());
    EXPECT_EQ(image(), remote_image_idle);
    EXPECT_TRUE(window->connection_mode->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.program_hung_up(); }, 10000));
}

// The responder answers discovery from reply_port after 50 ms. The module emulator then speaks in
// enciphered blocks.
TEST_F(RemoteModesTest, LanModeFindsTheModuleAndLinksWithEncipheredBlocks)
{
    BridgeServiceEmulator module;
    BridgeScript blocks = service_script();
    blocks.framing = EmulatorFraming::enciphered_blocks;
    module.script_next(blocks);
    const int reply_port = free_loopback_udp_port();
    ResponderScript answer;
    answer.reply_port = reply_port;
    answer.delay = 50ms;
    DiscoveryResponder responder(answer);
    settings.set("lan_module_port", std::to_string(module.port()));
    settings.set("discovery_port", std::to_string(responder.port()));
    settings.set("discovery_reply_port", std::to_string(reply_port));
    start_window();
    choose(mode_lan_module);

    press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.panel(0) && module.panel(0)->count_of(cmd_status) >= 2; }, 30000));
    EXPECT_TRUE(has_status("Wykryto centralę na adresie:127.0.0.1"));
    // The discovery request the module receives is 256 bytes long.
    EXPECT_EQ(responder.received().at(0).bytes.size(), 256u);
    EXPECT_TRUE(link_state().direct_lan);
    EXPECT_EQ(bridge_client->lan_host(), "127.0.0.1");
    EXPECT_FALSE(window->connection_mode->isEnabled());

    press();
    EXPECT_TRUE(idle());
    // Closing clears the client's LAN host.
    EXPECT_EQ(bridge_client->lan_host(), "");
    EXPECT_TRUE(window->connection_mode->isEnabled());
}

// No panel answers: the address dialog, filled in as a user would; "abc" is refused and the
// dialog opens again with it.
TEST_F(RemoteModesTest, LanModeAsksForTheAddressAndRefusesOneThatIsNoIpv4Address)
{
    // Free ports with no responder behind them: discovery finds nothing and the address dialog
    // opens.
    BridgeServiceEmulator module;
    BridgeScript blocks = service_script();
    blocks.framing = EmulatorFraming::enciphered_blocks;
    module.script_next(blocks);
    settings.set("lan_module_port", std::to_string(module.port()));
    settings.set("discovery_port", std::to_string(free_loopback_udp_port()));
    settings.set("discovery_reply_port", std::to_string(free_loopback_udp_port()));
    start_window();
    choose(mode_lan_module);

    QStringList seen;
    const QStringList typed = {QStringLiteral("abc"), QStringLiteral("127.0.0.1")};
    std::function<void()> answer_dialog;
    // Looks for the modal InputIpBox every 20 ms. It records the box's current text, types
    // typed[seen.size() - 1] and presses OK, then reschedules itself until both entries are typed:
    // first "abc", then 127.0.0.1.
    answer_dialog = [&] {
        auto* box = qobject_cast<InputIpBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(20, window.get(), answer_dialog);
            return;
        }
        seen << box->address->text();
        EXPECT_FALSE(window->connection_mode->isEnabled()) << "discovering";
        box->address->setText(typed.value(int(seen.size()) - 1));
        box->buttons->button(QDialogButtonBox::Ok)->click();
        if (seen.size() < typed.size()) QTimer::singleShot(20, window.get(), answer_dialog);
    };
    // Scheduled before press(), because press() returns only after the dialogs, and the timer
    // fires while they are open.
    QTimer::singleShot(20, window.get(), answer_dialog);
    press();

    // The first dialog opens empty and the second shows the refused "abc", with one box for the
    // refusal.
    EXPECT_EQ(seen, (QStringList{QString(), QStringLiteral("abc")}));
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, "Niepoprawny adres IP");
    EXPECT_TRUE(has_status("Nie wykryto centrali o takim ID, włącz tryb serwisowy"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.panel(0) && module.panel(0)->count_of(cmd_status) >= 1; }, 30000));
    press();
    EXPECT_TRUE(idle());
}

// Each case builds its own emulator and window. reporter.answer_next(true) answers the question
// that closing the window asks.
TEST_F(RemoteModesTest, ClosingTheWindowWhileAModeIsInUseJoinsTheThreadAndLinksNothing)
{
    struct EndCase {
        const char* name;
        int mode;
        bool hold;
    };
    const EndCase cases[] = {
        {"while discovering", mode_lan_module, false},
        {"while an attempt is held", mode_bridge, true},
        {"while linked", mode_bridge, false},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        BridgeServiceEmulator service;
        BridgeScript script = service_script();
        if (c.hold) script.hold = std::make_shared<VerdictHold>();
        service.set_default_script(script);
        settings.set("bridge_service_port", std::to_string(service.port()));
        settings.set("discovery_port", std::to_string(free_loopback_udp_port()));
        // A 5 s discovery wait keeps discovery running when the window closes at 200 ms.
        remote_timings().discovery_wait = 5000ms;
        start_window();
        {
        // The prompt would answer an address dialog if one opened; in the discovery case, none may
        // open.
        ScriptedAddressPrompt prompt({"127.0.0.1"});
        choose(c.mode);
        reporter.answer_next(true);

        if (c.mode == mode_lan_module) {
            // Scheduled before press(), which returns only when discovery stops at its next slice
            // after the close.
            QTimer::singleShot(200, window.get(), [&] { window->close(); });
            press();   // returns when the discovery has ended at its next slice
            EXPECT_TRUE(prompt.shown().empty()) << "no dialog";
        } else {
            press();
            if (c.hold)
                ASSERT_TRUE(QTest::qWaitFor([&] { return script.hold->holding(); }, 20000));
            else
                ASSERT_TRUE(QTest::qWaitFor([&] { return service.panel(0) && service.panel(0)->count_of(cmd_status) >= 1; }, 30000));
            window->close();
        }
        EXPECT_EQ(operator_thread, nullptr);
        EXPECT_FALSE(operator_running);
        EXPECT_FALSE(comm_task_running);
        EXPECT_TRUE(idle());
        QTest::qWait(100);
        EXPECT_TRUE(idle()) << "nothing links afterwards";
        // The close came before any second attempt, so the service saw at most one connection.
        EXPECT_LE(service.connections(), 1);
        // The held verdict is released before the service leaves scope.
        if (c.hold) script.hold->release();
        }   // the window's own dialog is the prompt again before the window goes
        window.reset();
    }
}
