// status_texts.h - the texts the live views show that follow from the frame alone: line values,
// the three trouble lists and the expanders' fault texts. Texts by key are fetched in the active
// language at each call; module names come from the catalogue. Window thread (the lists and the
// module table live there); no Qt.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/section_structures.h"
#include "panel/status_frame.h"

// A line value in ohms: IDS_363 at 100 or less, IDS_362 at 20000 or more, else kilohms "4.7".
std::string line_value_text(std::uint16_t ohms);

// The trouble lists from the bytes at 68 (68..72), in the order the user reads them, not in bit
// order. The panel list ends with IDS_50 when the warning mask (main status at 24) is not 0; the
// module list looks at each installed slot of `modules` and ends with 69.6.
std::vector<std::string> show_panel_troubles(std::span<const std::uint8_t, trouble_byte_count> troubles,
                                             std::uint64_t warning_mask);
std::vector<std::string> show_modem_troubles(std::span<const std::uint8_t, trouble_byte_count> troubles);
std::vector<std::string> show_module_troubles(std::span<const std::uint8_t, trouble_byte_count> troubles,
                                              const ModuleTable& modules);

// Row 4 of an expander grid from byte 8 of the slot's entry: IDS_648 for the AUX fault (bit 3);
// the input expanders' form adds IDS_654 for the pull-up fault (bit 2).
std::string expander_fault_text(const ModuleEntry& entry);
std::string expander_fault_texts(const ModuleEntry& entry);

// The three text lists behind the trouble list boxes (awariapcb, awariemodem, awarieexp).
struct StatusLists {
    std::vector<std::string> panel_troubles;
    std::vector<std::string> modem_troubles;
    std::vector<std::string> module_troubles;
};
// Which lists a rebuild changed; a list box is refilled only when its list changed.
struct StatusListChanges {
    bool panel = false;
    bool modem = false;
    bool module = false;
};
// Creates the three lists, empty; called once when the main window is created.
void create_status_lists();
StatusLists& status_lists();
// Rebuilds the three lists from a frame's trouble bytes and warning mask and from `modules`
// (module_table on the window thread).
StatusListChanges rebuild_status_lists(const StatusFrame& frame, const ModuleTable& modules);
