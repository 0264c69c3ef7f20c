// control_file.h - the web update's control file: its version, the files it names with their
// SHA-256, the rules a name must keep, and the version comparison. Plain C++, no Qt, no I/O;
// any thread. The file comes from a server, so every rule is checked and anything else refuses
// the whole file, naming its line.
//
// The format (ASCII, at most 64 KiB, LF or CR LF, blank lines and lines starting with '#'
// skipped):
//   version 1.8.3.0
//   <64 hex digits><two blanks, or a blank and '*'><name>      (sha256sum's lines)
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t control_file_cap = 64 * 1024;
inline constexpr std::size_t control_file_most_files = 64;
inline constexpr std::size_t name_most_components = 4;
inline constexpr std::size_t name_component_most_length = 255;

// 1 to 4 decimal numbers of 0..65535; missing numbers count 0.
struct FileVersion {
    std::array<std::uint16_t, 4> numbers{};
    std::size_t count = 0;
};
std::optional<FileVersion> parse_version(std::string_view text);
// True when `offered` is greater than `running`, number by number.
bool is_newer(const FileVersion& offered, const FileVersion& running);

enum class NameRule {
    valid,
    bad_form,        // not 1..4 components of 1..255 of A-Z a-z 0-9 . _ -, a component starting with '.'
    settings_file,   // an .ini file: the program's settings are never replaced
};
NameRule check_file_name(std::string_view name);

struct ControlEntry {
    std::string sha256;   // 64 lower-case hexadecimal digits
    std::string name;     // relative to the program's folder, '/' between components
};

struct ControlFile {
    std::string version_text;   // digits and dots only
    FileVersion version;
    std::vector<ControlEntry> files;   // in the file's order
};

enum class ControlError {
    too_large, not_ascii, no_version, bad_version, bad_file_line, bad_name, settings_name, repeated_name,
    no_files, too_many_files,
};

struct ControlFileResult {
    std::optional<ControlFile> file;
    ControlError error = ControlError::too_large;   // when no file
    std::size_t line = 0;                           // the refused line, from 1; 0 when none
};
ControlFileResult parse_control_file(std::string_view bytes);
