// io_totals.h - the inputs and outputs in use: the program-wide counts, the option bytes that
// carry them to the panel, the rebuilt input and output lists, and the reset of the records
// for a new configuration. Engine code, window thread only; the lists are reached through the
// input and output page's hook (page_hooks.h). No Qt.
#pragma once

inline constexpr int inputs_with_modules = 48;
inline constexpr int inputs_without_modules = 8;
inline constexpr int outputs_in_use_always = 32;

// 48 once an installed slot of either module table occupies an input, else 8; always 32.
extern int input_count;
extern int output_count;

// Recounts both from module_table then stored_module_table, then rebuild_output_list and
// rebuild_input_list(input_count).
void update_io_totals();
// general_options.inputs_in_use := n (outputs_in_use := output_count), then the page's tree.
// The page stores its shown record first, except while the hub replaces the records.
void rebuild_input_list(int n);
void rebuild_output_list();
// The hub's io_records defaults: record defaults, both lists rebuilt, output 0 and input 0
// shown, then the module-table defaults.
void reset_io_records();
