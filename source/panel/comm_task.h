// comm_task.h - the communication task: the one worker thread that talks to the panel, and the
// state it shares with the window thread. The task identifies the panel, carries out the queued
// commands one at a time, polls the status and watches the link; it touches the windows only
// through its window-thread methods, run with run_on_window_thread.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "panel/comm_timings.h"
#include "panel/command_table.h"
#include "panel/status_frame.h"

class CommWindow;
class PanelLink;

// The panel's reply to cmd_identify.
#pragma pack(push, 1)
struct PanelIdentity {
    std::uint8_t unused;
    std::uint8_t software_version;   // version x 10
    std::uint8_t hardware_version;   // version x 10
    std::uint8_t format_version;     // the panel's configuration format
    std::array<std::uint8_t, 8> board;
};
#pragma pack(pop)
static_assert(sizeof(PanelIdentity) == 12);

// Stores what an identification brought: board_id, the two panel versions, and a zeroed
// config_image with a fresh header and the panel's format version. Window thread only.
void apply_panel_identity(const PanelIdentity& identity);
// Puts the stored identity up in the main window and warns about a newer format. Window thread.
void show_identified_panel();

class Komunikacja {
public:
    // The task talks over `link`, shows on `window`, and copies the timings and the table.
    Komunikacja(PanelLink& link, CommWindow& window, const CommTimings& timings,
                const CommandTable& commands = panel_command_table());
    ~Komunikacja();   // asks to stop and joins; the starters join first, so this never waits
    Komunikacja(const Komunikacja&) = delete;
    Komunikacja& operator=(const Komunikacja&) = delete;

    void start();              // runs Execute on the task's own thread
    void request_stop();       // noticed at the top of the loop, after the command in hand
    bool stop_requested() const { return stop_requested_.load(); }
    void join();               // waits for the thread, if one was started

    // The thread body. Ends when asked to stop or when a remote link gives up; its last act is
    // clearing comm_task_running, after which it makes no window-thread call.
    void Execute();

    std::atomic<bool> connected{false};
    // Set by each identification and configuration read: the next complete status frame
    // refreshes the module table (on the window thread) and clears it.
    std::atomic<bool> first_frame{false};
    std::string status_text;   // task thread only; shown as a copy

    // For the command handlers (task thread).
    void show(const std::string& text);   // status_text := text, then ShowStatusText
    // The last complete status frame; the window thread gets copies of it.
    std::span<const std::uint8_t> last_status_frame() const { return status_frame_.bytes; }
    StatusFrame& status_frame() { return status_frame_; }
    const CommandTable& commands() const { return commands_; }
    const CommTimings& timings() const { return timings_; }
    CommWindow& window() const { return window_; }
    // Any TCP link (bridge, server, direct LAN); a bridge or server link (S-frames).
    bool remote_link() const;
    bool bridge_or_server_link() const;

    // Window-thread methods (the task runs them through run_on_window_thread).
    void ShowReadProgress();
    void ShowWriteProgress();
    void HideProgress();
    void ShowStatusText(const std::string& text);
    void OnConnected();
    void show_link_lost();
    void show_remote_give_up();
    // One status frame: keeps the copy as the shown frame, copies its module block into
    // module_table when it asks for that, then ShowMainStatus and the module views whose slots
    // the frame's module block has installed, in this order.
    void show_status_frame(const StatusFrame& frame);
    void ShowMainStatus();
    void ShowRadioReceiverStatus();
    void ShowPowerSupplyStatus();
    void ShowHubStatus();
    void ShowCameraStatus();
    void ShowIoNodes();
    void ShowKeypadStatus();   // the keypad whose page is shown; none when that is not 0..3
    void ShowOutputExpander1();
    void ShowOutputExpander2();
    void ShowInputExpander1();
    void ShowInputExpander2();
    // The module views: versions on the module pages, the device list into the module tree
    // (offering detected_modules when they are pending), and the input names with every page.
    void ShowModuleVersions();
    void ApplyDeviceList();
    void ShowInputNames();

private:
    enum class IdentifyOutcome { connected, waiting, gave_up };

    bool identify_panel();
    IdentifyOutcome identify_step();
    void carry_out_next_command();
    void supervise_link();

    PanelLink& link_;
    CommWindow& window_;
    const CommTimings timings_;
    const CommandTable commands_;
    std::atomic<bool> stop_requested_{false};
    int failures_ = 0;   // requests in a row that could not be sent
    int attempts_ = 0;   // failed remote identifications in a row
    std::array<std::uint8_t, 200> message_{};
    StatusFrame status_frame_;
    std::thread thread_;
};

// The task of the open link, if any. Window thread only.
extern std::unique_ptr<Komunikacja> comm_task;
// Set by the starters before the thread starts, cleared by the task as it ends.
extern std::atomic<bool> comm_task_running;
