// module_lists.cpp - the add list, the tree's nodes and the detected names.
#include "settings/module_lists.h"

#include <algorithm>

#include "image/module_catalogue.h"
#include "settings/keypad_rules.h"
#include "settings/module_table_rules.h"

std::string shown_module_caption;

namespace {

constexpr int last_addable_entry = 17;   // entry 18 names an unrecognised device, no slot

bool contains(const ModuleNames& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

ModuleNames addable_module_names()
{
    ModuleNames names;
    for (int entry = 1; entry <= last_addable_entry; ++entry) names.push_back(module_name(entry));
    return names;
}

bool pick_is_addable(const ModuleNames& addable, const std::string& picked)
{
    // "0" is refused before the lookup, even if the list happened to hold it.
    if (picked.empty() || picked == "0") return false;
    return contains(addable, picked);
}

bool take_name(ModuleNames& names, const std::string& name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return false;
    names.erase(found);
    return true;
}

void offer_name(ModuleNames& addable, const std::string& name)
{
    // A name already offered or the empty name is not appended, so the list gets no duplicate.
    if (!name.empty() && !contains(addable, name)) addable.push_back(name);
}

ModuleTreePlan plan_module_tree(const ModuleTable& stored, ModuleNames addable)
{
    ModuleTreePlan plan;
    bool first_found = false;
    // Each keypad node overwrites plan.keypad, so the last one wins. first is taken from the first
    // installed slot, which may be slot 0.
    for (int slot = 0; slot < static_cast<int>(module_slot_count); ++slot) {
        if (!module_is_installed(stored.entries[slot])) continue;
        const std::string& name = module_name(slot);
        if (const int keypad = parse_keypad_tag(name); keypad >= 0) plan.keypad = keypad;
        if (!first_found) plan.first = name;
        first_found = true;
        plan.nodes.push_back(name);
        // An installed name leaves the add list; a name the list lacks is simply ignored.
        take_name(addable, name);
    }
    // The second pass appends, in slot order, each uninstalled name of entries 1..17 the list
    // lacks, after the names it already kept.
    for (int slot = 1; slot <= last_addable_entry; ++slot) {
        const std::string& name = module_name(slot);
        if (!module_is_installed(stored.entries[slot]) && !contains(addable, name)) addable.push_back(name);
    }
    plan.addable = std::move(addable);
    return plan;
}

ModuleNames detected_module_names(std::span<const std::uint8_t, module_list_size> detected)
{
    ModuleNames names;
    for (int slot = 0; slot < static_cast<int>(module_slot_count); ++slot)
        if ((detected_entry(detected, slot).flags & module_detected_bit) != 0) names.push_back(module_name(slot));
    return names;
}
