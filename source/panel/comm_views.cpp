// comm_views.cpp - the window-thread methods of the communication task that run the live views:
// one status frame's views in their fixed order, the module versions, and the input and output
// names with the editor's routines. Window thread only; the task reaches them through
// run_on_window_thread.
#include <algorithm>
#include <cstring>

#include "panel/comm_task.h"
#include "panel/editor_routines.h"
#include "panel/panel_commands.h"
#include "panel/status_views.h"
#include "platform/window_thread.h"

namespace {

// Builds the names the input views label with. The editor's count is clamped to
// 0..frame_input_count, so a negative count gives an empty list and a larger count is cut to the
// frame's inputs. For example, a count one above frame_input_count still gives exactly
// frame_input_count names, indices 0 onward.
std::vector<std::string> input_names(EditorRoutines& editor)
{
    const int count = std::clamp(editor.input_count(), 0, frame_input_count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(editor.input_display_name(i));
    return names;
}

// Same as input_names for the outputs, clamped to frame_output_count.
std::vector<std::string> output_names(EditorRoutines& editor)
{
    const int count = std::clamp(editor.output_count(), 0, frame_output_count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(editor.output_display_name(i));
    return names;
}

} // namespace

// The frame is stored first and then read back through shown_status_frame, so the module copy and
// every view below work from the kept frame, not from the caller's argument.
void Komunikacja::show_status_frame(const StatusFrame& frame)
{
    keep_shown_status_frame(frame);
    const StatusFrame& shown = shown_status_frame();
    if (shown.adopt_module_block) {
        // module_table is state shared with the window thread's views, so the write is guarded to
        // run only on that thread.
        require_window_thread("module states taken over");
        // Copies module_states_block.size bytes, starting at module_states_block.offset in the
        // kept frame, over the start of module_table.entries.
        std::memcpy(module_table.entries, shown.bytes.data() + module_states_block.offset, module_states_block.size);
    }

    // The main view is refreshed for every frame. Each view after it runs only when its slot is
    // installed in the frame.
    ShowMainStatus();
    if (shown.module_installed(slot_radio_receiver)) ShowRadioReceiverStatus();
    if (shown.module_installed(slot_power_supply)) ShowPowerSupplyStatus();
    if (shown.module_installed(slot_hub)) ShowHubStatus();
    if (shown.module_installed(slot_camera)) ShowCameraStatus();
    if (shown.module_installed(slot_io_nodes)) ShowIoNodes();
    // A single call covers all four keypad slots, because ShowKeypadStatus shows only the keypad
    // whose page is open.
    if (shown.module_installed(slot_keypad_1) || shown.module_installed(slot_keypad_2) ||
        shown.module_installed(slot_keypad_3) || shown.module_installed(slot_keypad_4))
        ShowKeypadStatus();
    if (shown.module_installed(slot_output_expander_1)) ShowOutputExpander1();
    if (shown.module_installed(slot_output_expander_2)) ShowOutputExpander2();
    if (shown.module_installed(slot_input_expander_1)) ShowInputExpander1();
    if (shown.module_installed(slot_input_expander_2)) ShowInputExpander2();
}

void Komunikacja::ShowMainStatus() { status_views().ShowMainStatus(shown_status_frame()); }
void Komunikacja::ShowRadioReceiverStatus() { status_views().ShowRadioReceiverStatus(shown_status_frame()); }
void Komunikacja::ShowPowerSupplyStatus() { status_views().ShowPowerSupplyStatus(shown_status_frame()); }
void Komunikacja::ShowHubStatus() { status_views().ShowHubStatus(shown_status_frame()); }
void Komunikacja::ShowCameraStatus() { status_views().ShowCameraStatus(shown_status_frame()); }
void Komunikacja::ShowIoNodes() { status_views().ShowIoNodes(shown_status_frame()); }

void Komunikacja::ShowKeypadStatus()
{
    const int keypad = editor_routines().current_keypad();
    // current_keypad 0..3 becomes keypad number 1..4; for example, page 2 shows keypad 3. A page
    // of -1 or 4 shows nothing.
    if (keypad < 0 || keypad > 3) return;   // no keypad page to show
    status_views().ShowKeypadStatus(shown_status_frame(), keypad + 1);
}

void Komunikacja::ShowOutputExpander1() { status_views().ShowOutputExpander1(shown_status_frame()); }
void Komunikacja::ShowOutputExpander2() { status_views().ShowOutputExpander2(shown_status_frame()); }
void Komunikacja::ShowInputExpander1() { status_views().ShowInputExpander1(shown_status_frame()); }
void Komunikacja::ShowInputExpander2() { status_views().ShowInputExpander2(shown_status_frame()); }

// The versions come from stored_module_table, not from the shown status frame.
void Komunikacja::ShowModuleVersions() { status_views().ShowModuleVersions(stored_module_table); }

// The names go to the views first. Then the module tree is either offered the pending detected
// modules or rebuilt. The I/O totals are updated in both cases.
void Komunikacja::ApplyDeviceList()
{
    EditorRoutines& editor = editor_routines();
    status_views().show_input_names(input_names(editor));
    status_views().show_output_names(output_names(editor));
    if (detected_modules_pending) {
        editor.pick_detected_modules();
        // Cleared once the detected modules have been offered, so the next call rebuilds the tree
        // instead of offering them again.
        detected_modules_pending = false;
    } else {
        editor.rebuild_module_tree();
    }
    editor.update_io_totals();
}

// Refreshes only the input names, then has the editor show the configuration.
void Komunikacja::ShowInputNames()
{
    EditorRoutines& editor = editor_routines();
    status_views().show_input_names(input_names(editor));
    editor.show_config();
}
