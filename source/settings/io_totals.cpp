// io_totals.cpp - counts of inputs and outputs in use and the lists built from them.
#include "settings/io_totals.h"

#include <cstdint>

#include "image/section_structures.h"
#include "platform/window_thread.h"
#include "settings/config_hub.h"
#include "settings/module_table_rules.h"
#include "settings/page_hooks.h"

// The values before the first update_io_totals: 8 inputs and 32 outputs.
int input_count = inputs_without_modules;
int output_count = outputs_in_use_always;

namespace {

bool any_module_with_inputs(const ModuleTable& table)
{
    for (const ModuleEntry& entry : table.entries)
        if (occupies(entry, input_range)) return true;
    return false;
}

} // namespace

void update_io_totals()
{
    require_window_thread("input and output counts written");
    // An input-occupying entry in either table, the current or the stored one, raises the count to
    // 48.
    const bool modules_have_inputs = any_module_with_inputs(module_table) || any_module_with_inputs(stored_module_table);
    input_count = modules_have_inputs ? inputs_with_modules : inputs_without_modules;
    output_count = outputs_in_use_always;
    // The output list is rebuilt before the input list.
    rebuild_output_list();
    rebuild_input_list(input_count);
}

void rebuild_input_list(int n)
{
    require_window_thread("input list rebuilt");
    general_options.inputs_in_use = static_cast<std::uint8_t>(n);
    // The second argument is false while the hub replaces the records, so the page does not store
    // its shown record then.
    io_page_hook().rebuild_input_tree(n, !replacing_records());
}

void rebuild_output_list()
{
    require_window_thread("output list rebuilt");
    general_options.outputs_in_use = static_cast<std::uint8_t>(output_count);
    io_page_hook().rebuild_output_tree(output_count, !replacing_records());
}

void reset_io_records()
{
    IoPageHook& page = io_page_hook();
    // The defaults go in before the lists are rebuilt, so the trees show the new names.
    // input_count is not recounted here, not even after module_table_set_defaults at the end.
    page.set_record_defaults();
    rebuild_input_list(input_count);
    rebuild_output_list();
    page.show_first_records();
    module_table_set_defaults();
}
