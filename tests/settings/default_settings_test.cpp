// default_settings_test.cpp - the COMM defaults of a new configuration: golden bytes, kept bytes,
// passwords from the program settings and a failing random source.
#include "settings/default_settings.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/configuration_state.h"
#include "support/recording_reporter.h"
#include "support/scripted_random_source.h"
#include "support/temp_program_folder.h"

namespace {

// A copy of the global comm_settings' raw bytes, so they can be compared with an expected list.
std::vector<std::uint8_t> comm_bytes()
{
    const auto b = bytes_of(comm_settings);
    return {b.begin(), b.end()};
}

void fill_defaults()
{
    // fill_default_settings takes the five global sections; these tests check comm_settings only.
    fill_default_settings(test_settings, counter_settings, time_settings, general_options, comm_settings);
}

ProgramSettings settings_with_passwords(std::string comm, std::string service)
{
    ProgramSettings s = settings_with_shipped_keys();
    s.default_comm_password = std::move(comm);
    s.default_service_password = std::move(service);
    return s;
}

} // namespace

TEST(DefaultSettings, CommDefaultsOnAZeroSection)
{
    ConfigurationState state;
    install_program_settings(read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings);
    // The scripted source hands out these eight bytes as the key material; each byte becomes two
    // uppercase hex digits in tcp_key.
    ScriptedRandomSource source({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07});
    RecordingReporter reporter;
    fill_defaults();
    const std::vector<std::uint8_t> expected = {
        0x03,                                            // options: bits 0 and 1
        0x34, 0x30, 0x38, 0x32, 0x36, 0x33, 0x00,        // "408263"
        0x00, 0x00, 0x00, 0x00,                          // not used
        0x39, 0x30, 0x37, 0x4B, 0x00,                    // "907K"
        0x30, 0x30, 0x30, 0x31, 0x30, 0x32, 0x30, 0x33,  // key "0001020304050607"
        0x30, 0x34, 0x30, 0x35, 0x30, 0x36, 0x30, 0x37, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // not used
    };
    EXPECT_EQ(comm_bytes(), expected);
    // A working source raises no message box.
    EXPECT_TRUE(reporter.boxes().empty());
}

TEST(DefaultSettings, CommDefaultsKeepTheOtherBytes)
{
    ConfigurationState state;
    install_program_settings(settings_with_passwords("12", "9"));
    ScriptedRandomSource source({0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x23, 0x45, 0x67});
    std::memset(&comm_settings, 0xEE, sizeof comm_settings);
    // The defaults set bits 0 and 1 and keep every other bit, so 0xF4 becomes 0xF7.
    comm_settings.options = 0xF4;
    fill_defaults();
    EXPECT_EQ(comm_settings.options, 0xF7);
    EXPECT_EQ(std::string(comm_settings.comm_password, 3), std::string("12\0", 3));
    EXPECT_EQ(std::string(comm_settings.service_password, 2), std::string("9\0", 2));
    EXPECT_EQ(std::string(comm_settings.tcp_key, 17), std::string("DEADBEEF01234567\0", 17));
    const auto b = bytes_of(comm_settings);
    // Unused bytes, here 8, 11, 34 and 40, keep the 0xEE fill.
    for (std::size_t i : {8u, 11u, 34u, 40u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i], 0xEE);
    }
    // A password field is zeroed to its end: the comm password "12" has its NUL at byte 3, and
    // bytes 4 to 7 become zero as well.
    for (std::size_t i : {4u, 5u, 6u, 7u, 14u, 16u}) {   // after a password's NUL
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i], 0x00);
    }
}

TEST(DefaultSettings, FailingRandomSourceKeepsKeyAndTellsUser)
{
    ConfigurationState state;
    install_program_settings(settings_with_passwords("408263", "907K"));
    ScriptedRandomSource source;
    // The source fails on its first request. The checks below expect the old key to be kept, while
    // the passwords and options are still written.
    source.fail_from_now_on();
    RecordingReporter reporter;
    std::memcpy(comm_settings.tcp_key, "00112233445566AA", 17);
    fill_defaults();

    EXPECT_EQ(std::string(comm_settings.tcp_key), "00112233445566AA");
    EXPECT_EQ(std::string(comm_settings.comm_password), "408263");
    EXPECT_EQ(std::string(comm_settings.service_password), "907K");
    EXPECT_EQ(comm_settings.options, 0x03);
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::error);
    EXPECT_EQ(reporter.boxes()[0].caption, text("IDS_4"));
    // The error text must contain neither password nor the kept key.
    for (const char* secret : {"408263", "907K", "00112233445566AA"})
        EXPECT_EQ(reporter.boxes()[0].text.find(secret), std::string::npos);
    // The failure leads to exactly one request, with no retry.
    EXPECT_EQ(source.requests(), 1);
}

TEST(DefaultSettings, MissingPasswordSettingsGiveEmptyPasswords)
{
    ConfigurationState state;
    install_program_settings(settings_with_shipped_keys());
    ScriptedRandomSource source({1, 2, 3, 4, 5, 6, 7, 8});
    // A password left from earlier, showing that settings without passwords clear the field to
    // empty.
    std::memcpy(comm_settings.comm_password, "111111", 7);
    fill_defaults();
    EXPECT_EQ(std::string(comm_settings.comm_password), "");
    EXPECT_EQ(std::string(comm_settings.service_password), "");
}
