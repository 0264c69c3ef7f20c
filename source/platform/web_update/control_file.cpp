// control_file.cpp - parsing the web update's control file. No Qt, no I/O.
#include "platform/web_update/control_file.h"

#include <algorithm>
#include <set>

namespace {

constexpr std::size_t hash_digits = 64;
// A number above this refuses the whole version, so each number fits the uint16_t it is stored in.
constexpr std::uint32_t version_number_most = 65535;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_name_character(char c)
{
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_' || c == '-';
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with_ini(std::string_view name)
{
    constexpr std::string_view ini = ".ini";
    if (name.size() < ini.size()) return false;
    const std::string_view tail = name.substr(name.size() - ini.size());
    // Compares without case: the tail is lowered and the pattern is already lower case, so "A.INI"
    // and "a.Ini" both end in .ini.
    return std::equal(tail.begin(), tail.end(), ini.begin(), [](char a, char b) { return lower(a) == b; });
}

// Printable ASCII, tabs and line ends only; a CR only before an LF.
bool is_ascii_text(std::string_view bytes)
{
    // A lone CR, any control byte other than tab and LF, and every byte from 0x7F up refuse the
    // input; "a\r\nb" passes, "a\rb" does not.
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        if (c == '\r') {
            if (k + 1 >= bytes.size() || bytes[k + 1] != '\n') return false;
        } else if (c != '\n' && c != '\t' && (c < 0x20 || c > 0x7E)) {
            return false;
        }
    }
    return true;
}

bool is_blank_or_comment(std::string_view line)
{
    if (!line.empty() && line.front() == '#') return true;
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// One sha256sum line: the hash, "  " or " *", the name.
std::optional<ControlEntry> parse_file_line(std::string_view line)
{
    // Needs 64 hex digits, two separator characters and at least one name character; the name is
    // the rest of the line, blanks included, and check_file_name judges it.
    if (line.size() < hash_digits + 3) return std::nullopt;
    const std::string_view hash = line.substr(0, hash_digits);
    if (!std::all_of(hash.begin(), hash.end(), is_hex)) return std::nullopt;
    const std::string_view separator = line.substr(hash_digits, 2);
    if (separator != "  " && separator != " *") return std::nullopt;
    ControlEntry entry;
    // The hash is stored lower-cased, so later comparisons need not fold case.
    for (const char c : hash) entry.sha256 += lower(c);
    entry.name = std::string(line.substr(hash_digits + 2));
    return entry;
}

} // namespace

std::optional<FileVersion> parse_version(std::string_view text)
{
    FileVersion version;
    std::size_t at = 0;
    while (true) {
        // Checked before each number, so a fifth number refuses the version: "1.2.3.4.5" fails
        // here after four.
        if (version.count == version.numbers.size()) return std::nullopt;
        std::uint32_t value = 0;
        const std::size_t start = at;
        for (; at < text.size() && is_digit(text[at]); ++at) {
            value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
            // Checked after each digit, so a long digit run stops before value can overflow:
            // "65536" fails at its last digit.
            if (value > version_number_most) return std::nullopt;
        }
        // An empty number refuses the version: "", ".1", "1..2" and a trailing "1." all end here.
        if (at == start) return std::nullopt;
        version.numbers[version.count++] = static_cast<std::uint16_t>(value);
        if (at == text.size()) return version;
        if (text[at] != '.') return std::nullopt;
        ++at;
    }
}

bool is_newer(const FileVersion& offered, const FileVersion& running)
{
    return offered.numbers > running.numbers;   // the unused numbers stay 0
}

NameRule check_file_name(std::string_view name)
{
    std::size_t components = 0;
    std::size_t start = 0;
    while (true) {
        // find gives npos when no '/' remains, and min turns that into the end of the name, so the
        // last component is checked like the others.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view component = name.substr(start, end - start);
        // An empty component refuses a leading, trailing or doubled '/'; a leading '.' refuses "."
        // and ".." as well as hidden names.
        if (component.empty() || component.size() > name_component_most_length || component.front() == '.'
            || !std::all_of(component.begin(), component.end(), is_name_character))
            return NameRule::bad_form;
        if (++components > name_most_components) return NameRule::bad_form;
        if (end == name.size()) break;
        start = end + 1;
    }
    // The .ini test runs only after the form check, so a badly formed .ini name reports bad_form.
    return ends_with_ini(name) ? NameRule::settings_file : NameRule::valid;
}

ControlFileResult parse_control_file(std::string_view bytes)
{
    const auto refuse = [](ControlError error, std::size_t line = 0) {
        ControlFileResult result;
        result.error = error;
        result.line = line;
        return result;
    };
    // The size and byte checks cover the whole input before any line is read.
    if (bytes.size() > control_file_cap) return refuse(ControlError::too_large);
    if (!is_ascii_text(bytes)) return refuse(ControlError::not_ascii);

    ControlFile file;
    bool have_version = false;
    std::set<std::string> names;
    std::size_t line_number = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (is_blank_or_comment(line)) continue;
        // The first line that is neither blank nor a comment must be the version; every later such
        // line is a file line.
        if (!have_version) {
            constexpr std::string_view keyword = "version ";
            if (line.substr(0, keyword.size()) != keyword) return refuse(ControlError::no_version, line_number);
            const std::string_view text = line.substr(keyword.size());
            const std::optional<FileVersion> version = parse_version(text);
            if (!version) return refuse(ControlError::bad_version, line_number);
            file.version = *version;
            file.version_text = std::string(text);
            have_version = true;
            continue;
        }
        std::optional<ControlEntry> entry = parse_file_line(line);
        if (!entry) return refuse(ControlError::bad_file_line, line_number);
        switch (check_file_name(entry->name)) {
        case NameRule::valid:
            break;
        case NameRule::bad_form:
            return refuse(ControlError::bad_name, line_number);
        case NameRule::settings_file:
            return refuse(ControlError::settings_name, line_number);
        }
        // Checked before the push, so the 65th file line is the one refused.
        if (file.files.size() == control_file_most_files) return refuse(ControlError::too_many_files, line_number);
        file.files.push_back(std::move(*entry));
        // Names are compared exactly, so "a.txt" and "A.txt" count as different names.
        if (!names.insert(file.files.back().name).second) return refuse(ControlError::repeated_name, line_number);
    }
    // Reached when the input is empty or holds only blank and comment lines; the reported line
    // stays 0.
    if (!have_version) return refuse(ControlError::no_version);
    if (file.files.empty()) return refuse(ControlError::no_files);
    ControlFileResult result;
    result.file = std::move(file);
    return result;
}
