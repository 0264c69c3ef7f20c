/*
 * Lets the test thread act as the window thread. Other threads queue calls under lock_ and wait on
 * changed_, and the owner runs them only inside process_messages or process_until.
 * process_messages drains the queue and fires due timers. If a gate is set, it then keeps running
 * the calls that arrive until the gate holds or its real-time limit passes. One call of
 * process_messages consumes the gate.
 */
#include "support/manual_window_thread.h"

#include "platform/clock.h"

ManualWindowThread::ManualWindowThread() : owner_(std::this_thread::get_id()) { install_window_thread(this); }

ManualWindowThread::~ManualWindowThread()
{
    install_window_thread(nullptr);
    run_queued();   // nobody stays blocked on a call that will never run
}

bool ManualWindowThread::is_window_thread() const { return std::this_thread::get_id() == owner_; }

void ManualWindowThread::run_blocking(const std::function<void()>& fn)
{
    bool done = false;
    std::unique_lock l(lock_);
    calls_.push_back({fn, &done});
    changed_.notify_all();
    // done lives in this frame and stays valid, because this wait returns only after the owner has
    // run fn and set done under lock_.
    changed_.wait(l, [&] { return done; });
}

void ManualWindowThread::post(std::function<void()> fn)
{
    std::lock_guard l(lock_);
    calls_.push_back({std::move(fn), nullptr});
    changed_.notify_all();
}

void ManualWindowThread::run_queued()
{
    for (;;) {
        Call call;
        {
            std::lock_guard l(lock_);
            if (calls_.empty()) return;
            call = std::move(calls_.front());
            calls_.pop_front();
        }
        // The call runs without the lock, so it may post or queue further calls without
        // deadlocking.
        call.fn();
        if (call.done) {
            std::lock_guard l(lock_);
            *call.done = true;
            changed_.notify_all();
        }
    }
}

void ManualWindowThread::run_timers()
{
    const std::uint32_t now = current_clock().tick_ms();
    for (Timer& t : timers_) {
        // The signed difference survives wraparound of the tick counter: with next at 0xFFFFFFF0
        // and now at 0x10, the difference is 0x20, so the timer is due.
        if (static_cast<std::int32_t>(now - t.next) < 0) continue;
        // The next time counts from now, so a timer late by several intervals fires only once.
        t.next = now + static_cast<std::uint32_t>(t.interval.count());
        t.fn();
    }
}

void ManualWindowThread::process_messages()
{
    run_queued();
    run_timers();
    std::function<bool()> gate;
    std::chrono::milliseconds limit;
    {
        std::lock_guard l(lock_);
        gate = std::move(gate_);
        gate_ = nullptr;
        limit = gate_limit_;
    }
    if (!gate) return;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!gate() && std::chrono::steady_clock::now() < until) {
        {
            std::unique_lock l(lock_);
            changed_.wait_for(l, std::chrono::milliseconds(1), [&] { return !calls_.empty(); });
        }
        run_queued();
    }
}

void ManualWindowThread::add_timer(std::chrono::milliseconds interval, std::function<void()> fn)
{
    timers_.push_back({interval, current_clock().tick_ms() + static_cast<std::uint32_t>(interval.count()),
                       std::move(fn)});
}

void ManualWindowThread::set_gate(std::function<bool()> open, std::chrono::milliseconds limit)
{
    std::lock_guard l(lock_);
    gate_ = std::move(open);
    gate_limit_ = limit;
}

bool ManualWindowThread::process_until(const std::function<bool()>& done, std::chrono::milliseconds limit,
                                       std::chrono::milliseconds check)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        process_messages();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::unique_lock l(lock_);
        changed_.wait_for(l, check, [&] { return !calls_.empty(); });
    }
}
