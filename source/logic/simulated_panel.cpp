// simulated_panel.cpp - the simulated panel's values behind their mutex.
#include "logic/simulated_panel.h"

// Holds the one panel shared by the window grids and the simulated script, with every value kept
// in a single SimulatedPanelValues under one mutex. Each setter and getter takes a 1-based number,
// checks it against its count before locking, and on a number out of range changes nothing or
// gives false or 0. The grid side writes the check boxes and sensor values, while the script side
// writes simulated outputs, schedule states and the print text. values() hands the whole set out
// as one copy taken under the lock.
SimulatedPanel simulated_panel;

namespace {

bool in_range(int n, int count) { return n >= 1 && n <= count; }

// Turns a 1-based number into its array index, so input 1 is at 0; only called after a range
// check.
std::size_t at(int n) { return static_cast<std::size_t>(n - 1); }

} // namespace

void SimulatedPanel::set_input(int n, bool on)
{
    if (!in_range(n, simulated_input_count)) return;
    const std::lock_guard guard(lock_);
    values_.inputs[at(n)] = on;
}

void SimulatedPanel::set_output_box(int n, bool on)
{
    if (!in_range(n, simulated_output_count)) return;
    const std::lock_guard guard(lock_);
    values_.output_boxes[at(n)] = on;
}

void SimulatedPanel::set_env_box(int n, bool on)
{
    // Only rows 5..47 are accepted, since rows 1..4 are the schedule timers whose state comes from
    // set_schedule_state; row 5 lands at index 4, and indices 0..3 of env_boxes are never written
    // here.
    if (n <= schedule_flag_count || n > env_flag_count) return;
    const std::lock_guard guard(lock_);
    values_.env_boxes[at(n)] = on;
}

void SimulatedPanel::set_analog_input(std::int32_t value)
{
    const std::lock_guard guard(lock_);
    values_.analog_input = value;
}

void SimulatedPanel::set_temperature(int n, std::int32_t value)
{
    if (!in_range(n, simulated_temperature_count)) return;
    const std::lock_guard guard(lock_);
    values_.temperatures[at(n)] = value;
}

void SimulatedPanel::clear()
{
    const std::lock_guard guard(lock_);
    // Puts every value back to its default, so the schedule states become -1 again and
    // output_writes becomes 0.
    values_ = SimulatedPanelValues{};
}

bool SimulatedPanel::input(int n) const
{
    if (!in_range(n, simulated_input_count)) return false;
    const std::lock_guard guard(lock_);
    return values_.inputs[at(n)];
}

bool SimulatedPanel::output_box(int n) const
{
    if (!in_range(n, simulated_output_count)) return false;
    const std::lock_guard guard(lock_);
    return values_.output_boxes[at(n)];
}

bool SimulatedPanel::env_box(int n) const
{
    if (n <= schedule_flag_count || n > env_flag_count) return false;
    const std::lock_guard guard(lock_);
    return values_.env_boxes[at(n)];
}

std::int32_t SimulatedPanel::analog_input() const
{
    const std::lock_guard guard(lock_);
    return values_.analog_input;
}

std::int32_t SimulatedPanel::temperature(int n) const
{
    if (!in_range(n, simulated_temperature_count)) return 0;
    const std::lock_guard guard(lock_);
    return values_.temperatures[at(n)];
}

void SimulatedPanel::set_simulated_output(int n, bool on)
{
    if (!in_range(n, simulated_output_count)) return;
    const std::lock_guard guard(lock_);
    values_.simulated_outputs[at(n)] = on ? 1 : 0;
    // Counted on each in-range call, even when the output already had that state.
    ++values_.output_writes;
}

void SimulatedPanel::set_schedule_state(int n, int state)
{
    if (!in_range(n, schedule_flag_count)) return;
    const std::lock_guard guard(lock_);
    // Any nonzero state is stored as 1, so a state of 2 is recorded as 1.
    values_.schedule_states[at(n)] = static_cast<std::int8_t>(state != 0 ? 1 : 0);
}

void SimulatedPanel::set_print_text(std::string text)
{
    const std::lock_guard guard(lock_);
    values_.print_text = std::move(text);
}

SimulatedPanelValues SimulatedPanel::values() const
{
    const std::lock_guard guard(lock_);
    // The copy is made under the lock, so the caller sees all fields as they were at one moment.
    return values_;
}

std::array<bool, simulated_output_count> refresh_simulated_outputs(const OutputStates& simulated, OutputStates& shown)
{
    std::array<bool, simulated_output_count> changed{};
    // Compares the two arrays entry by entry: if simulated is {1,0,…} and shown is {0,0,…},
    // changed[0] becomes true and shown[0] becomes 1, and a second call then lists nothing.
    for (std::size_t i = 0; i < simulated.size(); ++i) {
        if (simulated[i] == shown[i]) continue;
        changed[i] = true;
        shown[i] = simulated[i];
    }
    return changed;
}
