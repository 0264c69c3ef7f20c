// simulator_view.h - what a simulation shows: a snapshot of the script's counters, markers,
// outputs, print text and schedule states, the integer question of ibox, and the end of a run.
// The simulator thread makes each call through run_on_window_thread, so the program's view (the
// tab "Symulator") runs them on the window thread; tests install a recording view. Engine code.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "logic/script_errors.h"
#include "logic/simulated_panel.h"

inline constexpr int simulator_counter_count = 8;    // globals l1..l8, rows of intgrid
inline constexpr int simulator_marker_count = 16;    // globals m1..m16, rows of markers

// Taken on the simulator thread; the window thread never reads the interpreter's tables.
struct SimulatorSnapshot {
    std::array<std::optional<std::int32_t>, simulator_counter_count> counters;   // declared ones only
    std::array<std::optional<bool>, simulator_marker_count> markers;             // value not 0
    OutputStates simulated_outputs{};
    std::string print_text;                                                      // UTF-8
    std::array<std::int8_t, schedule_flag_count> schedule_states{-1, -1, -1, -1};
};

// How a run ended.
struct SimulationOutcome {
    bool stopped = false;                           // a stop or the program's end ended it
    std::optional<ScriptErrorReport> first_error;   // script_error was set
};

class SimulatorView {
public:
    virtual ~SimulatorView() = default;
    // InterpreterTask::UpdateView.
    virtual void update_view(const SimulatorSnapshot& snapshot) = 0;
    // ibox: a whole number, `default_value` when the question is cancelled. `prompt` is UTF-8.
    virtual std::int32_t ask_integer(const std::string& prompt, std::int32_t default_value) = 0;
    // The run's end (steps 3-4): the view once more, the controls, and the error box.
    virtual void run_ended(const SimulatorSnapshot& last, const SimulationOutcome& outcome) = 0;
};
