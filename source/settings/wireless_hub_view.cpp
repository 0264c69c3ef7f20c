// wireless_hub_view.cpp - the steps of ShowHubStatus, one function per step; the driver reads as
// the numbered steps. Every index taken from the block is bounded before it selects a text,
// a picture or a row.
#include "settings/wireless_hub_view.h"

#include <cstdio>

#include "panel/comm_window.h"
#include "platform/report.h"
#include "platform/texts.h"

namespace {

// In the "s" layout the sensor flags take bytes 0..15 (sensor_flags(i) reads byte i), so the hub's
// three state bytes follow at 16..18 and the remote state at 19..21.
constexpr std::size_t state_hub_state_at = 16;
// In the "f" layout the sixteen 6-byte sensor reports fill bytes 0..95 and the poll interval is
// byte 96, so the six button bytes sit at 97..102 and the remote state at 103..105.
constexpr std::size_t full_button_bytes_at = 97;

std::string number_text(int value) { return std::to_string(value); }

// Splits tenths into whole and tenth digits, e.g. 123 gives "12.3"; callers pass a byte, so the
// value is never negative.
std::string one_decimal(int tenths)
{
    char shown[16];
    std::snprintf(shown, sizeof shown, "%d.%d", tenths / 10, tenths % 10);   // "%.1f" of tenths / 10
    return shown;
}

std::size_t at(int sensor) { return static_cast<std::size_t>(sensor); }

// Tells the driver which of steps 7..11 run once the block is taken.
enum class NextStep { sensor_table, remote_row, result, done };

// Step 6: takes the block by the first case that applies.
NextStep take_block(WirelessHubState& state, const HubBlock& block, bool new_firmware, WirelessHubUpdate& update)
{
    const std::uint8_t kind = block.kind();
    const bool due = state.hub_poll_count > hub_blocks_ignored;
    // The counter was already raised by the driver, so after a reset to 0 the block is taken only
    // from the sixth call on (count 6 > 5); until then no later step runs either.
    if (!due) return NextStep::done;
    const auto take_reports = [&] {
        for (int i = 0; i < hub_sensor_count; ++i) state.hub_sensor_reports[at(i)] = block.sensor_report(i);
        state.hub_poll_interval = block.poll_interval();
    };
    // No kind byte means the old layout, which is taken only from a hub without the new firmware;
    // the kind byte of new firmware is itself absent here, so such a block is skipped.
    if (kind != hub_kind_state && kind != hub_kind_full) {
        if (new_firmware) return NextStep::done;
        take_reports();
        return NextStep::sensor_table;
    }
    if (kind == hub_kind_full) {
        take_reports();
        state.hub_button_bytes = block.button_bytes();
        state.hub_remote_state = block.full_remote_state();
        // A heard remote goes to the remote row and then falls through to steps 9..11 instead of
        // the sensor table.
        return state.hub_remote_state.remote_number() == 0 ? NextStep::sensor_table : NextStep::remote_row;
    }
    // Kind "s" carries flags, hub state and remote state but no sensor reports.
    for (int i = 0; i < hub_sensor_count; ++i) state.hub_sensor_flags[at(i)] = block.sensor_flags(i);
    state.hub_state = block.hub_state();
    state.hub_remote_state = block.state_remote_state();
    if (state.hub_remote_state.remote_number() != 0) return NextStep::remote_row;
    // hub_last_remote is nonzero only if step 9 last stored a heard remote; step 8 will not run
    // for remote 0, so the old row is emptied here.
    if (state.hub_last_remote != 0) empty_remote_row(update.pilotygrid_texts, update.pilotygrid_pictures);
    return NextStep::result;
}

// Step 7: the sensor rows and the graph.
void show_sensor_table(WirelessHubState& state, const std::array<bool, hub_sensor_count>& drawn, WirelessHubUpdate& update)
{
    // True only for the first sensor table after hub_grid_from_report is set; cleared at the end
    // of the loop so later reports leave the settings columns as the user edited them.
    update.sensors_to_form = state.hub_grid_from_report;
    for (int i = 0; i < hub_sensor_count; ++i) {
        const HubSensorReport& report = state.hub_sensor_reports[at(i)];
        const int row = i + 1;
        update.qxtable_texts.push_back({row, qxtable_type, hub_sensor_type_name(report.type())});
        // A missing or unknown type writes only its type cell; the row's other cells keep what
        // they showed.
        if (report.type() == hub_sensor_none || report.type() >= hub_sensor_type_count) continue;
        // Flags come from the last "s" block; a dBm of 0 means no reading.
        const bool heard = (state.hub_sensor_flags[at(i)] & sensor_flag_no_link) == 0 && report.signal_dbm() != 0;
        if (heard) {
            update.qxtable_texts.push_back({row, qxtable_quality, rssi_quality_text(report.signal_dbm())});
            update.qxtable_texts.push_back({row, qxtable_rssi, number_text(report.signal_dbm())});
            update.qxtable_texts.push_back({row, qxtable_lqi, number_text(report.link_quality())});
            update.qxtable_texts.push_back({row, qxtable_battery, hub_battery_text(report.battery())});
        } else {
            // The battery cell is not written here, so it keeps its last text.
            for (int column : {qxtable_quality, qxtable_rssi, qxtable_lqi}) update.qxtable_texts.push_back({row, column, "---"});
        }
    }
    state.hub_grid_from_report = false;
    for (int i = 0; i < hub_sensor_count; ++i) {
        const HubSensorReport& report = state.hub_sensor_reports[at(i)];
        // A point is added only for a sensor that has a type other than none, a ticked line, a
        // link and a reading.
        if (report.type() != hub_sensor_none && drawn[at(i)] && (state.hub_sensor_flags[at(i)] & sensor_flag_no_link) == 0
            && report.signal_dbm() != 0)
            update.graph_points.push_back({i, rssi_to_graph_value(report.signal_dbm())});
    }
    // The noise line is drawn whatever its item says.
    update.graph_points.push_back({hub_noise_line, rssi_to_graph_value(state.hub_state.noise_dbm())});
    update.advance_graph = true;
}

// Step 8: the remote row of pilotygrid.
void show_remote_row(WirelessHubState& state, WirelessHubUpdate& update)
{
    const HubRemoteState& remote = state.hub_remote_state;
    // Normally already fetched in step 1; the check keeps the later index valid.
    if (!state.hub_signal_level_texts) state.hub_signal_level_texts = fetch_hub_signal_level_texts();
    update.pilotygrid_texts.push_back({1, 0, number_text(remote.remote_number())});
    for (int b = 0; b < hub_button_count; ++b)
        update.pilotygrid_pictures.push_back({1, b + 1, remote.button_held(b) ? hub_picture_yes : hub_picture_no});
    update.pilotygrid_texts.push_back(
        {1, pilotygrid_signal, (*state.hub_signal_level_texts)[static_cast<std::size_t>(remote.signal_level())]});
    update.pilotygrid_texts.push_back({1, pilotygrid_battery, text(remote.low_battery() ? "IDS_457" : "IDS_458")});
}

// Step 9.
void show_result(WirelessHubState& state, WirelessHubUpdate& update)
{
    // Stored even when 0, so the next "s" block knows whether a remote row is shown.
    state.hub_last_remote = state.hub_remote_state.remote_number();
    const std::string& result = hub_result_text(state.hub_remote_state.result());
    // Codes outside 1..5 give an empty text and leave result_text unset, so nothing is announced.
    if (!result.empty()) update.result_text = result;
}

// Step 10.
void show_hub_state(WirelessHubState& state, WirelessHubUpdate& update)
{
    const HubState& hub = state.hub_state;
    const auto on_off = [](bool on) { return text(on ? "IDS_461" : "IDS_183"); };
    update.qxstat_texts.push_back({qxstat_connected, 1, text("IDS_185")});
    update.qxstat_texts.push_back({qxstat_supply, 1, one_decimal(hub.supply_tenths())});
    update.qxstat_texts.push_back({qxstat_tamper, 1, text(hub.tamper_open() ? "IDS_378" : "IDS_460")});
    update.qxstat_texts.push_back({qxstat_walk_test, 1, on_off(hub.walk_test())});
    update.qxstat_texts.push_back({qxstat_learn_mode, 1, on_off(hub.learn_mode())});
    update.qxstat_texts.push_back({qxstat_noise, 1, hub.jamming() ? std::string("Jamming") : number_text(hub.noise_dbm())});
    // The counter starts at 8 and is raised before this step, so without a reset the switches
    // follow the hub from the third call (8, 9, 10, 11).
    if (state.hub_mode_poll_count > hub_modes_ignored) {
        update.walk_test = hub.walk_test();
        update.learn_mode = hub.learn_mode();
    }
    update.repaint = true;   // the colours of qxstat follow the state
}

// Step 11.
void show_sensor_flags(const WirelessHubState& state, WirelessHubUpdate& update)
{
    for (int i = 0; i < hub_sensor_count; ++i) {
        const std::uint8_t flags = state.hub_sensor_flags[at(i)];
        // Rows of unprogrammed sensors keep their picture and link cells as they were.
        if ((flags & sensor_flag_programmed) == 0) continue;
        const int row = i + 1;
        update.qxtable_pictures.push_back({row, qxtable_violation, (flags & sensor_flag_violation) ? hub_picture_yes : hub_picture_no});
        update.qxtable_pictures.push_back({row, qxtable_tamper, (flags & sensor_flag_tamper) ? hub_picture_yes : hub_picture_no});
        update.qxtable_texts.push_back({row, qxtable_link, text((flags & sensor_flag_no_link) ? "IDS_186" : "IDS_185")});
    }
}

} // namespace

HubSensorReport HubBlock::sensor_report(int sensor) const
{
    HubSensorReport report;
    // An index outside 0..15 gives an all-zero report.
    if (sensor < 0 || sensor >= hub_sensor_count) return report;
    for (std::size_t k = 0; k < hub_sensor_report_size; ++k)
        report.bytes[k] = b_.u8(static_cast<std::size_t>(sensor) * hub_sensor_report_size + k);
    return report;
}

HubButtonBytes HubBlock::button_bytes() const
{
    HubButtonBytes bytes{};
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = b_.u8(full_button_bytes_at + k);
    return bytes;
}

HubState HubBlock::hub_state() const
{
    HubState state;
    for (std::size_t k = 0; k < state.bytes.size(); ++k) state.bytes[k] = b_.u8(state_hub_state_at + k);
    return state;
}

// The offset is 103 for kind "f" and 19 for kind "s".
HubRemoteState HubBlock::remote_state_at(std::size_t offset) const
{
    HubRemoteState state;
    for (std::size_t k = 0; k < state.bytes.size(); ++k) state.bytes[k] = b_.u8(offset + k);
    return state;
}

void empty_remote_row(std::vector<HubCellText>& texts, std::vector<HubCellPicture>& pictures)
{
    // Row 1 is the only remote row of pilotygrid.
    for (int column : {0, pilotygrid_signal, pilotygrid_battery}) texts.push_back({1, column, ""});
    for (int b = 0; b < hub_button_count; ++b) pictures.push_back({1, b + 1, hub_picture_neutral});
}

WirelessHubUpdate hub_status_update(WirelessHubState& state, FrameBytes block, const ModuleTable& table,
                                    const std::array<bool, hub_sensor_count>& drawn)
{
    WirelessHubUpdate update;
    if (!state.hub_signal_level_texts) state.hub_signal_level_texts = fetch_hub_signal_level_texts();   // 1
    const bool new_firmware = wireless_hub_new_firmware(table);                                        // 2
    // Both counters rise on every call, connected or not, so the ignored polls also run out while
    // the hub is away.
    ++state.hub_mode_poll_count;                                                                       // 3
    ++state.hub_poll_count;
    if (!wireless_hub_connected(table)) {                                                              // 4
        update.qxstat_texts.push_back({qxstat_connected, 1, text("IDS_186")});
        for (int row = qxstat_supply; row < qxstat_rows; ++row) update.qxstat_texts.push_back({row, 1, "???"});
        update.edit_group_enabled = false;
    } else {
        update.edit_group_enabled = true;                                                              // 5
        // The block is copied into hub_status and read from that copy.
        for (std::size_t k = 0; k < state.hub_status.size(); ++k) state.hub_status[k] = block.u8(k);   // 6
        switch (take_block(state, HubBlock(FrameBytes(state.hub_status)), new_firmware, update)) {
        case NextStep::sensor_table:
            show_sensor_table(state, drawn, update);                                                   // 7
            break;
        case NextStep::remote_row:
            show_remote_row(state, update);                                                            // 8
            [[fallthrough]];
        case NextStep::result:
            show_result(state, update);                                                                // 9
            show_hub_state(state, update);                                                             // 10
            show_sensor_flags(state, update);                                                          // 11
            break;
        case NextStep::done:
            break;
        }
    }
    // Only the kept copy loses its kind; a connected call recopies the whole block before reading
    // it.
    state.hub_status[hub_kind_at] = 0;                                                                 // 12
    return update;
}

void announce_hub_result(const std::string& result)
{
    // The status line shows the result for wireless_hub_result_time.
    comm_window().show_task_status(result, wireless_hub_result_time);
    info_beep();
}
