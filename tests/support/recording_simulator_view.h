// recording_simulator_view.h - a SimulatorView for tests: records every snapshot, ibox question
// (answered from a queue, else with its default) and end of run, and counts the calls that come
// after close_books(), which must be none once a simulation has been ended and joined.
// Thread-safe: the simulator thread calls it, the test reads it.
#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "logic/simulator_view.h"

class RecordingSimulatorView final : public SimulatorView {
public:
    void update_view(const SimulatorSnapshot& snapshot) override;
    std::int32_t ask_integer(const std::string& prompt, std::int32_t default_value) override;
    void run_ended(const SimulatorSnapshot& last, const SimulationOutcome& outcome) override;

    void answer_next(std::int32_t value);
    // From now on every call is counted as late.
    void close_books();

    struct Question { std::string prompt; std::int32_t default_value; };
    std::vector<SimulatorSnapshot> snapshots() const;
    std::size_t update_count() const;
    std::vector<Question> questions() const;
    std::vector<SimulationOutcome> ends() const;
    std::vector<SimulatorSnapshot> last_snapshots() const;   // of each end
    int late_calls() const;

private:
    void note_call();

    mutable std::mutex lock_;
    std::vector<SimulatorSnapshot> snapshots_;
    std::vector<Question> questions_;
    std::deque<std::int32_t> answers_;
    std::vector<SimulationOutcome> ends_;
    std::vector<SimulatorSnapshot> last_snapshots_;
    std::size_t updates_ = 0;
    bool closed_ = false;
    int late_calls_ = 0;
};
