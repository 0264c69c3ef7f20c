// io_nodes.h - the PLC hub's I/O nodes without windows: their local-control settings and the
// requests of command 42, the page's copy of the status frame's I/O-node block, and what the
// two grids of the I/O-node sheet show of it. Engine code, window thread only; no Qt.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "image/section_structures.h"

struct StatusFrame;

inline constexpr int io_node_count = 8;
inline constexpr int io_node_slot = 9;              // the PLC hub in the module table

#pragma pack(push, 1)
struct IoNodeRecord {
    std::uint8_t version;           // times ten
    std::uint8_t presence;          // 0xFF: no node here
    std::uint8_t flags;             // bit 2 link, bit 3 retransmission, bit 4 input event
    std::uint8_t mac[6];
    std::uint8_t output_state;      // picture index, 0xFF none
    std::uint8_t current;           // 0.1 A
    std::uint8_t voltage;           // V
    std::uint16_t power;            // W, 0xFFFF no measurement
    std::uint8_t press;             // 0xA1 long, 0xA0 short
    std::uint8_t local_control;     // 0 not allowed
    std::uint8_t reserved_16[2];
    std::uint8_t ber;
    std::uint8_t reserved_19;
};
struct IoNodeView {
    std::uint8_t hub_version;       // times ten
    std::uint8_t reserved_1;
    std::uint8_t hub_flags;         // bit 0 tamper open, bit 1 learning
    std::uint8_t reserved_3;
    IoNodeRecord nodes[io_node_count];
};
#pragma pack(pop)
static_assert(sizeof(IoNodeRecord) == 20 && offsetof(IoNodeRecord, mac) == 3 && offsetof(IoNodeRecord, power) == 12
              && offsetof(IoNodeRecord, press) == 14 && offsetof(IoNodeRecord, ber) == 18);
static_assert(sizeof(IoNodeView) == 164 && offsetof(IoNodeView, nodes) == 4);

// The nodes' local-control settings (not configuration; zero at start) and the request buffer.
extern std::uint8_t io_node_settings[io_node_count][4];
using IoNodeRequest = std::array<std::uint8_t, 32>;
extern IoNodeRequest io_node_request;
// The page's copy of the last block (160 bytes; node 8's last 4 bytes are never filled).
extern IoNodeView io_node_view;
extern bool io_node_learning;
extern bool io_node_learning_shown;

inline constexpr std::uint8_t io_node_delete = 0xF5;
inline constexpr std::uint8_t io_node_learn = 0xF4;
inline constexpr std::uint8_t io_node_send_settings = 0xF3;
inline constexpr std::uint8_t io_node_all = 0xFF;
void set_io_node_delete_request(std::uint8_t node);      // 1..8 or io_node_all
void set_io_node_learn_request(bool start);
// Byte 0 of each node's settings := its tick, then the request with the first 31 bytes.
void set_io_node_settings_request(const std::array<bool, io_node_count>& local_control);

// Column 8 of plcgrid as the settings give it: node n + 1 ticked when byte 0 of its record is not 0.
std::array<bool, io_node_count> io_node_setting_ticks();

// True when bit 0 of slot 9 of module_table is set: the I/O-node buttons act only then.
bool plc_hub_installed();

// What ShowIoNodes writes. Texts are UTF-8 (keys resolved); pictures index the shared pictures,
// 0 no/off, 1 yes/on, 2 neutral, 3 absent.
inline constexpr int io_picture_absent = 3;
enum class IoCellColour { window, grey, red, yellow };
struct IoNodeRow {
    bool present = false;
    std::string id;                  // column 1 ("Brak" for an absent node; the rest unchanged)
    std::string mac, voltage, current, power, press, ber;
    int output_picture = io_picture_absent;
    int event_picture = 0;
    bool local_control = false;      // column 8 (byte 15 of every node), set only when set_local_control
};
struct IoNodeShow {
    bool connected = false;          // false: only plcgateway row 0 ("Brak") is written
    std::array<std::string, 4> gateway{};
    std::optional<bool> learn_caption;   // set when the learn button's caption changes: learning
    bool set_local_control = false;
    std::array<IoNodeRow, io_node_count> rows{};
};
// Steps 1-5 on the frame: the copy into io_node_view, the flags, the texts.
IoNodeShow show_io_nodes(const StatusFrame& frame);

// The cell rules of plcgrid (rows 1..8 nodes, columns 0..9) and of plcgateway, by io_node_view.
IoCellColour io_node_cell_colour(int column, int row);
bool io_node_cell_editable(int column, int row);
bool io_node_cell_fixed(int column, int row);
IoCellColour io_gateway_cell_colour(int column, int row);

// The window's I/O-node sheet, installed by the main window; the status views forward to it.
class IoNodeSheet {
public:
    virtual ~IoNodeSheet() = default;
    virtual void show_io_nodes(const StatusFrame& frame) = 0;
};
void install_io_node_sheet(IoNodeSheet* sheet);
IoNodeSheet* io_node_sheet();
