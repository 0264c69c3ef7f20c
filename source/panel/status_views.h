// status_views.h - the live views of the status frame as one interface: the main window's page
// "Podgląd Online", LiveInputsWindow, LiveOutputsWindow and the module grids. The views library implements it and
// the main window installs it at start-up; tests install a recording fake; with none installed
// every view does nothing. Every method runs on the window thread with the window thread's own
// copy of the frame, which stays valid until the next frame; a view never blocks.
#pragma once
#include <string>
#include <vector>

#include "image/section_structures.h"
#include "panel/status_frame.h"

class StatusViews {
public:
    virtual ~StatusViews() = default;

    // The views of one frame, in the order they run: ShowMainStatus always, then each one whose
    // slot is installed in the frame's module block.
    virtual void ShowMainStatus(const StatusFrame& frame) = 0;
    virtual void ShowRadioReceiverStatus(const StatusFrame& frame) = 0;   // slot 10
    virtual void ShowPowerSupplyStatus(const StatusFrame& frame) = 0;     // slot 7
    virtual void ShowHubStatus(const StatusFrame& frame) = 0;             // slot 6
    virtual void ShowCameraStatus(const StatusFrame& frame) = 0;          // slot 8
    virtual void ShowIoNodes(const StatusFrame& frame) = 0;               // slot 9
    // Any of slots 1..4 installed: the keypad whose page is shown, 1..4 (show_keypad_status).
    virtual void ShowKeypadStatus(const StatusFrame& frame, int keypad) = 0;
    virtual void ShowOutputExpander1(const StatusFrame& frame) = 0;       // slot 13
    virtual void ShowOutputExpander2(const StatusFrame& frame) = 0;       // slot 14
    virtual void ShowInputExpander1(const StatusFrame& frame) = 0;        // slot 11
    virtual void ShowInputExpander2(const StatusFrame& frame) = 0;        // slot 12

    // After a configuration read, a module detection or a device-list read: the versions of
    // the modules in `stored` (stored_module_table).
    virtual void ShowModuleVersions(const ModuleTable& stored) = 0;
    // Column 1 ("Moduł") of online_wejscia and online_wyjscia: names[i] is input or output i+1,
    // UTF-8; rows the grid lacks are kept for when it has them.
    virtual void show_input_names(const std::vector<std::string>& names) = 0;
    virtual void show_output_names(const std::vector<std::string>& names) = 0;
};

// nullptr installs the views that do nothing.
void install_status_views(StatusViews* views);
StatusViews& status_views();

// The window thread's copy of the last complete frame (all zero before the first one).
const StatusFrame& shown_status_frame();

// A status text of a view (the radio receiver's result): shown on the status line and cleared
// after the task's status time, as the task's own texts are.
void show_view_status_text(const std::string& text);

// Replaces the window thread's copy; the communication task's window-thread call does this
// before it runs the views.
void keep_shown_status_frame(const StatusFrame& frame);
