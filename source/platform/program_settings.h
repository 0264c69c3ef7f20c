// program_settings.h - values the program ships with and an installation may change, read at
// start-up from LumexaGSMManager.ini beside the program. Never logged or shown.
// Engine code receives them through program_settings(); tests install their own copy.
#pragma once
#include <filesystem>
#include <map>
#include <string>

struct ProgramSettings {
    std::string code_page = "CP1250";
    std::string home_page_address;        // opened only when http or https
    std::string web_update_address;
    // Key texts, taken as bytes. The settings-file key uses its first 16 bytes; the cipher's
    // second key has 8, and the panel holds the same one. No built-in value: empty until read.
    std::string settings_file_key;
    std::string cipher_second_key;
    // The passwords every new configuration starts with (at most 6 and 4 characters are used).
    std::string default_comm_password;
    std::string default_service_password;
    // The internet module's Wi-Fi passphrase in every new configuration (at most 32 characters
    // are used). No built-in value: empty until read.
    std::string default_wifi_passphrase;
    // Every key as read, "Section/key" -> value, for the values that have no field yet.
    std::map<std::string, std::string> values;

    std::string value(const std::string& section_key, const std::string& fallback = {}) const;
};

// Reads an INI file; a missing or unreadable file gives the defaults and `ok` false.
struct ProgramSettingsResult {
    ProgramSettings settings;
    bool ok = false;
};
ProgramSettingsResult read_program_settings(const std::filesystem::path& path);

const ProgramSettings& program_settings();
void install_program_settings(const ProgramSettings& settings);
