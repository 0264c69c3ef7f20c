// recording_status_views.cpp - the recording fake of the live views.
#include "support/recording_status_views.h"

#include <algorithm>

#include "support/event_journal.h"

// The journal, when given, is held by pointer and used on every recorded call, so it has to
// outlive this object.
RecordingStatusViews::RecordingStatusViews(EventJournal* journal) : journal_(journal)
{
    install_status_views(this);
}

RecordingStatusViews::~RecordingStatusViews() { install_status_views(nullptr); }

void RecordingStatusViews::record(std::string call)
{
    // The journal is written before lock_ is taken, so the journal's own locking never nests
    // inside lock_.
    if (journal_) journal_->add("view: " + call);
    std::lock_guard lock(lock_);
    calls_.push_back(std::move(call));
}

void RecordingStatusViews::ShowMainStatus(const StatusFrame& frame)
{
    {
        std::lock_guard lock(lock_);
        frames_.push_back(frame);
        // module_table is copied as it stands at this call, so module_tables()[i] matches
        // frames()[i].
        module_tables_.push_back(module_table);
    }
    record("ShowMainStatus");
}

void RecordingStatusViews::ShowRadioReceiverStatus(const StatusFrame&) { record("ShowRadioReceiverStatus"); }
void RecordingStatusViews::ShowPowerSupplyStatus(const StatusFrame&) { record("ShowPowerSupplyStatus"); }
void RecordingStatusViews::ShowHubStatus(const StatusFrame&) { record("ShowHubStatus"); }
void RecordingStatusViews::ShowCameraStatus(const StatusFrame&) { record("ShowCameraStatus"); }
void RecordingStatusViews::ShowIoNodes(const StatusFrame&) { record("ShowIoNodes"); }
void RecordingStatusViews::ShowKeypadStatus(const StatusFrame&, int keypad)
{
    record("ShowKeypadStatus " + std::to_string(keypad));
}
void RecordingStatusViews::ShowOutputExpander1(const StatusFrame&) { record("ShowOutputExpander1"); }
void RecordingStatusViews::ShowOutputExpander2(const StatusFrame&) { record("ShowOutputExpander2"); }
void RecordingStatusViews::ShowInputExpander1(const StatusFrame&) { record("ShowInputExpander1"); }
void RecordingStatusViews::ShowInputExpander2(const StatusFrame&) { record("ShowInputExpander2"); }
void RecordingStatusViews::ShowModuleVersions(const ModuleTable&) { record("ShowModuleVersions"); }

void RecordingStatusViews::show_input_names(const std::vector<std::string>& names)
{
    {
        std::lock_guard lock(lock_);
        // The names are replaced, not appended, so only the latest list is kept; the recorded call
        // carries just its size, e.g. twelve names log "show_input_names 12".
        input_names_ = names;
    }
    record("show_input_names " + std::to_string(names.size()));
}

void RecordingStatusViews::show_output_names(const std::vector<std::string>& names)
{
    {
        std::lock_guard lock(lock_);
        output_names_ = names;
    }
    record("show_output_names " + std::to_string(names.size()));
}

std::vector<std::string> RecordingStatusViews::calls() const
{
    std::lock_guard lock(lock_);
    return calls_;
}

std::vector<StatusFrame> RecordingStatusViews::frames() const
{
    std::lock_guard lock(lock_);
    return frames_;
}

std::vector<ModuleTable> RecordingStatusViews::module_tables() const
{
    std::lock_guard lock(lock_);
    return module_tables_;
}

std::vector<std::string> RecordingStatusViews::last_input_names() const
{
    std::lock_guard lock(lock_);
    return input_names_;
}

std::vector<std::string> RecordingStatusViews::last_output_names() const
{
    std::lock_guard lock(lock_);
    return output_names_;
}

std::size_t RecordingStatusViews::count(const std::string& call) const
{
    std::lock_guard lock(lock_);
    // Matches whole strings only: count("ShowKeypadStatus") finds none of the "ShowKeypadStatus 2"
    // entries, so pass the name with its argument.
    return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), call));
}

void RecordingStatusViews::clear()
{
    // Clears only what this object holds; lines already added to the journal stay there.
    std::lock_guard lock(lock_);
    calls_.clear();
    frames_.clear();
    module_tables_.clear();
    input_names_.clear();
    output_names_.clear();
}
