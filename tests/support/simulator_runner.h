// simulator_runner.h - runs a script as the simulator does, but on the calling thread: the real
// builtins and host over a simulated panel and logic timers of the test's own, a recording view
// and virtual time (the yields' sleeps return at once and are counted). Without a window thread
// the view's calls run directly. One run at a time.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "logic/logic_timers.h"
#include "logic/script_interpreter.h"
#include "logic/simulated_panel.h"
#include "logic/simulator_builtins.h"
#include "logic/simulator_run_control.h"
#include "support/fake_clock.h"
#include "support/fake_script_host.h"
#include "support/recording_simulator_view.h"

struct SimulatorRunner {
    FakeClock clock;
    RunControl control;
    RecordingSimulatorView view;
    SimulatedPanel panel;
    LogicTimers timers;
    SimulatorHost host{control, view, panel, timers};
    ScriptInterpreter interpreter{host};
    ScriptRunResult result;

    SimulatorRunner() { host.attach(interpreter); }

    const ScriptRunResult& run(std::initializer_list<std::string_view> lines)
    {
        text_ = script_text(lines);
        result = interpreter.run_script(text_);
        return result;
    }
    int error() const { return result.first_error ? static_cast<int>(result.first_error->error) : -1; }
    std::int32_t value(std::string_view name) const { return global_value(interpreter, name).value_or(-99999); }

private:
    std::string text_;
};
