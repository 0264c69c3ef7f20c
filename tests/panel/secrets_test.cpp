// A whole session against the panel emulator with every text recorded: the status, events and
// a configuration read and write on the cable and on the direct LAN link (enciphered with the
// TCP/IP key), then the settings file saved and read again. No recorded text (message window,
// status line, log, boxes, the window's own texts) may hold a secret.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "image/section_structures.h"
#include "image/settings_file.h"
#include "link/link_kind.h"
#include "link/link_state.h"
#include "panel/panel_command.h"
#include "panel/panel_commands.h"
#include "platform/program_settings.h"
#include "support/configuration_state.h"
#include "support/emulated_line.h"
#include "support/recording_reporter.h"
#include "support/temp_program_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char comm_password[] = "408263";
constexpr char service_password[] = "907K";
constexpr char tcp_key[] = "3F9A0C41B7E2D856";
constexpr char wifi_passphrase[] = "Sieci-Haslo-77";

void set_secrets()
{
    std::memcpy(comm_settings.comm_password, comm_password, 6);
    std::memcpy(comm_settings.service_password, service_password, 4);
    std::memcpy(comm_settings.tcp_key, tcp_key, 16);
    std::memcpy(net_module_settings.passphrase, wifi_passphrase, sizeof wifi_passphrase);
}

Bytes packed_with_secrets()
{
    reset_configuration_globals();
    set_secrets();
    stored_module_table.entries[6].software_version = 20;
    EXPECT_EQ(pack_config_image(), static_cast<int>(image_size));
    const auto* p = reinterpret_cast<const std::uint8_t*>(&config_image);
    Bytes image(p, p + image_size);
    return image;
}

void run_session(EmulatedLine& line, std::vector<std::string>& texts)
{
    line.stepper.window.set_request_texts({comm_password, "Test", "stan"});
    for (const PanelCommand code : {cmd_status, cmd_read_events, cmd_read_config}) line.stepper.run(code, 1);
    phone_numbers[1][0] = static_cast<char>(phone_numbers[1][0] + 1);   // something to write
    for (const PanelCommand code : {cmd_write_config, cmd_status}) line.stepper.run(code);
    // The session must have worked, or it would prove nothing.
    EXPECT_EQ(line.emulator->count_of(cmd_read_config), 1u);
    EXPECT_EQ(line.emulator->panel().image, [] {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&write_image);
        return Bytes(p, p + image_size);
    }());
    for (const std::string& t : line.stepper.journal.texts()) texts.push_back(t);
}

TEST(Secrets, NoRecordedTextHoldsASecret)
{
    ConfigurationState state;
    TempProgramFolder folder;
    RecordingReporter reporter;
    const std::string file_key = program_settings().settings_file_key.substr(0, 16);
    const Bytes image = packed_with_secrets();
    std::vector<std::string> texts;

    {   // The cable.
        set_link_kind(LinkKind::cable);
        EmulatedLine line({}, 1, image);
        run_session(line, texts);
    }
    {   // The direct LAN link: blocks enciphered with the TCP/IP key of the configuration.
        set_link_kind(LinkKind::direct_lan);
        link_state().set_key_source(tcp_link_key_from_comm_settings);
        EmulatorSettings settings;
        settings.framing = EmulatorFraming::enciphered_blocks;
        std::memcpy(settings.key.data(), tcp_key, 16);
        EmulatedLine line({}, 2, image, settings);
        run_session(line, texts);
        link_state().set_key_source(nullptr);
        set_link_kind(LinkKind::cable);
    }
    // The settings file, saved and read again.
    const std::string path = (folder.path() / "sesja.tvq").string();
    config_image = ConfigImage{};
    ASSERT_EQ(pack_config_image(), static_cast<int>(image_size));
    ASSERT_TRUE(write_settings_file(path, "sesja.tvq"));
    ASSERT_EQ(read_settings_file(path), SettingsFileRead::read);
    EXPECT_EQ(std::string(comm_settings.tcp_key, 16), tcp_key);

    for (const auto& m : reporter.messages()) texts.push_back(m.caption + "\n" + m.line);
    for (const std::string& s : reporter.statuses()) texts.push_back(s);
    for (const std::string& l : reporter.log_lines()) texts.push_back(l);
    for (const auto& b : reporter.boxes()) texts.push_back(b.caption + "\n" + b.text);
    for (const auto& q : reporter.questions()) texts.push_back(q.caption + "\n" + q.text);
    ASSERT_FALSE(reporter.log_lines().empty());
    for (const std::string& t : texts)
        for (const std::string& secret : {std::string(comm_password), std::string(service_password), std::string(tcp_key),
                                         file_key, std::string(wifi_passphrase)})
            EXPECT_EQ(t.find(secret), std::string::npos) << "\"" << t << "\" holds \"" << secret << "\"";
}

} // namespace
