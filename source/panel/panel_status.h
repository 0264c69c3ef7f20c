// panel_status.h - state of the panel's last status frame that the commands read: the main block
// of the frame, the I/O-node view flag and the service poll count. The status frame fills the
// main block on the communication task; the flags are changed from both threads.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

inline constexpr std::size_t main_status_size = 220;
// Byte 71, bit 4: the panel reports an error in its configuration.
inline constexpr std::size_t main_status_config_error_byte = 71;
inline constexpr std::uint8_t main_status_config_error_bit = 0x10;

// Communication task only.
extern std::array<std::uint8_t, main_status_size> main_status;
// Cleared so that the next status frame sets the I/O-node check boxes again.
extern std::atomic<bool> io_node_view_loaded;
// Status frames since the service slider last followed the panel.
extern std::atomic<int> service_poll_count;

// The last frame reported a configuration error, so a write must send the whole image.
bool panel_reports_config_error();
