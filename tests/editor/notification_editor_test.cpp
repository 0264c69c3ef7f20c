// notification_editor_test.cpp - the notification grids on real widgets, the modal editor driven
// inside its own loop, and the main window's buttons that open it on their blocks.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBox>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "image/cipher.h"
#include "image/config_image.h"
#include "editor/pages/comm_page.h"
#include "editor/shell/main_window.h"
#include "editor/parts/option_lists.h"
#include "editor/dialogs/notification_editor.h"
#include "editor/pages/temperature_page.h"
#include "editor_fixture.h"
#include "image/section_structures.h"
#include "image/settings_file.h"
#include "support/configuration_state.h"
#include "support/qt/notification_editor_driver.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies n bytes of the object's memory from offset, so a test can check a field by its place in
// the stored layout.
Bytes bytes_of(const void* p, std::size_t offset, std::size_t n)
{
    const auto* b = static_cast<const std::uint8_t*>(p) + offset;
    return Bytes(b, b + n);
}

// Every field gets a distinct value, the reserved bytes included, so a test can tell which bytes
// the grids rewrite and which they must pass through; voice is copied without a NUL, and photos[3]
// uses channel 9, which no list item matches.
NotificationBlock sample_block()
{
    NotificationBlock block{};
    block.sms_to = 0x05;
    block.email_to = 0x80;
    std::strcpy(block.text, "Zalanie piwnicy");
    std::memcpy(block.voice, "12m", 3);
    block.voice_end = 0x21;
    std::memcpy(block.tcp_code, "E7", 2);
    block.photos[0] = {10, 1};
    block.photos[3] = {7, 9};
    block.reserved_51[0] = 0x51;
    block.options = 0x3;
    std::memcpy(block.reserved_56, "\x56\x57\x58\x59", 4);
    return block;
}

// Object names the grids take from their page; the first test finds the grids by these names.
constexpr NotificationGridNames page_names{"page_recipients", "page_text", "page_sequence"};

struct NotificationGridsTest : testing::Test {
    // The constructor body runs after trio is built, so the option lists are filled once the grids
    // exist and before each test body.
    NotificationGridsTest() { fill_option_lists(); }
    OffscreenTrio trio{page_names};
    SettingsGrid& recipients = *trio.grids->recipients;
    SettingsGrid& text = *trio.grids->text;
    SettingsGrid& sequence = *trio.grids->sequence;
};

TEST_F(NotificationGridsTest, GridsCarryTheNamesTheirPageGives)
{
    EXPECT_EQ(trio.host.findChild<SettingsGrid*>("page_recipients"), &recipients);
    EXPECT_EQ(trio.host.findChild<SettingsGrid*>("page_text"), &text);
    EXPECT_EQ(trio.host.findChild<SettingsGrid*>("page_sequence"), &sequence);
    EXPECT_EQ(recipients.columnCount(), 9);
    EXPECT_EQ(recipients.rowCount(), 5);
    EXPECT_EQ(text.columnCount(), 2);
    EXPECT_EQ(text.rowCount(), 6);
    EXPECT_EQ(sequence.columnCount(), 5);
    EXPECT_EQ(sequence.rowCount(), 3);
}

TEST_F(NotificationGridsTest, BlockIsShownInTheThreeGrids)
{
    NotificationBlock block = sample_block();
    block.options = 0;
    // With options 0 the sequence grid is hidden. Recipients row 1 shows sms_to 0x05 as bits 0 and
    // 2, ticking columns 1 and 3; row 4 shows email_to 0x80 as bit 7, ticking column 8.
    notification_block_to_grids(block, recipients, text, sequence);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(recipients.checked(k, 1), k == 1 || k == 3);   // byte 0 = 05
        EXPECT_EQ(recipients.checked(k, 4), k == 8);
    }
    EXPECT_EQ(text.cell(1, 0), "Zalanie piwnicy");
    EXPECT_EQ(text.cell(1, 1), "E7");
    // voice 12m is shown with its characters split by commas.
    EXPECT_EQ(text.cell(1, 2), "1,2,m");
    EXPECT_FALSE(text.checked(1, 3));
    EXPECT_TRUE(sequence.isHidden());
    EXPECT_EQ(sequence.cell(1, 1), "10");
    EXPECT_EQ(sequence.cell(1, 2), "CH1");
    EXPECT_EQ(sequence.cell(4, 2), "?????");   // channel byte 9 is no item
}

TEST_F(NotificationGridsTest, ValidBlockTravelsUnchangedAndForeignBytesSurviveEdits)
{
    NotificationBlock block = sample_block();
    // Channel 9 is swapped for 2 so every field has a valid shown form and the round trip must
    // give back the same bytes.
    block.photos[3].channel = 2;
    const NotificationBlock stored = trio.show_and_store(block);
    EXPECT_EQ(std::memcmp(&stored, &block, sizeof block), 0);

    notification_block_to_grids(block, recipients, text, sequence);
    // Ticking column 2 of row 2 sets bit 1 of byte 1, which gives 0x02.
    recipients.set_check_box(2, 2, true);
    text.set_cell(1, 0, "inny tekst");
    text.set_check_box(1, 5, true);
    sequence.set_cell(2, 1, "99");
    NotificationBlock edited = block;
    notification_block_from_grids(edited, recipients, text, sequence);
    // Bytes 40, 51 and 56 to 59 hold what sample_block put in voice_end, reserved_51 and
    // reserved_56, and the edits must leave them as they were.
    EXPECT_EQ(bytes_of(&edited, 1, 1), Bytes{0x02});
    EXPECT_EQ(bytes_of(&edited, 40, 1), Bytes{0x21});
    EXPECT_EQ(bytes_of(&edited, 51, 1), Bytes{0x51});
    EXPECT_EQ(bytes_of(&edited, 56, 4), (Bytes{0x56, 0x57, 0x58, 0x59}));
}

TEST_F(NotificationGridsTest, TextIsShownBoundedAndStoredAsThirtyCharacters)
{
    // Fills text up to its last byte with no terminator.
    NotificationBlock no_nul{};
    std::memset(no_nul.text, 'x', sizeof no_nul.text);
    struct Case {
        const char* name;
        NotificationBlock block;
        const char* typed;   // nullptr: the shown text is stored as it stands
        std::string shown;
        std::string stored;
    };
    // A full unterminated text shows as 31 characters but is stored as 30; a 35-character entry
    // keeps its first 30, with ł becoming one CP1250 byte, so 20 + 1 + 9 characters.
    const Case cases[] = {
        {"text without its NUL", no_nul, nullptr, std::string(31, 'x'), std::string(30, 'x')},
        {"35 typed characters", NotificationBlock{}, "Czujnik w piwnicy zgłasza alarm!!ab", "",
         "Czujnik w piwnicy zg\xB3" "asza alar"},   // CP1250
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationBlock block = c.block;
        notification_block_to_grids(block, recipients, text, sequence);
        EXPECT_EQ(text.cell(1, 0), QString::fromStdString(c.shown));
        // A case without typed text stores the text as it was shown.
        if (c.typed) text.set_cell(1, 0, QString::fromUtf8(c.typed));
        notification_block_from_grids(block, recipients, text, sequence);
        EXPECT_EQ(std::string(block.text), c.stored);
    }
}

TEST_F(NotificationGridsTest, SequenceCellsStoreTimesAndChannels)
{
    notification_block_to_grids(NotificationBlock{}, recipients, text, sequence);
    const char* times[] = {"10", "0", "250", "5"};
    const char* channels[] = {"CH1", "Brak", "CH4", "?????"};
    for (int i = 0; i < 4; ++i) {
        sequence.set_cell(i + 1, 1, times[i]);
        sequence.set_cell(i + 1, 2, channels[i]);
    }
    NotificationBlock block{};
    notification_block_from_grids(block, recipients, text, sequence);
    EXPECT_EQ(bytes_of(&block, 43, 8), (Bytes{0x0A, 0x01, 0x00, 0x00, 0xFA, 0x04, 0x05, 0xFF}));
}

TEST_F(NotificationGridsTest, CellEditorsFollowTheirRows)
{
    notification_block_to_grids(NotificationBlock{}, recipients, text, sequence);
    // The grid is shown so its cell editors can open.
    sequence.show();
    QSpinBox* spin = open_cell_editor<QSpinBox>(sequence, 1, 1);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 250);
    sequence.end_editing();
    QComboBox* combo = open_cell_editor<QComboBox>(sequence, 2, 2);
    ASSERT_NE(combo, nullptr);
    // Row 2 of the sequence grid edits through a combo of camera_channels and row 1 through a 0 to
    // 250 spin box, while the text cell uses a line edit limited to 30.
    EXPECT_EQ(combo->count(), camera_channels.size());
    EXPECT_EQ(combo->itemText(4), "CH4");
    sequence.end_editing();
    QLineEdit* line = open_cell_editor<QLineEdit>(text, 1, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->maxLength(), 30);
}

TEST_F(NotificationGridsTest, CellStillInItsEditorIsStoredAsTyped)
{
    notification_block_to_grids(sample_block(), recipients, text, sequence);
    QLineEdit* line = open_cell_editor<QLineEdit>(text, 1, 2);
    ASSERT_NE(line, nullptr);
    line->clear();
    QTest::keyClicks(line, "1, 2, 3, 4, 5");
    NotificationBlock block = sample_block();
    notification_block_from_grids(block, recipients, text, sequence);
    // The typed commas and spaces are not stored: 1, 2, 3, 4, 5 becomes the five digits at offset
    // 35.
    EXPECT_EQ(bytes_of(&block, 35, 5), (Bytes{0x31, 0x32, 0x33, 0x34, 0x35}));
    // Reading the grids commits the open editor and ends the editing.
    EXPECT_FALSE(text.editing());
}

struct NotificationEditorTest : EditorTest {
    // As in the grids fixture, the option lists are filled after the editor member is built.
    NotificationEditorTest() { fill_option_lists(); }
    NotificationEditor editor;
};

TEST_F(NotificationEditorTest, OpensModalUnderItsCaptionInTheActiveLanguage)
{
    set_active_language(language_english);
    // Made after the language switch, so it starts in English.
    NotificationEditor english_time_editor;
    NotificationBlock block{};
    // act_in_editor is set up before edit_notification, which shows the editor modally and runs
    // the action inside its loop; each action ends by closing the editor, and that ends
    // edit_notification.
    act_in_editor(english_time_editor, [](NotificationEditor& e) {
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(e.windowTitle(), "Notification editor");
        EXPECT_EQ(e.size(), QSize(435, 459));
        // The caption is shown as plain text, so the tags stay literal.
        EXPECT_EQ(e.req_caption->text(), "<b>T1</b>");
        EXPECT_EQ(e.req_caption->textFormat(), Qt::PlainText);
        EXPECT_EQ(e.inputs_sendgrid_viol->cell(0, 1), "SMS to:");
        EXPECT_EQ(e.inputs_sendtext_viol->cell(0, 3), "Attach photo sequence to MMS/e-mail");
        EXPECT_EQ(e.inputs_sendseq_viol->cell(0, 2), "Video input");
        EXPECT_TRUE(e.BitBtn1->isDefault());
        e.BitBtn2->click();
    });
    english_time_editor.edit_notification("<b>T1</b>", block);
    EXPECT_FALSE(english_time_editor.isVisible());
}

TEST_F(NotificationEditorTest, OkStoresTheGridsIncludingACellStillInItsEditor)
{
    NotificationBlock block = sample_block();
    act_in_editor(editor, [](NotificationEditor& e) {
        // Ticking column 2 of row 1 adds bit 1 to sms_to, so 0x05 becomes 0x07.
        click_cell(*e.inputs_sendgrid_viol, 2, 1);
        QLineEdit* line = open_cell_editor<QLineEdit>(*e.inputs_sendtext_viol, 1, 0);
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line, std::string(35, 'w').c_str());   // replaces the text; 30 are kept
        e.BitBtn1->click();
    });
    editor.edit_notification("T1", block);
    EXPECT_EQ(block.sms_to, 0x07);
    EXPECT_EQ(std::string(block.text), std::string(30, 'w'));
}

TEST_F(NotificationEditorTest, CancelEscapeAndCloseBoxLeaveTheBlockAndItsNextShowing)
{
    // Each way out must leave the block as it was and must not carry the unsaved edits into the
    // next showing.
    struct Case { const char* name; std::function<void(NotificationEditor&)> leave; };
    const Case cases[] = {
        {"Cancel", [](NotificationEditor& e) { e.BitBtn2->click(); }},
        {"Escape", [](NotificationEditor& e) { QTest::keyClick(&e, Qt::Key_Escape); }},
        {"close box", [](NotificationEditor& e) { e.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NotificationBlock before = sample_block();
        NotificationBlock block = before;
        act_in_editor(editor, [&c](NotificationEditor& e) {
            click_cell(*e.inputs_sendgrid_viol, 5, 3);
            e.inputs_sendtext_viol->set_cell(1, 1, "XY");
            c.leave(e);
        });
        editor.edit_notification("T1", block);
        EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
        // Reopening shows the block afresh: the tick at column 5, row 3 is gone and the tcp cell
        // shows E7 again.
        act_in_editor(editor, [](NotificationEditor& e) {
            EXPECT_FALSE(e.inputs_sendgrid_viol->checked(5, 3));
            EXPECT_EQ(e.inputs_sendtext_viol->cell(1, 1), "E7");
            e.BitBtn2->click();
        });
        editor.edit_notification("T1", block);
    }
}

TEST_F(NotificationEditorTest, UntickingPhotosHidesTheSequenceWhichOkStillStores)
{
    NotificationBlock block = sample_block();
    act_in_editor(editor, [](NotificationEditor& e) {
        EXPECT_TRUE(e.inputs_sendseq_viol->isVisible());
        // Unticking the photo row hides the sequence grid; an edit made to the grid while it is
        // hidden is still stored by OK.
        click_cell(*e.inputs_sendtext_viol, 1, 3);
        EXPECT_FALSE(e.inputs_sendseq_viol->isVisible());
        e.inputs_sendseq_viol->set_cell(2, 1, "33");
        click_cell(*e.inputs_sendtext_viol, 1, 4);   // another check box leaves it hidden
        EXPECT_FALSE(e.inputs_sendseq_viol->isVisible());
        e.BitBtn1->click();
    });
    editor.edit_notification("T1", block);
    // options starts at 0x3 in sample_block and ends at 0 after the two clicks.
    EXPECT_EQ(block.options, 0u);
    EXPECT_EQ(block.photos[1].time, 33);
}

TEST_F(NotificationEditorTest, EnterInACellEditorEndsEditingWithoutOk)
{
    NotificationBlock block = sample_block();
    act_in_editor(editor, [](NotificationEditor& e) {
        QLineEdit* line = open_cell_editor<QLineEdit>(*e.inputs_sendtext_viol, 1, 1);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, "AB");
        // Return in the cell editor commits AB and ends the editing without pressing the default
        // OK; processEvents lets that finish before the editor is checked.
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(e.isVisible());
        QTest::keyClick(e.BitBtn1, Qt::Key_Return);   // now Enter presses OK
    });
    editor.edit_notification("T1", block);
    // AB replaces E7 at offset 41.
    EXPECT_EQ(bytes_of(&block, 41, 2), (Bytes{'A', 'B'}));
}

// The main window with the editor made at start-up, as the program entry makes them.
struct OpenerTest : EditorTestWithData {
    std::unique_ptr<MainWindow> window = start_main_window();
    NotificationEditor editor;

    OpenerTest() { fill_option_lists(); }

    // Clicks the button, checks the editor's caption, ticks phone 1 for SMS and leaves by OK.
    void open_tick_and_ok(const char* button, const QString& caption)
    {
        auto* b = window->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        // The action is set up before the click because the click opens the editor modally.
        act_in_editor(editor, [caption](NotificationEditor& e) {
            EXPECT_EQ(e.req_caption->text(), caption);
            click_cell(*e.inputs_sendgrid_viol, 1, 1);
            e.BitBtn1->click();
        });
        b->click();
    }
};

// record and size span the whole structure; offset is the first byte of the block the button
// edits, and a tick at column 1, row 1 sets that byte to 0x01.
struct OpenerCase { const char* button; std::uint8_t* record; std::size_t size; std::size_t offset; const char* caption; };

TEST_F(OpenerTest, EachButtonEditsItsOwnBlockUnderItsCaption)
{
    // All records start zeroed, so the only changes are the ticked byte and, for the intercom, its
    // markers.
    std::memset(temp_sensors, 0, sizeof temp_sensors);
    std::memset(&analog_input, 0, sizeof analog_input);
    std::memset(&intercom_settings, 0, sizeof intercom_settings);
    std::memset(event_notifications, 0, sizeof event_notifications);
    // Sensor 2 shows as T3 in the captions that name it; the two captions taken from the name
    // field show Kotłownia.
    page_of<TemperaturePage>(*window).edited_sensor = 2;
    page_of<TemperaturePage>(*window).name_edit->setText("Kotłownia");
    auto* sensor = reinterpret_cast<std::uint8_t*>(&temp_sensors[2]);
    auto* analog = reinterpret_cast<std::uint8_t*>(&analog_input);
    // Each event entry holds two blocks, the start block at 0 and the end block at 60.
    const auto event = [](int entry) { return reinterpret_cast<std::uint8_t*>(&event_notifications[entry]); };
    constexpr std::size_t entry_size = sizeof(EventNotification);
    const OpenerCase cases[] = {
        {"temp1_send", sensor, sizeof(TempSensor), 44, "Kotłownia"},
        {"AdvGlassButton11", sensor, sizeof(TempSensor), 104, "Kotłownia"},
        {"grad_send", sensor, sizeof(TempSensor), 164, "Alarm gradientu T3"},
        {"temp_fail_send", sensor, sizeof(TempSensor), 224, "Awaria czujnika T3"},
        {"analogwysokibutton", analog, sizeof(AnalogInput), 44, "Alarm wejście AI stan wysoki"},
        {"analogniskibutton", analog, sizeof(AnalogInput), 104, "Alarm wejście AI stan niski"},
        {"analoggradientbutton", analog, sizeof(AnalogInput), 164, "Alarm gradientu wejścia AI"},
        {"kempowiadomienie", reinterpret_cast<std::uint8_t*>(&intercom_settings), sizeof(IntercomSettings), 8,
         "Powiadomienie Kemo-1"},
        {"evt_alarm_button", event(0), entry_size, 0, "Powiadomienie dla: Alarm początek"},
        {"evt_alarmend_button", event(0), entry_size, 60, "Powiadomienie dla: Alarm koniec"},
        {"evt_arm_button", event(1), entry_size, 0, "Powiadomienie dla: Uzbrojenie"},
        {"evt_disarm_button", event(1), entry_size, 60, "Powiadomienie dla: Rozbrojenie"},
        {"evt_lowdcstart_button", event(2), entry_size, 0, "Powiadomienie dla: Niskie napięcie zasilania <11V"},
        {"evt_lowdcend_button", event(2), entry_size, 60, "Powiadomienie dla: Napięcie zasilania ok"},
        {"failstart", event(3), entry_size, 0, "Powiadomienie dla: Awaria początek"},
        {"failend", event(3), entry_size, 60, "Powiadomienie dla: Awaria koniec"},
        {"evnt_tamperstart_button", event(4), entry_size, 0, "Powiadomienie dla: Sabotaż początek"},
        {"evnt_tamperend_button", event(4), entry_size, 60, "Powiadomienie dla: Sabotaż koniec"},
        {"evt_dclost_button", event(5), entry_size, 0, "Powiadomienie dla: Utrata zasilania AC"},
        {"env_dcrestore_button", event(5), entry_size, 60, "Powiadomienie dla: Powrót zasilania AC"},
        {"env_akufailstart_button", event(6), entry_size, 0, "Powiadomienie dla: Awaria początek"},
        {"env_akufailend_button", event(6), entry_size, 60, "Powiadomienie dla: Awaria koniec"},
    };
    for (const OpenerCase& c : cases) {
        SCOPED_TRACE(c.button);
        // The expected bytes are taken just before each click, so earlier cases' changes to a
        // shared record, such as sensor 2's, are already in them.
        std::vector<std::uint8_t> expected(c.record, c.record + c.size);
        expected[c.offset] = 0x01;
        // Editing the intercom block also writes its two marker bytes at 64 and 65.
        if (c.record == reinterpret_cast<std::uint8_t*>(&intercom_settings)) {
            expected[64] = 0x6B;
            expected[65] = 0x3C;
        }
        open_tick_and_ok(c.button, QString::fromUtf8(c.caption));
        EXPECT_EQ(std::vector<std::uint8_t>(c.record, c.record + c.size), expected);
    }
}

TEST_F(OpenerTest, IntercomMarkersAreSetAfterCancelToo)
{
    std::memset(&intercom_settings, 0, sizeof intercom_settings);
    act_in_editor(editor, [](NotificationEditor& e) {
        click_cell(*e.inputs_sendgrid_viol, 1, 1);
        e.BitBtn2->click();
    });
    window->findChild<QPushButton*>(QStringLiteral("kempowiadomienie"))->click();
    EXPECT_EQ(bytes_of(&intercom_settings, 8, 1), Bytes{0x00});
    EXPECT_EQ(bytes_of(&intercom_settings, 64, 2), (Bytes{0x6B, 0x3C}));
}

TEST_F(OpenerTest, EventButtonsSitOnTheirPanelsAndEntriesSevenToNineHaveNone)
{
    // Fourteen buttons, two for each of entries 0 to 6.
    const std::pair<const char*, const char*> panels[] = {
        {"lowaku_alarm", "evt_alarm_button"},          {"lowaku_alarm", "evt_alarmend_button"},
        {"lowaku_arming", "evt_arm_button"},           {"lowaku_arming", "evt_disarm_button"},
        {"lowaku_lowdc", "evt_lowdcstart_button"},     {"lowaku_lowdc", "evt_lowdcend_button"},
        {"lowaku_inputfailure", "failstart"},          {"lowaku_inputfailure", "failend"},
        {"lowaku_tamper", "evnt_tamperstart_button"},  {"lowaku_tamper", "evnt_tamperend_button"},
        {"lowaku_mains", "evt_dclost_button"},         {"lowaku_mains", "env_dcrestore_button"},
        {"lowaku_battery", "env_akufailstart_button"}, {"lowaku_battery", "env_akufailend_button"},
    };
    for (const auto& [panel, button] : panels) {
        SCOPED_TRACE(button);
        auto* host = page_of<CommPage>(*window).lowaku->findChild<QWidget*>(panel);
        ASSERT_NE(host, nullptr);
        EXPECT_NE(host->findChild<QPushButton*>(button), nullptr);
    }
    // The lowaku page holds no push buttons other than these.
    EXPECT_EQ(page_of<CommPage>(*window).lowaku->findChildren<QPushButton*>().size(), static_cast<qsizetype>(std::size(panels)));

    std::memset(event_notifications, 0, sizeof event_notifications);
    for (QPushButton* b : page_of<CommPage>(*window).lowaku->findChildren<QPushButton*>()) {
        act_in_editor(editor, [](NotificationEditor& e) {
            click_cell(*e.inputs_sendgrid_viol, 1, 1);
            e.BitBtn1->click();
        });
        b->click();
    }
    // Each click ticked its block and pressed OK; entries 7 to 9 have no button and stay zero, and
    // the comparison holds only if the array has ten entries.
    const auto* events = reinterpret_cast<const std::uint8_t*>(event_notifications);
    EXPECT_EQ(Bytes(events + 7 * sizeof(EventNotification), events + sizeof event_notifications),
              Bytes(3 * sizeof(EventNotification), 0));
}

TEST_F(OpenerTest, CaptionsFollowTheActiveLanguage)
{
    window->choose_english();
    // edited_sensor 0 shows as T1.
    page_of<TemperaturePage>(*window).edited_sensor = 0;
    open_tick_and_ok("grad_send", "Gradient alarm T1");
    open_tick_and_ok("kempowiadomienie", "Kemo-1 notification");
    open_tick_and_ok("evt_disarm_button", "Notification for: Disarming");
    // The button texts switch language too.
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("kempowiadomienie"))->text(), "Notification");
    EXPECT_EQ(page_of<CommPage>(*window).evt_disarm_button->text(), "Disarming");
    act_in_editor(editor, [](NotificationEditor& e) {   // the editor follows the language menu too
        EXPECT_EQ(e.windowTitle(), "Notification editor");
        EXPECT_EQ(e.inputs_sendgrid_viol->cell(0, 1), "SMS to:");
        e.BitBtn2->click();
    });
    page_of<CommPage>(*window).evt_disarm_button->click();
}

// The configuration image inside a settings file, deciphered.
Bytes image_of_settings_file(const std::string& file)
{
    // Both the key and the fixed file size are checked; on failure the test records it and an
    // empty vector is returned.
    const auto key = settings_file_key();
    EXPECT_TRUE(key.has_value());
    EXPECT_EQ(file.size(), settings_file_size);
    if (!key || file.size() != settings_file_size) return {};
    // The image follows the first 13 bytes of the file and is deciphered in place with the
    // settings key.
    Bytes image(file.begin() + 13, file.end());
    crypt_buffer(image, *key);
    return image;
}

TEST_F(OpenerTest, EventAndIntercomNotificationsTravelThroughASettingsFile)
{
    const ConfigurationState state;   // cleared structures, the shipped file keys
    // The disarm button edits the end block of entry 1: ticks 1 and 3 in row 1 and 8 in row 4, the
    // text, voice and tcp code, the photo row ticked, and two sequence steps.
    act_in_editor(editor, [](NotificationEditor& e) {
        EXPECT_EQ(e.req_caption->text(), "Powiadomienie dla: Rozbrojenie");
        click_cell(*e.inputs_sendgrid_viol, 1, 1);
        click_cell(*e.inputs_sendgrid_viol, 3, 1);
        click_cell(*e.inputs_sendgrid_viol, 8, 4);
        e.inputs_sendtext_viol->set_cell(1, 0, "Rozbrojono");
        e.inputs_sendtext_viol->set_cell(1, 1, "R1");
        e.inputs_sendtext_viol->set_cell(1, 2, "1,2,m");
        click_cell(*e.inputs_sendtext_viol, 1, 3);
        e.inputs_sendseq_viol->set_cell(1, 1, "10");
        e.inputs_sendseq_viol->set_cell(1, 2, "CH1");
        e.inputs_sendseq_viol->set_cell(2, 1, "250");
        e.inputs_sendseq_viol->set_cell(2, 2, "CH4");
        e.BitBtn1->click();
    });
    page_of<CommPage>(*window).evt_disarm_button->click();
    // Intercom: a tick, then Cancel, which leaves its first byte zero but still sets the markers.
    act_in_editor(editor, [](NotificationEditor& e) {
        click_cell(*e.inputs_sendgrid_viol, 2, 1);
        e.BitBtn2->click();
    });
    window->findChild<QPushButton*>(QStringLiteral("kempowiadomienie"))->click();

    // Packs the structures into the image, then writes the file and deciphers it again, so the
    // image's own bytes can be checked.
    ASSERT_EQ(pack_config_image(), static_cast<int>(image_size));
    const auto path = (folder.path() / "zdarzenia.tvq").string();
    ASSERT_TRUE(write_settings_file(path, "zdarzenia.tvq"));
    const Bytes image = image_of_settings_file(read_file_bytes(path));
    ASSERT_EQ(image.size(), image_size);
    const auto at = [&image](std::size_t offset, std::size_t n) {
        return Bytes(image.begin() + static_cast<std::ptrdiff_t>(offset),
                     image.begin() + static_cast<std::ptrdiff_t>(offset + n));
    };
    // Entry 1, its end block.
    EXPECT_EQ(at(49151, 4), (Bytes{0x05, 0x00, 0x00, 0x80}));
    // The text starts 4 bytes into the block at 49151, after the recipient bytes; voice, tcp code,
    // sequence and options follow at 35, 41, 43 and 52 from that start.
    EXPECT_EQ(at(49155, 11), (Bytes{'R', 'o', 'z', 'b', 'r', 'o', 'j', 'o', 'n', 'o', 0x00}));
    // 12m is stored without its commas, padded with zeros.
    EXPECT_EQ(at(49186, 5), (Bytes{'1', '2', 'm', 0x00, 0x00}));
    EXPECT_EQ(at(49192, 2), (Bytes{'R', '1'}));
    // Unset sequence steps stay zero.
    EXPECT_EQ(at(49194, 8), (Bytes{0x0A, 0x01, 0xFA, 0x04, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(at(49203, 4), (Bytes{0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(at(49091, 60), Bytes(60, 0));   // the start block of the entry is untouched
    // The intercom's block after Cancel: nothing ticked, the markers set.
    EXPECT_EQ(at(50629, 1), Bytes{0x00});
    // The markers lie 56 bytes after the intercom block's first byte, as 64 does after 8 in
    // intercom_settings.
    EXPECT_EQ(at(50685, 2), (Bytes{0x6B, 0x3C}));

    // The structures are zeroed so only reading the file can restore them.
    std::memset(event_notifications, 0, sizeof event_notifications);
    std::memset(&intercom_settings, 0, sizeof intercom_settings);
    ASSERT_EQ(read_settings_file(path), SettingsFileRead::read);
    EXPECT_EQ(bytes_of(&intercom_settings, 64, 2), (Bytes{0x6B, 0x3C}));
    act_in_editor(editor, [](NotificationEditor& e) {
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(e.inputs_sendgrid_viol->checked(k, 1), k == 1 || k == 3);
            EXPECT_EQ(e.inputs_sendgrid_viol->checked(k, 4), k == 8);
        }
        EXPECT_EQ(e.inputs_sendtext_viol->cell(1, 0), "Rozbrojono");
        EXPECT_EQ(e.inputs_sendtext_viol->cell(1, 1), "R1");
        EXPECT_EQ(e.inputs_sendtext_viol->cell(1, 2), "1,2,m");
        EXPECT_TRUE(e.inputs_sendtext_viol->checked(1, 3));
        EXPECT_TRUE(e.inputs_sendseq_viol->isVisible());
        // Steps left unset show 0 and Brak.
        const char* shown[2][4] = {{"10", "250", "0", "0"}, {"CH1", "CH4", "Brak", "Brak"}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(e.inputs_sendseq_viol->cell(i + 1, 1), shown[0][i]);
            EXPECT_EQ(e.inputs_sendseq_viol->cell(i + 1, 2), shown[1][i]);
        }
        e.BitBtn2->click();
    });
    // Opening the disarm block shows what the file restored.
    page_of<CommPage>(*window).evt_disarm_button->click();
}

} // namespace
