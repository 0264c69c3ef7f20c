// status_view_rules.h - what each live view shows for one status frame, as plain values: texts
// by row, picture indexes, and the cells of the module grids. Engine code, no Qt; the window
// thread runs these and the views library only puts the results into its controls. Every index
// taken from the frame is bounded here before it selects a row, a picture or a text.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/section_structures.h"
#include "panel/status_frame.h"

// Pictures of the image list kulkionline.
enum KulkiPicture : int { ball_green = 0, ball_red = 1, ball_grey = 2, ball_orange = 3, warning_triangle = 4 };
// Pictures of the image list dzwonki.
enum DzwonkiPicture : int { call_incoming = 0, call_outgoing = 1, message_incoming = 2, message_outgoing = 3 };
inline constexpr int no_picture = -1;

// Grey before orange before the triangle before red or green.
int input_picture(const MainStatus& status, int input);

struct OutputPicture {
    int output;    // 0..31
    int picture;   // ball_red when on, ball_green when off
};
// Every output while none was drawn yet, afterwards only those that changed.
std::vector<OutputPicture> outputs_to_draw(std::uint32_t outputs, std::uint32_t previous_outputs, bool outputs_drawn);

// Rows of online_status.
enum OnlineStatusRow : int {
    row_modem_status = 0, row_operator = 1, row_signal = 2, row_supply_dc = 3, row_supply_ac = 4,
    row_gprs = 5, row_temperature_1 = 6, row_analog_input = 10, row_modem_state = 11, row_clock = 12,
};
inline constexpr int online_status_rows = 13;
inline constexpr int netlevel_maximum = 5;

struct OnlineStatusView {
    std::array<std::string, online_status_rows> texts;   // column 1
    int modem_picture = no_picture;                      // row 11, from dzwonki
    int netlevel = 0;                                    // 0..5
    std::optional<double> gauge_value;                   // none: the needle keeps its place
};

// The analog input's scaling option: bit 1 of its option byte 35.
bool analog_scaling_on(const AnalogInput& input);
// The operator's name is converted from the panel's code page.
OnlineStatusView online_status_view(const StatusFrame& frame, bool analog_scaling);

struct ZoneView {
    std::string state;   // column 2 of strefa_online
    int memory_picture;  // column 3: ball_red with an alarm memory, else ball_green
};
std::array<ZoneView, frame_zone_count> zone_views(const MainStatus& status);

// The service slider follows the panel on every seventh frame: `count` is service_poll_count,
// advanced here; the result is the slider's new position on the frames that move it.
std::optional<bool> service_slider_position(int& count, bool service_mode);

// The memo net_monitor is emptied when an appended line makes it longer than this.
inline constexpr int net_monitor_line_limit = 2000;
bool net_monitor_must_empty(int lines_after_append);

// One cell of a module grid, found by the grid's object name.
struct GridText {
    std::string_view grid;
    int row;
    int column;
    std::string text;
};
using GridTexts = std::vector<GridText>;

inline constexpr std::string_view five_blanks = "     ";

// A module's version byte as shown: byte x 0.1 with one decimal.
std::string module_version_text(std::int8_t version);

// lcdonline for keypad 1..4; nothing for a keypad outside 1..4.
GridTexts keypad_status_texts(const StatusFrame& frame, const ModuleTable& table, int keypad);
// tovra.
GridTexts power_supply_texts(const StatusFrame& frame, const ModuleTable& table);
// peloqstat row 0 and mms_status.
GridTexts camera_texts(const StatusFrame& frame, const ModuleTable& table);

// The seven result texts of the radio receiver, fetched once by the view that shows them.
using RadioResultTexts = std::array<std::string, 7>;
RadioResultTexts fetch_radio_result_texts();

struct RadioReceiverView {
    GridTexts cells;                        // kv4stat
    std::optional<std::string> status_text; // shown with the information beep
    std::optional<std::array<bool, 4>> shapes_red;   // guzika..guzikd; none: left as they are
};
// `row0_now` is what kv4stat row 0 reads before the frame.
RadioReceiverView radio_receiver_view(const StatusFrame& frame, const ModuleTable& table, const RadioResultTexts& results,
                                      const std::string& row0_now);

// The grid of an expander slot (11..14), and its rows.
std::string_view expander_grid(int slot);
GridTexts expander_texts(const ModuleTable& table, int slot);

// Versions after a configuration read, a module detection or a device-list read.
GridTexts module_version_texts(const ModuleTable& stored);
