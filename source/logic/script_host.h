// script_host.h - what the script interpreter calls out to: the pacing and stop of the run, the
// builtins, the environment names and the log. The simulator implements it on its thread; tests
// implement it with no thread, sleep or window. Called only on the thread that runs the script.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class ScriptInterpreter;

// A builtin parses its own arguments from the interpreter's token stream (BuiltinArguments)
// and returns its value.
using BuiltinFunction = std::function<std::int32_t(ScriptInterpreter&)>;

struct BuiltinEntry {
    std::string name;
    BuiltinFunction function;
};

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // After every statement of a function body: paces the run and shows the step; false ends
    // the run.
    virtual bool yield() = 0;
    // Before every statement of every block and every pass of a loop: true ends the run. Must be
    // cheap while the run goes on (it may wait while the run is paused); no window call.
    virtual bool stop_requested() = 0;
    // The builtin of that name, or nullptr. The entry must live until the run ends.
    virtual const BuiltinEntry* find_builtin(std::string_view name) = 0;
    // Index 0..46 of the environment entry of that name, or -1; other answers count as -1.
    virtual int find_env_name(std::string_view name) = 0;
    // One line of the run's report (UTF-8, plain text); log_message by default.
    virtual void log(std::string_view line);
};

// The entry named `name` in `table`, which ends at its end or at an entry with an empty name.
const BuiltinEntry* find_builtin_in(std::span<const BuiltinEntry> table, std::string_view name);
