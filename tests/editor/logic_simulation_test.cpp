// logic_simulation_test.cpp - the simulator in the main window, tried as a user would: a rule built
// in the wizard runs on "Symulator", a ticked input changes the output's picture, virt_timers
// counts the time and stops while paused, End and a second start; and the program's close and the
// hand-over to the updater end a running or paused simulation before any window goes (F1).
// Also run under ThreadSanitizer.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <sys/stat.h>
#include <thread>

#include "editor_fixture.h"
#include "logic/interpreter_task.h"
#include "logic/logic_model.h"
#include "logic/logic_vocabulary.h"
#include "logic/simulated_panel.h"
#include "logic/window/logic_page.h"
#include "support/configuration_state.h"
#include "support/fake_clock.h"
#include "support/qt/grid_typing.h"
#include "support/qt/settle_until.h"

namespace {

using namespace std::chrono_literals;

// Fixture for the simulator on the logic page; unlike the hub fixture it starts the window without
// installing program settings, and it drops the start-up messages.
struct SimulatorInWindow : EditorTestWithData {
    ConfigurationState state;
    std::unique_ptr<MainWindow> window;
    LogicPage* page = nullptr;

    SimulatorInWindow()
    {
        window = start_main_window();
        page = show_logic_page(*window);
        reporter.clear();
    }
    ~SimulatorInWindow() override
    {
        // The window goes before reset_logic_editor runs, in the same order as the hub fixture.
        window.reset();
        reset_logic_editor();
    }
    void click_cell(SettingsGrid* grid, int column, int row)
    {
        // The cell is scrolled into view first because the click lands on its visual rectangle;
        // the model takes (row, column), the reverse of the grids' cell(column, row).
        grid->scrollTo(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
    }
    void start_endless_text()
    {
        // A script that never ends keeps the interpreter task alive until the simulation ends or
        // the program closes; Button2 starts it. Callers wrap this helper in
        // ASSERT_NO_FATAL_FAILURE so that its ASSERTs stop the test.
        page->programview->setPlainText(QStringLiteral("main(){while(1){}}"));
        QTest::mouseClick(page->Button2, Qt::LeftButton);
        ASSERT_TRUE(simulation_running);
        ASSERT_TRUE(interpreter_task_running());
    }
};

} // namespace

TEST_F(SimulatorInWindow, ARuleFromTheWizardRunsPausesResumesEndsAndStartsAgain)
{
    FakeClock clock;
    page->logiceditorpage->setCurrentWidget(page->logicpage);
    // Builds one rule: if I2 == 1 then O4 = 1, otherwise O4 = 0.
    ASSERT_TRUE(type_into_cell(*page->Stringwarunek, 1, 1, QStringLiteral("I2")));
    ASSERT_TRUE(type_into_cell(*page->Stringwarunek, 2, 1, QStringLiteral("==")));
    ASSERT_TRUE(type_into_cell(*page->Stringwarunek, 3, 1, QStringLiteral("1")));
    ASSERT_TRUE(type_into_cell(*page->StringFunkcja, 1, 1, QStringLiteral("O4")));
    ASSERT_TRUE(type_into_cell(*page->StringFunkcja, 2, 1, QStringLiteral("=")));
    ASSERT_TRUE(type_into_cell(*page->StringFunkcja, 3, 1, QStringLiteral("1")));
    ASSERT_TRUE(type_into_cell(*page->logicelse, 1, 1, QStringLiteral("O4")));
    ASSERT_TRUE(type_into_cell(*page->logicelse, 2, 1, QStringLiteral("=")));
    ASSERT_TRUE(type_into_cell(*page->logicelse, 3, 1, QStringLiteral("0")));

    page->logiceditorpage->setCurrentWidget(page->symulatortab);
    // Two rounds show that End leaves the page ready for a second start.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseClick(page->Uruchom, Qt::LeftButton);
        ASSERT_TRUE(simulation_running) << (reporter.boxes().empty() ? "" : reporter.boxes()[0].text);
        EXPECT_TRUE(window->virtual_timers_timer->isActive());
        EXPECT_FALSE(page->Uruchom->isEnabled());
        EXPECT_TRUE(page->scriptprogress->isVisible());
        // The picture the test reads at (2, 4) follows O4 and starts at 0.
        EXPECT_EQ(page->outputs->picture(2, 4), 0);

        click_cell(page->inputs, 1, 2);   // I2 on
        // settle_until waits because the interpreter runs on its own thread; the picture changes
        // only after the rule has run and events have been processed.
        EXPECT_TRUE(settle_until([this] { return page->outputs->picture(2, 4) == 1; }));
        click_cell(page->inputs, 1, 2);   // and off
        EXPECT_TRUE(settle_until([this] { return page->outputs->picture(2, 4) == 0; }));

        simulation_ticks = 0;
        // With simulation_ticks reset, ticks 1 to 10 still show 0 seconds and tick 11 shows 1.
        for (int tick = 1; tick <= 11; ++tick) {
            window->virtual_timers_tick();
            EXPECT_EQ(page->timelabel->text(), tick <= 10 ? "Czas[s]: 0" : "Czas[s]: 1") << tick;
        }

        // Pausing stops the virtual timers and hides the progress bar; the second click resumes
        // only after the interpreter reports that it holds.
        QTest::mouseClick(page->stopbutton, Qt::LeftButton);
        EXPECT_EQ(page->stopbutton->text(), QString::fromUtf8("Wznów symulację"));
        EXPECT_FALSE(window->virtual_timers_timer->isActive());   // the logic timers stand still
        EXPECT_FALSE(page->scriptprogress->isVisible());
        ASSERT_TRUE(settle_until([] { return interpreter_run_control.holding(); }));
        QTest::mouseClick(page->stopbutton, Qt::LeftButton);
        EXPECT_EQ(page->stopbutton->text(), QString::fromUtf8("Zatrzymaj symulację"));
        EXPECT_TRUE(window->virtual_timers_timer->isActive());
        EXPECT_TRUE(page->scriptprogress->isVisible());

        // End removes the task at once and puts the controls back in their idle state.
        QTest::mouseClick(page->endsimulation, Qt::LeftButton);
        EXPECT_EQ(interpreter_task, nullptr);
        EXPECT_FALSE(simulation_running);
        EXPECT_FALSE(window->virtual_timers_timer->isActive());
        EXPECT_TRUE(page->Uruchom->isEnabled());
        EXPECT_FALSE(page->stopbutton->isEnabled());
        EXPECT_FALSE(page->endsimulation->isEnabled());
        EXPECT_FALSE(page->timelabel->isVisible());
    }
    EXPECT_TRUE(reporter.boxes().empty());

    // "Wygeneruj skrypt z kreatora" during a simulation beeps and says so.
    QTest::mouseClick(page->Uruchom, Qt::LeftButton);
    page->logiceditorpage->setCurrentWidget(page->logiccode);
    QTest::mouseClick(page->Podglad, Qt::LeftButton);
    EXPECT_EQ(reporter.last_status(), "Zakończ najpierw symulację");
    EXPECT_EQ(reporter.error_beeps(), 1);
    // Ends the simulation directly, so the fixture's teardown finds no running task.
    page->EndSimulation();
}

// F1: Yes to the close question during a running and a paused simulation; the close returns
// after the join.
TEST_F(SimulatorInWindow, ClosingTheProgramEndsARunningOrPausedSimulation)
{
    FakeClock clock;
    // The first round resets the window, so the second round starts a fresh one.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        if (!window) {
            window = start_main_window();
            page = show_logic_page(*window);
        }
        ASSERT_NO_FATAL_FAILURE(start_endless_text());
        if (paused) {
            QTest::mouseClick(page->stopbutton, Qt::LeftButton);
            ASSERT_TRUE(settle_until([] { return interpreter_run_control.holding(); }));
        }
        // Answers Yes to the close question; close returns true only after the interpreter is
        // joined, which is why interpreter_task is already null on the next line.
        reporter.answer_next(true);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(interpreter_task, nullptr);
        EXPECT_FALSE(interpreter_run_control.program_ending());
        window.reset();   // every window goes after the join
        // A predicate that never holds only runs events for 20 ms, so work posted during the close
        // is finished before the next round.
        settle_until([] { return false; }, 20ms);
    }
}

TEST_F(SimulatorInWindow, HandOverToTheUpdaterEndsTheSimulationFirst)
{
    // An executable updater script beside the program, so the hand-over finds it.
    const auto updater = folder.write("LumexaUpdate", "#!/bin/sh\nexit 0\n");
    ::chmod(updater.c_str(), 0755);
    FakeClock clock;
    // Counts every end of the program without closing the window.
    ProgramEnds ended(*window);
    int hand_overs = 0;
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        ASSERT_NO_FATAL_FAILURE(start_endless_text());
        if (paused) {
            QTest::mouseClick(page->stopbutton, Qt::LeftButton);
            ASSERT_TRUE(settle_until([] { return interpreter_run_control.holding(); }));
        }
        window->updater_action->trigger();
        // Each hand-over adds one end; the same window then serves the next round, with the
        // simulation ended and Uruchom enabled again.
        EXPECT_EQ(ended.count(), ++hand_overs);
        EXPECT_EQ(interpreter_task, nullptr);
        EXPECT_FALSE(simulation_running);
        EXPECT_TRUE(page->Uruchom->isEnabled());
    }
}
