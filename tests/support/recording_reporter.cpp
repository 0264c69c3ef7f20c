/*
 * A Reporter for tests that stores every call made through it under one mutex, so the code under
 * test may report from any thread while the test reads copies. Messages, statuses, log lines,
 * boxes and questions are appended in call order, beeps are counted and the cursor state is
 * overwritten. Yes/no questions take their answer from a queue filled by answer_next, falling back
 * to the default answer once it is empty.
 */
#include "support/recording_reporter.h"

// Installs itself as the reporter; the destructor installs nullptr, so reports must not go through
// it after it is gone.
RecordingReporter::RecordingReporter() { install_reporter(this); }
RecordingReporter::~RecordingReporter() { install_reporter(nullptr); }

void RecordingReporter::show_message(const std::string& caption, const std::string& line, bool clear)
{
    std::lock_guard l(lock_);
    messages_.push_back({caption, line, clear});
}

void RecordingReporter::set_status(const std::string& text)
{
    std::lock_guard l(lock_);
    statuses_.push_back(text);
    // statuses_ keeps the whole history while shown_status_ holds only what the line shows now;
    // clear_status empties the second and leaves the history.
    shown_status_ = text;
}

void RecordingReporter::clear_status()
{
    std::lock_guard l(lock_);
    shown_status_.clear();
}

void RecordingReporter::log_line(const std::string& stamped_line)
{
    std::lock_guard l(lock_);
    log_lines_.push_back(stamped_line);
}

void RecordingReporter::info_beep()
{
    std::lock_guard l(lock_);
    ++info_beeps_;
}

void RecordingReporter::error_beep()
{
    std::lock_guard l(lock_);
    ++error_beeps_;
}

void RecordingReporter::default_beep()
{
    std::lock_guard l(lock_);
    ++default_beeps_;
}

void RecordingReporter::message_box(const std::string& text, const std::string& caption, BoxIcon icon)
{
    std::lock_guard l(lock_);
    boxes_.push_back({text, caption, icon});
}

void RecordingReporter::set_busy_cursor(bool busy)
{
    std::lock_guard l(lock_);
    busy_cursor_ = busy;
}

bool RecordingReporter::ask_yes_no(const std::string& text, const std::string& caption, BoxIcon icon, bool default_yes)
{
    std::lock_guard l(lock_);
    questions_.push_back({text, caption, icon, default_yes});
    // Each question is recorded before it is answered. Example: answer_next(true) then
    // set_default_answer(false) make the first question yes and every later one no.
    if (answers_.empty()) return default_answer_;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

void RecordingReporter::answer_next(bool yes)
{
    std::lock_guard l(lock_);
    answers_.push_back(yes);
}

void RecordingReporter::set_default_answer(bool yes)
{
    std::lock_guard l(lock_);
    default_answer_ = yes;
}

std::vector<RecordingReporter::Message> RecordingReporter::messages() const
{
    std::lock_guard l(lock_);
    return messages_;
}

std::vector<std::string> RecordingReporter::statuses() const
{
    std::lock_guard l(lock_);
    return statuses_;
}

std::string RecordingReporter::last_status() const
{
    std::lock_guard l(lock_);
    return statuses_.empty() ? std::string() : statuses_.back();
}

std::string RecordingReporter::shown_status() const
{
    std::lock_guard l(lock_);
    return shown_status_;
}

std::vector<std::string> RecordingReporter::log_lines() const
{
    std::lock_guard l(lock_);
    return log_lines_;
}

std::vector<RecordingReporter::Box> RecordingReporter::boxes() const
{
    std::lock_guard l(lock_);
    return boxes_;
}

std::vector<RecordingReporter::Box> RecordingReporter::questions() const
{
    std::lock_guard l(lock_);
    return questions_;
}

int RecordingReporter::info_beeps() const
{
    std::lock_guard l(lock_);
    return info_beeps_;
}

int RecordingReporter::default_beeps() const
{
    std::lock_guard l(lock_);
    return default_beeps_;
}

int RecordingReporter::error_beeps() const
{
    std::lock_guard l(lock_);
    return error_beeps_;
}

bool RecordingReporter::busy_cursor() const
{
    std::lock_guard l(lock_);
    return busy_cursor_;
}

// Leaves the answer queue, the default answer and the cursor state untouched, so answers set up
// before a clear still apply.
void RecordingReporter::clear()
{
    std::lock_guard l(lock_);
    messages_.clear();
    statuses_.clear();
    shown_status_.clear();
    log_lines_.clear();
    boxes_.clear();
    questions_.clear();
    info_beeps_ = error_beeps_ = default_beeps_ = 0;
}
