// interpreter_task.cpp - the simulator thread's body and the run's start, pause and stop.
#include "logic/interpreter_task.h"

#include <algorithm>
#include <cstring>

#include "logic/logic_timers.h"
#include "logic/script_interpreter.h"
#include "logic/simulator_builtins.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "platform/window_thread.h"

std::unique_ptr<InterpreterTask> interpreter_task;
bool simulation_running = false;
int simulation_ticks = 0;
OutputStates shown_outputs{};
RunControl interpreter_run_control;

namespace {

// A view for a program that installed none.
class SilentView final : public SimulatorView {
public:
    void update_view(const SimulatorSnapshot&) override {}
    std::int32_t ask_integer(const std::string&, std::int32_t default_value) override { return default_value; }
    void run_ended(const SimulatorSnapshot&, const SimulationOutcome&) override {}
};

SilentView silent_view;
SimulatorView* installed_view = nullptr;
std::function<void(bool)> ticker;
// Counts the stop_interpreter_task calls still in their wait loop. A stop begun from inside
// wait_with_messages raises it again, and a start is refused while it is above zero.
int stops_waiting = 0;

void switch_ticks(bool enabled)
{
    // Without an installed ticker the switch does nothing.
    if (ticker) ticker(enabled);
}

// Joins and frees a task that has made its end-of-run call.
void release_ended_task()
{
    if (!interpreter_task || !interpreter_task->ended()) return;
    // join() fails only on the task's own thread; the task is then kept, to be freed by a later
    // release.
    if (!interpreter_task->join()) return;
    interpreter_task.reset();
}

} // namespace

InterpreterTask::InterpreterTask(std::string_view text, SimulatorView& view) : view_(view)
{
    // At most 4095 bytes are copied, so the last byte of the zero-filled array stays NUL; a
    // 5000-byte text keeps its first 4095 bytes.
    std::memcpy(script_.data(), text.data(), std::min(text.size(), script_.size() - 1));
    script_.back() = '\0';
}

InterpreterTask::~InterpreterTask()
{
    // A task destroyed on its own thread is not joined, because a thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void InterpreterTask::start() { thread_ = std::thread([this] { Execute(); }); }

bool InterpreterTask::join()
{
    if (!thread_.joinable()) return true;
    if (thread_.get_id() == std::this_thread::get_id()) return false;
    thread_.join();
    return true;
}

void InterpreterTask::Execute()
{
    SimulatorHost host(interpreter_run_control, view_, simulated_panel, logic_timer_slots);
    ScriptInterpreter interpreter(host);
    host.attach(interpreter);
    // The whole 4096-byte array is passed, with the NULs that follow a shorter text.
    const ScriptRunResult result = interpreter.run_script(std::string_view(script_.data(), script_.size()));   // 1
    // IDS_1000 is logged at the end of every run except when the program is ending.
    if (!interpreter_run_control.program_ending()) log_message(text("IDS_1000"));                             // 2
    const SimulationOutcome outcome{result.stopped, result.first_error};
    const SimulatorSnapshot last = host.snapshot();
    run_on_window_thread([&] { end_interpreter_run(*this, last, outcome); });   // 3-4
    // The release later finds either this task, which it joins and frees, or a newer task that has
    // not ended, which it leaves alone.
    post_to_window_thread(release_ended_task);
}

void end_interpreter_run(InterpreterTask& task, const SimulatorSnapshot& last, const SimulationOutcome& outcome)
{
    simulation_running = false;
    switch_ticks(false);
    task.ended_ = true;
    task.view_.run_ended(last, outcome);
}

void install_simulator_view(SimulatorView* view) { installed_view = view; }

void install_simulator_ticker(std::function<void(bool)> switch_ticks_fn) { ticker = std::move(switch_ticks_fn); }

void start_interpreter_task(std::string_view text)
{
    // A start made while a task runs, or during a stop's message loop, is ignored.
    if (stops_waiting > 0 || interpreter_task_running()) return;
    release_ended_task();
    if (interpreter_task) return;   // an ended task that could not be joined here
    interpreter_run_control.begin_run();
    interpreter_task = std::make_unique<InterpreterTask>(text, installed_view ? *installed_view : silent_view);
    interpreter_task->start();
    switch_ticks(true);
    // The tick count restarts at 0 for each run, so the first tick shows 0 seconds.
    simulation_ticks = 0;
}

void stop_interpreter_task()
{
    // Ticks are switched off even when no task exists.
    switch_ticks(false);
    if (!interpreter_task) return;
    interpreter_run_control.request_stop();
    ++stops_waiting;
    const auto round = static_cast<std::uint32_t>(simulator_timings().stop_round.count());
    while (interpreter_task && !interpreter_task->ended()) wait_with_messages(round);
    --stops_waiting;
    // After nested stops the inner one may have freed the task already; the release then does
    // nothing.
    release_ended_task();
}

void pause_interpreter_task()
{
    interpreter_run_control.pause();
    switch_ticks(false);
}

void resume_interpreter_task()
{
    interpreter_run_control.resume();
    switch_ticks(true);
}

bool interpreter_task_running() { return interpreter_task && !interpreter_task->ended(); }

bool interpreter_task_stopping() { return stops_waiting > 0; }

void stop_simulator_for_program_end()
{
    interpreter_run_control.set_program_ending(true);
    stop_interpreter_task();
    // Joined: nothing runs. A hand-over to the updater that fails leaves the program open.
    interpreter_run_control.set_program_ending(false);
}

int simulator_tick(int relay_count)
{
    logic_timer_slots.tick(relay_count);
    // The value is taken before the increment: ticks 0 to 9 give 0, and tick 10 gives 1.
    const int shown = simulation_ticks / 10;
    ++simulation_ticks;
    return shown;
}
