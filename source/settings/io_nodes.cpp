// io_nodes.cpp - the I/O nodes' settings, requests and view rules.
#include "settings/io_nodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "panel/panel_status.h"
#include "panel/status_frame.h"
#include "panel/status_view_rules.h"
#include "platform/number_format.h"
#include "platform/texts.h"
#include "settings/module_table_rules.h"

// Four settings bytes per node. Only byte 0 is written here, from the ticks, and
// io_node_setting_ticks reads it back. show_io_nodes never writes this table, so it keeps its
// values across frames.
std::uint8_t io_node_settings[io_node_count][4]{};
// Byte 0 holds the command code (0xF5, 0xF4 or 0xF3) and the following bytes hold its argument.
// Each set_ function writes byte 0 and its own argument bytes and leaves the other bytes as they
// were.
IoNodeRequest io_node_request{};
IoNodeView io_node_view{};
// io_node_learning is the hub's learning bit from the last frame. io_node_learning_shown is the
// value last given to the learn caption, so a caption change is reported only on a transition.
bool io_node_learning = false;
bool io_node_learning_shown = false;

namespace {

constexpr std::uint8_t node_absent = 0xFF;
constexpr std::uint8_t link_bit = 0x04;
constexpr std::uint8_t retransmission_bit = 0x08;
constexpr std::uint8_t event_bit = 0x10;
constexpr std::uint8_t tamper_bit = 0x01;
constexpr std::uint8_t learning_bit = 0x02;
constexpr std::uint16_t no_power = 0xFFFF;
constexpr std::uint8_t press_long = 0xA1;
constexpr std::uint8_t press_short = 0xA0;
constexpr int highest_output_picture = 2;
constexpr std::size_t filled_bytes = 160;   // node 8's last 4 bytes are not in the frame
constexpr int local_control_column = 8;
constexpr int ber_column = 9;
constexpr int learning_row = 3;
const char* const no_value = "---";

// Grid rows 1..8 map to nodes 0..7. Row 0 and any other row give null, which the cell rules treat
// as fixed, window-coloured and not editable.
const IoNodeRecord* node_of_row(int row)
{
    return row >= 1 && row <= io_node_count ? &io_node_view.nodes[row - 1] : nullptr;
}

bool present(const IoNodeRecord& node) { return node.presence != node_absent; }

// 17 characters plus the NUL fill the 18-byte buffer; for example, bytes 00 1A 2B 3C 4D 5E give
// "00:1a:2b:3c:4d:5e".
std::string mac_text(const std::uint8_t (&mac)[6])
{
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

} // namespace

void set_io_node_delete_request(std::uint8_t node)
{
    io_node_request[0] = io_node_delete;
    io_node_request[1] = node;
}

void set_io_node_learn_request(bool start)
{
    io_node_request[0] = io_node_learn;
    io_node_request[1] = start ? 1 : 0;
}

void set_io_node_settings_request(const std::array<bool, io_node_count>& local_control)
{
    for (int n = 0; n < io_node_count; ++n) io_node_settings[n][0] = local_control[n] ? 1 : 0;
    io_node_request[0] = io_node_send_settings;
    // Copies 31 of the table's 32 bytes after the command byte, node 1's four bytes first, so the
    // request ends with node 8's first three settings bytes.
    std::memcpy(io_node_request.data() + 1, io_node_settings, io_node_request.size() - 1);
}

std::array<bool, io_node_count> io_node_setting_ticks()
{
    std::array<bool, io_node_count> ticks{};
    for (int n = 0; n < io_node_count; ++n) ticks[n] = io_node_settings[n][0] != 0;
    return ticks;
}

bool plc_hub_installed() { return module_is_installed(module_table.entries[io_node_slot]); }

IoNodeShow show_io_nodes(const StatusFrame& frame)
{
    IoNodeShow show;
    // Without a connection, only gateway row 0 is filled and the loaded flag is cleared, so the
    // next connected frame asks the page to set the local-control ticks again.
    if (module_table.entries[io_node_slot].state == module_state_no_connection) {         // 1
        show.gateway[0] = text("IDS_186");
        io_node_view_loaded = false;
        return show;
    }
    show.connected = true;
    const std::span<const std::uint8_t> block = frame.io_node_status().bytes();           // 2
    // At most 160 bytes are copied: nodes 1..7 and node 8's first 16 bytes are refreshed, while
    // node 8's ber and reserved bytes keep what they held. A shorter block refreshes only its own
    // length.
    std::memcpy(&io_node_view, block.data(), std::min(block.size(), filled_bytes));
    if (!io_node_view_loaded) {                                                          // 3
        show.set_local_control = true;
        io_node_view_loaded = true;
    }
    show.gateway[0] = text("IDS_185");                                                   // 4
    io_node_learning = (io_node_view.hub_flags & learning_bit) != 0;
    // learn_caption stays empty unless the learning bit changed since the last frame. For example,
    // a frame with the bit set after one without it yields true, and the same frame again yields
    // nothing.
    if (io_node_learning != io_node_learning_shown) show.learn_caption = io_node_learning;
    io_node_learning_shown = io_node_learning;
    // Versions are tenths read as signed bytes before they are formatted.
    show.gateway[1] = module_version_text(static_cast<std::int8_t>(io_node_view.hub_version));
    show.gateway[2] = text((io_node_view.hub_flags & tamper_bit) != 0 ? "IDS_378" : "IDS_460");
    show.gateway[3] = text(io_node_learning ? "IDS_461" : "IDS_183");
    for (int i = 0; i < io_node_count; ++i) {                                            // 5
        const IoNodeRecord& node = io_node_view.nodes[i];
        IoNodeRow& row = show.rows[i];
        row.present = present(node);
        row.local_control = node.local_control != 0;   // every row, when the ticks are set at all
        if (!row.present) {
            row.id = text("IDS_186");
            continue;
        }
        row.id = module_version_text(static_cast<std::int8_t>(node.version));
        row.mac = mac_text(node.mac);
        // Values 0..2 index the shared pictures directly; any other value, such as 0xFF, shows
        // picture 3, the absent one.
        row.output_picture = node.output_state <= highest_output_picture ? node.output_state : io_picture_absent;
        // A power of 0xFFFF blanks all three measurements with "---", even though the voltage and
        // current bytes were copied.
        if (node.power == no_power) {
            row.voltage = row.current = row.power = no_value;
        } else {
            row.voltage = format_number(node.voltage, 3, 0);
            // Current is stored in tenths of an ampere, so a byte of 23 is shown as 2.3.
            row.current = format_number(node.current / 10.0, 3, 1);
            row.power = format_number(node.power, 5, 0);
        }
        row.event_picture = (node.flags & event_bit) != 0 ? 1 : 0;
        row.press = node.press == press_long ? text("IDS_539") : node.press == press_short ? text("IDS_540") : "";
        // Node 8's ber byte lies beyond the 160 copied bytes, so its column always shows "---".
        row.ber = i == io_node_count - 1 ? no_value : format_number(node.ber, 3, 0);
    }
    return show;
}

IoCellColour io_node_cell_colour(int column, int row)
{
    const IoNodeRecord* node = node_of_row(row);
    // The checks run in order: absent gives grey before the link is checked, and a missing link
    // gives red before retransmission gives yellow. Column 0 and rows outside 1..8 keep the window
    // colour.
    if (!node || column < 1) return IoCellColour::window;
    if (!present(*node)) return IoCellColour::grey;
    if ((node->flags & link_bit) == 0) return IoCellColour::red;
    if ((node->flags & retransmission_bit) != 0) return IoCellColour::yellow;
    return IoCellColour::window;
}

bool io_node_cell_editable(int column, int row)
{
    const IoNodeRecord* node = node_of_row(row);
    // Only the local-control and ber columns of a present node can be edited.
    return node && present(*node) && (column == local_control_column || column == ber_column);
}

bool io_node_cell_fixed(int column, int row)
{
    const IoNodeRecord* node = node_of_row(row);
    return !node || column == 0 || !present(*node);
}

IoCellColour io_gateway_cell_colour(int column, int row)
{
    // Only row 3 of the gateway grid, from column 1 on, turns red, and only while the last frame's
    // learning bit is set.
    return column >= 1 && row == learning_row && io_node_learning ? IoCellColour::red : IoCellColour::window;
}

namespace {
IoNodeSheet* installed_sheet = nullptr;
}

// Stores the pointer as given. io_node_sheet returns null until a sheet is installed, and passing
// null removes it.
void install_io_node_sheet(IoNodeSheet* sheet) { installed_sheet = sheet; }
IoNodeSheet* io_node_sheet() { return installed_sheet; }
