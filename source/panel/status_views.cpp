// status_views.cpp - the installed live views, or views that do nothing, and the window thread's
// copy of the last frame.
#include "panel/status_views.h"

#include <atomic>

#include "panel/comm_timings.h"
#include "panel/comm_window.h"

namespace {

// Every method does nothing; status_views returns this object while nothing is installed, so
// callers never test for null.
class NoStatusViews final : public StatusViews {
public:
    void ShowMainStatus(const StatusFrame&) override {}
    void ShowRadioReceiverStatus(const StatusFrame&) override {}
    void ShowPowerSupplyStatus(const StatusFrame&) override {}
    void ShowHubStatus(const StatusFrame&) override {}
    void ShowCameraStatus(const StatusFrame&) override {}
    void ShowIoNodes(const StatusFrame&) override {}
    void ShowKeypadStatus(const StatusFrame&, int) override {}
    void ShowOutputExpander1(const StatusFrame&) override {}
    void ShowOutputExpander2(const StatusFrame&) override {}
    void ShowInputExpander1(const StatusFrame&) override {}
    void ShowInputExpander2(const StatusFrame&) override {}
    void ShowModuleVersions(const ModuleTable&) override {}
    void show_input_names(const std::vector<std::string>&) override {}
    void show_output_names(const std::vector<std::string>&) override {}
};

NoStatusViews no_views;
// The atomic lets installation and lookup happen from different threads. The pointer is never
// deleted here, so the installer keeps the views alive while they are installed.
std::atomic<StatusViews*> installed{nullptr};

// A function-local static, default-constructed on first use and kept for the program's life.
StatusFrame& window_copy()
{
    static StatusFrame frame;
    return frame;
}

} // namespace

void install_status_views(StatusViews* views) { installed.store(views); }

StatusViews& status_views()
{
    StatusViews* views = installed.load();
    return views ? *views : no_views;
}

const StatusFrame& shown_status_frame() { return window_copy(); }

void keep_shown_status_frame(const StatusFrame& frame) { window_copy() = frame; }

// Passes the task status time, so the text is cleared after the same delay as the task's own
// texts.
void show_view_status_text(const std::string& text)
{
    comm_window().show_task_status(text, comm_timings().status_clear);
}
