// panel_version.h - shows the board identity and the panel's versions on the main window and
// warns when a configuration format is newer than this program. Used by the settings-file reader
// and by the communication task after each identification; any thread (the view runs on the
// window thread, the box through the message-box interface).
#pragma once
#include <cstdint>
#include <span>
#include <string>

// The three texts of the main window: 16 upper-case hex digits and the two versions.
std::string board_id_text(std::span<const std::uint8_t, 8> board);
// "Program: 1.2" and "Sprzęt : 3.4" in the active language (raw bytes, times ten).
std::string software_version_text(std::uint8_t version);
std::string hardware_version_text(std::uint8_t version);

// Shows the identity and the two versions (raw image bytes, times ten) without any check.
void show_board_identity(std::uint8_t software, std::uint8_t hardware, std::span<const std::uint8_t, 8> board);

// Versions are the raw image bytes, times ten; the format byte is compared as a signed byte and
// every version is shown unsigned. False, after the box, when the format is above program_version.
bool check_panel_version(std::uint8_t software, std::uint8_t hardware, std::uint8_t format,
                         std::span<const std::uint8_t, 8> board);
