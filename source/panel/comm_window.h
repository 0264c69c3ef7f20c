// comm_window.h - the main-window controls that the panel link drives, as one interface.
// Implemented by the main window, faked in tests. Every call runs on the window thread: the
// communication task reaches it only through run_on_window_thread. Engine code holds no widget.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class ProgressColour { read_green, write_red };

// The texts that requests carry, as the user typed them (UTF-8).
struct PanelRequestTexts {
    std::string password;       // commpassword
    std::string test_sms;       // smsonline
    std::string console_text;   // sms_input of the SMS console
};

class CommWindow {
public:
    virtual ~CommWindow() = default;

    // Porty: its text (the port the user chose or typed) and its items.
    virtual std::string port_name() const = 0;
    virtual void set_port_names(const std::vector<std::string>& names) = 0;
    virtual void set_port_text(const std::string& name) = 0;

    // The cable link was opened: Porty disabled, open_comm image 7, Odczytmenu and Zapismenu
    // enabled, remoteconnect disabled.
    virtual void show_cable_link_open() = 0;
    // The cable link was closed: open_comm image 2, module_write and module_read disabled, kulka
    // and blue_ball hidden, Odczytmenu and Zapismenu disabled, Porty and remoteconnect enabled.
    virtual void show_cable_link_closed() = 0;
    // The caption of the menu item OtwarcieportuCOM1.
    virtual void set_cable_menu_caption(const std::string& caption) = 0;

    // The panel was identified: ball_timer started, module_write and module_read enabled.
    virtual void show_link_identified() = 0;
    // The link was found lost: ball_timer stopped, module_write and module_read disabled,
    // antena1, antena2 and advprogress hidden.
    virtual void show_link_lost() = 0;
    // A remote link was ended by the user: module_write and module_read disabled, antena1 and
    // antena2 hidden.
    virtual void show_remote_link_stopped() = 0;
    // The remote link gave up identifying the panel: remoteconnect image 3.
    virtual void show_remote_gave_up() = 0;
    // After that give-up, posted by the task from its own thread: ends the remote link that the
    // task gave up (a server link stops listening). Posted, not run blocking, since ending the
    // link waits for the task.
    virtual void remote_link_given_up() = 0;
    // ball_timer stopped (the last step of every stop of the task).
    virtual void stop_link_indicator() = 0;

    // advprogress in the colour at position 0 and shown, progress_timer started.
    virtual void show_progress(ProgressColour colour) = 0;
    // progress_timer stopped, advprogress hidden.
    virtual void hide_progress() = 0;
    // The status line shows the text; messagecleartimer restarted to clear it after
    // `clear_after`.
    virtual void show_task_status(const std::string& text, std::chrono::milliseconds clear_after) = 0;

    // What the commands hand over.
    virtual PanelRequestTexts request_texts() const = 0;
    // The event log was read: EventsPage::ShowEvents.
    virtual void show_events() = 0;
    // One new line in the SMS console's sms_box, as plain text.
    virtual void append_sms_reply(const std::string& line) = 0;
    // jpegprogress shown and enabled, or hidden and disabled.
    virtual void show_picture_progress(bool running) = 0;
    // Decodes the picture and shows it in mmspic; the JPEG reader's error text when it cannot.
    virtual std::optional<std::string> show_picture(std::span<const std::uint8_t> jpeg) = 0;
    // The wireless hub's settings after a configuration write: empties the queue, queues 24.
    virtual void send_hub_settings() = 0;
};

// The main window installs itself; with none installed comm_window() is one that does nothing.
void install_comm_window(CommWindow* window);
CommWindow& comm_window();
