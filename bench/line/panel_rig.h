// panel_rig.h - the communication task with the program's timings against the panel emulator:
// on the cable (the serial port on a pseudo-terminal, the pacing relay at 11,520 bytes per
// second) or on a bridge link (S-frames over loopback TCP, unpaced). A command is queued at the
// moment a status frame is shown, as a user's click lands while the task polls, and the line's
// trace and the task's CPU clock are read from that moment to the next status frame.
// The constructing thread is the window thread and the only one that calls the rig.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "line/wire_exchange.h"
#include "panel/panel_command.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/manual_window_thread.h"
#include "support/recording_reporter.h"

class PanelEmulator;
class PacingRelay;
class PseudoTerminal;
class LoopbackPair;
class BenchStatusViews;
class ConfigurationState;

enum class RigLink { cable, bridge };

// A run of the bench that went wrong: the link did not come up, a command did not complete.
struct BenchFailure {
    std::string what;
};

struct CommandRun {
    Exchange exchange;
    std::chrono::steady_clock::time_point queued;
    // The task's run time and the wall time from the queueing to the next status frame shown.
    std::chrono::nanoseconds cpu{0};
    std::chrono::nanoseconds wall{0};
    long long waits = 0;               // times the task gave up the processor meanwhile
    std::vector<std::uint8_t> codes;   // the requests the panel received meanwhile
};

class PanelRig {
public:
    explicit PanelRig(RigLink link);
    ~PanelRig();
    PanelRig(const PanelRig&) = delete;
    PanelRig& operator=(const PanelRig&) = delete;

    // Queues `code` at the next status frame, after `prepare` ran (on the window thread, at that
    // moment), and waits for the status frame after it. Throws BenchFailure when the command's
    // exchange cannot be found on the line.
    CommandRun run(PanelCommand code, const std::function<void()>& prepare = {});
    // From one status frame to the next, nothing queued.
    CommandRun idle_cycle();

    std::chrono::nanoseconds byte_time() const;
    Framing framing() const { return link_ == RigLink::cable ? Framing::blocks : Framing::frames; }

private:
    void open_link();
    void close_link();
    CommandRun between_frames(const std::function<void()>& at_mark);

    RigLink link_;
    std::unique_ptr<ConfigurationState> state_;
    RecordingReporter reporter_;
    ManualWindowThread window_thread_;
    EventJournal journal_;
    FakeCommWindow window_{journal_};
    std::unique_ptr<BenchStatusViews> views_;
    std::unique_ptr<PseudoTerminal> pty_;
    std::unique_ptr<PacingRelay> relay_;
    std::unique_ptr<LoopbackPair> sockets_;
    std::unique_ptr<WireTrace> socket_trace_;
    std::unique_ptr<PanelEmulator> emulator_;
    WireTrace* trace_ = nullptr;
    pid_t task_thread_ = 0;
};

// The image the emulated panel starts with: packed from zeroed structures but for the
// communication password of the rig's request texts. Window thread.
std::vector<std::uint8_t> rig_panel_image();
// Changes `count` bytes of the section structures (each run flips the same bytes again), away
// from the module table and the communication settings, so the next pack differs from the panel's
// image in exactly those bytes. Window thread.
void change_configuration_bytes(std::size_t count);
