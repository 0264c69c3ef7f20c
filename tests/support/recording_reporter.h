// recording_reporter.h - a Reporter that records every call and answers questions as told.
// Installs itself while alive. Thread-safe.
#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/report.h"

class RecordingReporter final : public Reporter {
public:
    struct Message { std::string caption, line; bool clear; };
    struct Box { std::string text, caption; BoxIcon icon; bool default_yes = false; };   // default_yes: questions only

    RecordingReporter();
    ~RecordingReporter() override;
    RecordingReporter(const RecordingReporter&) = delete;
    RecordingReporter& operator=(const RecordingReporter&) = delete;

    void show_message(const std::string& caption, const std::string& line, bool clear) override;
    void set_status(const std::string& text) override;
    void clear_status() override;
    void log_line(const std::string& stamped_line) override;
    void info_beep() override;
    void error_beep() override;
    void default_beep() override;
    void message_box(const std::string& text, const std::string& caption, BoxIcon icon) override;
    bool ask_yes_no(const std::string& text, const std::string& caption, BoxIcon icon, bool default_yes) override;
    void set_busy_cursor(bool busy) override;

    // Answers for the next questions, in order; after them every question gets `default_answer`.
    void answer_next(bool yes);
    void set_default_answer(bool yes);

    std::vector<Message> messages() const;
    std::vector<std::string> statuses() const;
    std::string last_status() const;
    // What the status line shows: the last status, or nothing after a clear_status.
    std::string shown_status() const;
    std::vector<std::string> log_lines() const;
    std::vector<Box> boxes() const;
    std::vector<Box> questions() const;
    int info_beeps() const;
    int error_beeps() const;
    int default_beeps() const;
    bool busy_cursor() const;   // the last cursor asked for was the hourglass
    void clear();

private:
    mutable std::mutex lock_;
    std::vector<Message> messages_;
    std::vector<std::string> statuses_;
    std::string shown_status_;
    std::vector<std::string> log_lines_;
    std::vector<Box> boxes_;
    std::vector<Box> questions_;
    std::deque<bool> answers_;
    bool default_answer_ = false;
    int info_beeps_ = 0;
    int error_beeps_ = 0;
    int default_beeps_ = 0;
    bool busy_cursor_ = false;
};
