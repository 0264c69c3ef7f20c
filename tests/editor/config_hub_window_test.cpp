// config_hub_window_test.cpp - the main window with the configuration hub wired: start-up and
// "Nowy" defaults on the pages, the pinned bytes of a pack right after start-up, what "Nowy"
// keeps, the show -> collect -> pack round trip, and the polarity warning from a worker thread.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <atomic>
#include <cstring>
#include <thread>

#include "editor/pages/comm_page.h"
#include "editor/pages/sim_card_page.h"
#include "editor/pages/zones_page.h"
#include "image/config_hooks.h"
#include "image/config_image.h"
#include "editor_fixture.h"
#include "editor/pages/modules_page.h"
#include "editor/parts/tamper_zone_combo.h"
#include "settings/hub_steps.h"
#include "support/configuration_state.h"
#include "support/image_builder.h"
#include "support/scripted_random_source.h"

namespace {

// Checks the main window with the configuration hub wired in: the page values and masking at
// start-up, the exact bytes pack_config_image writes into the named sections of config_image, what
// the "Nowy" action keeps, and that show then pack gives the same image twice. HubWindowTest
// installs the shipped program settings and then starts the window. Its state and key source
// members are built before that, so the window meets program-start globals and draws
// first_key_bytes, which the TCP/IP password shows as "0001020304050607". Tests write the globals
// directly, call show_config to put them on the pages, pack, and read sections back by name
// through image_section. copy_of and part turn structures and slices into byte vectors so that
// gtest can compare them and print any difference.
const std::vector<std::uint8_t> first_key_bytes = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
// This key is queued just before "Nowy", so the new TCP/IP password can be pinned as
// "DEADBEEF01234567".
const std::vector<std::uint8_t> second_key_bytes = {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x23, 0x45, 0x67};

// The bytes are copied out so the vector keeps the values from the moment of the call, even after
// show_config and a pack rewrite the global.
template <typename T> std::vector<std::uint8_t> copy_of(const T& structure)
{
    const auto b = bytes_of(structure);
    return {b.begin(), b.end()};
}

// Takes n bytes starting at from, and the caller keeps from + n within the vector; for example,
// part(comm, 17, 17) takes bytes 17 to 33.
std::vector<std::uint8_t> part(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t n)
{
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + n)};
}

// The main window built in a program folder with the shipped data and settings, a scripted key
// source, and every configuration global back at program start.
struct HubWindowTest : EditorTestWithData {
    ConfigurationState state;
    ScriptedRandomSource keys{first_key_bytes};
    std::unique_ptr<MainWindow> window;

    // The program settings are installed before start_main_window, so the window already reads
    // them while it is being built.
    HubWindowTest()
    {
        install_program_settings(read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings);
        window = start_main_window();
    }
    // The window is released in the destructor body, so it is gone before the key source and the
    // configuration state are destroyed.
    ~HubWindowTest() override { window.reset(); }

    // Searches every child of the window by object name and returns null when none matches, which
    // is why callers ASSERT_NE first.
    template <typename T> T* find(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(HubWindowTest, StartUpShowsDefaultsMasked)
{
    EXPECT_EQ(page_of<CommPage>(*window).commpassword->text(), "408263");
    EXPECT_EQ(page_of<CommPage>(*window).servicepassword->text(), "907K");
    EXPECT_EQ(page_of<CommPage>(*window).tcpippassword->text(), "0001020304050607");
    // All four secret edits must start masked, including the PIN on the SIM card page.
    for (QLineEdit* secret : {page_of<CommPage>(*window).commpassword, page_of<CommPage>(*window).servicepassword, page_of<CommPage>(*window).tcpippassword, page_of<SimCardPage>(*window).pinedit})
        EXPECT_EQ(secret->echoMode(), QLineEdit::Password) << secret->objectName().toStdString();
    EXPECT_EQ(page_of<CommPage>(*window).commoptions->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(page_of<CommPage>(*window).commoptions->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(page_of<CommPage>(*window).commoptions->item(2)->checkState(), Qt::Unchecked);

    for (int row = 0; row < 3; ++row) EXPECT_EQ(page_of<SimCardPage>(*window).apngrid->cell(1, row), "");
    EXPECT_EQ(page_of<SimCardPage>(*window).gprssettings->cell(1, 7), "60");
    EXPECT_TRUE(page_of<SimCardPage>(*window).gprssettings->checked(1, 9));
    EXPECT_EQ(page_of<SimCardPage>(*window).protocol->currentText(), "Talvi MSR");
    EXPECT_EQ(page_of<SimCardPage>(*window).apngrid->shown_text(1, 2), "");
    EXPECT_TRUE(page_of<SimCardPage>(*window).gprssettings->is_password_cell(1, 2));
    EXPECT_TRUE(page_of<SimCardPage>(*window).smtpgrid->is_password_cell(1, 4));
    EXPECT_TRUE(page_of<SimCardPage>(*window).apngrid->is_password_cell(1, 2));

    // One reveal is pressed with the mouse and the other with the space key, so both input routes
    // are exercised. The SIM reveal also unmasks the password cells of the GPRS grid.
    QTest::mouseClick(page_of<CommPage>(*window).commreveal, Qt::LeftButton);
    EXPECT_EQ(page_of<CommPage>(*window).tcpippassword->echoMode(), QLineEdit::Normal);
    QTest::keyClick(page_of<SimCardPage>(*window).simreveal, Qt::Key_Space);
    EXPECT_EQ(page_of<SimCardPage>(*window).pinedit->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(page_of<SimCardPage>(*window).gprssettings->passwords_revealed());
    EXPECT_EQ(page_of<CommPage>(*window).tcpippassword->text(), "0001020304050607");   // text() is never masked
}

TEST_F(HubWindowTest, PackRightAfterStartUpGivesThePinnedBytes)
{
    QComboBox* tamper = find<QComboBox>("qxstrefatamper");
    ASSERT_NE(tamper, nullptr);
    tamper->setCurrentIndex(4);   // "Brak alarmu"
    // The pinned EVNT bytes below assume these two clicks and the tamper choice above.
    QTest::mouseClick(page_of<CommPage>(*window).event_alarmsend_s[0], Qt::LeftButton);
    QTest::mouseClick(page_of<CommPage>(*window).event_alarmsend_s[2], Qt::LeftButton);

    // Every pack in this file has to return this same value, whatever the content.
    ASSERT_EQ(pack_config_image(), 52412);

    const auto comm = image_section("COMM");
    // COMM is compared as two 17-byte slices, and each slice ends in a zero byte.
    EXPECT_EQ(part(comm, 0, 17), (std::vector<std::uint8_t>{0x03, 0x34, 0x30, 0x38, 0x32, 0x36, 0x33, 0x00, 0, 0, 0,
                                                             0, 0x39, 0x30, 0x37, 0x4B, 0x00}));
    EXPECT_EQ(part(comm, 17, 17), (std::vector<std::uint8_t>{0x30, 0x30, 0x30, 0x31, 0x30, 0x32, 0x30, 0x33, 0x30,
                                                              0x34, 0x30, 0x35, 0x30, 0x36, 0x30, 0x37, 0x00}));
    // The whole 176-byte GPRSCFG section must be zero except for these two bytes.
    std::vector<std::uint8_t> gprs(176, 0);
    gprs[163] = 0x01;
    gprs[164] = 0x3C;
    EXPECT_EQ(image_section("GPRSCFG"), gprs);

    const auto opt = image_section("OPT");
    EXPECT_EQ(part(opt, 0, 5), std::vector<std::uint8_t>(5, 0));
    // Only bit 0x20 of OPT byte 14 is pinned; the other bits of that byte are left free.
    EXPECT_EQ(opt[14] & 0x20, 0x20);
    EXPECT_EQ(part(opt, 16, 2), (std::vector<std::uint8_t>{0x2C, 0x01}));

    const auto evnt = image_section("EVNT");
    EXPECT_EQ(evnt[504], 0x01);
    EXPECT_EQ(evnt[632], 0x01);
    EXPECT_EQ(evnt[633], 0x01);
    EXPECT_EQ(part(evnt, 120, 2), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(evnt[122], 0x05);
    EXPECT_EQ(part(evnt, 248, 3), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(image_section("NAPIS")[0], 0x00);
    EXPECT_EQ(image_section("DEV")[68], 0x04);
    EXPECT_EQ(image_section("DEV")[57], 0x00);   // exptamperstrefa at its design value "Strefa 1"
}

TEST_F(HubWindowTest, NowyKeepsServerMemoOptionsAndPinButResetsTheRest)
{
    // "smtp.example.pl" is 15 characters, so copying 16 bytes includes its NUL. The 19 bytes of
    // the memo carry no NUL, so the zero expected at NAPIS index 19 comes from the reset globals.
    std::memcpy(smtp_settings.server, "smtp.example.pl", 16);
    write_le16(smtp_settings.port, 587);
    std::memcpy(smtp_settings.password, "pocztowe", 9);
    std::memcpy(bytes_of(text_settings).data(), "Obiekt\r\nul. Polna 1", 19);
    bytes_of(event_notifications[1])[121] = 1;
    bytes_of(event_notifications[4])[120] = 0;
    std::memcpy(bytes_of(general_options).data(), "4321", 5);
    std::memcpy(comm_settings.comm_password, "ABCDEF", 7);
    std::memcpy(gprs_settings.apn, "internet", 9);
    write_le16(gprs_settings.test_period, 120);
    gprs_settings.protocol = 1;
    show_config();
    // The memo shows "\r\n" as "\n", while the pack writes "\r\n" back, as the NAPIS check below
    // shows.
    ASSERT_EQ(page_of<ZonesPage>(*window).infomemo->toPlainText(), "Obiekt\nul. Polna 1");
    ASSERT_EQ(page_of<CommPage>(*window).commpassword->text(), "ABCDEF");

    // Queues the key that "Nowy" draws, which makes the new TCP/IP password predictable.
    keys.add(second_key_bytes);
    window->new_action->trigger();

    EXPECT_EQ(page_of<SimCardPage>(*window).smtpgrid->cell(1, 1), "smtp.example.pl");
    EXPECT_EQ(page_of<SimCardPage>(*window).smtpgrid->cell(1, 2), "587");
    EXPECT_EQ(page_of<ZonesPage>(*window).infomemo->toPlainText(), "Obiekt\nul. Polna 1");
    EXPECT_TRUE(page_of<CommPage>(*window).envarm_add_id->isChecked());
    EXPECT_FALSE(page_of<CommPage>(*window).env_tamper_add_id->isChecked());
    EXPECT_EQ(page_of<SimCardPage>(*window).pinedit->text(), "4321");
    // The comm password goes back to its default, while the PIN edit keeps the "4321" written into
    // the first bytes of general_options.
    EXPECT_EQ(page_of<CommPage>(*window).commpassword->text(), "408263");
    EXPECT_EQ(page_of<CommPage>(*window).tcpippassword->text(), "DEADBEEF01234567");
    EXPECT_EQ(page_of<SimCardPage>(*window).apngrid->cell(1, 0), "");
    EXPECT_EQ(page_of<SimCardPage>(*window).gprssettings->cell(1, 7), "60");
    EXPECT_TRUE(page_of<SimCardPage>(*window).gprssettings->checked(1, 9));
    EXPECT_EQ(page_of<SimCardPage>(*window).protocol->currentText(), "Talvi MSR");

    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(part(image_section("SMTP"), 0, 16), (std::vector<std::uint8_t>{'s', 'm', 't', 'p', '.', 'e', 'x', 'a',
                                                                              'm', 'p', 'l', 'e', '.', 'p', 'l', 0}));
    // write_le16 stored 587, which is 0x024B, low byte first.
    EXPECT_EQ(part(image_section("SMTP"), 160, 2), (std::vector<std::uint8_t>{0x4B, 0x02}));
    EXPECT_EQ(part(image_section("NAPIS"), 0, 20), (std::vector<std::uint8_t>{'O', 'b', 'i', 'e', 'k', 't', '\r', '\n',
                                                                              'u', 'l', '.', ' ', 'P', 'o', 'l', 'n',
                                                                              'a', ' ', '1', 0}));
    // Read as 128-byte records, 1 * 128 + 121 = 249 and 4 * 128 + 120 = 632, which are the two
    // notification bytes written before "Nowy".
    EXPECT_EQ(image_section("EVNT")[249], 1);
    EXPECT_EQ(image_section("EVNT")[632], 0);
    // The first five bytes of OPT hold the PIN together with its NUL.
    EXPECT_EQ(part(image_section("OPT"), 0, 5), (std::vector<std::uint8_t>{'4', '3', '2', '1', 0}));
}

TEST_F(HubWindowTest, ShowCollectPackTwiceIsStable)
{
    // Each case pairs a protocol value with four raw object-code bytes. The names describe how the
    // bytes are read, and the round trip must return them unchanged.
    struct Fixture { const char* name; std::int8_t protocol; std::vector<std::uint8_t> object_code; };
    const Fixture fixtures[] = {
        {"protocol 0, four characters without NUL", 0, {'A', 'B', 'C', 'D'}},
        {"protocol 1, a number above 65535", 1, {0xA0, 0x86, 0x01, 0x00}},
        {"protocol 2, digits", 2, {'1', '2', '3', '4'}},
        {"protocol 5 kept", 5, {'7', '7', 0, 0}},
    };
    // The tamper combo is made once before the loop, on the modules page and under this object
    // name, so it exists for every case.
    QComboBox* tamper = make_tamper_zone_combo(&page_of<ModulesPage>(*window), "qxnetstrefatamper", true);
    ASSERT_NE(tamper, nullptr);
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        // The globals are reset on every pass, so a case never inherits values written by the
        // previous one.
        reset_configuration_globals();
        std::memcpy(bytes_of(text_settings).data(), "Linia 1\r\nLinia 2", 17);
        std::memcpy(bytes_of(general_options).data(), "1234", 5);
        std::memcpy(comm_settings.comm_password, "AB12CD", 7);
        std::memcpy(comm_settings.tcp_key, "0123456789ABCDEF", 17);
        comm_settings.options = 0xFF;
        std::memcpy(smtp_settings.sender_name, "Nadawca o nazwie dluzszej niz 16", 31);
        write_le16(smtp_settings.port, 465);
        smtp_settings.sms_on_failure = 1;
        smtp_settings.security = 2;
        gprs_settings.protocol = f.protocol;
        std::memcpy(gprs_settings.object_code, f.object_code.data(), 4);
        gprs_settings.mode = 9;
        std::memcpy(gprs_settings.test_code, "K9", 2);
        std::memcpy(gprs_settings.station_address, "192.168.1.200", 14);
        std::memcpy(gprs_settings.port, "9000", 5);
        write_le16(gprs_settings.test_period, 700);
        stored_module_table.entries[15].tamper_zone = 7;
        stored_module_table.entries[wireless_hub_slot].software_version = 15;
        bytes_of(output_records[3])[97] = 0xFE;
        bytes_of(event_notifications[0])[122] = 0x0A;
        bytes_of(general_options)[16] = 0x10;   // mains delay 16 s
        // The snapshots are taken before show_config, so the section comparisons show that
        // showing, collecting and packing give back exactly what was written.
        const auto comm = copy_of(comm_settings);
        const auto smtp = copy_of(smtp_settings);
        const auto gprs = copy_of(gprs_settings);
        const auto texts = copy_of(text_settings);
        const auto events = copy_of(event_notifications);
        const auto options = copy_of(general_options);

        show_config();
        ASSERT_EQ(pack_config_image(), 52412);
        // The whole image is copied, and memcmp compares every byte of the two packs.
        const ConfigImage first = config_image;
        show_config();
        ASSERT_EQ(pack_config_image(), 52412);
        EXPECT_EQ(std::memcmp(&first, &config_image, sizeof first), 0);

        EXPECT_EQ(image_section("COMM"), comm);
        EXPECT_EQ(image_section("SMTP"), smtp);
        EXPECT_EQ(image_section("GPRSCFG"), gprs);
        EXPECT_EQ(image_section("NAPIS"), texts);
        EXPECT_EQ(image_section("EVNT"), events);
        // The pages of OPT correct their own out-of-range spins; the hub's bytes travel unchanged.
        const auto opt = image_section("OPT");
        // Bytes 0 to 4 hold the PIN, bit 0x20 of byte 14 is a flag, and bytes 16 and 17 hold the
        // mains delay.
        EXPECT_EQ(part(opt, 0, 5), part(options, 0, 5));
        EXPECT_EQ(opt[14] & 0x20, options[14] & 0x20);
        EXPECT_EQ(part(opt, 16, 2), part(options, 16, 2));
        const auto dev = image_section("DEV");
        // Expected to carry the 7 written into the tamper zone of module entry 15.
        EXPECT_EQ(dev[167], 7);
        EXPECT_EQ(dev[75], 20);                          // raised from 15
        // 3 * 224 + 97 = 769 is the byte set to 0xFE through output_records[3], so the test places
        // the records 224 bytes apart in OUT.
        EXPECT_EQ(image_section("OUT")[3 * 224 + 97], 0x00);   // low 9 bits kept
    }
}
