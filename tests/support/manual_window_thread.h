// manual_window_thread.h - the test's own thread plays the window thread: blocking calls and
// posts from other threads wait until it processes messages (wait_with_messages, or
// process_until). Timers run while it processes messages, once their interval has passed on the
// clock. A gate makes it a slow window system: message processing waits (real time, bounded)
// until the gate's condition holds, so virtual time stands still until a worker has acted.
// Installs itself while alive; the constructing thread is the window thread. Thread-safe.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window_thread.h"

class ManualWindowThread final : public WindowThread {
public:
    ManualWindowThread();
    ~ManualWindowThread() override;
    ManualWindowThread(const ManualWindowThread&) = delete;
    ManualWindowThread& operator=(const ManualWindowThread&) = delete;

    bool is_window_thread() const override;
    void run_blocking(const std::function<void()>& fn) override;
    void post(std::function<void()> fn) override;
    void process_messages() override;

    // Runs fn each time `interval` has passed on current_clock(), while messages are processed.
    void add_timer(std::chrono::milliseconds interval, std::function<void()> fn);
    // The next message processing waits until `open` holds (at most `limit` real time), running
    // the calls that arrive meanwhile; then the gate is gone.
    void set_gate(std::function<bool()> open, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Processes messages until `done` holds; false when `limit` real time passed first. A call
    // from another thread wakes it at once; otherwise `done` is asked every `check`.
    bool process_until(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10),
                       std::chrono::milliseconds check = std::chrono::milliseconds(1));

private:
    struct Call { std::function<void()> fn; bool* done; };
    struct Timer { std::chrono::milliseconds interval; std::uint32_t next; std::function<void()> fn; };

    void run_queued();
    void run_timers();

    std::thread::id owner_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Call> calls_;
    std::vector<Timer> timers_;   // owner thread only
    std::function<bool()> gate_;
    std::chrono::milliseconds gate_limit_{0};
};
