// settings_file.h - settings files (*.tvq): "Lumex", the 8-byte board identity, then the whole
// configuration image enciphered under the settings-file key of the program settings.
// The reader and the writer, their messages, and the two globals of the file commands. The
// encipherment only keeps the format that stored files use; it protects nothing, so files are
// written readable by their owner only. Window thread; no Qt (dialogs come through a chooser).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "image/program_values.h"
#include "platform/program_settings.h"

inline constexpr std::size_t settings_file_size = 5 + 8 + image_size;   // 52425
inline constexpr std::array<std::uint8_t, 5> settings_file_magic = {'L', 'u', 'm', 'e', 'x'};
inline constexpr std::size_t settings_key_size = 16;
inline constexpr std::size_t second_key_size = 8;

// Whether the next save asks for a file name (settings_file_name is in program_values.h).
extern bool ask_file_name;   // true at start

// The dialogs of the file commands: a chosen path, or nothing when the user cancels.
class SettingsFileChooser {
public:
    virtual ~SettingsFileChooser() = default;
    virtual std::optional<std::string> choose_file_to_read(const std::string& current_name) = 0;
    virtual std::optional<std::string> choose_file_to_save(const std::string& current_name) = 0;
};

// Names of the key settings that cannot be used: a settings-file key of fewer than 16 bytes, a
// second key of other than 8. While any is listed, settings files are neither read nor saved.
std::vector<std::string> unusable_key_settings(const ProgramSettings& settings);
// At start-up: one error box naming the unusable settings, never their values; nothing if none.
void report_unusable_key_settings();
// The first 16 bytes of the settings-file key, or nothing while a key setting is unusable.
std::optional<std::array<std::uint8_t, settings_key_size>> settings_file_key();

// The 52425 bytes of a settings file holding `image`.
std::vector<std::uint8_t> settings_file_bytes(const ConfigImage& image, std::span<const std::uint8_t, 8> board,
                                              std::span<const std::uint8_t, settings_key_size> key);

enum class SettingsFileRead {
    cancelled,          // the dialog was cancelled; nothing happened
    read,               // unpacked and shown
    cannot_open,        // not a readable regular file, or the keys are unusable; nothing changed
    not_settings_file,  // wrong magic
    damaged,            // length or CRC of the image wrong
    newer_format,       // written by a newer program
    unpack_failed,      // a required section was missing
};

// Reads the file into the structures and shows them (no dialog, no names). Only a file that is
// read changes config_image and board_id; a failed unpack keeps the sections it loaded before the
// missing one.
SettingsFileRead read_settings_file(const std::string& path);
// Writes config_image as it stands to `path` (reports and beeps); the status line names `shown_name`.
bool write_settings_file(const std::string& path, const std::string& shown_name);

// The commands behind the toolbar and the menu. After a successful read `name` is the chosen
// path; any other outcome keeps `name` and makes the next save ask. The writer asks when `ask` is true;
// after a save `name` holds the full path written. True when the file was written.
SettingsFileRead open_settings_file(SettingsFileChooser& chooser, std::string& name);
bool save_settings_file(SettingsFileChooser& chooser, std::string& name, bool ask);

// The toolbar and menu commands over settings_file_name and ask_file_name.
void settings_file_read_command(SettingsFileChooser& chooser);      // file_read, Wczytaj1
bool settings_file_save_command(SettingsFileChooser& chooser);      // file_write, Za1: asks while ask_file_name
bool settings_file_save_as_command(SettingsFileChooser& chooser);   // Zapiszjako1: always asks
