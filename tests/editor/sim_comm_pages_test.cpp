// sim_comm_pages_test.cpp - the SIM and communication pages as a user edits them: typed cells
// and their stored bytes, the PIN rule, a failing key source on "Nowy", the protocol choice, the
// polarity warning during a pack asked for by a worker thread, and secrets kept out of every
// status, message and log line.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <atomic>
#include <cstring>
#include <thread>

#include "editor/pages/comm_page.h"
#include "editor/pages/sim_card_page.h"
#include "image/config_hooks.h"
#include "image/config_image.h"
#include "editor_fixture.h"
#include "settings/hub_steps.h"
#include "support/configuration_state.h"
#include "support/scripted_random_source.h"
#include "platform/window_thread.h"

namespace {

// Fixture that starts the main window under the program settings read from LumexaGSMManager.ini.
// Its scripted key source hands out the eight bytes listed. The comm page shows those bytes as hex
// digits in the same order.
struct PagesTest : EditorTestWithData {
    ConfigurationState state;
    ScriptedRandomSource keys{{0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}};
    std::unique_ptr<MainWindow> window;

    PagesTest()
    {
        // Installed before start_main_window, so the window and its pages are built under these
        // settings.
        install_program_settings(read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings);
        window = start_main_window();
        window->show();
    }
    ~PagesTest() override { window.reset(); }

    // Selects a value cell, opens its editor with F2 and types into it, as the keyboard does.
    QWidget* type_into(SettingsGrid* grid, int row, const QString& keys_typed, bool replace = true)
    {
        // Switches the pager to its first page before the grid cell is selected and edited.
        window->pager_list->setCurrentRow(0);
        grid->setCurrentCell(row, 1);
        QTest::keyClick(grid, Qt::Key_F2);
        // Deletes editors closed earlier, so the search below cannot pick up a stale one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* editor = nullptr;
        // Takes the last visible spin box or line edit among the viewport's direct children as the
        // cell editor. The result stays null if F2 opened neither.
        for (QWidget* w : grid->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible() && (qobject_cast<QSpinBox*>(w) || qobject_cast<QLineEdit*>(w))) editor = w;
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            // With replace the existing text is selected and overwritten. Without it the keys are
            // appended, and an empty string just leaves the editor open.
            if (replace) spin->selectAll();
            QTest::keyClicks(spin, keys_typed);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            if (replace) line->selectAll();
            QTest::keyClicks(line, keys_typed);
        }
        return editor;
    }

    void choose(QComboBox* combo, int index)
    {
        combo->setFocus();
        // The combo starts from no selection and each Down moves one item, so index + 1 presses
        // reach index. Because of the reset, the last press always changes the current item, even
        // when index was already chosen.
        combo->setCurrentIndex(-1);
        for (int i = 0; i <= index; ++i) QTest::keyClick(combo, Qt::Key_Down);
    }
};

// Copies n bytes starting at p, so a stored field can be compared with an expected byte list.
std::vector<std::uint8_t> bytes(const void* p, std::size_t n)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    return {b, b + n};
}

} // namespace

TEST_F(PagesTest, TypedCellsReachTheirFields)
{
    // Each case chooses a protocol and then types into one row of one SimCardPage grid, picked
    // through a member pointer. offset locates the expected bytes inside the settings struct for
    // that grid. status_note says whether a status must be reported.
    struct Case {
        const char* name; int protocol; SettingsGrid* SimCardPage::*grid; int row; QString typed;
        std::size_t offset; std::vector<std::uint8_t> stored; bool status_note;
    };
    // The object code under protocol 1 is stored as a little-endian number: 4660 = 0x1234 gives 34
    // 12 00 00. Under protocols 0 and 2 it is stored as the typed characters. A one-character test
    // code stores zeros, while two letters are stored. The SMTP port 587 = 0x024B is stored as 4B
    // 02. Letters typed into the port leave the preset 25 (19 00) and report a status.
    const Case cases[] = {
        {"object code under protocol 1", 1, &SimCardPage::gprssettings, 1, "4660", 96, {0x34, 0x12, 0x00, 0x00}, false},
        {"object code under protocol 0", 0, &SimCardPage::gprssettings, 1, "12", 96, {0x31, 0x32, 0x00, 0x00}, false},
        {"object code under protocol 2", 2, &SimCardPage::gprssettings, 1, "1234", 96, {0x31, 0x32, 0x33, 0x34}, false},
        {"test code of one character", 0, &SimCardPage::gprssettings, 8, "7", 167, {0x00, 0x00}, false},
        {"test code of two letters", 0, &SimCardPage::gprssettings, 8, "AB", 167, {0x41, 0x42}, false},
        {"port typed", 0, &SimCardPage::gprssettings, 4, "9000", 150, {'9', '0', '0', '0', 0, 0}, false},
        {"station address typed", 0, &SimCardPage::gprssettings, 3, "10.1.2.3", 118, {'1', '0', '.', '1', '.', '2', '.', '3', 0}, false},
        {"SMTP port", 0, &SimCardPage::smtpgrid, 2, "587", 160, {0x4B, 0x02}, false},
        {"letters in the SMTP port keep the field", 0, &SimCardPage::smtpgrid, 2, "abc", 160, {0x19, 0x00}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        // The SMTP port is reset to 25 before every case, so the letters case has a known value
        // that must survive.
        write_le16(smtp_settings.port, 25);
        show_config();
        choose(page_of<SimCardPage>(*window).protocol, c.protocol);
        ASSERT_NE(type_into(page_of<SimCardPage>(*window).*c.grid, c.row, c.typed), nullptr);
        ASSERT_EQ(pack_config_image(), 52412);   // the open editor is committed by the pack
        // Offsets count from smtp_settings for smtpgrid rows and from gprs_settings for every
        // other row.
        const void* section = c.grid == &SimCardPage::smtpgrid ? static_cast<const void*>(&smtp_settings)
                                                         : static_cast<const void*>(&gprs_settings);
        EXPECT_EQ(bytes(static_cast<const std::uint8_t*>(section) + c.offset, c.stored.size()), c.stored);
        EXPECT_EQ(!reporter.statuses().empty(), c.status_note);
    }
}

TEST_F(PagesTest, NonNumberUnderProtocol1KeepsTheObjectCode)
{
    // Protocol 1 with non-numeric text left in the object code cell. The pack must keep the stored
    // 4660 and report exactly one status, and that status must not repeat the text.
    gprs_settings.protocol = 1;
    write_le32(gprs_settings.object_code, 4660);
    show_config();
    page_of<SimCardPage>(*window).gprssettings->set_cell(1, 1, "AB12");   // text kept from protocol 0
    reporter.clear();
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(read_le32(gprs_settings.object_code), 4660u);
    ASSERT_EQ(reporter.statuses().size(), 1u);
    EXPECT_EQ(reporter.statuses()[0].find("AB12"), std::string::npos);
}

TEST_F(PagesTest, EmptyPortStaysEmptyAfterItsEditorOpens)
{
    show_config();
    // Opens the editor on the empty port cell in row 6, types nothing and closes it. Neither the
    // cell nor backup_port may gain a value from that.
    type_into(page_of<SimCardPage>(*window).gprssettings, 6, "", false);
    page_of<SimCardPage>(*window).gprssettings->end_editing();
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(page_of<SimCardPage>(*window).gprssettings->cell(1, 6), "");
    EXPECT_EQ(bytes(gprs_settings.backup_port, 6), std::vector<std::uint8_t>(6, 0));
}

TEST_F(PagesTest, ProtocolDecidesHowTheObjectCodeIsEdited)
{
    show_config();
    reporter.clear();   // start-up statuses (the port list) are not this test's
    // With "77" in the object code cell, switching protocol must keep the text. The cell editor is
    // a spin box only under protocols 1 and 2.
    page_of<SimCardPage>(*window).gprssettings->set_cell(1, 1, "77");
    const struct { int protocol; bool spin; } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        choose(page_of<SimCardPage>(*window).protocol, c.protocol);
        EXPECT_EQ(page_of<SimCardPage>(*window).gprssettings->cell(1, 1), "77");   // the text stays
        QWidget* editor = type_into(page_of<SimCardPage>(*window).gprssettings, 1, "", false);
        EXPECT_EQ(qobject_cast<QSpinBox*>(editor) != nullptr, c.spin);
        page_of<SimCardPage>(*window).gprssettings->end_editing();
    }
    // Cycling through every GPRS mode, like the protocol changes above, must raise no status.
    for (int mode = 0; mode < page_of<SimCardPage>(*window).gprsmode->count(); ++mode) choose(page_of<SimCardPage>(*window).gprsmode, mode);
    EXPECT_TRUE(reporter.statuses().empty());
}

TEST_F(PagesTest, PinStoredOnlyWithFourCharacters)
{
    struct Case { const char* name; const char* loaded; const char* typed; std::string stored; };
    // The PIN is stored only at four characters: typing three digits leaves an empty field. Loaded
    // text is kept as loaded when nothing is typed, even if it is not all digits.
    const Case cases[] = {
        {"empty", "", "", ""},
        {"three digits", "", "123", ""},
        {"four digits", "", "1234", "1234"},
        {"loaded text that is not digits", "12a4", nullptr, "12a4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first five bytes are cleared, so a four-character PIN keeps its ending zero and the
        // string read below stops there.
        std::memset(bytes_of(general_options).data(), 0, 5);
        std::memcpy(bytes_of(general_options).data(), c.loaded, std::strlen(c.loaded));
        show_config();
        if (c.typed) {
            page_of<SimCardPage>(*window).pinedit->setFocus();
            page_of<SimCardPage>(*window).pinedit->selectAll();
            QTest::keyClicks(page_of<SimCardPage>(*window).pinedit, c.typed);
        }
        ASSERT_EQ(pack_config_image(), 52412);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes_of(general_options).data())), c.stored);
    }
}

TEST_F(PagesTest, FailingKeySourceOnNowyKeepsTheKeyAndSaysSo)
{
    // The key shown at start-up comes from the single request the window made to the scripted
    // source.
    const QString key = page_of<CommPage>(*window).tcpippassword->text();
    ASSERT_EQ(key, "1032547698BADCFE");
    // Every key request from here on fails. "Nowy" must keep the old TCP/IP key, set the comm
    // password shown as 408263, and show exactly one error box.
    keys.fail_from_now_on();
    reporter.clear();
    window->new_action->trigger();
    EXPECT_EQ(page_of<CommPage>(*window).tcpippassword->text(), key);
    EXPECT_EQ(page_of<CommPage>(*window).commpassword->text(), "408263");
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::error);
    EXPECT_EQ(keys.requests(), 2);   // one at start-up, one for "Nowy"; nothing else was asked
}

TEST_F(PagesTest, PolarityWarningDuringAPackAskedForByAWorker)
{
    // Flags the hub slot with four inputs starting at input 0. Byte 40 of each input record is set
    // to 3, except inputs 1 and 3, which get 1. This is the setup under which the pack must raise
    // one polarity warning.
    ModuleEntry& hub = stored_module_table.entries[wireless_hub_slot];
    hub.flags = 0x01;
    hub.first_input = 0;
    hub.input_count = 4;
    for (int i = 0; i < 4; ++i) bytes_of(input_records[i])[40] = 3;
    bytes_of(input_records[1])[40] = 1;
    bytes_of(input_records[3])[40] = 1;

    std::atomic<bool> done{false};
    std::atomic<int> packed{0};
    // A worker thread asks the window thread to pack. packed is read only after join and must
    // equal 52412, so the call has finished by the time run_on_window_thread returns to the
    // worker.
    std::thread worker([&] {
        run_on_window_thread([&] { packed = pack_config_image(); });
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();
    EXPECT_EQ(packed.load(), 52412);
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].caption, "Ostrzeżenie");
}

TEST_F(PagesTest, SecretsReachNoStatusMessageOrLog)
{
    // Each copy length includes the terminating NUL, for example "pocztowe1" is 9 characters plus
    // 1, which gives 10.
    std::memcpy(smtp_settings.password, "pocztowe1", 10);
    std::memcpy(gprs_settings.apn_password, "apnhaslo", 9);
    std::memcpy(gprs_settings.encryption_key, "SZYFR123", 9);
    std::memcpy(bytes_of(general_options).data(), "9876", 5);
    show_config();
    // The first "Nowy" generates fresh keys. Then a secret is typed into the SMTP password cell
    // and the image is packed. A second "Nowy" with a failing key source adds an error box, so
    // every kind of output gets some text.
    window->new_action->trigger();
    page_of<SimCardPage>(*window).smtpgrid->set_cell(1, 2, "secret?");
    ASSERT_EQ(pack_config_image(), 52412);
    keys.fail_from_now_on();
    window->new_action->trigger();

    // 408263 and 1032547698BADCFE are the comm password and TCP/IP key the comm page showed in the
    // earlier test. The remaining entries are the values placed or typed here.
    const std::vector<std::string> secrets = {"408263", "907K", "1032547698BADCFE", "pocztowe1",
                                              "apnhaslo", "SZYFR123", "9876", "secret?"};
    std::vector<std::string> lines = reporter.statuses();
    for (const auto& m : reporter.messages()) lines.push_back(m.caption + m.line);
    for (const auto& l : reporter.log_lines()) lines.push_back(l);
    for (const auto& b : reporter.boxes()) lines.push_back(b.text + b.caption);
    // Requiring some lines keeps the secret checks from passing with nothing to check.
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines)
        for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(PagesTest, ChoosingModeOrProtocolLeavesTheSmsCentreNumber)
{
    show_config();
    page_of<SimCardPage>(*window).smscenter->setFocus();
    page_of<SimCardPage>(*window).smscenter->selectAll();
    QTest::keyClicks(page_of<SimCardPage>(*window).smscenter, "+48601000310");
    // A number that is not in the centre list leaves the centre combo with no selection.
    ASSERT_EQ(page_of<SimCardPage>(*window).centrum_combo->currentIndex(), -1);
    for (QComboBox* combo : {page_of<SimCardPage>(*window).gprsmode, page_of<SimCardPage>(*window).protocol})
        for (int item = 0; item < combo->count(); ++item) {
            SCOPED_TRACE(combo->objectName().toStdString() + " " + std::to_string(item));
            choose(combo, item);
            EXPECT_EQ(page_of<SimCardPage>(*window).smscenter->text(), "+48601000310");
        }
    ASSERT_EQ(pack_config_image(), 52412);
    // The pack stores the typed centre number unchanged in sms_centre.
    EXPECT_EQ(std::string(general_options.sms_centre), "+48601000310");
}
