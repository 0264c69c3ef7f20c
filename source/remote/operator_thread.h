// operator_thread.h - the remote-link thread of the two client modes: in bridge mode it shows
// the SMS the user sends to the panel and waits for it, then tries up to 20 times to pass the
// bridge handshake, and on "OK" sets the link kind and has the window thread start the
// communication task on the link; after the last failure it gives up.
// Threads: Execute runs on the thread's own std::thread. It reads no control: what the click
// read is in its request. It touches windows only through its four window-thread methods and
// the task's start, all run with run_on_window_thread. operator_running becomes true before it
// starts and only the thread clears it. A stop request ends every wait at once and is checked
// after each connect and once more on the window thread before the task starts, so nothing is
// linked after a stop. The window side's wait for the thread also ends the attempt in hand by
// closing its socket. The thread never frees itself; the window side joins it after its end.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "remote/bridge_handshake.h"
#include "remote/remote_timings.h"

class RemoteConnector;

struct OperatorRequest {
    bool direct_lan = false;       // the panel's internet module; otherwise the bridge service
    BridgeIdentifier identifier{};
    std::string service_code;      // bridge mode: the SMS tells it to the panel
    std::string host;              // bridge_service_host, or lan_host
    int port = 0;
    RemoteTimings timings;
};

// The remote-link thread runs. Set by its starter, cleared by the thread.
extern std::atomic<bool> operator_running;

class OperatorThread {
public:
    OperatorThread(OperatorRequest request, RemoteConnector& connector);
    // Asks to stop and joins. The window side waits for ended() with messages first, so this
    // does not wait for a thread blocked in a window-thread call.
    ~OperatorThread();
    OperatorThread(const OperatorThread&) = delete;
    OperatorThread& operator=(const OperatorThread&) = delete;

    void start();
    void request_stop() { stop_.request(); }
    // During a connect: the connector's disconnect, which closes the attempt's socket so that it
    // ends at once. Nothing between attempts or once the link is up. Any thread.
    void end_attempt_in_hand();
    bool stop_requested() const { return stop_.requested(); }
    bool ended() const { return ended_.load(); }   // Execute has returned (or never started)
    void join();
    bool direct_lan() const { return request_.direct_lan; }
    bool on_own_thread() const { return thread_.get_id() == std::this_thread::get_id(); }

    // The thread body: never raises.
    void Execute();

    // Window-thread methods.
    void ShowStatus();           // the status text (the SMS instruction on the status line only)
    void ShowProgress();         // advprogress green at 0, transfer_progress 0, shown, its timer on
    void HideProgress();
    void EnableLocalConnect();   // open_comm enabled, remoteconnect idle, the mode choice enabled

    std::string operator_status_text;   // written by the thread only

private:
    bool run_attempts();     // steps 2 and 3; true when the link is up
    bool start_link();       // on the window thread, unless a stop came
    void end_without_link(); // steps 4 and 5
    void show(const std::string& text, bool instruction = false);
    void show_again();
    void add_progress(int points);
    void on_window(void (OperatorThread::*method)());

    const OperatorRequest request_;
    RemoteConnector& connector_;
    StopRequest stop_;
    std::atomic<bool> ended_{true};
    std::atomic<bool> in_attempt_{false};   // inside connector_.connect
    bool instruction_shown_ = false;   // the status text is the SMS instruction; thread only
    std::string shown_text_;           // the copy a window-thread method shows
    std::thread thread_;
};

// The last thread started, until the window side has joined it. Window thread only.
extern std::unique_ptr<OperatorThread> operator_thread;
// Joins and lets go of an ended thread; nothing while it runs (and never on the thread itself).
// Posted by the thread as its end notice; also called at the next start and at the close.
void release_operator_thread();
// Asks the thread to stop and waits, processing window messages, until it has ended, ending its
// attempt in hand meanwhile; then releases it.
void wait_for_operator_thread();
