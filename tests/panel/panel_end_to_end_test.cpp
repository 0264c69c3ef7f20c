// The panel commands end to end: the communication task against the panel emulator on the
// cable (a pseudo-terminal), a direct LAN link (enciphered blocks over loopback TCP) and bridge
// and server links (S-frames over loopback TCP), in real time with the command waits shrunk.
// The test thread is the window thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/clock.h"
#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "image/config_image.h"
#include "panel/event_log.h"
#include "link/link_state.h"
#include "link/socket_transport.h"
#include "support/link_fixture.h"
#include "link/link_kind.h"
#include "panel/panel_commands.h"
#include "panel/panel_status.h"
#include "image/section_structures.h"
#include "image/settings_file.h"
#include "support/local_time.h"
#include "support/configuration_state.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/fd_transport.h"
#include "support/loopback_pair.h"
#include "support/manual_window_thread.h"
#include "support/panel_emulator.h"
#include "support/shipped_settings.h"
#include "support/pseudo_terminal.h"
#include "support/recording_hooks.h"
#include "support/recording_reporter.h"
#include "support/scripted_chooser.h"
#include "support/temp_program_folder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Gives each link kind the name used in scoped traces and in the parameterised test names; the
// names hold spaces, which the name builders below erase because test names may only hold letters,
// digits and underscores. A value outside the four kinds gives "?".
const char* link_name(LinkKind kind)
{
    switch (kind) {
    case LinkKind::cable: return "cable";
    case LinkKind::direct_lan: return "direct LAN";
    case LinkKind::bridge: return "bridge";
    case LinkKind::server: return "server";
    }
    return "?";
}

// Copies the whole object representation of the image, sizeof bytes including any padding, so
// comparisons with the emulator's held image are exact byte for byte.
Bytes bytes_of_image(const ConfigImage& image)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&image);
    return Bytes(p, p + sizeof image);
}

// The byte at an image offset of the data area, through the section structures (the input
// records come first in the data area).
void edit_image_byte(std::size_t offset, std::uint8_t value)
{
    // Subtracting data_area_offset turns an image offset into an index into the input record
    // bytes, so the offset must lie at or past the start of the data area and inside the input
    // records.
    bytes_of(input_records)[offset - data_area_offset] = value;
}

// Six characters, the same text the window gives as its first request text in SetUp, so a read
// with the default texts passes the password check.
constexpr char panel_password[] = "408263";

// The image the emulated panel starts with: packed from zeroed structures but for the password,
// with the versions of the default identity and a hub that already has version 20.
Bytes panel_fixture_image(const std::function<void()>& edit = {})
{
    // Clearing before packing keeps any earlier test's globals out of the fixture image.
    reset_configuration_globals();
    // Exactly six bytes are copied, with no terminator, into the password field.
    std::memcpy(comm_settings.comm_password, panel_password, 6);
    stored_module_table.entries[6].software_version = 20;
    // The caller's edit runs after the defaults are set and before the two versions, so an edit of
    // those versions would be overwritten.
    if (edit) edit();
    panel_software_version = 23;
    panel_hardware_version = 10;
    // pack_config_image returns the packed length; anything but the full image size is a failure,
    // though the image is still returned.
    EXPECT_EQ(pack_config_image(), static_cast<int>(image_size));
    // The copy is taken before the second reset, which leaves the program's globals empty so that
    // the program only gets this image by reading it from the emulator.
    Bytes image = bytes_of_image(config_image);
    reset_configuration_globals();
    return image;
}

// Fixture shared by every test: SetUp shrinks the task's pauses and waits and TearDown ends any
// task, drops the emulator and restores the timings and link state, so each test starts from a
// cable link and an empty command queue.
class PanelEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy must be taken before any timing is changed, because TearDown puts it back
        // whole.
        saved_ = comm_timings();
        CommTimings& t = comm_timings();
        t.start_pause = 50ms;
        t.command_pause = 20ms;
        t.idle_poll = 10ms;
        t.stop_check_interval = 20ms;
        t.close_settle = 20ms;
        t.close_wait = 300ms;
        t.remote_stop_wait = 3s;
        // Every status-word wait starts long; tests that expect silence shorten them afterwards
        // with set_command_waits or by setting one wait.
        set_command_waits(answered_wait);
        t.detect_pause = 20ms;
        t.remote_write_pause = 50ms;
        t.keypad_failure_pause = 20ms;
        t.picture_size_wait = answered_wait;
        // An empty queue and loaded error texts make the task's status texts the ones the tables
        // compare against.
        clear_commands();
        load_comm_error_texts();
        // The first request text is the communication password; ReadWithAnotherPasswordIsRefused
        // replaces these texts to make the passwords differ.
        window.set_request_texts({panel_password, "Test", "stan"});
    }
    void TearDown() override
    {
        // A task still alive is ended the way its link was opened: a remote task by
        // end_remote_comm_task, a cable one by the same call that opened it.
        if (comm_task) {
            if (remote_mode)
                end_remote_comm_task();
            else
                open_or_close_cable_link(true);
        }
        // If ending the link left a task behind, it is stopped outright before the emulator goes.
        if (comm_task) stop_comm_task(true);
        // The emulator is dropped only after the task is ended, so the task's last exchanges still
        // have a far end.
        emulator.reset();
        // Restores the timings, empties both bridge connections, removes the key source and
        // returns to the cable kind, so that no link state leaks into the next test.
        comm_timings() = saved_;
        link_state().bridge_client_connection.clear();
        link_state().bridge_server_connection.clear();
        link_state().set_key_source(nullptr);
        set_link_kind(LinkKind::cable);
        clear_commands();
        // Event count and main status are globals that reads fill; clearing them keeps later tests
        // from seeing this test's results.
        event_count = 0;
        main_status.fill(0);
    }

    // The status-word waits of the commands. One that the emulator's answer ends costs nothing
    // while the answer comes, so it is long enough for a loaded machine; one that must run out
    // (a silent panel) is short.
    static constexpr std::chrono::milliseconds answered_wait = 20s;
    static constexpr std::chrono::milliseconds unanswered_wait = 200ms;
    // Sets all the listed status-word waits at once through pointers to members; the picture size
    // wait and the pauses are not in the list and keep their own values.
    static void set_command_waits(std::chrono::milliseconds wait)
    {
        CommTimings& t = comm_timings();
        for (auto w : {&CommTimings::restart_wait, &CommTimings::set_clock_wait, &CommTimings::clear_codes_wait,
                       &CommTimings::clear_events_wait, &CommTimings::diagnostic_wait, &CommTimings::pin_wait,
                       &CommTimings::module_request_wait, &CommTimings::restart_modem_wait,
                       &CommTimings::test_sms_wait, &CommTimings::read_password_wait, &CommTimings::write_wait,
                       &CommTimings::keypad_wait, &CommTimings::photo_wait})
            t.*w = wait;
    }

    // Opens the link of that kind to a fresh emulator holding `panel`, and waits until the panel
    // is identified and polled.
    void open(LinkKind kind, EmulatorPanel panel = {}, std::chrono::milliseconds socket_read = 1000ms)
    {
        // kind_ records which link this fixture opened.
        kind_ = kind;
        EmulatorSettings settings;
        // The emulator deciphers with the same key that the link state's key source returns below,
        // so both ends of a TCP link agree.
        settings.key = golden_link_key;
        std::shared_ptr<ByteTransport> panel_end;
        // Cable: the task opens the pseudo-terminal's slave by the port name typed into the
        // window, while the emulator reads and writes the master.
        if (kind == LinkKind::cable) {
            pty_ = std::make_unique<PseudoTerminal>();
            window.type_port_name(pty_->slave_path());
            panel_end = std::make_shared<FdTransport>(pty_->master());
        } else {
            // TCP: our socket end gets socket_read as its read timeout (ATaskInALongRead passes 60
            // s); a server link is handed to the server connection slot, the other TCP kinds to
            // the client slot.
            sockets_ = std::make_unique<LoopbackPair>();
            auto ours = std::make_shared<SocketTransport>(sockets_->take_ours(), socket_read);
            (kind == LinkKind::server ? link_state().bridge_server_connection : link_state().bridge_client_connection)
                .fill(ours);
            link_state().set_key_source([] { return golden_link_key; });
            // Direct LAN speaks enciphered blocks; bridge and server speak enciphered S-frames.
            settings.framing = kind == LinkKind::direct_lan ? EmulatorFraming::enciphered_blocks
                                                            : EmulatorFraming::enciphered_frames;
            panel_end = std::make_shared<FdTransport>(sockets_->peer());
        }
        emulator = std::make_unique<PanelEmulator>(panel_end, settings);
        // The emulator starts holding the test's panel, images, events and modules included.
        emulator->change_panel([&panel](EmulatorPanel& p) { p = panel; });
        // The cable call with true also closes an open cable link, which is how TearDown and
        // close_for_next_case end it.
        if (kind == LinkKind::cable) {
            open_or_close_cable_link(true);
        } else {
            set_link_kind(kind);
            start_remote_comm_task();
        }
        // The second poll goes out only after the first frame was shown and its module block
        // adopted, so a test's own module tables are not overwritten by it later.
        ASSERT_TRUE(window_thread.process_until([&] { return emulator->count_of(cmd_status) >= 2; }, 30s));
        // Drains the messages the second poll posted, so the test body starts from a quiet window
        // thread.
        window_thread.process_messages();
    }

    // Ends the link a table case opened, so that the next case starts from a fresh emulator.
    void close_for_next_case(LinkKind kind)
    {
        // A cable case is closed through the toggle call, a TCP case by ending the remote task.
        if (kind == LinkKind::cable)
            open_or_close_cable_link(true);
        else
            end_remote_comm_task();
        emulator.reset();
        link_state().bridge_client_connection.clear();
    }

    // Queues the command and waits until the task has carried it out: its request reached the
    // emulator and a status poll came after it (two polls when nothing is to be sent).
    void run(PanelCommand code, std::int32_t argument = 0, const Bytes& request = {}, bool sent = true)
    {
        // Clearing the reporter and journal first makes the texts and beep counts a test reads
        // cover this command only.
        reporter.clear();
        journal.clear();
        // Only requests that arrive after this index count towards the command being done.
        const std::size_t before = emulator->requests().size();
        if (request.empty())
            queue_command(code, argument);
        else
            queue_command(code, argument, request);
        // Done once the command's request (or, for a write, its difference-list form) was seen and
        // then a status poll came. Example: after `before` the emulator holds [status, command,
        // status]; seen becomes true at the command, the second status makes polls 1 and the wait
        // ends. An unsent command starts seen as true and needs two polls, so a whole poll cycle
        // passed after it was queued.
        const auto done = [&] {
            const auto all = emulator->requests();
            std::size_t polls = 0;
            bool seen = !sent;
            for (std::size_t i = before; i < all.size(); ++i) {
                // A request with an empty payload counts as code 0 and matches no command.
                const std::uint8_t c = all[i].payload.empty() ? 0 : all[i].payload[0];
                if (c == code || (code == cmd_write_config && c == cmd_write_config_diff)) seen = true;
                if (c == cmd_status && seen) ++polls;
            }
            return polls >= (sent ? 1u : 2u);
        };
        // A fatal assertion here only returns from run; the calling test goes on and its own
        // checks report what followed.
        ASSERT_TRUE(window_thread.process_until(done, 60s)) << "command " << code;
        window_thread.process_messages();
    }

    // The task's status texts since the last run, in order, without those of the status polls
    // on a bridge or server link.
    std::vector<std::string> task_texts() const
    {
        // Journal entries of the task's status text start with the eight characters "status: ",
        // which substr(8) strips; the two texts that every status poll shows are left out so only
        // the command's own texts remain.
        std::vector<std::string> out;
        for (const auto& e : journal.matching("status: ")) {
            const std::string text = e.what.substr(8);
            if (text != "Odczyt statusu centrali ..." && text != "Odebrano status centrali") out.push_back(text);
        }
        return out;
    }
    std::string last_task_text() const
    {
        // An empty string when the command showed no text, which is what the tables' "" means.
        const auto all = task_texts();
        return all.empty() ? std::string() : all.back();
    }
    std::size_t count_since(std::size_t before, std::uint8_t code) const
    {
        // Counts requests from index `before` on whose first payload byte is the code; `before`
        // must not exceed the number of requests.
        const auto all = emulator->requests();
        return static_cast<std::size_t>(std::count_if(all.begin() + static_cast<std::ptrdiff_t>(before), all.end(),
                                                      [code](const auto& r) { return !r.payload.empty() && r.payload[0] == code; }));
    }

    ConfigurationState state;
    const ShippedFactoryUserCode shipped_code_;   // the clear-codes text ends in it; set before any task runs
    RecordingReporter reporter;
    RecordingHooks hooks;
    ManualWindowThread window_thread;
    EventJournal journal;
    // The window keeps the journal, which is declared above it and so is built before it.
    FakeCommWindow window{journal};
    CommTimings saved_;
    LinkKind kind_ = LinkKind::cable;
    std::unique_ptr<PseudoTerminal> pty_;
    std::unique_ptr<LoopbackPair> sockets_;
    // Declared after the pseudo-terminal and the socket pair, so on destruction the emulator goes
    // before the transports it reads.
    std::unique_ptr<PanelEmulator> emulator;
};

// --- every command of the reply table × success, failure, silence ---------------------------

struct ReplyCase {
    const char* name;
    PanelCommand code;
    EmulatorAnswer answer;
    const char* text;   // the last task text; "" none
    int info_beeps;
    int error_beeps;
};

// Short names for the three answers that the tables use.
constexpr auto ok = EmulatorAnswer::normal;
constexpr auto failed = EmulatorAnswer::failure;
constexpr auto silent = EmulatorAnswer::silence;

// Each command has a row for a normal answer, a refusal and silence; a row runs only in the
// instance whose answer matches it. Rows with "" and no beeps are commands that show nothing when
// they fail.
const ReplyCase status_cases[] = {
    {"clear events", cmd_clear_events, ok, "Zdarzenia skasowane", 1, 0},
    {"clear events refused", cmd_clear_events, failed, "Błąd kasowania zdarzeń", 0, 1},
    {"clear events, silence", cmd_clear_events, silent, "Błąd kasowania zdarzeń", 0, 1},
    {"clock", cmd_set_clock, ok, "Czas centrali został ustawiony", 1, 0},
    {"clock refused", cmd_set_clock, failed, "", 0, 0},
    {"clock, silence", cmd_set_clock, silent, "", 0, 0},
    {"diagnostic on", cmd_diagnostic_on, ok, "Tryb diagnostyczny włączony", 1, 0},
    {"diagnostic on refused", cmd_diagnostic_on, failed, "", 0, 0},
    {"diagnostic on, silence", cmd_diagnostic_on, silent, "", 0, 0},
    {"diagnostic off", cmd_diagnostic_off, ok, "Tryb diagnostyczny wyłączony", 1, 0},
    {"diagnostic off refused", cmd_diagnostic_off, failed, "", 0, 0},
    {"diagnostic off, silence", cmd_diagnostic_off, silent, "", 0, 0},
    {"PIN", cmd_enter_pin, ok, "Kod pin został wpisany", 1, 0},
    {"PIN refused", cmd_enter_pin, failed, "", 0, 0},
    {"PIN, silence", cmd_enter_pin, silent, "", 0, 0},
    {"radio receiver", cmd_radio_receiver, ok, "Ustawienia zostały przesłane poprawnie", 1, 0},
    {"radio receiver refused", cmd_radio_receiver, failed, "Błąd przesłania danych", 0, 1},
    {"radio receiver, silence", cmd_radio_receiver, silent, "Błąd przesłania danych", 0, 1},
    {"hub", cmd_hub, ok, "Ustawienia zostały przesłane poprawnie", 1, 0},
    {"hub refused", cmd_hub, failed, "Błąd przesłania danych", 0, 1},
    {"hub, silence", cmd_hub, silent, "Błąd przesłania danych", 0, 1},
    {"I/O nodes", cmd_io_nodes, ok, "Ustawienia zostały przesłane poprawnie", 1, 0},
    {"I/O nodes refused", cmd_io_nodes, failed, "Błąd przesłania danych", 0, 1},
    {"I/O nodes, silence", cmd_io_nodes, silent, "Błąd przesłania danych", 0, 1},
    {"clear codes", cmd_clear_codes, ok, "Kody skasowane, kod główny to: 6039", 1, 0},
    {"clear codes refused", cmd_clear_codes, failed, "Błąd usuwania kodów !", 0, 1},
    {"clear codes, silence", cmd_clear_codes, silent, "Błąd usuwania kodów !", 0, 1},
    {"restart modem", cmd_restart_modem, ok, "Modem został zrestartowany", 1, 0},
    {"restart modem refused", cmd_restart_modem, failed, "", 0, 1},
    {"restart modem, silence", cmd_restart_modem, silent, "", 0, 1},
    {"restart panel", cmd_restart_panel, ok, "Centrala została zrestartowana, czekaj..", 1, 0},
    {"restart panel refused", cmd_restart_panel, failed, "", 0, 0},
    {"restart panel, silence", cmd_restart_panel, silent, "", 0, 0},
    {"test SMS", cmd_test_sms, ok, "SMS wysłany", 1, 0},
    {"test SMS refused", cmd_test_sms, failed, "Błąd wysłania smsa.", 0, 1},
    {"test SMS, silence", cmd_test_sms, silent, "Błąd wysłania smsa.", 0, 1},
};

// The answer's part of a test name, such as "failure" in "cable_failure".
const char* answer_name(EmulatorAnswer answer)
{
    switch (answer) {
    case EmulatorAnswer::normal: return "success";
    case EmulatorAnswer::failure: return "failure";
    case EmulatorAnswer::silence: return "silence";
    case EmulatorAnswer::cut_short: return "cut";
    case EmulatorAnswer::bad_crc: return "badcrc";
    }
    return "?";
}

// One link and one kind of answer per test, so that the slow S-frame links run side by side.
using LinkAndAnswer = std::tuple<LinkKind, EmulatorAnswer>;

// Example: direct LAN with a normal answer gives "direct LAN" + "_" + "success", and erasing the
// space leaves "directLAN_success".
std::string link_and_answer_name(const ::testing::TestParamInfo<LinkAndAnswer>& info)
{
    std::string name = std::string(link_name(std::get<0>(info.param))) + "_" + answer_name(std::get<1>(info.param));
    std::erase(name, ' ');
    return name;
}

// Parameterised by link kind and answer, so each instance runs only the rows of one answer on one
// link.
class StatusRepliesTest : public PanelEndToEndTest, public ::testing::WithParamInterface<LinkAndAnswer> {};

TEST_P(StatusRepliesTest, ShowTheirTextsAndBeeps)
{
    const auto [kind, answer] = GetParam();
    // Silence is set before open so that every command wait in this instance is already short; the
    // status polls of open are answered either way.
    if (answer == silent) set_command_waits(unanswered_wait);
    open(kind);
    for (const ReplyCase& c : status_cases) {
        if (c.answer != answer) continue;
        SCOPED_TRACE(std::string(link_name(kind)) + ": " + c.name);
        // The test SMS is built on the cable only.
        const bool sent = c.code != cmd_test_sms || kind == LinkKind::cable;
        // The answer is set for this one code and put back to normal after the command, so later
        // rows and the polls between them are answered normally.
        emulator->set_answer(static_cast<std::uint8_t>(c.code), c.answer);
        const std::size_t before = emulator->requests().size();
        // Every command gets the same 32-byte request of 0x01 and argument 0.
        run(c.code, 0, Bytes(32, 0x01), sent);
        emulator->set_answer(static_cast<std::uint8_t>(c.code), ok);
        // A command that is not built on this link sent no request and showed no text.
        if (!sent) {
            EXPECT_EQ(count_since(before, static_cast<std::uint8_t>(c.code)), 0u);
            EXPECT_EQ(last_task_text(), "");
            continue;
        }
        EXPECT_EQ(count_since(before, static_cast<std::uint8_t>(c.code)), 1u);
        EXPECT_EQ(last_task_text(), c.text);
        EXPECT_EQ(reporter.info_beeps(), c.info_beeps);
        EXPECT_EQ(reporter.error_beeps(), c.error_beeps);
        EXPECT_FALSE(reporter.busy_cursor());
    }
    // The emulator met no request code it does not handle.
    EXPECT_TRUE(emulator->unexpected_codes().empty());
}

// Three links by three answers; the server link is not among them.
INSTANTIATE_TEST_SUITE_P(Links, StatusRepliesTest,
                         ::testing::Combine(::testing::Values(LinkKind::cable, LinkKind::direct_lan, LinkKind::bridge),
                                            ::testing::Values(ok, failed, silent)),
                         link_and_answer_name);

// --- the commands that bring data ----------------------------------------------------------

enum class Framing { any, blocks, frames };

// One row for a command that brings data; framing limits it to block links (cable and direct LAN),
// to S-frame links (bridge and server), or runs it on any link.
struct DataCase {
    const char* name;
    PanelCommand code;
    std::int32_t argument;
    EmulatorAnswer answer;
    Framing framing;
    const char* text;       // the last task text; "" none
    int info_beeps;
    int error_beeps;
    const char* journal;    // a window step that must have run once; "" none
};

const DataCase data_cases[] = {
    {"read", cmd_read_config, 0, ok, Framing::any, "Konfiguracja odczytana", 1, 0, ""},
    {"read, passwords differ", cmd_read_config, 0, failed, Framing::blocks,
     "Hasła komunikacji nie są zgodne, odczyt jest niemożliwy !", 0, 1, ""},
    {"read, passwords differ: no image", cmd_read_config, 0, failed, Framing::frames, "Błąd odczytu konfiguracji!", 0, 1, ""},
    {"read, silence", cmd_read_config, 0, silent, Framing::any, "Błąd odczytu konfiguracji!", 0, 1, ""},
    {"events", cmd_read_events, 1, ok, Framing::any, "Zdarzenia odczytane pomyślnie", 1, 0, "events shown"},
    {"events, a chunk short", cmd_read_events, 1, failed, Framing::blocks, "Błąd odczytu zdarzeń !", 0, 0, ""},
    // The remote reader fails, then the chunked one on the same link.
    {"events, the message short", cmd_read_events, 1, failed, Framing::frames, "Błąd odczytu zdarzeń !", 0, 1, ""},
    {"events, silence", cmd_read_events, 1, silent, Framing::blocks, "Błąd odczytu zdarzeń !", 0, 0, ""},
    {"events, silence: three remote tries", cmd_read_events, 1, silent, Framing::frames, "Błąd odczytu zdarzeń !", 0, 3, ""},
    {"detection", cmd_detect_modules, 0, ok, Framing::any, "Lista urządzeń odczytana", 1, 0, ""},
    {"detection, list short", cmd_detect_modules, 0, failed, Framing::any, "Błąd odczytu listy urządzeń!", 0, 1, ""},
    {"detection, silence", cmd_detect_modules, 0, silent, Framing::any, "Błąd odczytu listy urządzeń!", 0, 1, ""},
    {"device list", cmd_read_devices, 0, ok, Framing::any, "Lista urządzeń odczytana", 1, 0, ""},
    {"device list short", cmd_read_devices, 0, failed, Framing::any, "Błąd odczytu listy urządzeń !", 0, 1, ""},
    {"device list, silence", cmd_read_devices, 0, silent, Framing::any, "Błąd odczytu listy urządzeń !", 0, 1, ""},
    {"SMS console", cmd_sms_console, 0, ok, Framing::any, "", 0, 0, "sms reply: OK"},
    {"SMS console, reply without NUL", cmd_sms_console, 0, failed, Framing::any, "", 0, 0, "sms reply: OK"},
    {"SMS console, silence: an empty line", cmd_sms_console, 0, silent, Framing::any, "", 0, 0, "sms reply: "},
};

// 250 events numbered in their first byte.
std::vector<std::uint8_t> numbered_events(std::size_t count)
{
    // Each event takes 16 bytes; the index is stored truncated to a byte, so numbers wrap, and
    // event 256 starts with 0 again.
    std::vector<std::uint8_t> log(count * 16, 0);
    for (std::size_t i = 0; i < count; ++i) log[i * 16] = static_cast<std::uint8_t>(i);
    return log;
}

EmulatorPanel fixture_panel()
{
    // The module and detected tables differ by one at every index, so a value taken from the wrong
    // table shows up.
    EmulatorPanel p;
    p.image = panel_fixture_image();
    p.events = numbered_events(250);
    for (std::size_t i = 0; i < p.modules.size(); ++i) {
        p.modules[i] = static_cast<std::uint8_t>(i);
        p.detected[i] = static_cast<std::uint8_t>(i + 1);
    }
    return p;
}

class DataRepliesTest : public PanelEndToEndTest, public ::testing::WithParamInterface<LinkAndAnswer> {};

TEST_P(DataRepliesTest, ShowTheirTextsAndBeeps)
{
    const auto [kind, answer] = GetParam();
    // Bridge and server carry S-frames, the other two kinds carry blocks.
    const bool frames = kind == LinkKind::bridge || kind == LinkKind::server;
    if (answer == silent) set_command_waits(unanswered_wait);
    open(kind, fixture_panel());
    for (const DataCase& c : data_cases) {
        // Skips rows of other answers and rows meant only for the other framing: block-only rows
        // on an S-frame link and frame-only rows on a block link.
        if (c.answer != answer || c.framing == (frames ? Framing::blocks : Framing::frames)) continue;
        // A server link runs the read and the event log here.
        if (kind == LinkKind::server && c.code != cmd_read_config && c.code != cmd_read_events) continue;
        SCOPED_TRACE(std::string(link_name(kind)) + ": " + c.name);
        emulator->set_answer(static_cast<std::uint8_t>(c.code), c.answer);
        run(c.code, c.argument);
        emulator->set_answer(static_cast<std::uint8_t>(c.code), ok);
        EXPECT_EQ(last_task_text(), c.text);
        EXPECT_EQ(reporter.info_beeps(), c.info_beeps);
        EXPECT_EQ(reporter.error_beeps(), c.error_beeps);
        // A non-empty journal step must appear exactly once.
        if (*c.journal) {
            EXPECT_EQ(journal.matching(c.journal).size(), 1u);
        }
        // An event read that failed or met silence never reaches the step that shows the events.
        if (c.code == cmd_read_events && c.answer != ok) {
            EXPECT_TRUE(journal.matching("events shown").empty());
        }
        EXPECT_FALSE(reporter.busy_cursor());
    }
    EXPECT_TRUE(emulator->unexpected_codes().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, DataRepliesTest,
                         ::testing::Combine(::testing::Values(LinkKind::cable, LinkKind::direct_lan, LinkKind::bridge,
                                                              LinkKind::server),
                                            ::testing::Values(ok, failed, silent)),
                         link_and_answer_name);

// A read, one change, then the write as a difference list, answered as the parameter says.
class WriteRepliesTest : public PanelEndToEndTest, public ::testing::WithParamInterface<LinkAndAnswer> {};

TEST_P(WriteRepliesTest, ShowTheirTextsAndBeeps)
{
    const auto [kind, answer] = GetParam();
    // Silence here sets only the write wait, so the read before it still gets its long wait.
    if (answer == silent) comm_timings().write_wait = unanswered_wait;   // the read before it is answered
    open(kind, fixture_panel());
    run(cmd_read_config);
    ASSERT_EQ(last_task_text(), "Konfiguracja odczytana");
    // The single change that the write must carry, at image offset 500.
    edit_image_byte(500, 0x55);
    // The answer goes on the difference-list code, since after a good read the write is sent as a
    // difference list.
    emulator->set_answer(cmd_write_config_diff, answer);

    run(cmd_write_config);

    const auto requests = emulator->requests();
    // The latest difference-list request is the one this write sent.
    const auto write = std::find_if(requests.rbegin(), requests.rend(),
                                    [](const auto& r) { return r.payload[0] == cmd_write_config_diff; });
    ASSERT_NE(write, requests.rend());
    // The difference list carries the one change and ends in the value 0x55 written at offset 500.
    EXPECT_EQ(write->written, (Bytes{0x5E, 0x00, 0x55}));
    const Bytes held = emulator->panel().image;
    if (answer == ok) {
        EXPECT_EQ(last_task_text(), "Konfiguracja centrali przesłana poprawnie");
        EXPECT_EQ(reporter.info_beeps(), 1);
        EXPECT_EQ(reporter.error_beeps(), 0);
        // On success the emulator's image equals the program's; otherwise offset 500 keeps the
        // zero of the fixture image.
        EXPECT_EQ(held, bytes_of_image(config_image));
    } else {
        EXPECT_EQ(last_task_text(), "Błąd przesłania konfiguracji centrali, spróbuj ponownie.");
        EXPECT_EQ(reporter.info_beeps(), 0);
        EXPECT_EQ(reporter.error_beeps(), 1);
        EXPECT_EQ(held[500], 0x00);
    }
    // The write hides its red bar (the polls after it may show the green one again).
    const std::vector<std::string> texts = journal.texts();
    const auto red = std::find(texts.rbegin(), texts.rend(), "progress red");
    ASSERT_NE(red, texts.rend());
    EXPECT_NE(std::find(texts.rbegin(), red, "progress hidden"), red);
    EXPECT_FALSE(reporter.busy_cursor());
}

INSTANTIATE_TEST_SUITE_P(Links, WriteRepliesTest,
                         ::testing::Combine(::testing::Values(LinkKind::cable, LinkKind::direct_lan, LinkKind::bridge,
                                                              LinkKind::server),
                                            ::testing::Values(ok, failed, silent)),
                         link_and_answer_name);

// --- the commands that await nothing, and what is not sent on a link -------------------------

class QuietCommandsTest : public PanelEndToEndTest, public ::testing::WithParamInterface<LinkKind> {};

// Commands that await no status word: each must reach the panel once, with its payload, and show
// no task text.
TEST_P(QuietCommandsTest, ReachThePanelWithTheirPayloads)
{
    open(GetParam());
    struct Quiet {
        PanelCommand code;
        std::int32_t argument;
        Bytes payload;
    };
    // Output 3 goes on, 5 on, then 3 off, so only output 5 is left on; the keypads payload carries
    // the request given to run after its code and argument.
    const Quiet quiet[] = {
        {cmd_open_bolt, 0, {0x21}},
        {cmd_keypads, 0, cat({{0x2B, 0x02}, zeros(31)})},
        {cmd_output_on, 3, {0x2C, 0x03}},
        {cmd_output_on, 5, {0x2C, 0x05}},
        {cmd_output_off, 3, {0x2D, 0x03}},
        {cmd_service_mode, 1, {0x31, 0x01}},
    };
    for (const Quiet& q : quiet) {
        SCOPED_TRACE(q.code);
        const std::size_t before = emulator->requests().size();
        // Every command gets the same request, 0x02 followed by 31 zeros.
        run(q.code, q.argument, cat({{0x02}, zeros(31)}));
        const auto all = emulator->requests();
        const auto it = std::find_if(all.begin() + static_cast<std::ptrdiff_t>(before), all.end(),
                                     [&q](const auto& r) { return r.payload[0] == q.code; });
        ASSERT_NE(it, all.end());
        EXPECT_EQ(it->payload, q.payload);
        EXPECT_EQ(count_since(before, static_cast<std::uint8_t>(q.code)), 1u);
        // None of these commands shows a status text of its own.
        EXPECT_TRUE(task_texts().empty());
    }
    // The panel's state afterwards: one bolt opening, only output 5 on, service mode on.
    const EmulatorPanel p = emulator->panel();
    EXPECT_EQ(p.bolt_openings, 1);
    EXPECT_EQ(p.outputs_on, Bytes{5});
    EXPECT_TRUE(p.service);
    EXPECT_TRUE(emulator->unexpected_codes().empty());
}

// The test name is the link name with its space erased, as link_and_answer_name does.
INSTANTIATE_TEST_SUITE_P(Links, QuietCommandsTest,
                         ::testing::Values(LinkKind::cable, LinkKind::direct_lan, LinkKind::bridge),
                         [](const auto& info) {
                             std::string name = link_name(info.param);
                             std::erase(name, ' ');
                             return name;
                         });

// Pictures come over the cable only: no request on a TCP link.
TEST_F(PanelEndToEndTest, ClosingTheCableLinkEndsATaskThatReceivesBlocksWithoutEnd)
{
    open(LinkKind::cable);
    // With endless blocks the reply never ends; twenty blocks sent means the task is well inside
    // receiving it before the link is closed.
    emulator->set_fault(EmulatorFault::endless_blocks);
    ASSERT_TRUE(window_thread.process_until([&] { return emulator->endless_blocks_sent() >= 20; }, 30s));
    const auto start = std::chrono::steady_clock::now();
    open_or_close_cable_link(true);   // the restart is queued behind the endless reply, then the stop
    // The whole close must end in under ten seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "ended by the stop, not by the sender";
    // Closing leaves no running flag, task or port behind.
    EXPECT_FALSE(comm_task_running);
    EXPECT_EQ(comm_task, nullptr);
    EXPECT_EQ(comm_port, nullptr);
}

TEST_F(PanelEndToEndTest, ATaskInALongReadIsCutOffFromItsLinkAfterTheStopChecks)
{
    // Every read of this connection waits 60 s while the panel is silent; the checks take 200 ms.
    open(LinkKind::bridge, {}, 60s);
    // Ten stop checks at the 20 ms interval from SetUp give the 200 ms the comment above names.
    comm_timings().stop_checks = 10;
    emulator->set_fault(EmulatorFault::silent);
    // The condition is never true, so this only pumps the window thread's messages for 300 ms.
    window_thread.process_until([] { return false; }, 300ms);   // the next poll is in its read by now
    const auto start = std::chrono::steady_clock::now();
    stop_comm_task(false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "not the read's 60 s";
    EXPECT_FALSE(comm_task_running);
    EXPECT_EQ(comm_task, nullptr);
    EXPECT_FALSE(link_state().is_cut_off()) << "the next task may use the link";
}

TEST_F(PanelEndToEndTest, PicturesAreNotRequestedOnTcpLinks)
{
    // Each kind gets its own fresh emulator; the link is ended and cleared before the next kind
    // opens.
    for (const LinkKind kind : {LinkKind::direct_lan, LinkKind::bridge}) {
        SCOPED_TRACE(link_name(kind));
        open(kind);
        for (const PanelCommand code : {cmd_picture1, cmd_picture4}) {
            const std::size_t before = emulator->requests().size();
            // Passing sent as false makes run wait for two polls instead of a request that must
            // not come.
            run(code, 0, {}, false);
            EXPECT_EQ(count_since(before, static_cast<std::uint8_t>(code)), 0u);
        }
        end_remote_comm_task();
        link_state().bridge_client_connection.clear();
        emulator.reset();
    }
}

// --- the write sequence, the reference and failed transfers -----------------------------------

// Read, change one byte, save a settings file, change another and write: the panel then holds
// the program's packed image, and the write went as a difference list carrying both changes.
TEST_F(PanelEndToEndTest, ReadEditSaveEditWriteLeavesThePanelWithBothChanges)
{
    // The settings file is written into the temporary folder.
    TempProgramFolder folder;
    open(LinkKind::cable, fixture_panel());
    run(cmd_read_config);
    ASSERT_EQ(last_task_text(), "Konfiguracja odczytana");
    // Right after the read the program's image is byte for byte the panel's.
    EXPECT_EQ(bytes_of_image(config_image), emulator->panel().image);

    edit_image_byte(500, 0x11);
    // The settings file path inside the temporary folder.
    std::string name = (folder.path() / "panel.tvq").string();
    ScriptedChooser chooser;
    ASSERT_TRUE(save_settings_file(chooser, name, false));
    // The second change comes after the save, and the write must still carry both.
    edit_image_byte(600, 0x22);
    run(cmd_write_config);

    EXPECT_EQ(last_task_text(), "Konfiguracja centrali przesłana poprawnie");
    const auto requests = emulator->requests();
    const auto write = std::find_if(requests.begin(), requests.end(), [](const auto& r) {
        return r.payload[0] == cmd_write_config || r.payload[0] == cmd_write_config_diff;
    });
    ASSERT_NE(write, requests.end());
    EXPECT_EQ(write->payload[0], cmd_write_config_diff);
    // Two changes of three bytes each, in offset order, each ending in its new value: 0x11 at
    // offset 500 and 0x22 at offset 600.
    EXPECT_EQ(write->written, (Bytes{0x5E, 0x00, 0x11, 0xC2, 0x00, 0x22}));
    EXPECT_EQ(emulator->panel().image, bytes_of_image(config_image));
    EXPECT_TRUE(emulator->unexpected_codes().empty());
}

// An image whose unpack fails is no reference: IDS_582, and the next write is whole.
TEST_F(PanelEndToEndTest, ReadWhoseUnpackFailsIsReportedAndTheNextWriteIsWhole)
{
    EmulatorPanel panel = fixture_panel();
    // A zero entry count in the panel's image makes the unpack fail, so the read reports an error
    // and keeps no reference.
    panel.image[offsetof(ConfigImage, entry_count)] = 0;
    open(LinkKind::cable, panel);
    run(cmd_read_config);
    EXPECT_EQ(last_task_text(), "Błąd odczytu konfiguracji!");
    EXPECT_EQ(reporter.info_beeps(), 0);
    EXPECT_EQ(reporter.error_beeps(), 1);

    edit_image_byte(500, 0x11);
    run(cmd_write_config);
    const auto requests = emulator->requests();
    const auto write = std::find_if(requests.begin(), requests.end(), [](const auto& r) {
        return r.payload[0] == cmd_write_config || r.payload[0] == cmd_write_config_diff;
    });
    ASSERT_NE(write, requests.end());
    // Without a reference the write goes whole: a five-byte request ending in the program image's
    // two CRC bytes, and the full image written after it.
    EXPECT_EQ(write->payload, (Bytes{0x02, 0xBC, 0xCC, config_image.crc[0], config_image.crc[1]}));
    EXPECT_EQ(write->written.size(), image_size);
    EXPECT_EQ(emulator->panel().image, bytes_of_image(config_image));
}

struct FailedTransferCase {
    const char* name;
    LinkKind kind;
    PanelCommand code;
    EmulatorAnswer answer;
    const char* text;
};

// A transfer that fails midway changes neither the image nor the module tables.
TEST_F(PanelEndToEndTest, FailedTransfersLeaveTheTablesAsTheyWere)
{
    // Two failures on the cable (a reply cut short) and two on a bridge link (a wrong S-frame
    // CRC), each for a read and for the device list.
    const FailedTransferCase cases[] = {
        {"read cut by whole blocks on the cable", LinkKind::cable, cmd_read_config, EmulatorAnswer::cut_short,
         "Błąd odczytu konfiguracji!"},
        {"device list cut short on the cable", LinkKind::cable, cmd_read_devices, EmulatorAnswer::cut_short,
         "Błąd odczytu listy urządzeń !"},
        {"read with a wrong S-frame CRC", LinkKind::bridge, cmd_read_config, EmulatorAnswer::bad_crc,
         "Błąd odczytu konfiguracji!"},
        {"device list with a wrong S-frame CRC", LinkKind::bridge, cmd_read_devices, EmulatorAnswer::bad_crc,
         "Błąd odczytu listy urządzeń !"},
    };
    for (const FailedTransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorPanel panel = fixture_panel();
        // Modules of 0x5A in the panel would show in the program's tables if a failed transfer
        // adopted them.
        std::fill(panel.modules.begin(), panel.modules.end(), std::uint8_t{0x5A});
        open(c.kind, panel);
        // The tables are filled after open, so the module block adopted during open cannot
        // overwrite these marks.
        std::memset(&module_table, 0x11, sizeof module_table);
        std::memset(&stored_module_table, 0x22, sizeof stored_module_table);
        const Bytes image_before = bytes_of_image(config_image);
        const ModuleTable modules_before = module_table;
        const ModuleTable stored_before = stored_module_table;
        emulator->set_answer(static_cast<std::uint8_t>(c.code), c.answer);

        run(c.code);

        EXPECT_EQ(last_task_text(), c.text);
        EXPECT_EQ(reporter.error_beeps(), 1);
        EXPECT_EQ(bytes_of_image(config_image), image_before);
        EXPECT_EQ(std::memcmp(&module_table, &modules_before, sizeof module_table), 0);
        EXPECT_EQ(std::memcmp(&stored_module_table, &stored_before, sizeof stored_module_table), 0);
        // Each case opens its own link to a fresh emulator.
        close_for_next_case(c.kind);
    }
}

// --- the event log's count --------------------------------------------------------------------

struct CountCase {
    const char* name;
    LinkKind kind;
    std::int32_t count;
    bool accepted;
    const char* counted;   // the text that shows the count taken; "" when it is refused at once
};

TEST_F(PanelEndToEndTest, EventCountsOutOfRangeAreRefused)
{
    // Cable counts: 10099 is read in 101 chunks (100 of 100 events and one of 99); 10100 and -1
    // are refused before any count text. On a bridge link 4095 is the most one S-frame holds;
    // 10100 events are 10100 × 16 = 161600 bytes, so the remote read shows its count and then
    // fails; 10101 is refused at once.
    const CountCase cases[] = {
        {"10099 on the cable: 101 chunks", LinkKind::cable, 10099, true, "Start odczytu zdarzeń ilość:10099"},
        {"10100 on the cable", LinkKind::cable, 10100, false, ""},
        {"-1 on the cable", LinkKind::cable, -1, false, ""},
        {"4095 on a bridge link: the most one S-frame holds", LinkKind::bridge, 4095, true,
         "Start zdalnego odczytu zdarzeń ilość:4095"},
        // Taken, but 161600 bytes do not fit one S-frame; the chunked reader refuses the count.
        {"10100 on a bridge link", LinkKind::bridge, 10100, false, "Start zdalnego odczytu zdarzeń ilość:10100"},
        {"10101 on a bridge link", LinkKind::bridge, 10101, false, ""},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorPanel panel;
        // A negative count gets an empty log, as std::max keeps the size at zero.
        panel.events = numbered_events(std::max(c.count, 0));
        panel.event_count = c.count;
        open(c.kind, panel);
        run(cmd_read_events, 1);
        const auto texts = task_texts();
        // The count text must appear exactly once, or not at all when the row's text is "".
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(c.counted)), *c.counted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(last_task_text(), "Zdarzenia odczytane pomyślnie");
            EXPECT_EQ(event_count, c.count);
            // The first byte of event count-1 holds its index modulo 256: for 10099 it is 10098
            // mod 256 = 114, for 4095 it is 4094 mod 256 = 254.
            EXPECT_EQ(event_log[static_cast<std::size_t>(c.count) - 1].year, static_cast<std::uint8_t>(c.count - 1));
            EXPECT_EQ(journal.matching("events shown").size(), 1u);
        } else {
            EXPECT_EQ(last_task_text(), "Błąd odczytu zdarzeń !");
            // A refused count leaves no events and shows none.
            EXPECT_EQ(event_count, 0);
            EXPECT_TRUE(journal.matching("events shown").empty());
        }
        close_for_next_case(c.kind);
    }
}

// A count of 250 reads three chunks and says how far it got after each.
TEST_F(PanelEndToEndTest, EventLogShowsItsProgressPerChunk)
{
    open(LinkKind::cable, fixture_panel());
    // The fixture panel holds 250 events, read as three chunks of at most 100 (100, 100, 50).
    run(cmd_read_events, 0);
    // The last request, the final status poll, carries only its code.
    EXPECT_EQ(emulator->requests().back().payload.size(), 1u);
    const auto texts = task_texts();
    const std::vector<std::string> expected = {"Start odczytu zdarzeń ilość:250", "Odczytano:0", "Odczytano:100",
                                               "Odczytano:200", "Zdarzenia odczytane pomyślnie"};
    EXPECT_EQ(texts, expected);
}

// --- the window thread reads the structures while a read runs --------------------------------

// The copy and unpack of a received image run on the window thread, so a timer there that reads
// the input records meanwhile shares nothing with the task (the ThreadSanitizer build checks).
TEST_F(PanelEndToEndTest, ReadRacesWithNoWindowTimer)
{
    // The timer outlives the test body: it runs again while the link closes.
    auto reads = std::make_shared<std::atomic<long>>(0);
    auto sum = std::make_shared<unsigned>(0);
    window_thread.add_timer(2ms, [reads, sum] {
        // Reads every input record byte while the task may be receiving an image.
        for (const std::uint8_t b : bytes_of(input_records)) *sum += b;
        ++*reads;
    });
    open(LinkKind::cable, fixture_panel());
    const long before = reads->load();
    run(cmd_read_config);
    EXPECT_EQ(last_task_text(), "Konfiguracja odczytana");
    // The timer ran at least once while the read was in progress.
    EXPECT_GT(reads->load(), before);
}

// --- camera pictures over the cable ----------------------------------------------------------

Bytes picture_bytes(std::size_t size)
{
    // Byte i is (13 × i + 1) modulo 256; for example byte 20 is 261 mod 256 = 5.
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(i * 13 + 1);
    return out;
}

struct PictureCase {
    const char* name;
    std::size_t size;
    std::optional<std::uint32_t> size_sent;
    EmulatorAnswer answer;
    bool saved;
};

TEST_F(PanelEndToEndTest, PicturesComeRawOverTheCable)
{
    TempProgramFolder folder;
    // The picture is written to pict.jpg in the working directory, so the test works inside the
    // temporary folder and returns at the end.
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    comm_timings().picture_empty_poll_limit = 20000;   // a loaded machine writes the pty slowly
    open(LinkKind::cable);
    const PictureCase cases[] = {
        {"154999 bytes, read whole", 154999, std::nullopt, ok, true},
        {"a size of 155000 reads nothing more", 10, 155000u, ok, false},
        {"a size of 0", 0, std::nullopt, ok, false},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first makes each case's existence check its own.
        fs::remove("pict.jpg");
        emulator->change_panel([&c](EmulatorPanel& p) {
            p.picture = picture_bytes(c.size);
            p.picture_size = c.size_sent;
        });
        run(cmd_picture1);
        if (c.saved) {
            EXPECT_EQ(read_file_bytes("pict.jpg").size(), c.size);
            EXPECT_EQ(journal.matching("picture: ").size(), 1u);
            EXPECT_EQ(reporter.last_status(), "Obrazek zapisany do pliku pict.jpg");
        } else {
            EXPECT_FALSE(fs::exists("pict.jpg"));
            EXPECT_EQ(reporter.last_status(), "Błąd odczytu obrazka");
            EXPECT_EQ(reporter.error_beeps(), 1);
        }
        // The next status exchange works: run() waited for it.
    }
    fs::current_path(previous);
}

// A stream that stops: the picture fails after the empty polls, and no file is written.
TEST_F(PanelEndToEndTest, PictureStreamThatStopsWritesNoFile)
{
    TempProgramFolder folder;
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    // 300 empty polls end the broken stream quickly.
    comm_timings().picture_empty_poll_limit = 300;
    open(LinkKind::cable);
    emulator->change_panel([](EmulatorPanel& p) { p.picture = picture_bytes(5000); });
    // The picture stream stops partway through its 5000 bytes.
    emulator->set_answer(cmd_picture1, EmulatorAnswer::cut_short);
    run(cmd_picture1);
    EXPECT_FALSE(fs::exists("pict.jpg"));
    EXPECT_EQ(reporter.last_status(), "Błąd odczytu obrazka");
    EXPECT_EQ(reporter.error_beeps(), 1);
    fs::current_path(previous);
}

// --- golden bytes on the wire ------------------------------------------------------------------

// The request's first block and its EOT (a block refused once under load is sent again behind it).
Bytes first_block_of(const Bytes& wire)
{
    // A block is 3 header bytes, 64 data bytes and 2 CRC bytes, 69 in all; with the wire's last
    // byte (the EOT) it makes 70. The golden block below is 13 bytes and 54 zeros (67), then the
    // CRC and EOT. A wire shorter than a block is kept whole and its last byte is then appended
    // once more.
    const std::size_t block = 3 + 64 + 2;
    Bytes out(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(std::min(block, wire.size())));
    if (!wire.empty()) out.push_back(wire.back());
    return out;
}

const PanelEmulator::Request* last_request(const std::vector<PanelEmulator::Request>& all, std::uint8_t code)
{
    // The latest request with that code, or nullptr when there is none.
    const auto it = std::find_if(all.rbegin(), all.rend(), [code](const auto& r) { return r.payload[0] == code; });
    return it == all.rend() ? nullptr : &*it;
}

// The system clock but for the calendar time, which stands at one moment.
class FixedWallClock final : public Clock {
public:
    // system_ is taken before install_clock, so it refers to the previous clock and not to this
    // one.
    explicit FixedWallClock(std::chrono::system_clock::time_point when) : system_(current_clock()), when_(when)
    {
        install_clock(this);
    }
    ~FixedWallClock() override { install_clock(nullptr); }
    std::uint32_t tick_ms() override { return system_.tick_ms(); }
    void sleep(std::chrono::milliseconds duration) override { system_.sleep(duration); }
    std::chrono::system_clock::time_point wall_time() override { return when_; }

private:
    Clock& system_;
    std::chrono::system_clock::time_point when_;
};

TEST_F(PanelEndToEndTest, CableRequestsCarryTheirGoldenBlocks)
{
    // 300 ms past the second, on the local date that the set-clock request must carry.
    FixedWallClock clock(local_time(2024, 3, 5, 14, 7, 9) + 300ms);
    open(LinkKind::cable, fixture_panel());
    run(cmd_set_clock);
    run(cmd_read_config);

    const auto all = emulator->requests();
    ASSERT_NE(last_request(all, cmd_set_clock), nullptr);
    EXPECT_EQ(first_block_of(last_request(all, cmd_set_clock)->wire),
              cat({{0x19, 0x01, 0xFE, 0x0D, 0x18, 0x03, 0x05, 0x0E, 0x07, 0x09, 0x2C, 0x03, 0x1A}, zeros(54),
                   {0xEC, 0xAC, 0x04}}));
    // The panel's clock starts with year 24, month 3, day 5 and 14:07:09 from the fixed wall time.
    EXPECT_EQ(emulator->panel().clock, (std::array<std::uint8_t, 8>{24, 3, 5, 14, 7, 9, 44, 3}));
    ASSERT_NE(last_request(all, cmd_read_config), nullptr);
    EXPECT_EQ(first_block_of(last_request(all, cmd_read_config)->wire),
              cat({{0x19, 0x01, 0xFE, 0x03, 0x34, 0x30, 0x38, 0x32, 0x36, 0x33, 0x1A}, zeros(56), {0x4B, 0x35, 0x04}}));
    open_or_close_cable_link(true);   // the task is gone before the clock is
}

TEST_F(PanelEndToEndTest, TcpRequestsCarryTheirGoldenFrames)
{
    open(LinkKind::bridge, fixture_panel());
    run(cmd_read_config);
    auto all = emulator->requests();
    ASSERT_NE(last_request(all, cmd_status), nullptr);
    // On an S-frame link the whole wire of each request is compared, not a padded block.
    EXPECT_EQ(last_request(all, cmd_status)->wire, (Bytes{0x53, 0x01, 0x00, 0xC4, 0xC8, 0x99}));
    ASSERT_NE(last_request(all, cmd_read_config), nullptr);
    EXPECT_EQ(last_request(all, cmd_read_config)->wire,
              (Bytes{0x53, 0x07, 0x00, 0xE3, 0x95, 0xA9, 0xD4, 0x46, 0xA9, 0x75, 0xF7, 0x8B}));
    end_remote_comm_task();
    link_state().bridge_client_connection.clear();
    emulator.reset();

    // A direct LAN link sends padded blocks, so only the first block and its EOT are compared.
    open(LinkKind::direct_lan);
    all = emulator->requests();
    ASSERT_NE(last_request(all, cmd_status), nullptr);
    EXPECT_EQ(first_block_of(last_request(all, cmd_status)->wire),
              cat({{0x19, 0x01, 0xFE, 0xC4, 0x1A}, zeros(62), {0xB8, 0xAF, 0x04}}));
}

// --- replies in the panel's words --------------------------------------------------------------

struct ConsoleCase {
    const char* name;
    LinkKind kind;
    Bytes reply;
    const char* line;
};

// Code-page letters decoded, markup kept as text, the block padding cut, nothing past the bytes.
TEST_F(PanelEndToEndTest, SmsConsoleRepliesShowAsPlainText)
{
    // Two replies ending in NUL: one with code-page letters, one with markup.
    const Bytes letters = {'s', 't', 'a', 'n', ' ', 0xB9, 0xEA, 0};
    const Bytes markup = {'<', 'b', '>', 's', 't', 'a', 'n', '<', '/', 'b', '>', '<', 'i', 'm', 'g', ' ',
                          's', 'r', 'c', '=', 'x', '>', 0};
    const ConsoleCase cases[] = {
        {"cp1250 letters on the cable", LinkKind::cable, letters, "sms reply: stan ąę"},
        {"markup on a bridge link", LinkKind::bridge, markup, "sms reply: <b>stan</b><img src=x>"},
        {"no NUL on the cable: the padding is cut", LinkKind::cable, {'O', 'K'}, "sms reply: OK"},
        {"330 bytes without NUL on a direct LAN link", LinkKind::direct_lan, Bytes(330, 'a'), ""},
    };
    for (const ConsoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorPanel panel;
        panel.console_reply = c.reply;
        open(c.kind, panel);
        run(cmd_sms_console);
        const std::string line = *c.line ? std::string(c.line) : "sms reply: " + std::string(330, 'a');
        // Exactly one reply line per case, compared whole.
        EXPECT_EQ(journal.matching("sms reply: ").size(), 1u);
        EXPECT_EQ(journal.matching("sms reply: ").front().what, line);
        close_for_next_case(c.kind);
    }
}

// The keypads and the photo module acknowledge a write on the cable when the image has them.
TEST_F(PanelEndToEndTest, ModulesAcknowledgeAWriteOnTheCable)
{
    EmulatorPanel panel = fixture_panel();
    // Flags set on stored module entries 2 and 8 before packing put the two modules into the
    // panel's image.
    panel.image = panel_fixture_image([] {
        stored_module_table.entries[2].flags = 1;
        stored_module_table.entries[8].flags = 1;
    });
    open(LinkKind::cable, panel);
    run(cmd_read_config);
    edit_image_byte(500, 0x11);
    run(cmd_write_config);
    const std::vector<std::string> expected = {"Trwa zapis konfiguracji...", "Konfiguracja centrali przesłana poprawnie",
                                               "Konfiguracja QMV przesłana poprawnie",
                                               "Konfiguracja Peloq-4 przesłana poprawnie",
                                               "Konfiguracja Peloq-4 przesłana poprawnie"};
    // After the panel's own success text, three module acknowledgement texts follow, with no error
    // beep.
    EXPECT_EQ(task_texts(), expected);
    EXPECT_EQ(reporter.error_beeps(), 0);
}

// Passwords that differ, or a panel that refuses every read: IDS_580 on blocks.
TEST_F(PanelEndToEndTest, ReadWithAnotherPasswordIsRefused)
{
    // The first request text differs from the panel password, so the direct LAN read must be
    // refused.
    window.set_request_texts({"111111", "", ""});
    open(LinkKind::direct_lan, fixture_panel());
    run(cmd_read_config);
    EXPECT_EQ(last_task_text(), "Hasła komunikacji nie są zgodne, odczyt jest niemożliwy !");
    end_remote_comm_task();
    link_state().bridge_client_connection.clear();
    emulator.reset();

    window.set_request_texts({panel_password, "", ""});
    open(LinkKind::cable, fixture_panel());
    // The password now matches, but the fault makes the panel refuse the read; the same text and
    // one error beep follow.
    emulator->set_fault(EmulatorFault::wrong_password);
    run(cmd_read_config);
    EXPECT_EQ(last_task_text(), "Hasła komunikacji nie są zgodne, odczyt jest niemożliwy !");
    EXPECT_EQ(reporter.error_beeps(), 1);
}

} // namespace
