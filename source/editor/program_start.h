// program_start.h - the program entry's work: program settings, the eight windows in their
// order, the message loop, and the guard that turns a start-up exception into a box and a
// non-zero exit code. Window thread only.
#pragma once
#include <functional>
#include <memory>

class Tokno;
class TMessageBoxCustom;
class Tonline;
class Tsendreqwindow;
class Tvirtualsms;
class Twinouts;
class Tinp_window;
class Tout_window;

// The program's windows, created in their fixed order (main window first, so its start-up runs
// while every other window pointer is still null) and destroyed in reverse. Only the main
// window is shown, by the caller.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

private:
    std::unique_ptr<Tokno> main_window_;
    std::unique_ptr<TMessageBoxCustom> message_window_;
    std::unique_ptr<Tonline> input_view_;
    std::unique_ptr<Tsendreqwindow> notification_editor_;
    std::unique_ptr<Tvirtualsms> sms_console_;
    std::unique_ptr<Twinouts> output_view_;
    std::unique_ptr<Tinp_window> input_allocation_;
    std::unique_ptr<Tout_window> output_allocation_;
};

// LumexaGSMManager.ini beside the program: installed as the program settings, with its code page.
void install_settings_beside_program();

// Runs `body`; an exception that escapes it is shown in an error box and gives exit code 1.
int run_guarded(const std::function<int()>& body);

// The whole program: application, window thread, reporter, settings, windows, message loop.
int run_configuration_program(int argc, char** argv);
