// interpreter_task.h - the simulator thread and the simulation's program-wide state: start,
// pause, resume and stop of a run, the tick of the logic timers, and the program's end.
// Engine code, no Qt. Every function here runs on the window thread; the task's thread runs the
// script against the simulated panel and reaches the window only through run_on_window_thread.
//
// A task's thread is never detached. Its last act is the end-of-run call (steps 3-4), after
// which it posts its release and returns; the release, a start, a stop or the program's end
// joins and frees a task that has made that call. A stop waits for it, processing messages.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

#include "logic/simulator_run_control.h"
#include "logic/simulator_view.h"

class InterpreterTask {
public:
    // Copies the first 4096 bytes of the text (fewer when it is shorter); byte 4095 stays NUL.
    InterpreterTask(std::string_view text, SimulatorView& view);
    ~InterpreterTask();   // joins a thread still joinable
    InterpreterTask(const InterpreterTask&) = delete;
    InterpreterTask& operator=(const InterpreterTask&) = delete;

    void start();
    bool ended() const { return ended_; }   // its end-of-run call was made
    // Joins the thread; false (and nothing happens) on the task's own thread.
    bool join();

    const std::array<char, 4096>& script() const { return script_; }

private:
    friend void end_interpreter_run(InterpreterTask& task, const SimulatorSnapshot& last,
                                    const SimulationOutcome& outcome);
    void Execute();

    std::array<char, 4096> script_{};
    SimulatorView& view_;
    std::thread thread_;
    bool ended_ = false;   // window thread
};

// Program-wide state, window thread.
extern std::unique_ptr<InterpreterTask> interpreter_task;
extern bool simulation_running;
extern int simulation_ticks;
extern OutputStates shown_outputs;        // the states last drawn in the grid outputs
extern RunControl interpreter_run_control;

// The program's view (the tab "Symulator"), and how virt_timers is switched; the page installs
// both. Without a view a run shows nothing.
void install_simulator_view(SimulatorView* view);
void install_simulator_ticker(std::function<void(bool enabled)> switch_ticks);

// Nothing while a task runs or a stop waits; else a task is started on a copy of the text,
// virt_timers enabled and simulation_ticks set to 0.
void start_interpreter_task(std::string_view text);
// virt_timers disabled, the task asked to stop; waits in rounds of wait_with_messages until the
// task has made its end-of-run call, then joins it. A second stop begun meanwhile waits for the
// same end.
void stop_interpreter_task();
void pause_interpreter_task();    // and virt_timers disabled
void resume_interpreter_task();   // and virt_timers enabled
bool interpreter_task_running();  // a task exists that has not made its end-of-run call
bool interpreter_task_stopping(); // a stop waits
// The program is ending (stop_all_workers): the task is stopped and joined, and IDS_1000 is not
// logged. The flag is cleared again once the join is done.
void stop_simulator_for_program_end();

// One tick of virt_timers: the logic timers of slots 0 .. relay_count - 1 count down; gives the
// whole seconds to show (simulation_ticks / 10), and simulation_ticks goes up by one.
int simulator_tick(int relay_count);

// Step 3 on the window thread: simulation_running cleared, virt_timers disabled, the task marked
// ended; then the view's steps. Called by the task through run_on_window_thread.
void end_interpreter_run(InterpreterTask& task, const SimulatorSnapshot& last, const SimulationOutcome& outcome);
