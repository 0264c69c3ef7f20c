// The panel commands stepped one at a time on a scripted message-level link and virtual time:
// request bytes, status replies, the differential write and its reference, the read, the
// event log, the module lists and the SMS console reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "panel/comm_task.h"
#include "image/config_image.h"
#include "panel/event_log.h"
#include "link/link_kind.h"
#include "panel/panel_commands.h"
#include "panel/panel_status.h"
#include "platform/program_settings.h"
#include "platform/texts.h"
#include "image/program_values.h"
#include "image/section_structures.h"
#include "support/event_journal.h"
#include "support/local_time.h"
#include "support/fake_clock.h"
#include "support/fake_comm_window.h"
#include "support/recording_hooks.h"
#include "support/recording_editor_routines.h"
#include "support/recording_reporter.h"
#include "support/shipped_settings.h"
#include "support/scripted_panel_link.h"

namespace {

// Resets the global configuration state around each test and drives single commands through a
// scripted link, a fake window and a virtual clock, with statuses recorded in a journal and beeps,
// boxes and the cursor in a reporter.
class PanelCommandsTest : public ::testing::Test {
protected:
    const ShippedFactoryUserCode shipped_code_;   // the clear-codes text ends in it
    void SetUp() override
    {
        program_version = current_program_version;
        set_link_kind(LinkKind::cable);
        reset_configuration();
    }
    void TearDown() override
    {
        // Restores the cable link and the zeroed state, so a case that switches the link kind or
        // edits the image cannot affect the next test.
        set_link_kind(LinkKind::cable);
        reset_configuration();
        program_version = 0;
    }

    static void reset_configuration()
    {
        // Zeroes every section structure, so packing gives the zero fixture whose CRC
        // ZeroFixtureHasItsCatalogueCrc checks.
        for (const ImageSection& s : image_sections()) std::fill(s.structure.begin(), s.structure.end(), std::uint8_t{0});
        module_table = ModuleTable{};
        stored_module_table = ModuleTable{};
        main_status.fill(0);
        config_image = ConfigImage{};
        // With no reference image, the next write sends the whole image, as
        // WholeWriteThenOneChangedByte expects.
        forget_reference_image();
        event_count = 0;
    }

    // Builds the command as the task does, sends it, and handles its reply. The request bytes,
    // empty when nothing was sent.
    Bytes run(PanelCommand code, std::int32_t argument = 0, const Bytes& request = {})
    {
        // The queued request bytes start empty and are filled next; the fixture's message buffer
        // receives the built request.
        CommandStep step{task, link, code, argument, {}, message};
        std::copy(request.begin(), request.end(), step.request.bytes.begin());
        step.request.length = request.size();
        // Cleared before each build so the buffer holds no bytes from an earlier command.
        message.fill(0);
        // A length of 0 means the command table refused to build the request, as with a test SMS
        // on a LAN or bridge link; then nothing is sent and no reply is handled.
        const std::size_t length = build_request(panel_command_table(), step);
        if (length == 0) return {};
        const Bytes sent(message.begin(), message.begin() + static_cast<long>(length));
        // A send result of 0 or less skips the reply handler, which BuildsEachRequest uses to look
        // only at the request bytes.
        if (link.send(sent) <= 0) return sent;
        // Commands without a reply handler, such as the bolt and output commands, end here without
        // reading from the link.
        if (const auto& handle = panel_command_table().entry(code).handle_reply) handle(step);
        return sent;
    }

    std::vector<std::string> statuses() const
    {
        std::vector<std::string> out;
        // substr(8) strips the eight characters of "status: ", so "status: SMS wysłany" yields
        // "SMS wysłany".
        for (const auto& e : journal.matching("status: ")) out.push_back(e.what.substr(8));
        return out;
    }
    std::string last_status() const
    {
        const auto all = statuses();
        // Empty when the command set no status, which the status cases write as "".
        return all.empty() ? std::string() : all.back();
    }
    void clear_records()
    {
        // Clears the records but not the queued replies; tests that leave replies unread drain
        // them themselves.
        journal.clear();
        reporter.clear();
        link.sent.clear();
        link.receive_capacities.clear();
    }

    FakeClock clock;
    RecordingReporter reporter;
    EventJournal journal;
    // The link shares the fixture clock, so its waits advance virtual time rather than real time.
    ScriptedPanelLink link{clock};
    FakeCommWindow window{journal};
    CommTimings timings;
    // Declared after link, window and timings, so those members are constructed before the task
    // that is given them.
    Komunikacja task{link, window, timings};
    std::array<std::uint8_t, 200> message{};
};

// Raw byte view of an image, with offsets counted from the start of the ConfigImage object.
std::uint8_t* image_byte(ConfigImage& image, std::size_t offset) { return reinterpret_cast<std::uint8_t*>(&image) + offset; }

// Changes the byte at an image offset of the data area through the section structures (the
// input records come first in the data area).
void edit_image_byte(std::size_t offset, std::uint8_t value)
{
    // The offset must fall within the input records; with the data area at 406, as the difference
    // cases assume, image offset 500 is input byte 94, which a difference list shows as 0x5E.
    bytes_of(input_records)[offset - data_area_offset] = value;
}

Bytes image_bytes_of(const ConfigImage& image)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&image);
    // Covers the whole object, which the tests compare with what the link sent or received.
    return Bytes(p, p + sizeof image);
}

// --- requests -------------------------------------------------------------------------------

TEST(ClockPayload, CarriesLocalCalendarFields)
{
    const auto when = local_time(2024, 3, 5, 14, 7, 9) + std::chrono::milliseconds(300);
    // 300 ms is 44 mod 256; a Tuesday is weekday 3 counted from Sunday = 1.
    EXPECT_EQ(make_clock_payload(when), (ClockPayload{24, 3, 5, 14, 7, 9, 44, 3}));
}

// One built request: link kind, command, argument, queued module bytes and window texts, together
// with the bytes expected on the link.
struct RequestCase {
    const char* name;
    LinkKind kind;
    PanelCommand code;
    std::int32_t argument;
    Bytes queued;        // module request bytes of the queue entry
    PanelRequestTexts texts;
    Bytes expected;      // empty: nothing is sent
};

Bytes padded(Bytes head, std::size_t size)
{
    // Pads with zeros up to size; a head longer than size would be cut.
    head.resize(size, 0);
    return head;
}

TEST_F(PanelCommandsTest, BuildsEachRequest)
{
    // 170 'a' characters, ten more than the 160 the console request carries.
    const std::string long_console(170, 'a');
    const RequestCase cases[] = {
        {"read with a six-letter password", LinkKind::cable, cmd_read_config, 0, {}, {"408263", "", ""},
         {0x03, 0x34, 0x30, 0x38, 0x32, 0x36, 0x33}},
        {"read with a short password is NUL-padded", LinkKind::cable, cmd_read_config, 0, {}, {"4082", "", ""},
         {0x03, 0x34, 0x30, 0x38, 0x32, 0x00, 0x00}},
        {"read with a long password is cut to six", LinkKind::cable, cmd_read_config, 0, {}, {"40826399", "", ""},
         {0x03, 0x34, 0x30, 0x38, 0x32, 0x36, 0x33}},
        {"test SMS in the code page, zero-padded to 50", LinkKind::cable, cmd_test_sms, 0, {}, {"", "Test ąę", ""},
         padded({0x13, 0x54, 0x65, 0x73, 0x74, 0x20, 0xB9, 0xEA, 0x00}, 51)},
        {"test SMS with a character outside the code page", LinkKind::cable, cmd_test_sms, 0, {}, {"", "a€ж", ""},
         padded({0x13, 0x61, 0x80, 0x3F}, 51)},
        {"test SMS is not built on a direct LAN link", LinkKind::direct_lan, cmd_test_sms, 0, {}, {"", "Test", ""}, {}},
        {"test SMS is not built on a bridge link", LinkKind::bridge, cmd_test_sms, 0, {}, {"", "Test", ""}, {}},
        {"console text of 170 is cut to 160 without NUL", LinkKind::cable, cmd_sms_console, 0, {}, {"", "", long_console},
         padded({0x19}, 161)},
        {"all events", LinkKind::cable, cmd_read_events, 1, {}, {}, {0x04, 0x01}},
        {"the last events", LinkKind::cable, cmd_read_events, 0, {}, {}, {0x04, 0x00}},
        {"output on, low byte of the argument", LinkKind::cable, cmd_output_on, 0x103, {}, {}, {0x2C, 0x03}},
        {"output off", LinkKind::cable, cmd_output_off, 7, {}, {}, {0x2D, 0x07}},
        {"service mode on", LinkKind::cable, cmd_service_mode, 1, {}, {}, {0x31, 0x01}},
        {"radio receiver: ten request bytes", LinkKind::cable, cmd_radio_receiver, 0, {4, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {},
         {0x15, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"hub: 24 request bytes", LinkKind::cable, cmd_hub, 0, padded({9, 8}, 24), {}, padded({0x18, 9, 8}, 25)},
        {"I/O nodes: 32 request bytes", LinkKind::cable, cmd_io_nodes, 0, padded({1}, 32), {}, padded({0x2A, 1}, 33)},
        {"keypads: 32 request bytes", LinkKind::cable, cmd_keypads, 0, padded({2}, 32), {}, padded({0x2B, 2}, 33)},
        {"clear events: the code only", LinkKind::cable, cmd_clear_events, 0, {}, {}, {0x05}},
        {"bolt: the code only", LinkKind::cable, cmd_open_bolt, 0, {}, {}, {0x21}},
        {"picture on the cable", LinkKind::cable, cmd_picture1, 0, {}, {}, {0x26}},
        {"picture refused on a direct LAN link", LinkKind::direct_lan, cmd_picture2, 0, {}, {}, {}},
        {"picture refused on a server link", LinkKind::server, cmd_picture4, 0, {}, {}, {}},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        set_link_kind(c.kind);
        window.set_request_texts(c.texts);
        link.send_result = -1;   // only the request is of interest
        Bytes expected = c.expected;
        // The console expectation is the code 0x19 followed by 160 'a' bytes with no NUL, filled
        // in here rather than spelled out in the table.
        if (c.code == cmd_sms_console && !expected.empty()) std::fill(expected.begin() + 1, expected.end(), 'a');
        EXPECT_EQ(run(c.code, c.argument, c.queued), expected);
    }
}

TEST_F(PanelCommandsTest, ClockRequestShowsTheRedBarAndCarriesTheClock)
{
    clock.set_wall_time(local_time(2024, 3, 5, 14, 7, 9) + std::chrono::milliseconds(300));
    link.reply_status(1);
    // After the command code come the eight clock payload fields in order, for example year 24 as
    // 0x18 and hour 14 as 0x0E.
    EXPECT_EQ(run(cmd_set_clock), (Bytes{0x0D, 0x18, 0x03, 0x05, 0x0E, 0x07, 0x09, 0x2C, 0x03}));
    EXPECT_EQ(clock_payload, (ClockPayload{24, 3, 5, 14, 7, 9, 44, 3}));
    // The clock transfer shows one red progress entry, and the hourglass is off again once the
    // command ends.
    EXPECT_EQ(journal.matching("progress red").size(), 1u);
    EXPECT_FALSE(reporter.busy_cursor());
}

// --- status replies -------------------------------------------------------------------------

enum class Answer { success, failure, silence };

struct StatusCase {
    const char* name;
    PanelCommand code;
    Answer answer;
    const char* text;   // the last task status; "" none
    int info_beeps;
    int error_beeps;
    std::uint32_t waited_ms;   // at least this long for a silent panel
};

TEST_F(PanelCommandsTest, StatusRepliesShowTheirTextsAndBeeps)
{
    const StatusCase cases[] = {
        {"clear events", cmd_clear_events, Answer::success, "Zdarzenia skasowane", 1, 0, 0},
        {"clear events refused", cmd_clear_events, Answer::failure, "Błąd kasowania zdarzeń", 0, 1, 0},
        {"clear events, silence", cmd_clear_events, Answer::silence, "Błąd kasowania zdarzeń", 0, 1, 3000},
        {"clock", cmd_set_clock, Answer::success, "Czas centrali został ustawiony", 1, 0, 0},
        {"clock refused", cmd_set_clock, Answer::failure, "", 0, 0, 0},
        {"clock, silence", cmd_set_clock, Answer::silence, "", 0, 0, 2000},
        {"diagnostic on", cmd_diagnostic_on, Answer::success, "Tryb diagnostyczny włączony", 1, 0, 0},
        {"diagnostic on, silence", cmd_diagnostic_on, Answer::silence, "", 0, 0, 3000},
        {"diagnostic off", cmd_diagnostic_off, Answer::success, "Tryb diagnostyczny wyłączony", 1, 0, 0},
        {"diagnostic off refused", cmd_diagnostic_off, Answer::failure, "", 0, 0, 0},
        {"PIN", cmd_enter_pin, Answer::success, "Kod pin został wpisany", 1, 0, 0},
        {"PIN, silence", cmd_enter_pin, Answer::silence, "", 0, 0, 10000},
        {"test SMS", cmd_test_sms, Answer::success, "SMS wysłany", 1, 0, 0},
        {"test SMS refused", cmd_test_sms, Answer::failure, "Błąd wysłania smsa.", 0, 1, 0},
        {"test SMS, silence", cmd_test_sms, Answer::silence, "Błąd wysłania smsa.", 0, 1, 20000},
        {"radio receiver", cmd_radio_receiver, Answer::success, "Ustawienia zostały przesłane poprawnie", 1, 0, 0},
        {"hub refused", cmd_hub, Answer::failure, "Błąd przesłania danych", 0, 1, 0},
        {"I/O nodes, silence", cmd_io_nodes, Answer::silence, "Błąd przesłania danych", 0, 1, 10000},
        {"clear codes", cmd_clear_codes, Answer::success, "Kody skasowane, kod główny to: 6039", 1, 0, 0},
        {"clear codes refused", cmd_clear_codes, Answer::failure, "Błąd usuwania kodów !", 0, 1, 0},
        {"restart modem", cmd_restart_modem, Answer::success, "Modem został zrestartowany", 1, 0, 0},
        {"restart modem, silence", cmd_restart_modem, Answer::silence, "", 0, 1, 10000},
        {"restart panel", cmd_restart_panel, Answer::success, "Centrala została zrestartowana, czekaj..", 1, 0, 0},
        {"restart panel, silence", cmd_restart_panel, Answer::silence, "", 0, 0, 1000},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_records();
        // Module commands confirm with status 48 and refuse with 1, the others confirm with 1 and
        // refuse with 0; a silent case queues nothing.
        const bool module = c.code == cmd_radio_receiver || c.code == cmd_hub || c.code == cmd_io_nodes;
        if (c.answer == Answer::success) link.reply_status(module ? 48 : 1);
        if (c.answer == Answer::failure) link.reply_status(module ? 1 : 0);
        const std::uint32_t start = clock.now();
        // Each command gets 32 zero request bytes, enough for the longest module request, and must
        // have sent something.
        ASSERT_FALSE(run(c.code, 0, Bytes(32, 0)).empty());
        EXPECT_EQ(last_status(), c.text);
        EXPECT_EQ(reporter.info_beeps(), c.info_beeps);
        EXPECT_EQ(reporter.error_beeps(), c.error_beeps);
        // Together with the next check, the elapsed virtual time is at least waited_ms and below
        // waited_ms + 200; for a silent test SMS that means 20000 to 20199 ms.
        EXPECT_GT(clock.now() - start + 1, c.waited_ms);
        EXPECT_LT(clock.now() - start, c.waited_ms + 200);
        EXPECT_FALSE(reporter.busy_cursor());
        // Every queued reply has been read, so none is carried into the next case.
        EXPECT_EQ(link.replies_left(), 0u);
    }
}

TEST_F(PanelCommandsTest, ClearCodesTextEndsInTheConfiguredFactoryCode)
{
    // Saved so the settings can be restored after the cases and each case starts from the same
    // base.
    const ProgramSettings shipped = program_settings();
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        const char* shown;
        const char* box;   // nullptr: no box
    };
    const char* const missing = "W LumexaGSMManager.ini brakuje ustawienia [Defaults] FactoryUserCode.";
    const char* const too_long = "Ustawienie [Defaults] FactoryUserCode w LumexaGSMManager.ini jest dłuższe niż kod "
                                 "użytkownika (4 znaki). Używany jest jego początek.";
    // The code is cut to four characters, not four bytes: "ąę1źż" keeps "ąę1ź", and "ąęźż", eight
    // bytes in UTF-8, is kept whole.
    const Case cases[] = {
        {"configured", "1234", "Kody skasowane, kod główny to: 1234", nullptr},
        {"missing: no code of the program's own", std::nullopt, "Kody skasowane, kod główny to: ", missing},
        {"empty", "", "Kody skasowane, kod główny to: ", missing},
        {"too long: its first four used", "123456", "Kody skasowane, kod główny to: 1234", too_long},
        {"too long, cut between characters, not bytes", "ąę1źż", "Kody skasowane, kod główny to: ąę1ź", too_long},
        {"four two-byte characters are not too long", "ąęźż", "Kody skasowane, kod główny to: ąęźż", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_records();
        ProgramSettings settings = shipped;
        // Erased first so the nullopt case really has no value.
        settings.values.erase(factory_user_code_setting);
        if (c.setting) settings.values[factory_user_code_setting] = *c.setting;
        install_program_settings(settings);
        link.reply_status(1);
        run(cmd_clear_codes);
        EXPECT_EQ(last_status(), c.shown);
        // An unusable code writes no log line while the command runs; it is reported only by the
        // explicit call below.
        EXPECT_TRUE(reporter.log_lines().empty());
        // Shows one error box for a missing, empty or too long setting and none otherwise.
        report_unusable_factory_user_code();
        ASSERT_EQ(reporter.boxes().size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(reporter.boxes()[0].text, c.box);   // the key is named, never the value
            EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::error);
        }
    }
    // Restores the shipped settings so later tests see the configured factory code.
    install_program_settings(shipped);
}

TEST_F(PanelCommandsTest, CommandsWithoutReplyAwaitNothing)
{
    // These commands have no reply handler, so the queued status must stay in the link.
    for (const PanelCommand code : {cmd_open_bolt, cmd_keypads, cmd_output_on, cmd_output_off, cmd_service_mode}) {
        SCOPED_TRACE(code);
        clear_records();
        link.reply_status(1);   // must stay unread
        ASSERT_FALSE(run(code, 1, Bytes(32, 0)).empty());
        // No recorded receive capacity means the link was never asked for a reply.
        EXPECT_TRUE(link.receive_capacities.empty());
        // Reads the unread status away so the next command does not take it as its reply.
        link.receive(std::span<std::uint8_t>());
    }
}

// --- configuration write --------------------------------------------------------------------

// What the program sent in a write: the request and the data message.
struct WriteExchange {
    Bytes request;
    Bytes data;
};

// Write fixture whose helper answers the data message with queued acknowledgements and returns
// what was sent.
class ConfigWriteTest : public PanelCommandsTest {
protected:
    // Packs and takes the packed image as what the panel holds, as a read does; its hub has the
    // version that a write leaves.
    void panel_holds_packed_image()
    {
        // Entry 6 is the hub; its version is set to 20 before packing, the value a write leaves,
        // so the reference matches what a write would pack.
        stored_module_table.entries[6].software_version = 20;
        // Packing returns the image size on success.
        ASSERT_EQ(pack_config_image(), static_cast<int>(image_size));
        set_reference_image(config_image);
    }

    WriteExchange write(std::vector<std::int32_t> acknowledgements = {1})
    {
        // The acknowledgements are queued only when the second message, the data, goes out, so
        // they answer the data rather than the request.
        link.on_send = [&, acknowledgements](const Bytes&) {
            if (link.sent.size() == 2)
                for (std::int32_t a : acknowledgements) link.reply_status(a);
        };
        clear_records();
        WriteExchange x;
        x.request = run(cmd_write_config);
        // The second sent message is the data; when a write sends nothing, both fields stay empty.
        if (link.sent.size() > 1) x.data = link.sent[1];
        // Removed so later sends in the same test queue no further replies.
        link.on_send = nullptr;
        return x;
    }
};

TEST_F(ConfigWriteTest, ZeroFixtureHasItsCatalogueCrc)
{
    // Zeroed structures, panel versions 0.
    ASSERT_EQ(pack_config_image(), static_cast<int>(image_size));
    EXPECT_EQ(read_le16(config_image.crc), 0x5D39);
}

TEST_F(ConfigWriteTest, WholeWriteThenOneChangedByte)
{
    // The zero fixture with the hub's version raised to 20 by the write itself.
    const WriteExchange whole = write();
    // A whole write is the code 0x02, the image length in two little-endian bytes and two bytes of
    // the image CRC, as the CRC check in DifferenceIsAgainstWhatThePanelHolds bears out.
    EXPECT_EQ(whole.request, (Bytes{0x02, 0xBC, 0xCC, 0xD1, 0x26}));
    EXPECT_EQ(whole.data, image_bytes_of(config_image));
    EXPECT_EQ(last_status(), "Konfiguracja centrali przesłana poprawnie");

    edit_image_byte(500, 0x55);
    const WriteExchange diff = write();
    // A difference write is the code 0x30 and a two-byte little-endian length, here 3 for one
    // entry.
    EXPECT_EQ(diff.request, (Bytes{0x30, 0x03, 0x00, 0x8F, 0x72}));
    // Each entry is a two-byte little-endian offset within the data area and then the new value:
    // 500 - 406 = 94 = 0x5E, then 0x55.
    EXPECT_EQ(diff.data, (Bytes{0x5E, 0x00, 0x55}));
    // A confirmed difference write brings the reference up to date at that offset.
    EXPECT_EQ(*image_byte(reference_image, 500), 0x55);
}

struct DiffCase {
    const char* name;
    int changes;               // bytes changed from offset 406 on, one every 7
    bool config_error;
    Bytes expected_request_head;   // code and length
    std::size_t data_size;
};

TEST_F(ConfigWriteTest, ChoosesBetweenDifferenceAndWholeImage)
{
    const DiffCase cases[] = {
        {"66 changes: a 198-byte list", 66, false, {0x30, 198, 0}, 198},
        {"a 67th change: the whole image", 67, false, {0x02, 0xBC, 0xCC}, image_size},
        {"one change with the panel's configuration error", 1, true, {0x02, 0xBC, 0xCC}, image_size},
    };
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_configuration();
        panel_holds_packed_image();
        // Changes are 7 bytes apart from the start of the input records; 66 of them give 66 × 3 =
        // 198 bytes of entries, and one more switches to the whole image.
        for (int i = 0; i < c.changes; ++i) edit_image_byte(data_area_offset + 7 * static_cast<std::size_t>(i), 0xA5);
        // Bit 0x10 of status byte 71 makes even a single change go as a whole write.
        main_status[71] = c.config_error ? 0x10 : 0x00;
        const WriteExchange x = write();
        ASSERT_GE(x.request.size(), 3u);
        // Only the code and length are compared; the rest of the request depends on the data.
        EXPECT_EQ(Bytes(x.request.begin(), x.request.begin() + 3), c.expected_request_head);
        EXPECT_EQ(x.data.size(), c.data_size);
    }
}

TEST_F(ConfigWriteTest, NothingChangedSendsNothing)
{
    // The reference equals the packed image, so there is nothing to send.
    panel_holds_packed_image();
    const WriteExchange x = write();
    EXPECT_TRUE(x.request.empty());
    EXPECT_TRUE(link.sent.empty());
    // The command still ends as a success would: a status text, one info beep, the bar hidden and
    // the hourglass off.
    EXPECT_EQ(reporter.last_status(), "Nie zmieniono niczego w ustawieniach.");
    EXPECT_EQ(reporter.info_beeps(), 1);
    EXPECT_EQ(journal.texts().back(), "progress hidden");
    EXPECT_FALSE(reporter.busy_cursor());
}

// The panel holds what was read or written last, whatever packs happened in between.
TEST_F(ConfigWriteTest, DifferenceIsAgainstWhatThePanelHolds)
{
    const auto read_ok = [this] { panel_holds_packed_image(); };
    // Packing, as saving a file does, must leave the reference where the last read or write put
    // it.
    const auto save_file = [] { ASSERT_EQ(pack_config_image(), static_cast<int>(image_size)); };

    // read, edit X, save, edit Y, write: both changes go.
    read_ok();
    edit_image_byte(500, 0x11);
    save_file();
    edit_image_byte(600, 0x22);
    WriteExchange x = write();
    EXPECT_EQ(x.request[0], 0x30);
    // Both edits count against the read reference: 0x5E for offset 500 and 0xC2 = 600 - 406 for
    // offset 600.
    EXPECT_EQ(x.data, (Bytes{0x5E, 0x00, 0x11, 0xC2, 0x00, 0x22}));

    // read, save, write without an edit: nothing changed.
    reset_configuration();
    read_ok();
    save_file();
    x = write();
    EXPECT_TRUE(x.request.empty());

    // A write answered 0 makes the next one-byte change a whole write.
    reset_configuration();
    read_ok();
    edit_image_byte(500, 0x11);
    // The panel refuses the data with status 0.
    x = write({0});
    EXPECT_EQ(last_status(), "Błąd przesłania konfiguracji centrali, spróbuj ponownie.");
    EXPECT_EQ(reporter.error_beeps(), 1);
    // After a refused write the reference is dropped, since the panel may hold part of the data.
    EXPECT_FALSE(reference_valid);
    EXPECT_EQ(*image_byte(config_image, 500), 0);   // zeroed after the failure
    edit_image_byte(501, 0x12);
    x = write();
    // With no reference, a single change goes whole, and the last two request bytes are the CRC of
    // write_image.
    EXPECT_EQ(x.request, (Bytes{0x02, 0xBC, 0xCC, write_image.crc[0], write_image.crc[1]}));

    // A new identification, and a settings file read, forget what the panel held.
    for (const auto& forget : {std::function<void()>([] { apply_panel_identity(PanelIdentity{}); }),
                               std::function<void()>([] { forget_reference_image(); })}) {
        // Each way of forgetting is tried against a fresh read.
        reset_configuration();
        read_ok();
        forget();
        edit_image_byte(500, 0x11);
        x = write();
        // Code 0x02: a whole write despite only one changed byte.
        EXPECT_EQ(x.request[0], 0x02);
        EXPECT_EQ(x.data.size(), image_size);
    }
}

TEST_F(ConfigWriteTest, ModuleAcknowledgementsOnTheCableOnly)
{
    struct Case {
        const char* name;
        LinkKind kind;
        bool keypad, photo, hub;
        std::vector<std::int32_t> answers;
        std::vector<std::string> texts;   // after "Trwa zapis konfiguracji..."
        int errors;
        std::uint32_t paused_ms;          // the fixed pauses of the write
    };
    // Answers are consumed in order, the panel first and then the keypad and photo module; the
    // failing case pauses 1000 ms and the direct LAN case 3000 ms.
    const Case cases[] = {
        {"keypad and photo module acknowledge", LinkKind::cable, true, true, false, {1, 48, 48},
         {"Konfiguracja centrali przesłana poprawnie", "Konfiguracja QMV przesłana poprawnie",
          "Konfiguracja Peloq-4 przesłana poprawnie"}, 0, 0},
        {"keypad fails, photo module silent", LinkKind::cable, true, true, false, {1, 0},
         {"Konfiguracja centrali przesłana poprawnie", "Konfiguracja QMV, błąd przesłania",
          "Konfiguracja Peloq-4, błąd przesłania"}, 2, 1000},
        {"hub: its settings follow", LinkKind::cable, false, false, true, {1},
         {"Konfiguracja centrali przesłana poprawnie"}, 0, 0},
        {"direct LAN: a pause, no module acknowledgements", LinkKind::direct_lan, true, true, true, {1},
         {"Konfiguracja centrali przesłana poprawnie"}, 0, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_configuration();
        set_link_kind(c.kind);
        // The keypad at entry 2 and the photo module at entry 8 are taken from the stored table,
        // the hub at entry 6 from the live one.
        stored_module_table.entries[2].flags = c.keypad ? 1 : 0;
        stored_module_table.entries[8].flags = c.photo ? 1 : 0;
        module_table.entries[6].flags = c.hub ? 1 : 0;
        // Sleep total before the write, so only this case's pauses are measured.
        const std::uint64_t slept_before = clock.slept_ms();
        write(c.answers);
        // Status texts run: "Trwa zapis konfiguracji...", one text per acknowledged part, then the
        // last text once more.
        auto texts = statuses();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts.front(), "Trwa zapis konfiguracji...");
        texts.erase(texts.begin());
        texts.pop_back();   // the last text again, as the write ends
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(reporter.error_beeps(), c.errors);
        EXPECT_EQ(journal.matching("hub settings").size(), c.hub ? 1u : 0u);
        // A try of a status wait sleeps 1 ms; the fixed pauses are whole seconds.
        EXPECT_EQ((clock.slept_ms() - slept_before) / 1000 * 1000, c.paused_ms);
        EXPECT_EQ(stored_module_table.entries[6].software_version, 20);   // the hub's version raised
    }
}

// --- configuration read ---------------------------------------------------------------------

class ConfigReadTest : public PanelCommandsTest {
protected:
    // An image as the panel would send it: packed from the structures with input byte 0 = 0x77.
    ConfigImage panel_image()
    {
        // Marks input byte 0 so that a successful unpack is visible after the read.
        bytes_of(input_records)[0] = 0x77;
        pack_config_image();
        const ConfigImage image = config_image;
        // Structures and image are zeroed again so that only the read can bring back 0x77.
        bytes_of(input_records)[0] = 0;
        config_image = ConfigImage{};
        return image;
    }
};

TEST_F(ConfigReadTest, AcceptedImageIsUnpackedShownAndBecomesTheReference)
{
    const ConfigImage image = panel_image();
    RecordingHooks hooks;
    // Status 1 accepts the password, and the image follows as a second reply.
    link.reply_status(1);
    link.reply(image_bytes_of(image));
    run(cmd_read_config);
    EXPECT_EQ(bytes_of(input_records)[0], 0x77);
    EXPECT_TRUE(reference_valid);
    EXPECT_EQ(image_bytes_of(reference_image), image_bytes_of(image));
    EXPECT_EQ(statuses(), (std::vector<std::string>{"Start odczytu konfiguracji...", "Konfiguracja odczytana"}));
    EXPECT_EQ(reporter.info_beeps(), 1);
    // A completed read leaves the task's first_frame flag set.
    EXPECT_TRUE(task.first_frame);
    // The recording hooks saw the configuration shown exactly once.
    EXPECT_EQ(hooks.events, std::vector<std::string>{"show"});
    // The last receive asked for exactly one image.
    EXPECT_EQ(link.receive_capacities.back(), image_size);
}

TEST_F(ConfigReadTest, FailedReadsLeaveTheConfigurationAsItWas)
{
    struct Case {
        const char* name;
        LinkKind kind;
        std::function<void(ScriptedPanelLink&, const ConfigImage&)> panel;
        const char* text;
        bool image_left_unread;
    };
    const Case cases[] = {
        {"passwords differ", LinkKind::cable,
         [](ScriptedPanelLink& l, const ConfigImage& i) { l.reply_status(2); l.reply(image_bytes_of(i)); },
         "Hasła komunikacji nie są zgodne, odczyt jest niemożliwy !", true},
        {"image cut by whole blocks", LinkKind::cable,
         [](ScriptedPanelLink& l, const ConfigImage& i) {
             Bytes cut = image_bytes_of(i);
             // 51200 bytes, short of the whole image.
             cut.resize(51200);
             l.reply_status(1);
             l.reply(cut);
         },
         "Błąd odczytu konfiguracji!", false},
        {"S-frame with a wrong CRC", LinkKind::bridge,
         [](ScriptedPanelLink& l, const ConfigImage&) { l.reply_failure(); },
         "Błąd odczytu konfiguracji!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_configuration();
        clear_records();
        set_link_kind(c.kind);
        const ConfigImage image = panel_image();
        // Byte 5 is set and packed so that any change to the structures or the image by the failed
        // read would show.
        bytes_of(input_records)[5] = 0x33;
        pack_config_image();
        const Bytes before = image_bytes_of(config_image);
        c.panel(link, image);
        run(cmd_read_config);
        EXPECT_EQ(image_bytes_of(config_image), before);
        EXPECT_EQ(bytes_of(input_records)[5], 0x33);
        EXPECT_FALSE(reference_valid);
        EXPECT_EQ(last_status(), c.text);
        EXPECT_EQ(reporter.error_beeps(), 1);
        // After a password refusal the image reply is never read.
        EXPECT_EQ(link.replies_left(), c.image_left_unread ? 1u : 0u);
        EXPECT_FALSE(reporter.busy_cursor());
        while (link.replies_left() > 0) link.receive(std::span<std::uint8_t>());
    }
}

TEST_F(ConfigReadTest, ImageThatDoesNotUnpackIsReportedAndNotTheReference)
{
    // Clears the reference before the read, as a new identification does.
    apply_panel_identity(PanelIdentity{});
    ConfigImage image = panel_image();
    // An entry count of 0 makes the image fail to unpack although it arrives whole.
    image.entry_count = 0;
    link.reply_status(1);
    link.reply(image_bytes_of(image));
    run(cmd_read_config);
    EXPECT_EQ(last_status(), "Błąd odczytu konfiguracji!");
    EXPECT_EQ(reporter.error_beeps(), 1);
    EXPECT_EQ(reporter.info_beeps(), 0);
    EXPECT_FALSE(reference_valid);

    clear_records();
    // Acknowledges the data message so the write completes.
    link.on_send = [&](const Bytes&) { if (link.sent.size() == 2) link.reply_status(1); };
    run(cmd_write_config);
    ASSERT_FALSE(link.sent.empty());
    // The image that failed to unpack never became the reference, so the write is whole.
    EXPECT_EQ(link.sent[0][0], 0x02);
    EXPECT_EQ(link.sent[1].size(), image_size);
}

TEST_F(ConfigReadTest, BridgeLinkReadsWithoutAStatusWait)
{
    set_link_kind(LinkKind::bridge);
    link.reply(image_bytes_of(panel_image()));
    run(cmd_read_config);
    EXPECT_EQ(last_status(), "Konfiguracja odczytana");
    // On a bridge link no status is awaited: the only receive is the image itself.
    EXPECT_EQ(link.receive_capacities, std::vector<std::size_t>{image_size});
}

// --- event log ------------------------------------------------------------------------------

Bytes chunk_of(std::uint8_t fill) { return Bytes(1600, fill); }

TEST_F(PanelCommandsTest, ChunkedEventReader)
{
    struct Case {
        const char* name;
        std::int32_t count;
        std::size_t chunks_sent;
        bool read;
        std::vector<std::string> progress;   // the "Odczytano:" texts
        bool shown;
    };
    // Each 1600-byte chunk holds 100 events, as the progress texts 0, 100 and 200 show, so 250
    // events take 3 chunks and 0 events still take one.
    const Case cases[] = {
        {"no events: one chunk, nothing shown", 0, 1, true, {"Odczytano:0"}, false},
        {"250 events: three chunks", 250, 3, true, {"Odczytano:0", "Odczytano:100", "Odczytano:200"}, true},
        {"10099 events: 101 chunks fill the log", 10099, 101, true, {}, true},
        {"10100 events are refused", 10100, 0, false, {}, false},
        {"a negative count is refused", -1, 0, false, {}, false},
        {"a chunk missing", 250, 2, false, {"Odczytano:0", "Odczytano:100"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_records();
        // The first reply is the event count, then one chunk per 100 events, each filled with its
        // own number.
        link.reply(status_word(c.count));
        for (std::size_t i = 0; i < c.chunks_sent; ++i) link.reply(chunk_of(static_cast<std::uint8_t>(i + 1)));
        // Argument 1 asks for all events.
        run(cmd_read_events, 1);
        std::vector<std::string> progress;
        for (const std::string& s : statuses())
            if (s.rfind("Odczytano:", 0) == 0) progress.push_back(s);
        // For 10099 events the 101 progress texts are not listed.
        if (c.count < 10000) {
            EXPECT_EQ(progress, c.progress);
        }
        EXPECT_EQ(link.replies_left(), 0u);
        EXPECT_EQ(journal.matching("events shown").size(), c.shown ? 1u : 0u);
        EXPECT_EQ(event_count, c.read ? c.count : 0);
        EXPECT_EQ(last_status(), c.read ? "Zdarzenia odczytane pomyślnie" : "Błąd odczytu zdarzeń !");
        if (c.read && c.chunks_sent == 101) {
            // Event 10099 ends the 101st chunk, whose bytes were all 101.
            EXPECT_EQ(event_log[10099].reserved_13[2], 101);
        }
        // The bar is hidden on every path, a refusal included.
        EXPECT_EQ(journal.texts().back(), "progress hidden");
        while (link.replies_left() > 0) link.receive(std::span<std::uint8_t>());
    }
}

TEST_F(PanelCommandsTest, RemoteEventReaderAndItsFallback)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedPanelLink&)> panel;
        int retry_texts;       // "Błąd odczytu zdarzeń, spróbuj ponownie !"
        bool fell_back;        // the chunked reader ran on the same link
        std::int32_t events;   // event_count at the end
    };
    // A blob holds 16 bytes per event, 48 for 3 and 161600 for 10100; the blob path takes 10100
    // events, which the chunked reader refuses.
    const Case cases[] = {
        {"count and blob", [](ScriptedPanelLink& l) { l.reply(status_word(3)); l.reply(Bytes(48, 7)); }, 0, false, 3},
        {"10100 events in one blob", [](ScriptedPanelLink& l) { l.reply(status_word(10100)); l.reply(Bytes(161600, 7)); }, 0, false, 10100},
        {"count missing: three tries, then chunks",
         [](ScriptedPanelLink& l) {
             // Three failures to read the count, each with a retry text, before the chunked reader
             // takes over.
             for (int i = 0; i < 3; ++i) l.reply_failure();
             l.reply(status_word(5));
             l.reply(chunk_of(1));
         },
         3, true, 5},
        {"10101 refused at once, then chunks",
         [](ScriptedPanelLink& l) {
             // 10101 is refused at once with one retry text; the chunked reader then reads a count
             // of 0 and one chunk.
             l.reply(status_word(10101));
             l.reply(status_word(0));
             l.reply(chunk_of(1));
         },
         1, true, 0},
        {"no events: the chunked reader follows",
         [](ScriptedPanelLink& l) {
             l.reply(status_word(0));
             // An empty blob for a count of 0 also hands over to the chunked reader.
             l.reply(Bytes());
             l.reply(status_word(0));
             l.reply(chunk_of(1));
         },
         0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_records();
        // On the bridge link events are read remotely first.
        set_link_kind(LinkKind::bridge);
        c.panel(link);
        run(cmd_read_events, 1);
        EXPECT_EQ(static_cast<int>(journal.matching("status: Błąd odczytu zdarzeń, spróbuj ponownie !").size()), c.retry_texts);
        // This status text appears only when the chunked reader starts.
        EXPECT_EQ(journal.matching("status: Start odczytu zdarzeń ilość:").size(), c.fell_back ? 1u : 0u);
        EXPECT_EQ(event_count, c.events);
        EXPECT_EQ(journal.matching("events shown").size(), c.events > 0 ? 1u : 0u);
        EXPECT_EQ(link.replies_left(), 0u);
        while (link.replies_left() > 0) link.receive(std::span<std::uint8_t>());
    }
}

// --- module lists ---------------------------------------------------------------------------

TEST_F(PanelCommandsTest, DeviceListAndDetection)
{
    // 198 bytes numbered 0 to 197, so a misplaced byte shows.
    Bytes list(198);
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<std::uint8_t>(i);

    link.reply(list);
    run(cmd_read_devices);
    EXPECT_EQ(Bytes(bytes_of(module_table).begin(), bytes_of(module_table).begin() + 198), list);
    // A list read copies into both the live and the stored table.
    EXPECT_EQ(Bytes(bytes_of(stored_module_table).begin(), bytes_of(stored_module_table).begin() + 198), list);
    EXPECT_EQ(last_status(), "Lista urządzeń odczytana");

    clear_records();
    const ModuleTable before = module_table;
    // A 100-byte list is too short: both tables stay as they were.
    link.reply(Bytes(list.begin(), list.begin() + 100));
    run(cmd_read_devices);
    EXPECT_EQ(std::memcmp(&module_table, &before, sizeof before), 0);
    EXPECT_EQ(last_status(), "Błąd odczytu listy urządzeń !");
    EXPECT_EQ(reporter.error_beeps(), 1);

    clear_records();
    detected_modules_pending = false;
    // Records the editor calls made while the detected modules are offered.
    RecordingEditorRoutines editor;
    const std::uint32_t start = clock.now();
    link.reply(list);
    run(cmd_detect_modules);
    // Detection takes at least 1000 ms of virtual time before the list is read.
    EXPECT_GE(clock.now() - start, 1000u);
    // The device-list view offered the detected modules for picking, which used up the flag.
    EXPECT_EQ(editor.calls(), (std::vector<std::string>{"pick_detected_modules", "update_io_totals"}));
    EXPECT_FALSE(detected_modules_pending);
    // The detected list lands in detected_modules while module_table stays as it was.
    EXPECT_EQ(Bytes(detected_modules.begin(), detected_modules.end()), list);
    EXPECT_EQ(last_status(), "Lista urządzeń odczytana");
    EXPECT_EQ(std::memcmp(&module_table, &before, sizeof before), 0);

    clear_records();
    detected_modules_pending = false;
    // A 10-byte list fails detection without leaving the pending flag set.
    link.reply(Bytes(10, 1));
    run(cmd_detect_modules);
    EXPECT_FALSE(detected_modules_pending);
    EXPECT_EQ(last_status(), "Błąd odczytu listy urządzeń!");
    EXPECT_FALSE(reporter.busy_cursor());
}

// --- SMS console ----------------------------------------------------------------------------

TEST(SmsReplyText, CutsPaddingAndConvertsTheCodePage)
{
    // over_blocks tells whether the reply came in blocks, whose trailing 0x1A padding is then cut;
    // otherwise the first NUL ends the text.
    struct Case { const char* name; Bytes bytes; bool over_blocks; std::string text; };
    Bytes no_nul(330, 'x');
    const Case cases[] = {
        {"code-page letters", {'s', 't', 'a', 'n', ' ', 0xB9, 0xEA, 0}, true, "stan ąę"},
        {"markup stays text", {'<', 'b', '>', 'x', '<', '/', 'b', '>', 0}, true, "<b>x</b>"},
        {"block padding cut", {'o', 'k', 0x1A, 0, 0, 0}, true, "ok"},
        {"a lone padding byte cut", {'o', 'k', 0x1A}, true, "ok"},
        {"padding kept off blocks, the NUL ends it", {'o', 'k', 0, 0x1A, 0}, false, "ok"},
        {"330 bytes without NUL taken whole", no_nul, true, std::string(330, 'x')},
        {"nothing received", {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sms_reply_text(c.bytes, c.over_blocks), c.text);
    }
}

TEST_F(PanelCommandsTest, ConsoleReplyIsAppendedAsOneLine)
{
    window.set_request_texts({"", "", "STAN"});
    link.reply({'<', 'i', '>', 0xB3, 0});
    // The console request is the code and 160 text bytes, and the reply is read with room for 330.
    EXPECT_EQ(run(cmd_sms_console).size(), 161u);
    EXPECT_EQ(journal.matching("sms reply: ").back().what, "sms reply: <i>ł");
    EXPECT_EQ(link.receive_capacities, std::vector<std::size_t>{330});

    journal.clear();
    run(cmd_sms_console);
    // A second run with no reply queued still appends an empty reply line.
    EXPECT_EQ(journal.matching("sms reply: ").back().what, "sms reply: ");
}

} // namespace

// A configuration transfer whose request did not go out (found by the link fault test): it used
// to end without a word, with the bar shown and the hourglass on.
TEST_F(PanelCommandsTest, TransferWhoseRequestIsNotSentEndsWithItsFailure)
{
    struct Case {
        PanelCommand code;
        const char* failure;
    };
    // Each transfer has its own failure text, looked up by its id.
    for (const Case c : {Case{cmd_write_config, "IDS_578"}, Case{cmd_read_config, "IDS_582"}}) {
        SCOPED_TRACE(c.code);
        clear_records();
        // A valid reference is set first, to see whether the failed send drops it.
        set_reference_image(ConfigImage{});
        // Every send fails, so the request never leaves.
        link.send_result = -1;
        CommandStep step{task, link, c.code, 0, {}, message};
        // The step reports not_sent, and still shows the failure, beeps and hides the bar.
        EXPECT_EQ(carry_out_step(panel_command_table(), step), StepOutcome::not_sent);
        EXPECT_EQ(last_status(), text(c.failure));
        EXPECT_EQ(reporter.error_beeps(), 1);
        EXPECT_FALSE(reporter.busy_cursor());
        EXPECT_EQ(journal.texts().back(), "progress hidden");
        // The panel may hold part of a write, so the next one is whole; a read changes nothing.
        EXPECT_EQ(reference_valid, c.code != cmd_write_config);
    }
}
