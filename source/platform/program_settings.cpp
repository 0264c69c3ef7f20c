// program_settings.cpp - a small INI reader for LumexaGSMManager.ini and the installed copy.
// Lines "[Section]" and "key=value"; ';' and '#' start comments: at the start of a line, after a
// section line, and in a value where a blank precedes them. Blanks around names and values are
// trimmed. A value in double quotes keeps its blanks and any ';' or '#' inside; the quotes are
// dropped, and a comment may follow.
#include "platform/program_settings.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>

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

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_comment_start(char c) { return c == ';' || c == '#'; }

// Nothing but blanks, or blanks and then a comment.
bool only_comment(std::string_view rest)
{
    const auto first = rest.find_first_not_of(" \t\r");
    return first == std::string_view::npos || is_comment_start(rest[first]);
}

// The text after '='. Quoted: what lies inside, when only a comment follows the closing quote (the
// first quote that is so followed closes). Otherwise the text up to a ';' or '#' that follows a
// blank, trimmed: "K7 ; the key" is "K7", while "ab#c" and "x;y" stay whole, as addresses and
// keys may hold those characters. A quote that never closes is an unquoted value's character.
std::string value_of(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    if (text[first] == '"') {
        const std::string_view quoted = text.substr(first);
        for (auto close = quoted.find('"', 1); close != std::string_view::npos; close = quoted.find('"', close + 1))
            if (only_comment(quoted.substr(close + 1))) return std::string(quoted.substr(1, close - 1));
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (is_comment_start(text[i]) && is_blank(text[i - 1])) {
            text = text.substr(0, i);
            break;
        }
    }
    return trim(std::string(text));
}

// "[name]", perhaps followed by a comment; nothing when the line is no section line.
std::optional<std::string> section_of(std::string_view line)
{
    if (line.empty() || line.front() != '[') return std::nullopt;
    for (auto close = line.find(']'); close != std::string_view::npos; close = line.find(']', close + 1))
        if (only_comment(line.substr(close + 1))) return trim(std::string(line.substr(1, close - 1)));
    return std::nullopt;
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
        if (const std::optional<std::string> name = section_of(line)) {
            section = *name;
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        result.settings.values[section + "/" + trim(line.substr(0, eq))] = value_of(std::string_view(line).substr(eq + 1));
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
