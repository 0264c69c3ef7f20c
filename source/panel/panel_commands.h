// panel_commands.h - the commands of the panel beyond identification and status: their requests
// and replies in the task's command table, the differential configuration write, the clock
// request and the buffers the replies fill. Communication task's thread unless a declaration
// says otherwise; no Qt.
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "panel/command_table.h"
#include "image/config_image.h"

// Fills the entries of every code but identification and status.
void add_panel_commands(CommandTable& table);

// The program setting that holds the panel's main user code after its codes were cleared, and
// the SMS console's default user code; the code lives there only. Without it the clear-codes
// text ends without a code and the console starts with an empty code.
inline constexpr const char* factory_user_code_setting = "Defaults/FactoryUserCode";
// A user code has at most this many characters.
inline constexpr std::size_t user_code_length = 4;
// The setting's value, cut to its first user_code_length characters (never inside a UTF-8
// character). Any thread.
std::string factory_user_code();
// At start-up: one error box naming the setting (never its value) when it is missing, empty or
// longer than a user code; nothing otherwise. Window thread.
void report_unusable_factory_user_code();

// The SMS console's text travels in 160 bytes of the code page.
inline constexpr std::size_t sms_console_text_size = 160;

// The difference list: triples of (image offset - 406) as u16 LE and the new byte.
inline constexpr std::size_t diff_list_capacity = 201;   // 67 triples
inline constexpr std::size_t diff_list_limit = 198;      // 66 triples, the most ever sent
inline constexpr std::uint16_t diff_too_long = 0xFFFF;
inline constexpr std::size_t diff_compared_length = 52000;
extern std::array<std::uint8_t, diff_list_capacity> diff_list;
extern std::uint16_t diff_length;

// Compares `length` bytes of both images from offset 406 and writes a triple per difference;
// the byte count written, or diff_too_long once a 67th triple stands in `out` (whose size must
// be at least diff_list_capacity).
std::uint16_t diff_images(const ConfigImage& now, const ConfigImage& old, std::span<std::uint8_t> out,
                          std::size_t length);

// The configuration as the write sends it: packed on the window thread, then the task's own.
extern ConfigImage write_image;

// The clock request's payload: year - 2000, month, day, hour, minute, second, milliseconds mod
// 256, weekday (1 = Sunday), all in local time.
using ClockPayload = std::array<std::uint8_t, 8>;
extern ClockPayload clock_payload;
ClockPayload make_clock_payload(std::chrono::system_clock::time_point when);

// One camera picture; a size of picture_capacity or more is refused.
inline constexpr std::size_t picture_capacity = 155000;
extern std::array<std::uint8_t, picture_capacity> picture_buffer;

// The modules the panel detected, in the layout of ModuleTable's slots; the pending flag makes
// the device-list view offer them for picking.
inline constexpr std::size_t module_list_size = 198;
extern std::array<std::uint8_t, module_list_size> detected_modules;
extern std::atomic<bool> detected_modules_pending;

// The SMS console's reply: at most 330 bytes.
inline constexpr std::size_t sms_reply_capacity = 330;
// The reply's bytes as text: a block padding (0x1A then only zeros) cut first when it came over
// blocks, then the text up to its first NUL, converted from the code page to UTF-8.
std::string sms_reply_text(std::span<const std::uint8_t> received, bool over_blocks);

// The two event readers; false (event_count 0) on any failure or a count out of range.
bool read_event_log(CommandStep& step);          // cable and direct LAN: count, then chunks
bool read_event_log_remote(CommandStep& step);   // bridge and server: count, then one message
// Receives one camera picture raw from the serial port and shows it; nothing without a port.
void read_picture(CommandStep& step);

// Window thread: the steps of the configuration write and read that touch the image.
struct WritePlan {
    enum class Kind { pack_failed, unchanged, whole, difference } kind = Kind::pack_failed;
    bool keypads_installed = false;   // any of entries 1..4 of stored_module_table
    bool photo_installed = false;     // entry 8 of stored_module_table
    bool hub_installed = false;       // entry 6 of module_table
};
// Raises the hub's version byte in stored_module_table to 20, packs, copies the image into
// write_image and decides between a whole write and a difference list (into diff_list).
WritePlan plan_config_write(bool panel_config_error);
// The panel acknowledged write_image: it becomes the reference.
void config_write_acknowledged();
// The write failed: the panel's contents are unknown, so the next write is whole.
void config_write_failed();
// Copies a received image into config_image and unpacks it; only a good unpack makes it the
// reference.
bool accept_received_image(const ConfigImage& received);
// Copies a received device list into module_table and stored_module_table.
void accept_device_list(std::span<const std::uint8_t, module_list_size> received);
