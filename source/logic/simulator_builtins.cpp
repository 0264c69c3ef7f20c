// simulator_builtins.cpp - env_table, the builtins of a simulated script and its host.
// Every builtin parses its whole argument list before it acts; one whose list did not parse
// acts on nothing and gives 0. A number outside its range reports error 18, changes nothing and
// gives 0 (inputs 1..48, outputs 1..32, temperatures 1..4, timer slots 0..19).
#include "logic/simulator_builtins.h"

#include <cstring>

#include "logic/builtin_arguments.h"
#include "logic/script_interpreter.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/window_thread.h"

// One entry per binary_flags row, with row n at index n - 1; the first four are the schedule
// timers tk1..tk4, and gbenv refreshes every value.
std::array<EnvEntry, env_flag_count> env_table = {{
    {"tk1", 0}, {"tk2", 0}, {"tk3", 0}, {"tk4", 0}, {"ail", 0}, {"aih", 0}, {"til", 0}, {"tih", 0},
    {"t2l", 0}, {"t2h", 0}, {"t3l", 0}, {"t3h", 0}, {"t4l", 0}, {"t4h", 0}, {"vi1", 0}, {"vi2", 0},
    {"vi3", 0}, {"vi4", 0}, {"ac", 0},  {"af", 0},  {"bt1", 0}, {"bt2", 0}, {"bt3", 0}, {"bt4", 0},
    {"log", 0}, {"jmg", 0}, {"tis", 0}, {"st", 0},  {"as1", 0}, {"as2", 0}, {"as3", 0}, {"as4", 0},
    {"an1", 0}, {"an2", 0}, {"an3", 0}, {"an4", 0}, {"fn1", 0}, {"fn2", 0}, {"fn3", 0}, {"fn4", 0},
    {"ocl", 0}, {"ic1", 0}, {"aic", 0}, {"smi", 0}, {"smo", 0}, {"gb1", 0}, {"sf", 0},
}};

// An exact, case-sensitive match gives the index, and an unknown name gives -1.
int find_env_name(std::string_view name)
{
    for (std::size_t i = 0; i < env_table.size(); ++i)
        if (name == env_table[i].name) return static_cast<int>(i);
    return -1;
}

namespace {

SimulatorHost* simulator_of(ScriptInterpreter& interpreter)
{
    // Gives nullptr when the interpreter runs under another kind of host, and each builtin then
    // gives 0.
    return dynamic_cast<SimulatorHost*>(&interpreter.host());
}

// Reports error 18 when n is outside lowest..highest.
bool number_in_range(ScriptInterpreter& interpreter, std::int32_t n, int lowest, int highest)
{
    // Both bounds are inclusive.
    if (n >= lowest && n <= highest) return true;
    interpreter.report_syntax_error(ScriptError::runtime);
    return false;
}

// A builtin of `N` whole numbers: the host once they all parsed, else nullptr.
template <std::size_t N>
SimulatorHost* read_numbers(ScriptInterpreter& interpreter, std::array<std::int32_t, N>& values)
{
    // The host is looked up only after the arguments parsed, so a failed list never reaches the
    // panel.
    if (!read_builtin_arguments(interpreter, values)) return nullptr;
    return simulator_of(interpreter);
}

std::int32_t print(ScriptInterpreter& interpreter)
{
    BuiltinArguments arguments(interpreter);
    arguments.open();
    std::string text;
    std::int32_t value = 0;
    bool with_value = true;
    // Three forms are accepted: a string alone, a string followed by a value, or a value alone, in
    // which case with_value stays true.
    if (arguments.next_is_string()) {
        arguments.read_string(text);
        with_value = arguments.more();
    }
    if (with_value) arguments.read_value(value);
    if (!arguments.close()) return 0;
    SimulatorHost* host = simulator_of(interpreter);
    if (!host) return 0;
    std::string shown = from_code_page(text).bytes;
    // The value is appended without a separator, so print("t=", 5) shows "t=5".
    if (with_value) shown += std::to_string(value);
    host->panel().set_print_text(std::move(shown));
    return 0;
}

std::int32_t ibox(ScriptInterpreter& interpreter)
{
    BuiltinArguments arguments(interpreter);
    arguments.open();
    std::string prompt;
    arguments.read_string(prompt);
    std::int32_t default_value = 0;
    // Without a second argument the default offered is 0.
    if (arguments.more()) arguments.read_value(default_value);
    if (!arguments.close()) return 0;
    SimulatorHost* host = simulator_of(interpreter);
    return host ? host->ask_integer(from_code_page(prompt).bytes, default_value) : 0;
}

std::int32_t geti(ScriptInterpreter& interpreter)
{
    std::array<std::int32_t, 1> n{};
    SimulatorHost* host = read_numbers(interpreter, n);
    if (!host || !number_in_range(interpreter, n[0], 1, simulated_input_count)) return 0;
    return host->panel().input(n[0]) ? 1 : 0;
}

// The argument names no input: there is one analog input.
std::int32_t getai(ScriptInterpreter& interpreter)
{
    // The argument is parsed only to keep the call form; its value is not used.
    std::array<std::int32_t, 1> unused{};
    SimulatorHost* host = read_numbers(interpreter, unused);
    return host ? host->panel().analog_input() : 0;
}

std::int32_t gett(ScriptInterpreter& interpreter)
{
    std::array<std::int32_t, 1> n{};
    SimulatorHost* host = read_numbers(interpreter, n);
    if (!host || !number_in_range(interpreter, n[0], 1, simulated_temperature_count)) return 0;
    return host->panel().temperature(n[0]);
}

// The check box as the script reads it, which also becomes the output's simulated state.
std::int32_t geto(ScriptInterpreter& interpreter)
{
    std::array<std::int32_t, 1> n{};
    SimulatorHost* host = read_numbers(interpreter, n);
    if (!host || !number_in_range(interpreter, n[0], 1, simulated_output_count)) return 0;
    const bool on = host->panel().output_box(n[0]);
    // Reading an output records the box's state as that output's simulated state and counts one
    // write.
    host->panel().set_simulated_output(n[0], on);
    return on ? 1 : 0;
}

std::int32_t seto(ScriptInterpreter& interpreter)
{
    std::array<std::int32_t, 2> a{};
    SimulatorHost* host = read_numbers(interpreter, a);
    if (!host || !number_in_range(interpreter, a[0], 1, simulated_output_count)) return 0;
    // Any nonzero second argument switches the output on.
    host->panel().set_simulated_output(a[0], a[1] != 0);
    return 0;
}

std::int32_t gbenv(ScriptInterpreter& interpreter)
{
    std::array<std::int32_t, 0> none{};
    SimulatorHost* host = read_numbers(interpreter, none);
    if (!host) return 0;
    // All 47 rows are read first, schedule rows included, and each value becomes 0 or 1.
    for (int n = 1; n <= env_flag_count; ++n)
        env_table[static_cast<std::size_t>(n - 1)].value = host->ReadEnvFlag(n) != 0 ? 1 : 0;
    const std::span<const ScriptVariable> globals = interpreter.declared_globals();
    for (std::size_t i = 0; i < globals.size(); ++i) {
        const int index = globals[i].env_index;
        // Only globals that carry an env_index in range get the value, and they are addressed by
        // their position in declared_globals.
        if (index >= 0 && index < env_flag_count)
            interpreter.set_global_value(i, env_table[static_cast<std::size_t>(index)].value);
    }
    return 0;
}

template <TimerBlock block>
std::int32_t timer_block(ScriptInterpreter& interpreter)
{
    std::array<std::int32_t, 4> a{};   // slot, in, reset, time
    SimulatorHost* host = read_numbers(interpreter, a);
    // Slots run from 0, unlike the other numbers here.
    if (!host || !number_in_range(interpreter, a[0], 0, logic_timer_slot_count - 1)) return 0;
    // Only tonr is given the seconds of the day; the other blocks get 0 there.
    const TimerBlockInput input{a[1], a[2], a[3], block == TimerBlock::tonr ? seconds_of_day() : 0};
    return host->timers().step(block, a[0], input);
}

// Up to ten rounds of ms / 10 milliseconds and a yield; a negative time counts as 0.
std::int32_t wait(ScriptInterpreter& interpreter)
{
    std::array<std::int32_t, 1> ms{};
    SimulatorHost* host = read_numbers(interpreter, ms);
    if (!host) return 0;
    // For example, 250 ms gives rounds of 25 ms, and 5 ms gives 0, so each round only yields.
    const std::chrono::milliseconds round(ms[0] > 0 ? ms[0] / 10 : 0);
    for (int r = 0; r < simulator_timings().wait_rounds; ++r) {
        // A failed sleep or a refused yield ends the wait early.
        if (round.count() > 0 && !host->control().sleep(round)) break;
        if (!host->yield()) break;
    }
    return 0;
}

} // namespace

const std::array<BuiltinEntry, 16> builtin_table = {{
    {"print", print},
    {"ibox", ibox},
    {"geti", geti},
    {"getai", getai},
    {"gett", gett},
    {"geto", geto},
    {"seto", seto},
    {"gbenv", gbenv},
    {"tond", timer_block<TimerBlock::tond>},
    {"blnk", timer_block<TimerBlock::blnk>},
    {"pons", timer_block<TimerBlock::pons>},
    {"mtod", timer_block<TimerBlock::mtod>},
    {"tofd", timer_block<TimerBlock::tofd>},
    {"tonr", timer_block<TimerBlock::tonr>},
    {"wait", wait},
    {"", nullptr},
}};

// Looks the name up in builtin_table.
const BuiltinEntry* find_builtin(std::string_view name) { return find_builtin_in(builtin_table, name); }

int schedule_env_flag(int n, const ScheduleTimerSet& timers, const ScheduleTime& now)
{
    // Numbers outside 1..4 give 0, and timer n is at n - 1.
    if (n < 1 || n > schedule_flag_count) return 0;
    return schedule_timer_state_at(timers[static_cast<std::size_t>(n - 1)], now);
}

SimulatorHost::SimulatorHost(RunControl& control, SimulatorView& view, SimulatedPanel& panel, LogicTimers& timers)
    : control_(control), view_(view), panel_(panel), timers_(timers)
{
}

bool SimulatorHost::yield()
{
    const SimulatorTimings& t = simulator_timings();
    if (!control_.keep_running()) return false;
    // A stop is checked before the two sleeps and again after the view is redrawn, and a failed
    // sleep returns false without redrawing.
    if (!control_.sleep(t.yield_sleep) || !control_.sleep(t.yield_wait)) return false;
    UpdateView();
    return !control_.stop_asked();
}

bool SimulatorHost::stop_requested() { return !control_.keep_running(); }

const BuiltinEntry* SimulatorHost::find_builtin(std::string_view name) { return ::find_builtin(name); }

int SimulatorHost::find_env_name(std::string_view name) { return ::find_env_name(name); }

std::int32_t SimulatorHost::ask_integer(const std::string& prompt, std::int32_t default_value)
{
    // Starts as the default, so the default is returned if the window thread never sets it.
    std::int32_t answer = default_value;
    run_on_window_thread([&] { answer = view_.ask_integer(prompt, default_value); });
    return answer;
}

int SimulatorHost::ReadEnvFlag(int n)
{
    // Rows above 4 are the user's check boxes; rows 1..4 are worked out from the published
    // schedule timers at the current local time.
    if (n > schedule_flag_count) return panel_.env_box(n) ? 1 : 0;
    const int state =
        schedule_env_flag(n, published_schedule_timers(), local_schedule_time(current_clock().wall_time()));
    // The state read is also recorded on the panel, so the view can show what the script saw.
    panel_.set_schedule_state(n, state);
    return state;
}

SimulatorSnapshot SimulatorHost::snapshot() const
{
    SimulatorSnapshot s;
    if (interpreter_) {
        for (const ScriptVariable& v : interpreter_->declared_globals()) {
            for (int k = 1; k <= simulator_marker_count; ++k) {
                const std::string number = std::to_string(k);
                // A global named "l2" fills counters[1] only if 2 is within
                // simulator_counter_count, and "m2" sets markers[1] when its value is nonzero;
                // other names are passed over.
                if (k <= simulator_counter_count && v.name == "l" + number)
                    s.counters[static_cast<std::size_t>(k - 1)] = v.value;
                if (v.name == "m" + number) s.markers[static_cast<std::size_t>(k - 1)] = v.value != 0;
            }
        }
    }
    SimulatedPanelValues values = panel_.values();
    s.simulated_outputs = values.simulated_outputs;
    s.print_text = std::move(values.print_text);
    s.schedule_states = values.schedule_states;
    return s;
}

void SimulatorHost::UpdateView()
{
    // The snapshot is taken on the calling thread and passed by reference into
    // run_on_window_thread, where view_.update_view draws it.
    const SimulatorSnapshot s = snapshot();
    run_on_window_thread([&] { view_.update_view(s); });
}
