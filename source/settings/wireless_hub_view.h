// wireless_hub_view.h - the hub's block of the status frame and what the page shows of it: the
// reader of the three layouts, the steps of Komunikacja::ShowHubStatus as one function from the
// page state, the block and the hub's slot to the updates the page applies, and the interface
// the page implements for the live views. Engine code, window thread only; no Qt.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "panel/status_frame.h"
#include "settings/wireless_hub.h"

// How long a hub command's result stays on the status line.
inline constexpr std::chrono::milliseconds wireless_hub_result_time{1000};

// Byte 117 of a block: its kind. Blocks of firmware 2.5 and lower have none.
inline constexpr std::uint8_t hub_kind_full = 0x66;    // 'f'
inline constexpr std::uint8_t hub_kind_state = 0x73;   // 's'
inline constexpr std::size_t hub_kind_at = 117;
inline constexpr int hub_blocks_ignored = 5;      // polls after a sensor delete
inline constexpr int hub_modes_ignored = 10;      // polls after a settings, walk-test or learn command

// The hub block, read with bounds.
class HubBlock {
public:
    explicit HubBlock(FrameBytes bytes) : b_(bytes) {}

    std::uint8_t kind() const { return b_.u8(hub_kind_at); }
    // Kind "f" and the old layout.
    HubSensorReport sensor_report(int sensor) const;   // 0..15
    std::uint8_t poll_interval() const { return b_.u8(96); }
    // Kind "f".
    HubButtonBytes button_bytes() const;
    HubRemoteState full_remote_state() const { return remote_state_at(103); }
    // Kind "s".
    std::uint8_t sensor_flags(int sensor) const { return b_.u8(static_cast<std::size_t>(sensor)); }
    HubState hub_state() const;
    HubRemoteState state_remote_state() const { return remote_state_at(19); }

private:
    HubRemoteState remote_state_at(std::size_t at) const;
    FrameBytes b_;
};

// Pictures of the page's cells: 0 released / no, 1 held / yes, 2 neutral.
inline constexpr int hub_picture_no = 0;
inline constexpr int hub_picture_yes = 1;
inline constexpr int hub_picture_neutral = 2;

struct HubCellText {
    int row;
    int column;
    std::string text;
};
struct HubCellPicture {
    int row;
    int column;
    int picture;
};
struct HubGraphPoint {
    int line;    // 0..15 sensors, 16 the noise
    int value;   // rssi_to_graph_value
};

// What one call of ShowHubStatus changes on the page, in the order the page applies it.
struct WirelessHubUpdate {
    std::optional<bool> edit_group_enabled;     // qxeditgroup
    bool sensors_to_form = false;               // hub_sensors_to_form(false) before the cells
    std::vector<HubCellText> qxtable_texts;
    std::vector<HubCellPicture> qxtable_pictures;
    std::vector<HubGraphPoint> graph_points;
    bool advance_graph = false;
    std::vector<HubCellText> pilotygrid_texts;
    std::vector<HubCellPicture> pilotygrid_pictures;
    std::optional<std::string> result_text;      // the status line for a second, with the beep
    std::vector<HubCellText> qxstat_texts;      // column 1
    std::optional<bool> walk_test;              // the switches follow the hub
    std::optional<bool> learn_mode;
    bool repaint = false;                       // colours follow the state
};

// Steps 1..12 on `state`, for the frame's hub block and the hub's slot of module_table.
// `drawn[i]` tells whether sensor i's line is ticked in draw_enable.
WirelessHubUpdate hub_status_update(WirelessHubState& state, FrameBytes block, const ModuleTable& table,
                                    const std::array<bool, hub_sensor_count>& drawn);

// The remote row emptied: columns 0, 6 and 7 empty, 1..5 the neutral picture.
void empty_remote_row(std::vector<HubCellText>& texts, std::vector<HubCellPicture>& pictures);

// Gives a hub command's result: the status line for wireless_hub_result_time, cleared by the
// status timer, and the information beep. Returns at once.
void announce_hub_result(const std::string& text);

// The hub page as the live views reach it. Window thread only.
class WirelessHubView {
public:
    virtual ~WirelessHubView() = default;
    // Komunikacja::ShowHubStatus: the frame's hub block, with module_table as it stands.
    virtual void show_hub_status(const StatusFrame& frame) = 0;
};
