// editor_fixture.h - what the window tests share: a program folder, reporters, and a main window
// built in it. Boxes and questions are recorded, never shown.
#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "editor/shell/main_window.h"
#include "editor/shell/window_reporter.h"
#include "support/recording_reporter.h"
#include "support/temp_program_folder.h"
#include "platform/texts.h"
#include "panel/comm_timings.h"

// Status, message window and log on the real windows; boxes and questions go to `recorded`.
class WindowsWithRecordedBoxes final : public Reporter {
public:
    explicit WindowsWithRecordedBoxes(RecordingReporter& recorded) : recorded_(recorded) { install_reporter(this); }
    ~WindowsWithRecordedBoxes() override { install_reporter(&recorded_); }

    void show_message(const std::string& c, const std::string& l, bool clear) override
    {
        windows_.show_message(c, l, clear);
    }
    void set_status(const std::string& t) override { windows_.set_status(t); }
    void log_line(const std::string& l) override { windows_.log_line(l); }
    void info_beep() override { recorded_.info_beep(); }
    void error_beep() override { recorded_.error_beep(); }
    void default_beep() override { recorded_.default_beep(); }
    void message_box(const std::string& t, const std::string& c, BoxIcon i) override { recorded_.message_box(t, c, i); }
    bool ask_yes_no(const std::string& t, const std::string& c, BoxIcon i, bool default_yes) override
    {
        return recorded_.ask_yes_no(t, c, i, default_yes);
    }

private:
    RecordingReporter& recorded_;
    WindowReporter windows_;
};

// Drops everything reported and answers each question by running `answer`, which may act on the
// windows meanwhile as a user or a status frame would. Installs itself while alive.
class QuestionHook final : public Reporter {
public:
    explicit QuestionHook(std::function<bool()> answer) : answer_(std::move(answer)) { install_reporter(this); }
    ~QuestionHook() override { install_reporter(nullptr); }
    void show_message(const std::string&, const std::string&, bool) override {}
    void set_status(const std::string&) override {}
    void log_line(const std::string&) override {}
    void info_beep() override {}
    void error_beep() override {}
    void default_beep() override {}
    void message_box(const std::string&, const std::string&, BoxIcon) override {}
    bool ask_yes_no(const std::string&, const std::string&, BoxIcon, bool) override
    {
        ++questions;
        return answer_();
    }
    int questions = 0;

private:
    std::function<bool()> answer_;
};

// Counts the main window's requests to end the program.
class ProgramEnds {
public:
    explicit ProgramEnds(MainWindow& window)
    {
        QObject::connect(&window, &MainWindow::program_end, &window, [this] { ++count_; });
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

// Short pauses for closing the link and ending the program on a real line, so window tests
// against the emulated panel do not wait the panel's full times; put back when it ends.
class ShortLinkPauses {
public:
    ShortLinkPauses()
    {
        using namespace std::chrono_literals;
        comm_timings().stop_check_interval = 20ms;
        comm_timings().close_settle = 20ms;
        comm_timings().exit_restart_wait = 2000ms;
        comm_timings().exit_pause = 100ms;
    }
    ~ShortLinkPauses() { comm_timings() = saved_; }
    ShortLinkPauses(const ShortLinkPauses&) = delete;
    ShortLinkPauses& operator=(const ShortLinkPauses&) = delete;

private:
    CommTimings saved_ = comm_timings();
};

// A program folder with the shipped data, a recording reporter, and the language reset after.
struct EditorTest : testing::Test {
    TempProgramFolder folder;
    RecordingReporter reporter;

    void TearDown() override
    {
        reset_texts_to_builtin();
        set_active_language(language_polish);
    }
    std::unique_ptr<MainWindow> start_main_window() { return std::make_unique<MainWindow>(); }
};

struct EditorTestWithData : EditorTest {
    EditorTestWithData() { folder.copy_shipped_data(); }
};

// The one page or sheet of class `Page` inside `window`; a test that finds none (or two) fails
// there. Tests reach a page's controls through it, not through the shell.
template <class Page>
Page& page_of(const QWidget& window)
{
    const QList<Page*> found = window.findChildren<Page*>();
    if (found.size() != 1) {
        ADD_FAILURE() << "expected one " << Page::staticMetaObject.className() << ", found " << found.size();
        std::abort();
    }
    return *found.front();
}

// The main window shown on the page "LogicProcessor", and the logic editor's program-wide state
// put back after a test.
LogicPage* show_logic_page(MainWindow& window);
void reset_logic_editor();
