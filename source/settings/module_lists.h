// module_lists.h - the name lists of the module page: the names offered for adding, the nodes
// of the module tree and the modules a detection reports. A module is either installed (a node,
// its name not offered) or not (no node, its name offered). Names are catalogue names, compared
// exactly. Engine code, window thread only; no Qt.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "image/section_structures.h"
#include "panel/panel_commands.h"

using ModuleNames = std::vector<std::string>;

// The caption of the module page shown last; empty at start and after a configuration is shown.
extern std::string shown_module_caption;

// The names of catalogue entries 1..17, in index order: the add list at start-up.
ModuleNames addable_module_names();

// A pick that names nothing (empty, or the initial "0") or a name not offered is not added.
bool pick_is_addable(const ModuleNames& addable, const std::string& picked);
// Takes `name` out of the list; false when it was not there.
bool take_name(ModuleNames& names, const std::string& name);
// A deleted module's name offered again, at the end; the empty name of slot 0 never is.
void offer_name(ModuleNames& addable, const std::string& name);

// The module tree of stored_module_table: one node per installed slot in slot order, the add
// list without them and with every other name of entries 1..17 it lacks, the first node's
// name, and the keypad of the last keypad node (-1 when none).
struct ModuleTreePlan {
    ModuleNames nodes;
    ModuleNames addable;
    std::string first;
    int keypad = -1;
};
ModuleTreePlan plan_module_tree(const ModuleTable& stored, ModuleNames addable);

// The names of the slots whose detected bit is set, in slot order.
ModuleNames detected_module_names(std::span<const std::uint8_t, module_list_size> detected);
