// operator_thread.cpp - the attempts, the give-up and the end of the remote-link thread.
#include "remote/operator_thread.h"

#include "link/link_kind.h"
#include "link/link_state.h"
#include "panel/comm_window.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "platform/window_thread.h"
#include "remote/remote_connector.h"
#include "remote/remote_window.h"

std::atomic<bool> operator_running{false};
std::unique_ptr<OperatorThread> operator_thread;

namespace {

// The slice `wait_for_operator_thread` waits, processing window messages, between its calls to
// `end_attempt_in_hand`, so a disconnect that came too early is repeated every 10 ms until the
// thread ends.
constexpr std::uint32_t end_poll_ms = 10;

// Marks the connect in progress, also when it raises.
class AttemptInHand {
public:
    // Sets `in_attempt_` exactly while `connect` runs, so `end_attempt_in_hand` closes a socket
    // only then; copying is deleted because it holds a reference to the flag.
    explicit AttemptInHand(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
    ~AttemptInHand() { flag_ = false; }
    AttemptInHand(const AttemptInHand&) = delete;
    AttemptInHand& operator=(const AttemptInHand&) = delete;

private:
    std::atomic<bool>& flag_;
};

} // namespace

OperatorThread::OperatorThread(OperatorRequest request, RemoteConnector& connector)
    : request_(std::move(request)), connector_(connector)
{
}

OperatorThread::~OperatorThread()
{
    // The stop comes first so that every wait of the thread ends at once and the join does not sit
    // out a pause.
    request_stop();
    join();
}

void OperatorThread::start()
{
    // Cleared before the thread exists, so a `release_operator_thread` that runs in the gap cannot
    // take a new thread for an ended one and reset it.
    ended_ = false;
    thread_ = std::thread([this] { Execute(); });
}

void OperatorThread::join()
{
    // Joining from the thread itself would throw, and a thread never started or already joined is
    // not joinable; both cases are skipped.
    if (thread_.joinable() && !on_own_thread()) thread_.join();
}

void OperatorThread::Execute()
{
    bool linked = false;
    try {
        // Returns true only when the link is up; then the cleanup of `end_without_link` must not
        // run.
        linked = run_attempts();
    } catch (...) {   // step 6
        show(text(request_.direct_lan ? "IDS_110" : "IDS_109"));
    }
    if (!linked) {
        try {
            end_without_link();
        } catch (...) {
            // Even when the cleanup raises, the flag is cleared, so the window side does not count
            // the thread as running forever.
            operator_running = false;
        }
    }
    // Set before the notice is posted, so the posted `release_operator_thread` finds it ended and
    // joins.
    ended_ = true;
    post_to_window_thread(release_operator_thread);   // the end notice
}

bool OperatorThread::run_attempts()
{
    const RemoteTimings& t = request_.timings;
    const bool lan = request_.direct_lan;
    if (!lan) {                                                                         // step 2
        show(text("IDS_101") + request_.service_code + " connect", true);
        on_window(&OperatorThread::ShowProgress);
        // Each step adds one point to the bar; a wait that returns true ends the SMS wait early,
        // and a stop ends it at the loop test.
        for (int i = 0; i < t.sms_wait_steps && !stop_requested(); ++i) {
            add_progress(1);
            if (wait_for(t.sms_wait_step, stop_)) break;
        }
    }
    for (int n = 1; n <= t.attempts && !stop_requested(); ++n) {                        // step 3
        BridgeResult result = BridgeResult::connection_refuse;
        {
            const AttemptInHand in_hand(in_attempt_);
            result = connector_.connect(request_.host, request_.port, request_.identifier);
        }
        show_again();
        if (stop_requested()) return false;   // an attempt that ended after the stop links nothing
        // After "OK", `start_link` may still refuse on a stop; false then sends Execute to the
        // cleanup. On success the pause runs and the thread clears `operator_running` itself.
        if (result == BridgeResult::ok) {
            show(text("IDS_104"));
            if (!start_link()) return false;
            on_window(&OperatorThread::HideProgress);
            wait_for(t.linked_pause, stop_);
            operator_running = false;
            return true;
        }
        // With `n` = 3 and 20 attempts this gives "3/20)".
        const std::string attempt = std::to_string(n) + "/" + std::to_string(t.attempts) + ")";
        show(lan ? text("IDS_107") + bridge_result_text(result) + text("IDS_108") + attempt
                 : text("IDS_105") + bridge_result_text(result) + text("IDS_106") + attempt);
        add_progress(t.attempt_progress);
        wait_for(t.attempt_pause, stop_);
    }
    return false;
}

void OperatorThread::end_attempt_in_hand()
{
    // A connect that begins right after this check is missed; `wait_for_operator_thread` calls
    // this again at every round for that reason.
    if (in_attempt_) connector_.disconnect();
}

bool OperatorThread::start_link()
{
    bool started = false;
    run_on_window_thread([&] {
        if (stop_requested()) return;   // the user closed meanwhile
        set_link_kind(request_.direct_lan ? LinkKind::direct_lan : LinkKind::bridge);
        // The task starts with nothing buffered from before it.
        connector_.purge();
        remote_window().start_remote_task();
        started = true;
    });
    return started;
}

void OperatorThread::end_without_link()
{
    const bool lan = request_.direct_lan;
    // The bridge-mode notice, the beep and the last pause are skipped after a stop, so a close is
    // not delayed by them.
    if (!stop_requested() && !lan) show(text("IDS_524"));                              // step 4
    if (!stop_requested()) {
        error_beep();
        wait_for(request_.timings.last_attempt_pause, stop_);
    }
    // The reset runs with or without a stop; `operator_running` is cleared before the buttons are
    // enabled, so they return only once the thread no longer counts as running.
    set_link_kind(LinkKind::cable);                                                      // step 5
    connector_.disconnect();
    on_window(&OperatorThread::HideProgress);
    operator_running = false;
    on_window(&OperatorThread::EnableLocalConnect);
    show(text(lan ? "IDS_526" : "IDS_525"));
}

void OperatorThread::show(const std::string& text, bool instruction)
{
    operator_status_text = text;
    instruction_shown_ = instruction;
    show_again();
}

void OperatorThread::show_again()
{
    // After each connect `show_again` repeats the last text.
    if (operator_status_text.empty()) return;   // LAN mode before its first text: keep the status line
    shown_text_ = operator_status_text;
    on_window(&OperatorThread::ShowStatus);
}

void OperatorThread::add_progress(int points)
{
    TransferProgress& progress = link_state().transfer_progress;
    progress.store(progress.load() + points);
}

void OperatorThread::on_window(void (OperatorThread::*method)())
{
    run_on_window_thread([this, method] { (this->*method)(); });
}

void OperatorThread::ShowStatus()
{
    // The SMS instruction holds the service code: the status line shows it, nothing else does.
    if (instruction_shown_)
        remote_window().show_status_line(shown_text_);
    else
        set_status(shown_text_);
}

void OperatorThread::ShowProgress()
{
    // The bar restarts at 0, so `add_progress` counts from the start of this run.
    link_state().transfer_progress.store(0);
    comm_window().show_progress(ProgressColour::read_green);
}

void OperatorThread::HideProgress() { comm_window().hide_progress(); }

void OperatorThread::EnableLocalConnect()
{
    remote_window().set_cable_button_enabled(true);
    remote_window().set_remote_button_image(remote_image_idle);
    remote_window().set_mode_choice_enabled(true);
}

void release_operator_thread()
{
    // While the thread runs, this returns and leaves it for the thread's own end notice or for
    // `wait_for_operator_thread`.
    if (!operator_thread || !operator_thread->ended() || operator_thread->on_own_thread()) return;
    operator_thread->join();
    operator_thread.reset();
}

void wait_for_operator_thread()
{
    if (!operator_thread) return;
    operator_thread->request_stop();
    // Its end notice may release it during the wait. The attempt is ended again at every round:
    // a disconnect that comes before the attempt has taken its socket ends nothing.
    while (operator_thread && !operator_thread->ended()) {
        operator_thread->end_attempt_in_hand();
        wait_with_messages(end_poll_ms);
    }
    // When the end notice already released it, `operator_thread` is null here and this returns.
    release_operator_thread();
}
