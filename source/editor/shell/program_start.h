// program_start.h - the program entry's work: program settings, the eight windows in their
// order, the message loop, and the guard that turns a start-up exception into a box and a
// non-zero exit code. Window thread only.
#pragma once
#include <functional>
#include <memory>

class MainWindow;
class MessageWindow;
class LiveInputsWindow;
class NotificationEditor;
class SmsConsoleWindow;
class LiveOutputsWindow;
class InputAllocationWindow;
class OutputAllocationWindow;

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
    std::unique_ptr<MainWindow> main_window_;
    std::unique_ptr<MessageWindow> message_window_;
    std::unique_ptr<LiveInputsWindow> input_view_;
    std::unique_ptr<NotificationEditor> notification_editor_;
    std::unique_ptr<SmsConsoleWindow> sms_console_;
    std::unique_ptr<LiveOutputsWindow> output_view_;
    std::unique_ptr<InputAllocationWindow> input_allocation_;
    std::unique_ptr<OutputAllocationWindow> output_allocation_;
};

// LumexaGSMManager.ini beside the program: installed as the program settings, with its code page.
void install_settings_beside_program();

// Runs `body`; an exception that escapes it is shown in an error box and gives exit code 1.
int run_guarded(const std::function<int()>& body);

// The whole program: application, window thread, reporter, settings, windows, message loop.
int run_configuration_program(int argc, char** argv);
