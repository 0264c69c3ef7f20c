// panel_rig.cpp - opening the link to the emulator, queueing at a status frame, reading the trace.
#include "line/panel_rig.h"

#include <algorithm>
#include <cstring>

#include "image/config_image.h"
#include "image/section_structures.h"
#include "line/thread_cpu.h"
#include "link/link_kind.h"
#include "link/link_state.h"
#include "link/socket_transport.h"
#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "panel/status_views.h"
#include "support/configuration_state.h"
#include "support/fd_transport.h"
#include "support/loopback_pair.h"
#include "support/pacing_relay.h"
#include "support/panel_emulator.h"
#include "support/pseudo_terminal.h"
#include "support/traced_transport.h"

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Copied into the panel image and into the window's request texts, so the panel and the tool agree
// on it.
constexpr char rig_password[] = "408263";
// Given both to the link's key source and to the emulator, so both ends of the socket link
// encipher with the same key.
constexpr LinkKey rig_key = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
// Long enough for the slowest command (a whole write over S-frames, about 106 s).
constexpr std::chrono::seconds command_limit{400};
// Time allowed after opening for the emulator to have answered two status requests.
constexpr std::chrono::seconds link_up_limit{60};
// Read timeout handed to the tool's socket transport on the bridge link.
constexpr std::chrono::milliseconds socket_read_timeout{2000};

} // namespace

// Runs a hook at every status frame shown; every other view does nothing.
class BenchStatusViews final : public StatusViews {
public:
    // The destructor installs null rather than any views installed before this one.
    BenchStatusViews() { install_status_views(this); }
    ~BenchStatusViews() override { install_status_views(nullptr); }

    std::function<void()> on_frame;

    // Only the main status frame calls the hook; between_frames uses these calls to mark where a
    // measurement starts and ends.
    void ShowMainStatus(const StatusFrame&) override
    {
        if (on_frame) on_frame();
    }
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

std::vector<std::uint8_t> rig_panel_image()
{
    // Globals are reset before they are filled and again after the image is copied out, so the
    // rig's values do not carry over into later state.
    reset_configuration_globals();
    std::memcpy(comm_settings.comm_password, rig_password, 6);
    stored_module_table.entries[6].software_version = 20;   // no hub version raise on the first write
    panel_software_version = 23;
    panel_hardware_version = 10;
    // pack_config_image must return exactly image_size; any other count ends the rig with a
    // BenchFailure.
    if (pack_config_image() != static_cast<int>(image_size)) throw BenchFailure{"the panel's image does not pack"};
    // The packed bytes are copied out of config_image before the second reset wipes them.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&config_image);
    std::vector<std::uint8_t> image(bytes, bytes + image_size);
    reset_configuration_globals();
    return image;
}

void change_configuration_bytes(std::size_t count)
{
    // Flips bytes by XOR with 0x5A in section order, skipping DEV and COMM, until count bytes have
    // changed; count 3 changes the first three bytes of the first section not skipped.
    for (const ImageSection& section : image_sections()) {
        if (section.label == "DEV" || section.label == "COMM") continue;   // modules to wait for, the password
        for (std::uint8_t& byte : section.structure) {
            if (count == 0) return;
            byte ^= 0x5A;
            --count;
        }
    }
    if (count > 0) throw BenchFailure{"the configuration has fewer bytes to change"};
}

PanelRig::PanelRig(RigLink link) : link_(link), state_(std::make_unique<ConfigurationState>())
{
    load_comm_error_texts();
    clear_commands();
    window_.set_request_texts({rig_password, "Test", "stan"});
    // The status views are installed before the link opens, so the first status frames already
    // reach them.
    views_ = std::make_unique<BenchStatusViews>();

    EmulatorSettings settings;
    std::shared_ptr<ByteTransport> panel_end;
    // The cable path runs the panel end through a pacing relay on a pseudo-terminal; the bridge
    // path uses a loopback socket pair with enciphered frames and traces the panel's side.
    if (link == RigLink::cable) {
        pty_ = std::make_unique<PseudoTerminal>();
        relay_ = std::make_unique<PacingRelay>(pty_->master());
        trace_ = &relay_->trace();
        window_.type_port_name(pty_->slave_path());
        panel_end = relay_->panel_end();
    } else {
        sockets_ = std::make_unique<LoopbackPair>();
        socket_trace_ = std::make_unique<WireTrace>();
        trace_ = socket_trace_.get();
        link_state().bridge_client_connection.fill(std::make_shared<SocketTransport>(sockets_->take_ours(), socket_read_timeout));
        link_state().set_key_source([] { return rig_key; });
        settings.framing = EmulatorFraming::enciphered_frames;
        settings.key = rig_key;
        panel_end = std::make_shared<TracedTransport>(std::make_shared<FdTransport>(sockets_->peer()), *socket_trace_);
    }
    const std::vector<std::uint8_t> image = rig_panel_image();
    emulator_ = std::make_unique<PanelEmulator>(panel_end, settings);
    // The image is handed to the emulator before open_link, so the panel is polled with it from
    // the first request.
    emulator_->change_panel([&image](EmulatorPanel& p) { p.image = image; });
    open_link();
}

PanelRig::~PanelRig()
{
    // close_link may throw and a destructor must not, so errors are swallowed and the cleanup
    // below still runs.
    try {
        close_link();
    } catch (...) {
    }
    // The emulator is destroyed before the relay; the process-wide link state then goes back to
    // cable, with no bridge connection and no key source.
    emulator_.reset();
    relay_.reset();
    link_state().bridge_client_connection.clear();
    link_state().set_key_source(nullptr);
    set_link_kind(LinkKind::cable);
    clear_commands();
}

void PanelRig::open_link()
{
    // Thread ids are recorded before opening; exactly one new thread afterwards is taken to be the
    // communication task, whose CPU time and waits between_frames reads.
    const std::set<pid_t> before = process_threads();
    if (link_ == RigLink::cable) {
        open_or_close_cable_link(true);
    } else {
        set_link_kind(LinkKind::bridge);
        start_remote_comm_task();
    }
    std::vector<pid_t> started;
    for (const pid_t t : process_threads())
        if (!before.count(t)) started.push_back(t);
    if (started.size() != 1) throw BenchFailure{"the communication task's thread cannot be told apart"};
    task_thread_ = started.front();
    // Opening counts as done once the emulator has answered two status requests.
    if (!window_thread_.process_until([&] { return emulator_->count_of(cmd_status) >= 2; }, link_up_limit))
        throw BenchFailure{"the panel was not identified and polled"};
}

void PanelRig::close_link()
{
    if (!comm_task) return;
    // Closing is not measured: the panel's restart need not be waited for in full.
    CommTimings& t = comm_timings();
    // The shortened waits apply to this close only; assigning CommTimings{} at the end restores
    // the defaults.
    t.close_wait = 300ms;
    t.close_settle = 20ms;
    t.remote_stop_wait = 300ms;
    t.stop_check_interval = 20ms;
    if (link_ == RigLink::cable)
        open_or_close_cable_link(true);
    else
        end_remote_comm_task();
    if (comm_task) stop_comm_task(true);
    comm_timings() = CommTimings{};
}

// Zero on the bridge link, which has no pacing relay.
std::chrono::nanoseconds PanelRig::byte_time() const { return relay_ ? relay_->byte_time() : 0ns; }

CommandRun PanelRig::between_frames(const std::function<void()>& at_mark)
{
    // The phase moves from mark to end to done: the first main status frame starts the measurement
    // and runs at_mark, the next one ends it, and any later frame is ignored.
    enum class Phase { mark, end, done } phase = Phase::mark;
    CommandRun run;
    std::chrono::nanoseconds cpu_at_mark{0};
    long long waits_at_mark = 0;
    std::size_t requests_before = 0;
    views_->on_frame = [&] {
        const auto now = SteadyClock::now();
        const auto cpu = thread_cpu_time(task_thread_);
        if (phase == Phase::mark) {
            run.queued = now;
            cpu_at_mark = cpu;
            waits_at_mark = thread_waits(task_thread_);
            // Requests recorded before this count came before the command; only later ones are
            // reported in run.codes.
            requests_before = emulator_->requests().size();
            // The trace starts before at_mark queues anything, so the command's first byte on the
            // line is captured.
            trace_->start();
            if (at_mark) at_mark();
            phase = Phase::end;
        } else if (phase == Phase::end) {
            trace_->stop();
            run.wall = now - run.queued;
            run.cpu = cpu - cpu_at_mark;
            run.waits = thread_waits(task_thread_) - waits_at_mark;
            phase = Phase::done;
        }
    };
    // A call of the task wakes the window thread at once; the phase is only looked at between calls.
    const bool done = window_thread_.process_until([&] { return phase == Phase::done; }, command_limit, 50ms);
    views_->on_frame = nullptr;
    if (!done) throw BenchFailure{"no status frame came after the command"};
    const auto requests = emulator_->requests();
    for (std::size_t i = requests_before; i < requests.size(); ++i)
        run.codes.push_back(requests[i].payload.empty() ? 0 : requests[i].payload[0]);
    return run;
}

CommandRun PanelRig::run(PanelCommand code, const std::function<void()>& prepare)
{
    CommandRun run = between_frames([&] {
        if (prepare) prepare();
        // The queue is cleared first so that only this command runs between the two frames.
        clear_commands();
        queue_command(code, 0);
    });
    // The exchange is searched for in the trace from the queue time onward, using the link's
    // framing and byte time.
    const std::optional<Exchange> exchange = command_exchange(trace_->events(), run.queued, framing(), byte_time());
    if (!exchange) throw BenchFailure{"the command's exchange was not found on the line"};
    run.exchange = *exchange;
    return run;
}

// With no hook, this measures the time from one main status frame to the next, the cost of one
// idle polling cycle.
CommandRun PanelRig::idle_cycle() { return between_frames({}); }
