// window_editor_routines.cpp - the main window's editor routines.
#include "editor/shell/window_editor_routines.h"

#include "editor/shell/main_window.h"
#include "settings/io_totals.h"
#include "settings/keypad_rules.h"
#include "settings/module_table_rules.h"

// The counts and the keypad come from the global values of the same names; the :: qualifier
// reaches those globals and avoids calling the member again.
int WindowEditorRoutines::input_count() const { return ::input_count; }
int WindowEditorRoutines::output_count() const { return ::output_count; }
int WindowEditorRoutines::current_keypad() const { return ::current_keypad; }
// Display names come from the free functions of the same name, with the number passed on
// unchanged.
std::string WindowEditorRoutines::input_display_name(int input) { return ::input_display_name(input); }
std::string WindowEditorRoutines::output_display_name(int output) { return ::output_display_name(output); }
// Module-page work goes to the MainWindow given at construction, which must outlive this object.
void WindowEditorRoutines::pick_detected_modules() { window_.pick_detected_modules(); }
void WindowEditorRoutines::rebuild_module_tree() { window_.rebuild_module_tree(); }
void WindowEditorRoutines::update_io_totals() { ::update_io_totals(); }
