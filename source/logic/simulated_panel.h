// simulated_panel.h - the panel that a simulated script sees: the input, output and flag check
// boxes, the analog input and temperatures that the user sets on the tab "Symulator", and what
// the script leaves there (simulated_outputs, the print text, the schedule states of tk1..tk4).
// Engine code, no Qt. One mutex guards it all: the grids write it on the window thread, the
// builtins read and write it on the simulator thread.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <string>

inline constexpr int simulated_input_count = 48;
inline constexpr int simulated_output_count = 32;
inline constexpr int simulated_temperature_count = 4;
inline constexpr int env_flag_count = 47;        // binary_flags rows 1..47
inline constexpr int schedule_flag_count = 4;    // rows 1..4: the schedule timers

inline constexpr int analog_input_minimum = 0, analog_input_maximum = 100000;
inline constexpr int temperature_minimum = -55, temperature_maximum = 120;

using OutputStates = std::array<std::uint8_t, simulated_output_count>;   // 0 or 1, output n at n - 1

// Everything at once, as a copy.
struct SimulatedPanelValues {
    std::array<bool, simulated_input_count> inputs{};          // input n at n - 1
    std::array<bool, simulated_output_count> output_boxes{};   // what geto reads
    std::int32_t analog_input = 0;
    std::array<std::int32_t, simulated_temperature_count> temperatures{};
    std::array<bool, env_flag_count> env_boxes{};              // rows 5..47 at 4..46
    std::array<std::int8_t, schedule_flag_count> schedule_states{-1, -1, -1, -1};   // -1: not read yet
    OutputStates simulated_outputs{};
    std::uint64_t output_writes = 0;                           // seto and geto calls so far
    std::string print_text;                                    // UTF-8
};

class SimulatedPanel {
public:
    // Numbers are counted from 1 as the grids' rows are; one out of range changes and reads nothing.
    void set_input(int n, bool on);
    void set_output_box(int n, bool on);
    void set_env_box(int n, bool on);          // n 5..47
    void set_analog_input(std::int32_t value);
    void set_temperature(int n, std::int32_t value);
    void clear();                              // init_simulator_grids

    bool input(int n) const;
    bool output_box(int n) const;
    bool env_box(int n) const;
    std::int32_t analog_input() const;
    std::int32_t temperature(int n) const;

    // The script's side.
    void set_simulated_output(int n, bool on);
    void set_schedule_state(int n, int state);   // n 1..4
    void set_print_text(std::string text);
    SimulatedPanelValues values() const;

private:
    mutable std::mutex lock_;
    SimulatedPanelValues values_;
};

// The program's simulated panel.
extern SimulatedPanel simulated_panel;

// refresh_simulated_outputs: the outputs (1..32) whose simulated state differs from the one last
// drawn, each copied into `shown` as it is listed.
std::array<bool, simulated_output_count> refresh_simulated_outputs(const OutputStates& simulated, OutputStates& shown);
