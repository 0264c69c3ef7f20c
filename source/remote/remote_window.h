// remote_window.h - the main-window controls and calls that the remote links drive, as one
// interface: implemented by the main window, faked in tests. Every call runs on the window
// thread; the server's threads reach it only through run_on_window_thread. Engine code holds
// no widget.
#pragma once
#include <string>

// The pictures of remoteconnect, by their number in the button images.
inline constexpr int remote_image_busy = 9;   // a mode connects, listens or is linked
inline constexpr int remote_image_idle = 3;

class RemoteWindow {
public:
    virtual ~RemoteWindow() = default;

    // open_comm, the cable-link button.
    virtual void set_cable_button_enabled(bool enabled) = 0;
    virtual bool cable_button_enabled() const = 0;
    // The picture of remoteconnect.
    virtual void set_remote_button_image(int image) = 0;
    // antena1 and antena2 hidden.
    virtual void hide_remote_indicators() = 0;
    // connection_mode, the choice of the mode: disabled while a mode is in use.
    virtual void set_mode_choice_enabled(bool enabled) = 0;
    // The status line alone, without the echo into the message window (the service code).
    virtual void show_status_line(const std::string& text) = 0;
    // MainWindow::RunCommTask and MainWindow::StopCommTask.
    virtual void start_remote_task() = 0;
    virtual void end_remote_task() = 0;
    // The first 16 characters of boardID in the program's code page (fewer when it holds fewer).
    virtual std::string board_identity() const = 0;
};

// The main window installs itself; with none installed remote_window() is one that does nothing
// (and whose board identity is empty).
void install_remote_window(RemoteWindow* window);
RemoteWindow& remote_window();
