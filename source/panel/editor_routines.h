// editor_routines.h - the editor's module and page routines that the panel link calls after a
// configuration read, a module detection or a device-list read. The editor installs its
// implementation at start-up; until a routine's page exists it does nothing (a name is the
// empty text) and the counts are the start-up ones. Window thread only.
#pragma once
#include <string>

class EditorRoutines {
public:
    virtual ~EditorRoutines() = default;

    // Inputs and outputs in use: 8 or 48, and 32.
    virtual int input_count() const { return 8; }
    virtual int output_count() const { return 32; }
    // The keypad (0..3) whose page is shown; the keypad view shows that one.
    virtual int current_keypad() const { return 0; }
    // Display names of a 0-based input or output, UTF-8; empty when no installed range holds it.
    virtual std::string input_display_name(int input) { (void)input; return {}; }
    virtual std::string output_display_name(int output) { (void)output; return {}; }
    // Offers detected_modules for picking; rebuilds the module tree from stored_module_table.
    virtual void pick_detected_modules() {}
    virtual void rebuild_module_tree() {}
    // Recounts the inputs and outputs in use and rebuilds their lists.
    virtual void update_io_totals() {}
    // Shows every structure on its page; by default through the show hooks of config_hooks.h.
    virtual void show_config();
};

// nullptr installs the default routines again.
void install_editor_routines(EditorRoutines* routines);
EditorRoutines& editor_routines();
