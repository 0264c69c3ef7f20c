// simulator_builtins.h - what a simulated script reaches: the environment table (env_table), the
// builtin table (print, ibox, geti, getai, gett, geto, seto, gbenv, the six timer blocks, wait),
// and SimulatorHost, the interpreter's host that paces the run (interpreter_yield) and carries
// the builtins to the simulated panel, the logic timers and the view. Engine code, no Qt.
// A host serves one run on the thread that runs the script; its view calls go through
// run_on_window_thread. No builtin reaches the panel, a file, a process or the network.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "image/published_timers.h"
#include "logic/logic_timers.h"
#include "logic/schedule_state.h"
#include "logic/script_host.h"
#include "logic/simulated_panel.h"
#include "logic/simulator_run_control.h"
#include "logic/simulator_view.h"

class ScriptInterpreter;

struct EnvEntry {
    char name[4];          // at most 3 characters
    std::uint8_t value;    // 0 or 1
};
// Entry i is row i + 1 of binary_flags; 0..3 are schedule timers 1..4. Written by gbenv on the
// simulator thread only; kept between simulations.
extern std::array<EnvEntry, env_flag_count> env_table;
// 0..46, or -1.
int find_env_name(std::string_view name);

// 15 builtins in their order and an entry with an empty name.
extern const std::array<BuiltinEntry, 16> builtin_table;
const BuiltinEntry* find_builtin(std::string_view name);

// ReadEnvFlag for n 1..4: schedule timer n at `now` of the copy `timers`.
int schedule_env_flag(int n, const ScheduleTimerSet& timers, const ScheduleTime& now);

class SimulatorHost final : public ScriptHost {
public:
    SimulatorHost(RunControl& control, SimulatorView& view, SimulatedPanel& panel, LogicTimers& timers);

    // The interpreter whose globals the snapshots show; set before its run.
    void attach(const ScriptInterpreter& interpreter) { interpreter_ = &interpreter; }

    // interpreter_yield: waits while paused, sleeps 20 ms and 10 ms, updates the view; false
    // once the run is to stop.
    bool yield() override;
    bool stop_requested() override;
    const BuiltinEntry* find_builtin(std::string_view name) override;
    int find_env_name(std::string_view name) override;

    // For the builtins.
    RunControl& control() { return control_; }
    SimulatedPanel& panel() { return panel_; }
    LogicTimers& timers() { return timers_; }
    std::int32_t ask_integer(const std::string& prompt, std::int32_t default_value);
    // InterpreterTask::ReadEnvFlag: n 5..47 the check box, n 1..4 the schedule state at the
    // clock's local time of the published copy, also kept for the view.
    int ReadEnvFlag(int n);
    // InterpreterTask::UpdateView: the snapshot, shown through a blocking window-thread call.
    void UpdateView();
    SimulatorSnapshot snapshot() const;

private:
    RunControl& control_;
    SimulatorView& view_;
    SimulatedPanel& panel_;
    LogicTimers& timers_;
    const ScriptInterpreter* interpreter_ = nullptr;
};
