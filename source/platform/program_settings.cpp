// program_settings.cpp - a small INI reader for LumexaGSMManager.ini and the installed copy.
// Lines "[Section]" and "key=value"; ';' and '#' start comments; blanks around names are trimmed.
// A value in double quotes keeps its blanks and any ';' or '#' inside; the quotes are dropped.
#include "platform/program_settings.h"

#include <fstream>
#include <mutex>

namespace {

std::mutex settings_lock;
ProgramSettings installed;

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

void apply_known_keys(ProgramSettings& s)
{
    s.code_page = s.value("Program/code_page", s.code_page);
    s.home_page_address = s.value("Program/home_page_address", s.home_page_address);
    s.web_update_address = s.value("Program/web_update_address", s.web_update_address);
    s.settings_file_key = s.value("Keys/settings_file_key", s.settings_file_key);
    s.cipher_second_key = s.value("Keys/cipher_second_key", s.cipher_second_key);
    s.default_comm_password = s.value("Defaults/comm_password", s.default_comm_password);
    s.default_service_password = s.value("Defaults/service_password", s.default_service_password);
    s.default_wifi_passphrase = s.value("Defaults/wifi_passphrase", s.default_wifi_passphrase);
}

std::string unquote(const std::string& s)
{
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

} // namespace

std::string ProgramSettings::value(const std::string& section_key, const std::string& fallback) const
{
    const auto it = values.find(section_key);
    return it == values.end() ? fallback : it->second;
}

ProgramSettingsResult read_program_settings(const std::filesystem::path& path)
{
    ProgramSettingsResult result;
    std::ifstream in(path);
    if (!in) return result;
    std::string section;
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = trim(line.substr(1, line.size() - 2));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        result.settings.values[section + "/" + trim(line.substr(0, eq))] = unquote(trim(line.substr(eq + 1)));
    }
    apply_known_keys(result.settings);
    result.ok = !in.bad();
    return result;
}

const ProgramSettings& program_settings()
{
    std::lock_guard lock(settings_lock);
    return installed;
}

void install_program_settings(const ProgramSettings& settings)
{
    std::lock_guard lock(settings_lock);
    installed = settings;
}
