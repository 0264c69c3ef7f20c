// logic_page_simulation_test.cpp - the tab "Symulator" of LogicPage, offscreen, with the real
// simulator thread and the Qt window thread: the grids after init_simulator_grids and what the
// user's check boxes and spins put into the simulated panel; the buttons through start, pause,
// resume and end for every script that never ends by itself (F2), End returning after the join;
// print in plabel, the error box of a failed run, the integer box of ibox, and gbenv's flags.
// Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <thread>

#include "image/published_timers.h"
#include "image/section_structures.h"
#include "logic/interpreter_task.h"
#include "logic/logic_model.h"
#include "logic/simulated_panel.h"
#include "logic/window/integer_box.h"
#include "logic/window/logic_page.h"
#include "support/configuration_state.h"
#include "support/fake_clock.h"
#include "support/local_time.h"
#include "support/qt/grid_typing.h"
#include "support/qt/settle_until.h"
#include "support/recording_reporter.h"
#include "support/temp_program_folder.h"
#include "support/timer_builder.h"

namespace {

using namespace std::chrono_literals;

std::uint64_t output_writes() { return simulated_panel.values().output_writes; }

// Reads the panel's count of output writes; the tests sample it before and after a step to tell
// whether the script on the simulator thread is still writing outputs or is held.
struct LogicPageSimulation : testing::Test {
    ConfigurationState state;
    TempProgramFolder folder;
    RecordingReporter reporter;
    std::unique_ptr<LogicPage> page;
    bool ticking = false;

    // The shipped data is copied before the page is built, because init_logic_editor loads the
    // vocabulary from the program folder. The window must be shown and exposed on the simulator
    // tab before any click or isVisible check below can pass.
    LogicPageSimulation()
    {
        folder.copy_shipped_data();
        page = std::make_unique<LogicPage>();
        page->init_logic_editor();
        page->init_simulator_grids();
        // The ticker hook records whether the page's ticker is on in ticking; the destructor
        // clears it after the page is gone so that no later test calls into this freed fixture.
        install_simulator_ticker([this](bool on) { ticking = on; });
        page->resize(1200, 800);
        page->show();
        page->logiceditorpage->setCurrentWidget(page->symulatortab);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    // EndSimulation comes first so that the simulator thread is joined before the page it reports
    // to is destroyed. The globals reset after it are shared by every test, and a leftover
    // vocabulary, row or mode would change the next test's page.
    ~LogicPageSimulation() override
    {
        page->EndSimulation();
        page.reset();
        install_simulator_ticker(nullptr);
        logic_vocabulary = LogicVocabulary{};
        current_logic_row = 0;
        script_creation_mode = 0;
    }

    // The text into programview and "Uruchom symulację skrypt".
    void run_text(const QString& script)
    {
        page->programview->setPlainText(script);
        // Button2 starts a run of whatever text programview holds, through the same click a user
        // makes, so the script need not come from the wizard.
        QTest::mouseClick(page->Button2, Qt::LeftButton);
    }
    // A run counts as over only when both hold: the task object is freed and the running flag is
    // down.
    bool ended() const { return interpreter_task == nullptr && !simulation_running; }
    // The button state with no run. timelabel is left out on purpose: a run that ends by itself
    // leaves it shown, and only End hides it.
    void expect_idle_buttons() const
    {
        EXPECT_TRUE(page->Uruchom->isEnabled());
        EXPECT_FALSE(page->stopbutton->isEnabled());
        EXPECT_FALSE(page->endsimulation->isEnabled());
        EXPECT_FALSE(page->scriptprogress->isVisible());
    }
    // The grid is scrolled first so that the cell's rectangle lies inside the viewport; a row far
    // down, such as row 48 of inputs, would otherwise give a point the click cannot reach.
    void click_cell(SettingsGrid* grid, int column, int row)
    {
        grid->scrollTo(grid->model()->index(row, column));
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

// writes marks scripts that call seto in their loop, so output_writes can prove they run, pause
// and resume; the wait script writes nothing, and only its start and End are checked.
struct EndlessCase { const char* name; const char* script; bool writes; };

// Each loop form the interpreter runs (a while, a nested while, a for whose condition is the
// constant 1, a do-while inside an if) plus a wait with the largest int32 argument; none of them
// ends by itself.
const EndlessCase endless_cases[] = {
    {"while in main", "int n;\nmain(){\nwhile(1){\nseto(1,n);\nn=n+1;\n}\n}", true},
    {"while in a while", "int n;\nmain(){\nwhile(1){while(1){\nseto(1,n);\nn=n+1;\n}}\n}", true},
    {"for without end", "int n,i;\nmain(){\nfor(i=0;1;i=i+1){\nseto(1,n);\nn=n+1;\n}\n}", true},
    {"do in an if", "int n;\nmain(){\nif(1){do {\nseto(1,n);\nn=n+1;\n} while(1);}\n}", true},
    {"the longest wait", "main(){\nwait(2147483647);\n}", false},
};

} // namespace

// Grid indexes are (column, row) with row 0 as the header, while the panel's arrays start at 0. So
// input row 3 lands in inputs[2], output row 32 in output_boxes[31] and flag row 19 in
// env_boxes[18].
TEST_F(LogicPageSimulation, GridsStartClearAndTheUsersCellsReachTheSimulatedPanel)
{
    EXPECT_EQ(page->logiceditorpage->tabText(2), "Symulator");
    EXPECT_EQ(page->simulationgroup->title(), "Symulacja");
    ASSERT_EQ(page->inputs->rowCount(), 49);
    EXPECT_EQ(page->inputs->cell(1, 0), "I1-I24");
    EXPECT_TRUE(page->inputs->is_check_box(1, 48));
    ASSERT_EQ(page->outputs->rowCount(), 33);
    EXPECT_EQ(page->outputs->picture(2, 32), 0);
    EXPECT_EQ(page->markers->cell(0, 16), "M16");
    EXPECT_EQ(page->markers->picture(1, 1), 0);
    EXPECT_FALSE(page->markers->isEnabled());
    ASSERT_EQ(page->binary_flags->rowCount(), 48);
    EXPECT_EQ(page->binary_flags->cell(1, 0), "Flagi");
    EXPECT_EQ(page->binary_flags->cell(0, 1), "tk1");
    EXPECT_EQ(page->binary_flags->cell(0, 47), "sf");
    EXPECT_FALSE(page->binary_flags->is_check_box(1, 4));
    EXPECT_TRUE(page->binary_flags->is_check_box(1, 5));
    EXPECT_EQ(page->analogvalues->cell(0, 5), "T4[C]");
    EXPECT_EQ(page->analogvalues->cell(1, 1), "0");
    expect_idle_buttons();
    EXPECT_FALSE(page->timelabel->isVisible());
    EXPECT_EQ(page->stopbutton->text(), QString::fromUtf8("Zatrzymaj symulację"));

    click_cell(page->inputs, 1, 3);
    click_cell(page->outputs, 1, 32);
    click_cell(page->binary_flags, 1, 19);
    // Rows 1 to 4 of binary_flags are not check boxes (row 4 is not, row 5 is), so this click must
    // change nothing, and neither those rows nor intgrid open an editor.
    click_cell(page->binary_flags, 1, 2);   // a schedule state is no box
    EXPECT_TRUE(page->inputs->checked(1, 3));
    EXPECT_EQ(start_cell_editor(*page->binary_flags, 1, 2), nullptr);
    EXPECT_EQ(start_cell_editor(*page->intgrid, 1, 1), nullptr);
    // Row 1 of analogvalues is the analog input, with a spin from 0 to 100000; row 3 is a
    // temperature, from -55 to 120. end_editing closes each editor before the next one opens.
    for (const int row : {1, 3}) {
        auto* spin = qobject_cast<QSpinBox*>(start_cell_editor(*page->analogvalues, 1, row));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->minimum(), row == 1 ? 0 : -55);
        EXPECT_EQ(spin->maximum(), row == 1 ? 100000 : 120);
        page->analogvalues->end_editing();
    }
    ASSERT_TRUE(type_into_cell(*page->analogvalues, 1, 1, QStringLiteral("2500")));
    // Row 5 is T4, so row 4 is T3, which is temperatures[2]; -55 is the lowest value its spin
    // accepts.
    ASSERT_TRUE(type_into_cell(*page->analogvalues, 1, 4, QStringLiteral("-55")));
    const SimulatedPanelValues values = simulated_panel.values();
    EXPECT_TRUE(values.inputs[2]);
    EXPECT_TRUE(values.output_boxes[31]);
    EXPECT_TRUE(values.env_boxes[18]);
    EXPECT_EQ(values.analog_input, 2500);
    EXPECT_EQ(values.temperatures[2], -55);

    page->init_simulator_grids();   // grids and state cleared together
    EXPECT_FALSE(page->inputs->checked(1, 3));
    EXPECT_FALSE(simulated_panel.values().inputs[2]);
    EXPECT_EQ(simulated_panel.values().analog_input, 0);
}

// F2 through the page: every script pauses, End returns soon with the thread joined and the
// buttons back, and a new start runs.
TEST_F(LogicPageSimulation, EveryScriptCanBePausedAndEndedFromThePage)
{
    // Each script runs twice, so a second start after End is checked to work as well as the first.
    for (const EndlessCase& c : endless_cases) {
        SCOPED_TRACE(c.name);
        for (int run = 0; run < 2; ++run) {
            run_text(QString::fromLatin1(c.script));
            // The running flag is already up when the click returns, so the start is checked
            // without waiting.
            ASSERT_TRUE(simulation_running);
            EXPECT_FALSE(page->Uruchom->isEnabled());
            EXPECT_TRUE(page->stopbutton->isEnabled());
            EXPECT_TRUE(page->endsimulation->isEnabled());
            EXPECT_TRUE(page->scriptprogress->isVisible());
            EXPECT_TRUE(page->timelabel->isVisible());
            EXPECT_TRUE(ticking);
            if (c.writes) {
                const std::uint64_t from = output_writes();
                // Waiting for three more writes shows that the loop really runs on the simulator
                // thread before it is paused.
                ASSERT_TRUE(settle_until([&] { return output_writes() >= from + 3; }));
            }

            // The first click on stopbutton pauses: the label turns to resume, and the progress
            // bar and the ticker stop.
            QTest::mouseClick(page->stopbutton, Qt::LeftButton);
            EXPECT_EQ(page->stopbutton->text(), QString::fromUtf8("Wznów symulację"));
            EXPECT_FALSE(page->scriptprogress->isVisible());
            EXPECT_FALSE(ticking);
            if (c.writes) {
                // The pause reaches the simulator thread after the click returns, so holding() is
                // awaited first. Then 50 ms of event loop with an always-false predicate must add
                // no write.
                ASSERT_TRUE(settle_until([] { return interpreter_run_control.holding(); }));
                const std::uint64_t held = output_writes();
                settle_until([] { return false; }, 50ms);
                EXPECT_EQ(output_writes(), held);
                // The second click resumes, and three new writes prove the thread runs again.
                QTest::mouseClick(page->stopbutton, Qt::LeftButton);
                EXPECT_EQ(page->stopbutton->text(), QString::fromUtf8("Zatrzymaj symulację"));
                EXPECT_TRUE(page->scriptprogress->isVisible());
                EXPECT_TRUE(ticking);
                ASSERT_TRUE(settle_until([&] { return output_writes() >= held + 3; }));
                QTest::mouseClick(page->stopbutton, Qt::LeftButton);   // End also ends a paused run
            }

            // End waits for the run's end and the join, not for the script: these never end by
            // themselves (the longest wait is 24 days). The bound leaves a loaded machine running
            // the sanitizers and the window tests all the time it may need.
            const auto before = std::chrono::steady_clock::now();
            QTest::mouseClick(page->endsimulation, Qt::LeftButton);
            EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
            EXPECT_TRUE(ended());   // joined and freed
            expect_idle_buttons();
            EXPECT_FALSE(page->timelabel->isVisible());
            EXPECT_FALSE(ticking);
            // Ending a run is no failure, so no box may appear.
            EXPECT_TRUE(reporter.boxes().empty());
        }
    }
}

TEST_F(LogicPageSimulation, PrintShowsInPlabelAndANaturalEndLeavesTheTime)
{
    FakeClock clock;
    struct Case { const char* script; const char* shown; };
    // print joins its arguments with no separator, so "T=" and 21 become "T=21" and "x" with -3
    // becomes "x-3".
    const Case cases[] = {
        {"main(){\nprint(\"T=\",21);\n}", "T=21"},
        {"main(){\nprint(5);\n}", "5"},
        {"main(){\nprint(\"x\",-3);\n}", "x-3"},
        {"main(){\nprint(\"<b>zażółć</b>\");\n}", "<b>zażółć</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        run_text(QString::fromUtf8(c.script));
        // These scripts end by themselves, so the test waits for the end instead of clicking End.
        ASSERT_TRUE(settle_until([this] { return ended(); }));
        EXPECT_EQ(page->plabel->text(), QString::fromUtf8(c.shown));
        // plabel keeps plain text, so the markup in the last case is shown as typed rather than
        // drawn as bold.
        EXPECT_EQ(page->plabel->textFormat(), Qt::PlainText);
        expect_idle_buttons();
        EXPECT_TRUE(page->timelabel->isVisible());   // only End hides it
    }
    EXPECT_TRUE(reporter.boxes().empty());
}

TEST_F(LogicPageSimulation, AFailedRunShowsTheErrorBoxOnce)
{
    FakeClock clock;
    // b is never declared, so the run fails and reports the line of the failing statement.
    run_text(QStringLiteral("main(){ b=1; }"));
    ASSERT_TRUE(settle_until([this] { return ended(); }));
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, "Błąd wykonania skryptu.\nnot a variable in line: 1");
    EXPECT_EQ(reporter.boxes()[0].caption, "Błąd");
    EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::error);
    expect_idle_buttons();

    // A number out of its range ends the run with "runtime" and changes nothing.
    reporter.clear();
    // The outputs grid has 33 rows, a header and 32 outputs, so output 33 lies outside the range.
    run_text(QStringLiteral("main(){\nseto(33,1);\n}"));
    ASSERT_TRUE(settle_until([this] { return ended(); }));
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_NE(reporter.boxes()[0].text.find("runtime"), std::string::npos) << reporter.boxes()[0].text;
}

// The counters, markers and outputs that the script leaves are shown; ibox asks through the
// integer box; gbenv shows the schedule states in rows 1-4 and reads the ticked flags.
TEST_F(LogicPageSimulation, ScriptStateIsShownAndIboxAsksTheUser)
{
    FakeClock clock;
    // With the wall clock at noon and a daily timer published in slot 0, gbenv reads tk1 as 1; the
    // script stores it in l2, and binary_flags shows it in row 1.
    clock.set_wall_time(local_time(2026, 3, 4, 12, 0, 0));
    publish_daily_timer(0, 8, 16);
    // The hook the page uses to collect the schedule timers publishes the ones set up above.
    page->collect_schedule_timers = [] { publish_schedule_timers(); };
    page->binary_flags->set_check_box(1, 19, true);   // "ac", as the user's tick leaves it
    simulated_panel.set_env_box(19, true);

    int asked = 0;
    // ibox opens the integer box and waits for an answer. This timer polls it from the window
    // thread every 10 ms, answers only while the box is visible, and counts each answer, so
    // exactly one prompt is proved.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (!page->integerbox->isVisible()) return;
        ++asked;
        EXPECT_EQ(page->integerbox->prompt->text(), "Podaj");
        EXPECT_EQ(page->integerbox->windowTitle(), QString::fromUtf8("Wprowadź wartość "));
        EXPECT_EQ(page->integerbox->value->value(), 7);
        page->integerbox->value->setValue(42);
        QTest::mouseClick(page->integerbox->accept_button, Qt::LeftButton);
    });
    answer.start(10);
    // Reading the script: l1 takes the user's answer, l2 takes tk1 after gbenv, l3 takes the
    // ticked "ac" flag, m2 sets marker 2 and seto sets output 3.
    run_text(QStringLiteral("int l1,l2,l3,m2,tk1,ac;\nmain(){\nl1=ibox(\"Podaj\",7);\ngbenv();\nl2=tk1;\nl3=ac;\n"
                            "m2=1;\nseto(3,1);\n}"));
    ASSERT_TRUE(settle_until([this] { return ended(); }));
    answer.stop();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(page->intgrid->cell(1, 1), "42");
    EXPECT_EQ(page->intgrid->cell(1, 2), "1");
    EXPECT_EQ(page->intgrid->cell(1, 3), "1");
    EXPECT_EQ(page->intgrid->cell(1, 4), "");   // no l4 declared
    // Marker m2 is shown in row 2 and output 3 in row 3 of its grid, while shown_outputs counts
    // from 0, so output 3 is index 2.
    EXPECT_EQ(page->markers->picture(1, 2), 1);
    EXPECT_EQ(page->markers->picture(1, 1), 0);
    EXPECT_EQ(page->outputs->picture(2, 3), 1);
    EXPECT_EQ(shown_outputs[2], 1);
    EXPECT_EQ(page->binary_flags->cell(1, 1), "1");
    EXPECT_EQ(page->binary_flags->cell(1, 2), "0");
    // schedule_timers is global, so it is cleared and published again to keep the timer out of
    // later tests.
    std::memset(schedule_timers, 0, sizeof schedule_timers);
    publish_schedule_timers();
}

TEST_F(LogicPageSimulation, TheWizardsRuleRunsAndAStartDuringARunDoesNothing)
{
    FakeClock clock;
    page->logiceditorpage->setCurrentWidget(page->logicpage);
    // The rule "Zawsze" then O1 = I1 is typed into the wizard tab; Uruchom generates the script
    // from it and runs that, which the generated "O1=I1;" in programview shows.
    ASSERT_TRUE(type_into_cell(*page->Stringwarunek, 1, 1, QStringLiteral("Zawsze")));
    ASSERT_TRUE(type_into_cell(*page->StringFunkcja, 1, 1, QStringLiteral("O1")));
    ASSERT_TRUE(type_into_cell(*page->StringFunkcja, 2, 1, QStringLiteral("=")));
    ASSERT_TRUE(type_into_cell(*page->StringFunkcja, 3, 1, QStringLiteral("I1")));
    page->logiceditorpage->setCurrentWidget(page->symulatortab);
    QTest::mouseClick(page->Uruchom, Qt::LeftButton);
    ASSERT_TRUE(simulation_running);
    EXPECT_EQ(page->plabel->text(), "");
    EXPECT_NE(page->programview->toPlainText().indexOf(QStringLiteral("O1=I1;")), -1);
    InterpreterTask* first = interpreter_task.get();
    // A start during a run must keep the same task object instead of starting another thread.
    page->Button2Click();   // a second start
    EXPECT_EQ(interpreter_task.get(), first);

    // Ticking input 1 must reach output 1 through the running loop, and unticking it must clear
    // the output, so the rule is evaluated on each pass.
    click_cell(page->inputs, 1, 1);
    EXPECT_TRUE(settle_until([this] { return page->outputs->picture(2, 1) == 1; }));
    click_cell(page->inputs, 1, 1);
    EXPECT_TRUE(settle_until([this] { return page->outputs->picture(2, 1) == 0; }));
    page->EndSimulation();
    EXPECT_TRUE(ended());
}
