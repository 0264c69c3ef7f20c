// status_view_rules.cpp - the rules of the live views: from one frame (and the module tables) to
// the texts and pictures each control shows. Window thread; no Qt, no widgets. Texts by key are
// fetched in the active language on every call, except the radio receiver's result texts.
#include "panel/status_view_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/code_page.h"
#include "platform/number_format.h"
#include "panel/status_texts.h"
#include "platform/texts.h"

namespace {

// Object names of the grids that the cells are meant for; a GridText keeps a view of them, so they
// must outlive the returned cells.
constexpr std::string_view lcdonline = "lcdonline";
constexpr std::string_view tovra = "tovra";
constexpr std::string_view peloqstat = "peloqstat";
constexpr std::string_view mms_status = "mms_status";
constexpr std::string_view kv4stat = "kv4stat";
constexpr std::string_view qxstat = "qxstat";

constexpr int keypad_rows = 7;
constexpr int power_supply_rows = 8;
constexpr int radio_receiver_rows = 10;
constexpr int camera_channels = 4;
constexpr int lowest_hub_version = 20;   // older hubs are refused by the hub's page
constexpr int service_follow_after = 5;  // the slider moves when the count was above this

bool bit_of(std::uint64_t value, int bit) { return ((value >> bit) & 1U) != 0; }

std::string integer_text(long long value) { return std::to_string(value); }

// The checks run in priority order: 0x04, then 0x08, 0x10 and 0x20. Only when none of these is set
// do bits 0x01 and 0x02 decide. For example, 0x0C gives IDS_534, 0x03 gives IDS_532, 0x01 gives
// IDS_193 and 0x00 gives IDS_531.
std::string modem_status_text(std::uint8_t modem)
{
    if (modem & 0x04) return text("IDS_534");
    if (modem & 0x08) return text("IDS_507");
    if (modem & 0x10) return text("IDS_508");
    if (modem & 0x20) return text("IDS_537");
    if (!(modem & 0x01)) return text("IDS_531");
    return text((modem & 0x02) ? "IDS_532" : "IDS_193");
}

// Exact comparisons against the two marker values; any other reading is formatted with one
// decimal.
std::string temperature_text(float celsius)
{
    if (celsius == no_temperature_sensor) return text("IDS_433");
    if (celsius == temperature_supply_problem) return text("IDS_530");
    return format_number(celsius, 3, 1);
}

// A message being sent, or modem bit 6 or 7, wins over the call flags. An incoming call (0x08)
// wins over an outgoing one (0x10). no_picture lets online_status_view put a text in row 11
// instead.
int modem_picture(const MainStatus& status)
{
    const std::uint8_t modem = status.modem();
    const std::uint8_t flags = status.link_flags();
    if (status.message_sending() || (modem & 0x40) || (modem & 0x80)) return message_outgoing;
    if (flags & 0x08) return call_incoming;
    if (flags & 0x10) return call_outgoing;
    return no_picture;
}

// Byte 0 is the year counted from 2000, followed by month, day and time. The text keeps its
// leading space, and 48 bytes hold the longest output.
std::string clock_text(const std::array<std::uint8_t, 6>& c)
{
    char out[48];
    std::snprintf(out, sizeof out, " %04u-%02u-%02u %02u:%02u:%02u", c[0] + 2000U, unsigned{c[1]}, unsigned{c[2]},
                  unsigned{c[3]}, unsigned{c[4]}, unsigned{c[5]});
    return out;
}

std::string zone_state_text(const MainStatus& status, int zone)
{
    if (status.service_mode()) return text("IDS_544");
    switch (status.zone_state(zone)) {
    case 1: return text("IDS_257");
    case 2: return text(status.zone_night_arming(zone) ? "IDS_550" : "IDS_546");
    case 3: return text("IDS_547");
    case 4: return text("IDS_548");
    case 5: return text("IDS_549");
    case 6: return text("IDS_550");
    default: return "???";
    }
}

std::string connected_text(bool yes) { return text(yes ? "IDS_185" : "IDS_186"); }

// Cells go to column 1 unless a column is given; only the camera's mms_status grid uses column 2.
void add(GridTexts& cells, std::string_view grid, int row, std::string text, int column = 1)
{
    cells.push_back(GridText{grid, row, column, std::move(text)});
}

// The keypad, power supply and radio receiver views require a connected slot. The camera and
// expander views blank themselves only for the no-connection state and otherwise show values.
bool connected(const ModuleTable& table, int slot) { return module_entry(table, slot).state == module_state_connected; }
bool no_connection(const ModuleTable& table, int slot)
{
    return module_entry(table, slot).state == module_state_no_connection;
}

} // namespace

// An input outside the frame's range gets no picture. Otherwise the first mask that has the bit
// set decides, in order: an input that is both grey and red shows ball_grey.
int input_picture(const MainStatus& status, int input)
{
    if (input < 0 || input >= frame_input_count) return no_picture;
    if (bit_of(status.grey_mask(), input)) return ball_grey;
    if (bit_of(status.orange_mask(), input)) return ball_orange;
    if (bit_of(status.warning_mask(), input)) return warning_triangle;
    return bit_of(status.red_mask(), input) ? ball_red : ball_green;
}

// Before the first draw every output is listed. Afterwards only outputs whose bit changed are
// listed: with outputs 0b101 and previous 0b100, only output 0 is drawn, as ball_red.
std::vector<OutputPicture> outputs_to_draw(std::uint32_t outputs, std::uint32_t previous_outputs, bool outputs_drawn)
{
    std::vector<OutputPicture> drawn;
    for (int i = 0; i < frame_output_count; ++i) {
        const bool on = bit_of(outputs, i);
        if (outputs_drawn && on == bit_of(previous_outputs, i)) continue;
        drawn.push_back(OutputPicture{i, on ? ball_red : ball_green});
    }
    return drawn;
}

bool analog_scaling_on(const AnalogInput& input) { return (input.options & 0x02) != 0; }

// The signal row is filled only when modem bit 0x02 is set, otherwise it stays empty. netlevel is
// clamped, so 7 becomes 5 and -1 becomes 0. The AC row reads connected while trouble 70.3 is
// clear.
OnlineStatusView online_status_view(const StatusFrame& frame, bool analog_scaling)
{
    const MainStatus status = frame.main_status();
    OnlineStatusView view;
    auto& t = view.texts;
    const bool logged_in = (status.modem() & 0x02) != 0;
    const int level = status.signal_level();
    t[row_modem_status] = modem_status_text(status.modem());
    t[row_operator] = from_code_page(status.operator_name_bytes()).bytes;
    if (logged_in) t[row_signal] = integer_text(level) + ", " + integer_text(status.signal_dbm()) + text("IDS_528");
    view.netlevel = std::clamp(level, 0, netlevel_maximum);
    t[row_supply_dc] = format_number(status.supply_millivolts() * 0.001, 3, 1);
    t[row_supply_ac] = connected_text(!status.trouble(70, 3));
    t[row_gprs] = connected_text((status.link_flags() & 0x20) != 0);
    for (int s = 0; s < frame_temperature_count; ++s) t[row_temperature_1 + s] = temperature_text(status.temperature(s));
    if (analog_scaling) {
        const float scaled = status.analog_scaled();
        t[row_analog_input] = format_number(scaled, 6, 1);
        // A NaN or infinite scaled value still gets a text but leaves gauge_value empty, so the
        // needle keeps its place.
        if (std::isfinite(scaled)) view.gauge_value = scaled;
    } else {
        t[row_analog_input] = integer_text(status.analog_raw());
        view.gauge_value = static_cast<double>(status.analog_raw());
    }
    view.modem_picture = modem_picture(status);
    // Row 11 gets a text only when no call or message picture is shown and link flag 0x02 is set.
    if (view.modem_picture == no_picture && (status.link_flags() & 0x02)) t[row_modem_state] = text("IDS_542");
    t[row_clock] = clock_text(status.panel_clock());
    return view;
}

std::array<ZoneView, frame_zone_count> zone_views(const MainStatus& status)
{
    std::array<ZoneView, frame_zone_count> zones;
    for (int z = 0; z < frame_zone_count; ++z)
        zones[z] = ZoneView{zone_state_text(status, z), status.zone_alarm_memory(z) ? ball_red : ball_green};
    return zones;
}

// `count` is advanced on every call. For counts 0..5 nothing moves; on the seventh call the old
// value is 6, which is above 5, so `count` resets to 0 and the slider takes the panel's service
// mode.
std::optional<bool> service_slider_position(int& count, bool service_mode)
{
    const int before = count++;
    if (before <= service_follow_after) return std::nullopt;
    count = 0;
    return service_mode;
}

// Strictly above the limit: 2000 lines are kept, and the 2001st empties the memo.
bool net_monitor_must_empty(int lines_after_append) { return lines_after_append > net_monitor_line_limit; }

// A signed byte scaled by 0.1, so 23 shows as 2.3.
std::string module_version_text(std::int8_t version) { return format_number(version * 0.1, 3, 1); }

// A disconnected keypad writes the IDS_186 text in row 0 and blanks rows 1..6, so values from an
// earlier frame do not remain.
GridTexts keypad_status_texts(const StatusFrame& frame, const ModuleTable& table, int keypad)
{
    GridTexts cells;
    if (keypad < slot_keypad_1 || keypad > slot_keypad_4) return cells;
    if (!connected(table, keypad)) {
        add(cells, lcdonline, 0, text("IDS_186"));
        for (int row = 1; row < keypad_rows; ++row) add(cells, lcdonline, row, "");
        return cells;
    }
    const KeypadStatus k = frame.keypad_status(keypad);
    add(cells, lcdonline, 0, text("IDS_185"));
    add(cells, lcdonline, 1, module_version_text(module_entry(table, keypad).hardware_version));
    add(cells, lcdonline, 2, line_value_text(k.line_value_i1()));
    add(cells, lcdonline, 3, line_value_text(k.line_value_i2()));
    add(cells, lcdonline, 4, format_number(k.supply_10mv() * 0.01, 3, 1));
    add(cells, lcdonline, 5, text(k.tamper_open() ? "IDS_378" : "IDS_367"));
    add(cells, lcdonline, 6, integer_text(k.temperature()));
    return cells;
}

// A power supply that is not connected shows five blanks in all eight rows. Fault code 0 gives
// IDS_458; codes 1..6 give their text, a colon and the number, so 3 shows IDS_640 followed by
// ":3".
GridTexts power_supply_texts(const StatusFrame& frame, const ModuleTable& table)
{
    GridTexts cells;
    if (!connected(table, slot_power_supply)) {
        for (int row = 0; row < power_supply_rows; ++row) add(cells, tovra, row, std::string(five_blanks));
        return cells;
    }
    static const char* const fault_keys[] = {"IDS_638", "IDS_639", "IDS_640", "IDS_641", "IDS_642", "IDS_643"};
    const PowerSupplyStatus p = frame.power_supply_status();
    add(cells, tovra, 0, connected_text(p.mains_present()));
    add(cells, tovra, 1, format_number(p.output_millivolts() * 0.001, 3, 1));
    add(cells, tovra, 2, format_number(p.output_milliamps() * 0.001, 3, 2));
    add(cells, tovra, 3, format_number(p.battery_millivolts() * 0.001, 3, 1));
    add(cells, tovra, 4, format_number(p.battery_milliamps() * 0.001, 3, 1));
    add(cells, tovra, 5, format_number(p.battery_charge_mah() * 0.001, 3, 1));
    add(cells, tovra, 6, integer_text(p.board_temperature()));
    const int code = p.fault_code();
    if (code == 0)
        add(cells, tovra, 7, text("IDS_458"));
    else if (code <= static_cast<int>(std::size(fault_keys)))
        add(cells, tovra, 7, text(fault_keys[code - 1]) + ":" + integer_text(code));
    else
        add(cells, tovra, 7, integer_text(code));   // a code without a text shows its number alone
    return cells;
}

// Grid rows 1..4 show camera channels 0..3; column 1 is video and column 2 is motion.
GridTexts camera_texts(const StatusFrame& frame, const ModuleTable& table)
{
    GridTexts cells;
    if (no_connection(table, slot_camera)) {
        add(cells, peloqstat, 0, text("IDS_186"));
        for (int c = 1; c <= camera_channels; ++c) {
            add(cells, mms_status, c, "", 1);
            add(cells, mms_status, c, "", 2);
        }
        return cells;
    }
    const CameraStatus camera = frame.camera_status();
    add(cells, peloqstat, 0, text("IDS_185"));
    for (int c = 1; c <= camera_channels; ++c) {
        add(cells, mms_status, c, connected_text(camera.video(c - 1)), 1);
        add(cells, mms_status, c, connected_text(camera.motion(c - 1)), 2);
    }
    return cells;
}

// Element 0 stays empty so that a result code indexes its text directly; result 0 is never shown.
RadioResultTexts fetch_radio_result_texts()
{
    return {"", text("IDS_629"), text("IDS_630"), text("IDS_631"), text("IDS_632"), text("IDS_633"), text("IDS_634")};
}

// A disconnected receiver blanks its rows only when row 0 does not already read the IDS_186 text,
// so repeated frames emit no cells. Rows 1 and 2 are never written here. Row 5 appears only for a
// remote number other than 0.
RadioReceiverView radio_receiver_view(const StatusFrame& frame, const ModuleTable& table, const RadioResultTexts& results,
                                      const std::string& row0_now)
{
    RadioReceiverView view;
    auto& cells = view.cells;
    if (!connected(table, slot_radio_receiver)) {
        if (row0_now != text("IDS_186"))
            for (int row = 0; row < radio_receiver_rows; ++row) add(cells, kv4stat, row, "");
        return view;
    }
    const RadioReceiverStatus r = frame.radio_receiver_status();
    add(cells, kv4stat, 0, text(r.programming() ? "IDS_21" : "IDS_185"));
    add(cells, kv4stat, 4, integer_text(r.remote_number()));
    if (r.remote_number() != 0) add(cells, kv4stat, 5, text(r.battery_low() ? "IDS_635" : "IDS_458"));
    for (int o = 0; o < 4; ++o) add(cells, kv4stat, 6 + o, text(r.output_on(o) ? "IDS_628" : "IDS_627"));
    add(cells, kv4stat, 3, text(r.supply_bit_5() ? "IDS_502" : r.supply_bit_6() ? "IDS_503" : "IDS_458"));
    // Results 1..6 show their fetched text; a larger result shows its number.
    if (const int result = r.result(); result != 0)
        view.status_text = result < static_cast<int>(results.size()) ? results[static_cast<std::size_t>(result)]
                                                                     : integer_text(result);
    std::array<bool, 4> red{};
    for (int b = 0; b < 4; ++b) red[static_cast<std::size_t>(b)] = r.button_pressed(b);
    view.shapes_red = red;
    return view;
}

// Any slot other than the four expander slots gets an empty name, and expander_texts then produces
// no cells.
std::string_view expander_grid(int slot)
{
    switch (slot) {
    case slot_input_expander_1: return "expi1online";
    case slot_input_expander_2: return "expi2online";
    case slot_output_expander_1: return "expo1online";
    case slot_output_expander_2: return "expo2online";
    default: return {};
    }
}

// Without a connection, row 0 gets the IDS_186 text and rows 1..3 are blanked. Rows 1 and 2 are
// otherwise filled only by module_version_texts. Input expanders show both fault bits in row 4;
// output expanders show only bit 3.
GridTexts expander_texts(const ModuleTable& table, int slot)
{
    GridTexts cells;
    const std::string_view grid = expander_grid(slot);
    if (grid.empty()) return cells;
    const ModuleEntry entry = module_entry(table, slot);
    if (entry.state == module_state_no_connection) {
        add(cells, grid, 0, text("IDS_186"));
        for (int row = 1; row <= 3; ++row) add(cells, grid, row, "");
        return cells;
    }
    const bool inputs = slot == slot_input_expander_1 || slot == slot_input_expander_2;
    add(cells, grid, 0, text("IDS_185"));
    add(cells, grid, 3, text((entry.flags & module_flag_tamper) ? "IDS_378" : "IDS_460"));
    add(cells, grid, 4, inputs ? expander_fault_texts(entry) : expander_fault_text(entry));
    return cells;
}

// Every module without a connection is skipped, and its cells keep their previous values. The hub
// fills only row 1, where a software version below 20 shows IDS_659. The other modules fill row 1
// with the software version and row 2 with the hardware version.
GridTexts module_version_texts(const ModuleTable& stored)
{
    GridTexts cells;
    const auto versions = [&](int slot, std::string_view grid) {
        const ModuleEntry e = module_entry(stored, slot);
        if (e.state == module_state_no_connection) return;
        add(cells, grid, 1, module_version_text(e.software_version));
        add(cells, grid, 2, module_version_text(e.hardware_version));
    };
    if (const ModuleEntry hub = module_entry(stored, slot_hub); hub.state != module_state_no_connection)
        add(cells, qxstat, 1, hub.software_version < lowest_hub_version ? text("IDS_659")
                                                                         : module_version_text(hub.software_version));
    versions(slot_camera, peloqstat);
    versions(slot_radio_receiver, kv4stat);
    for (int slot : {slot_input_expander_1, slot_input_expander_2, slot_output_expander_2, slot_output_expander_1})
        versions(slot, expander_grid(slot));
    return cells;
}
