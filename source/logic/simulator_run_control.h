// simulator_run_control.h - how a simulation is paced, paused and ended: the named waits of the
// simulator, and the run control that the window thread sets (pause, stop, the program ending)
// and the simulator thread obeys. Engine code, no Qt; thread-safe (one mutex, one condition).
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

// The simulator's waits; tests may shrink them.
struct SimulatorTimings {
    std::chrono::milliseconds yield_sleep{20};   // after every statement of a function body
    std::chrono::milliseconds yield_wait{10};    // then this much more
    std::chrono::milliseconds tick{100};         // virt_timers
    int wait_rounds = 10;                        // wait(ms): rounds of ms / 10 and a yield
    std::chrono::milliseconds stop_round{10};    // a stop waits for the run's end in these rounds
};
SimulatorTimings& simulator_timings();

class RunControl {
public:
    // A new run: the pause flag and the stop request start clear; the program's end stays.
    void begin_run();
    void pause();
    void resume();
    void request_stop();          // wakes a pause and any sleep
    // As a stop, for every run while it is set; cleared once the program goes on after all.
    void set_program_ending(bool ending);

    bool paused() const;
    bool program_ending() const;
    bool stop_asked() const;      // a stop was asked or the program is ending
    bool holding() const;         // the run waits in a pause

    // interpreter_keep_running: waits while the run is paused; false once a stop is asked or
    // the program is ending. Never sleeps otherwise and makes no window call.
    bool keep_running();
    // Sleeps `duration` through the clock (a virtual clock returns at once); a stop ends it at
    // once. False when the run is to stop.
    bool sleep(std::chrono::milliseconds duration);

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool paused_ = false;
    bool stop_ = false;
    bool ending_ = false;
    int holding_ = 0;
};
