// recording_simulator_view.cpp - the recording view of the simulator tests.
#include "support/recording_simulator_view.h"

// Called only with lock_ already held by the public method; counts every view call that arrives
// after close_books, which a test expects to stay zero.
void RecordingSimulatorView::note_call()
{
    if (closed_) ++late_calls_;
}

void RecordingSimulatorView::update_view(const SimulatorSnapshot& snapshot)
{
    const std::lock_guard guard(lock_);
    note_call();
    // Keeps the first snapshots and the latest one, so an endless run stays small.
    if (snapshots_.size() >= 1000) snapshots_.pop_back();
    snapshots_.push_back(snapshot);
    // updates_ counts every call, so after 1500 updates it reads 1500 while snapshots_ holds the
    // first 999 snapshots and the 1500th.
    ++updates_;
}

std::int32_t RecordingSimulatorView::ask_integer(const std::string& prompt, std::int32_t default_value)
{
    const std::lock_guard guard(lock_);
    note_call();
    // The question is recorded whether it is answered from the queue or with its default; an empty
    // queue gives default_value.
    questions_.push_back({prompt, default_value});
    if (answers_.empty()) return default_value;
    const std::int32_t answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void RecordingSimulatorView::run_ended(const SimulatorSnapshot& last, const SimulationOutcome& outcome)
{
    const std::lock_guard guard(lock_);
    note_call();
    // ends_ and last_snapshots_ grow together, so index i of each describes the same end of run.
    ends_.push_back(outcome);
    last_snapshots_.push_back(last);
}

void RecordingSimulatorView::answer_next(std::int32_t value)
{
    const std::lock_guard guard(lock_);
    answers_.push_back(value);
}

void RecordingSimulatorView::close_books()
{
    const std::lock_guard guard(lock_);
    // Only marks later calls as late; the recording itself goes on.
    closed_ = true;
}

std::vector<SimulatorSnapshot> RecordingSimulatorView::snapshots() const
{
    const std::lock_guard guard(lock_);
    return snapshots_;
}

std::size_t RecordingSimulatorView::update_count() const
{
    const std::lock_guard guard(lock_);
    return updates_;
}

std::vector<RecordingSimulatorView::Question> RecordingSimulatorView::questions() const
{
    const std::lock_guard guard(lock_);
    return questions_;
}

std::vector<SimulationOutcome> RecordingSimulatorView::ends() const
{
    const std::lock_guard guard(lock_);
    return ends_;
}

std::vector<SimulatorSnapshot> RecordingSimulatorView::last_snapshots() const
{
    const std::lock_guard guard(lock_);
    return last_snapshots_;
}

int RecordingSimulatorView::late_calls() const
{
    const std::lock_guard guard(lock_);
    return late_calls_;
}
