// settings_file.cpp - reading and writing settings files, step by step, with their messages.
// A file is outside input: it is read with bounds (at most 52425 bytes, never waiting on a FIFO),
// and nothing of the configuration changes before the image has passed its checks; a refused file
// leaves config_image and board_id as they were, so the next save is not its copy. Saves go
// through the atomic writer with mode 0600. Window thread; no Qt.
#include "image/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "image/cipher.h"
#include "image/config_hooks.h"
#include "image/panel_version.h"
#include "image/program_values.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"

bool ask_file_name = true;

namespace {

constexpr std::size_t magic_compared = 3;   // only "Lum" is compared
constexpr std::size_t board_offset = 5;
constexpr std::size_t image_offset = board_offset + 8;
constexpr mode_t settings_file_mode = 0600;

// Up to `max` bytes of a regular file, zero-padded to `max`; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> read_regular_file(const std::string& path, std::size_t max)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::vector<std::uint8_t> bytes(max, 0);
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    for (std::size_t done = 0; ok && done < max;) {
        const ssize_t n = ::read(fd, bytes.data() + done, max - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

std::string without_folder(const std::string& path) { return std::filesystem::path(path).filename().string(); }

void refuse_read(std::string_view key, bool clear)
{
    error_beep();
    show_message(text("IDS_4"), text(key), clear);
}

void refuse_save()
{
    error_beep();
    show_message(text("IDS_4"), text("IDS_598"), false);
}

// After a refusal past step 8 the window shows again the identity that stays, the one the next
// save writes and the remote modes use.
void show_kept_identity()
{
    show_board_identity(config_image.panel_software_version, config_image.panel_hardware_version, board_id);
}

// Reader steps 10 and 11 for an image that passed its checks. The image goes into config_image
// only for the unpack; a failed unpack puts the previous contents back and keeps board_id.
SettingsFileRead log_and_unpack(const std::string& path, const ConfigImage& image,
                                const std::array<std::uint8_t, 8>& file_board)
{
    const std::uint8_t format = static_cast<std::uint8_t>(image.format_version);
    log_message(fill_text(text("IDS_541"), {without_folder(path)}));
    log_message("LumexaGSM Manager:" + version_text(format));
    log_message(fill_text(text("IDS_545"), {version_text(image.panel_hardware_version)}));
    log_message(fill_text(text("IDS_551"), {version_text(image.panel_software_version)}));
    const auto kept = std::make_unique<ConfigImage>(config_image);
    config_image = image;
    if (!unpack_config_image()) {
        config_image = *kept;
        show_kept_identity();
        refuse_read("IDS_141", false);
        return SettingsFileRead::unpack_failed;
    }
    board_id = file_board;
    module_table = stored_module_table;
    clear_sim_number_view();
    show_config();
    info_beep();
    config_image = ConfigImage{};
    reset_image_header();
    // The write after loading a file sends the whole image, so the panel then holds the file.
    forget_reference_image();
    return SettingsFileRead::read;
}

} // namespace

std::vector<std::string> unusable_key_settings(const ProgramSettings& settings)
{
    std::vector<std::string> names;
    if (settings.settings_file_key.size() < settings_key_size) names.emplace_back("settings_file_key");
    if (settings.cipher_second_key.size() != second_key_size) names.emplace_back("cipher_second_key");
    return names;
}

void report_unusable_key_settings()
{
    const std::vector<std::string> names = unusable_key_settings(program_settings());
    if (names.empty()) return;
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    message_box(fill_text(text("settings_key_unusable"), {joined}), text("IDS_4"), BoxIcon::error);
}

std::optional<std::array<std::uint8_t, settings_key_size>> settings_file_key()
{
    const ProgramSettings& settings = program_settings();
    if (!unusable_key_settings(settings).empty()) return std::nullopt;
    std::array<std::uint8_t, settings_key_size> key{};
    std::copy_n(settings.settings_file_key.begin(), key.size(), key.begin());
    return key;
}

std::vector<std::uint8_t> settings_file_bytes(const ConfigImage& image, std::span<const std::uint8_t, 8> board,
                                              std::span<const std::uint8_t, settings_key_size> key)
{
    std::vector<std::uint8_t> bytes(settings_file_size);
    std::memcpy(bytes.data(), settings_file_magic.data(), settings_file_magic.size());
    std::memcpy(bytes.data() + board_offset, board.data(), board.size());
    std::memcpy(bytes.data() + image_offset, &image, image_size);
    crypt_buffer(std::span(bytes).subspan(image_offset), key);
    return bytes;
}

SettingsFileRead read_settings_file(const std::string& path)
{
    const auto key = settings_file_key();
    const auto file = key ? read_regular_file(path, settings_file_size) : std::nullopt;
    if (!file) {                                                                  // step 2
        refuse_read("IDS_141", true);
        return SettingsFileRead::cannot_open;
    }
    if (!std::equal(file->begin(), file->begin() + magic_compared, settings_file_magic.begin())) {
        refuse_read("IDS_538", false);                                            // step 4
        return SettingsFileRead::not_settings_file;
    }
    // Steps 3 and 5 to 9 work on copies: a refused file changes neither config_image nor board_id,
    // so the next save still writes the identity and the image bytes it wrote before.
    std::array<std::uint8_t, 8> file_board{};
    std::copy_n(file->begin() + board_offset, file_board.size(), file_board.begin());   // step 5
    const auto image = std::make_unique<ConfigImage>();                                 // step 3
    std::memcpy(image.get(), file->data() + image_offset, image_size);
    crypt_buffer(bytes_of(*image), *key);                                         // step 6
    if (!image_is_intact(*image)) {                                               // step 7
        refuse_read("IDS_217", false);
        return SettingsFileRead::damaged;
    }
    const bool supported = check_panel_version(image->panel_software_version,     // step 8
                                               image->panel_hardware_version,
                                               static_cast<std::uint8_t>(image->format_version), file_board);
    if (!supported) {                                                             // step 9
        show_kept_identity();
        refuse_read("IDS_292", false);
        return SettingsFileRead::newer_format;
    }
    return log_and_unpack(path, *image, file_board);                              // steps 10-11
}

bool write_settings_file(const std::string& path, const std::string& shown_name)
{
    const auto key = settings_file_key();
    if (!key || !write_file_atomically(path, settings_file_bytes(config_image, board_id, *key), settings_file_mode)) {
        refuse_save();
        return false;
    }
    set_status(text("IDS_144") + shown_name + text("IDS_570") + std::to_string(settings_file_size) + text("IDS_242"));
    info_beep();
    return true;
}

SettingsFileRead open_settings_file(SettingsFileChooser& chooser, std::string& name)
{
    const std::optional<std::string> chosen = chooser.choose_file_to_read(name);
    if (!chosen) return SettingsFileRead::cancelled;
    clear_status();   // the line's last message (a save's confirmation, say) is not about this file
    const SettingsFileRead result = read_settings_file(*chosen);
    // A refused file becomes neither the silent target of the next save nor the name its dialog
    // offers: the name stays that of the last file read or saved.
    if (result == SettingsFileRead::read)
        name = *chosen;
    else
        ask_file_name = true;
    return result;
}

bool save_settings_file(SettingsFileChooser& chooser, std::string& name, bool ask)
{
    if (!settings_file_key()) {
        refuse_save();
        return false;
    }
    if (pack_config_image() == 0) {
        set_status(text("IDS_556"));
        error_beep();
        return false;
    }
    std::string path = name;
    std::string shown = name;
    if (ask) {
        const std::optional<std::string> chosen = chooser.choose_file_to_save(name);
        if (!chosen) return false;
        path = *chosen;
        shown = without_folder(path);
    }
    if (!write_settings_file(path, shown)) return false;
    name = path;   // the full path, so the next save writes the same file from any current folder
    return true;
}

void settings_file_read_command(SettingsFileChooser& chooser) { open_settings_file(chooser, settings_file_name); }

bool settings_file_save_command(SettingsFileChooser& chooser)
{
    if (!save_settings_file(chooser, settings_file_name, ask_file_name)) return false;
    ask_file_name = false;
    return true;
}

bool settings_file_save_as_command(SettingsFileChooser& chooser)
{
    ask_file_name = true;
    return settings_file_save_command(chooser);
}
