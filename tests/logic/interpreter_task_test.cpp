// interpreter_task_test.cpp - the simulator thread: every script can be paused and ended, loops
// that never yield and the longest wait included, and End returns after the join; a natural end
// and a failed run each make one end-of-run call; the program's end stops a running or paused
// run and no view call follows it; a collect during a run reaches the next gbenv; start and the
// tick. The test's thread plays the window thread. Also run under ThreadSanitizer.
#include "logic/interpreter_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "image/published_timers.h"
#include "image/section_structures.h"
#include "logic/logic_timers.h"
#include "logic/script_interpreter.h"
#include "logic/simulated_panel.h"
#include "support/fake_clock.h"
#include "support/fake_script_host.h"
#include "support/local_time.h"
#include "support/manual_window_thread.h"
#include "support/recording_reporter.h"
#include "support/recording_simulator_view.h"
#include "support/timer_builder.h"

namespace {

using namespace std::chrono_literals;

std::uint64_t output_writes() { return simulated_panel.values().output_writes; }

struct SimulatorThread : testing::Test {
    ManualWindowThread window;
    RecordingReporter reporter;
    RecordingSimulatorView view;
    bool ticking = false;

    SimulatorThread()
    {
        install_simulator_view(&view);
        install_simulator_ticker([this](bool on) { ticking = on; });
        simulated_panel.clear();
        reset_logic_timers();
    }
    ~SimulatorThread() override
    {
        stop_interpreter_task();
        window.process_messages();
        install_simulator_view(nullptr);
        install_simulator_ticker(nullptr);
    }

    void start(std::initializer_list<std::string_view> lines)
    {
        script_ = script_text(lines);
        start_interpreter_task(script_);
    }
    // Lets the run go until it has written an output `more` times more.
    bool run_on(std::uint64_t more)
    {
        const std::uint64_t from = output_writes();
        return window.process_until([&] { return output_writes() >= from + more; });
    }
    int logged(const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : reporter.log_lines()) n += l.find(line) != std::string::npos;
        return n;
    }

    std::string script_;
};

struct EndlessCase { const char* name; std::vector<std::string_view> lines; bool writes; };

const EndlessCase endless_cases[] = {
    {"while in main", {"int n;", "main(){", "while(1){", "seto(1,n);", "n=n+1;", "}", "}"}, true},
    {"while in a while", {"int n;", "main(){", "while(1){while(1){", "seto(1,n);", "n=n+1;", "}}", "}"}, true},
    {"for without end", {"int n,i;", "main(){", "for(i=0;1;i=i+1){", "seto(1,n);", "n=n+1;", "}", "}"}, true},
    {"do in an if", {"int n;", "main(){", "if(1){do {", "seto(1,n);", "n=n+1;", "} while(1);}", "}"}, true},
    {"the longest wait", {"main(){", "wait(2147483647);", "}"}, false},
};

} // namespace

// Real time: the clock's waits are real, so a stop must cut the longest wait short.
TEST_F(SimulatorThread, EveryScriptCanBePausedAndEnded)
{
    for (const EndlessCase& c : endless_cases) {
        SCOPED_TRACE(c.name);
        for (int run = 0; run < 2; ++run) {   // the second start runs as the first
            const std::string text = script_text(c.lines);
            start_interpreter_task(text);
            ASSERT_TRUE(interpreter_task_running());
            EXPECT_TRUE(ticking);
            if (c.writes) {
                ASSERT_TRUE(run_on(3));
            }

            pause_interpreter_task();
            EXPECT_FALSE(ticking);
            if (c.writes) {
                ASSERT_TRUE(window.process_until([] { return interpreter_run_control.holding(); }));
                const std::uint64_t held = output_writes();
                window.process_until([] { return false; }, 20ms);
                EXPECT_EQ(output_writes(), held);
                resume_interpreter_task();
                EXPECT_TRUE(ticking);
                ASSERT_TRUE(run_on(3));
            }

            // Far below the longest wait's 24 days, far above what a loaded machine takes to join.
            const auto before = std::chrono::steady_clock::now();
            stop_interpreter_task();
            EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
            EXPECT_EQ(interpreter_task, nullptr);   // joined and freed
            EXPECT_FALSE(ticking);
        }
    }
    EXPECT_EQ(view.ends().size(), std::size(endless_cases) * 2);
    for (const SimulationOutcome& end : view.ends()) {
        EXPECT_TRUE(end.stopped);
        EXPECT_FALSE(end.first_error);
    }
}

TEST_F(SimulatorThread, NaturalEndAndFailedRunEachEndOnce)
{
    FakeClock clock;
    simulation_running = true;
    start({"int l1;", "main(){", "l1=3;", "seto(2,1);", "}"});
    ASSERT_TRUE(window.process_until([] { return interpreter_task == nullptr; }));
    EXPECT_FALSE(simulation_running);
    EXPECT_FALSE(ticking);
    ASSERT_EQ(view.ends().size(), 1u);
    EXPECT_FALSE(view.ends()[0].stopped);
    EXPECT_FALSE(view.ends()[0].first_error);
    EXPECT_EQ(view.last_snapshots()[0].counters[0], 3);
    EXPECT_EQ(view.last_snapshots()[0].simulated_outputs[1], 1);
    EXPECT_EQ(logged("Koniec symulacji."), 1);

    start({"main(){ b=1; }"});
    ASSERT_TRUE(window.process_until([] { return interpreter_task == nullptr; }));
    ASSERT_EQ(view.ends().size(), 2u);
    ASSERT_TRUE(view.ends()[1].first_error);
    EXPECT_EQ(view.ends()[1].first_error->message(), "not a variable in line: 1");
    EXPECT_EQ(logged("Koniec symulacji."), 2);
}

// The nesting limit guards the stack of the simulator's own thread: the deepest script runs
// there, and one level more ends with error 23 rather than overflowing it. main's call, its
// body and the assignment take three levels, each "(" one more.
TEST_F(SimulatorThread, TheDeepestNestingRunsOnItsThreadAndOneLevelMoreIsRefused)
{
    FakeClock clock;
    const auto parentheses = [](int depth) {
        return "int l1;\rmain(){\rl1=" + std::string(static_cast<std::size_t>(depth), '(') + "7"
               + std::string(static_cast<std::size_t>(depth), ')') + ";\r}\r";
    };
    for (const int depth : {max_nesting_depth - 3, max_nesting_depth - 2}) {
        SCOPED_TRACE(depth);
        script_ = parentheses(depth);
        ASSERT_LT(script_.size(), 4096u);
        start_interpreter_task(script_);
        ASSERT_TRUE(window.process_until([] { return interpreter_task == nullptr; }));
    }
    ASSERT_EQ(view.ends().size(), 2u);
    EXPECT_FALSE(view.ends()[0].first_error);
    EXPECT_EQ(view.last_snapshots()[0].counters[0], 7);
    ASSERT_TRUE(view.ends()[1].first_error);
    EXPECT_EQ(view.ends()[1].first_error->error, ScriptError::nesting_too_deep);
}

// F1: the program's end while a run goes on or waits paused.
TEST_F(SimulatorThread, ProgramEndStopsAndJoinsTheRun)
{
    FakeClock clock;
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        RecordingSimulatorView closing;
        install_simulator_view(&closing);
        start({"int n;", "main(){", "while(1){", "seto(1,n);", "n=n+1;", "}", "}"});
        ASSERT_TRUE(run_on(2));
        if (paused) {
            pause_interpreter_task();
            ASSERT_TRUE(window.process_until([] { return interpreter_run_control.holding(); }));
        }
        stop_simulator_for_program_end();
        EXPECT_EQ(interpreter_task, nullptr);
        closing.close_books();
        window.process_until([] { return false; }, 20ms);
        EXPECT_EQ(closing.late_calls(), 0);
        EXPECT_EQ(logged("Koniec symulacji."), 0);
        EXPECT_FALSE(interpreter_run_control.program_ending());
        install_simulator_view(&view);
    }
}

TEST_F(SimulatorThread, AStartWhileATaskRunsDoesNothing)
{
    FakeClock clock;
    start({"int n;", "main(){", "while(1){", "seto(1,n);", "n=n+1;", "}", "}"});
    InterpreterTask* first = interpreter_task.get();
    const std::string other = script_text({"main(){", "seto(5,1);", "}"});
    start_interpreter_task(other);
    EXPECT_EQ(interpreter_task.get(), first);
    EXPECT_NE(std::string(first->script().data()).find("while"), std::string::npos);
    EXPECT_EQ(first->script().back(), '\0');
    stop_interpreter_task();
}

TEST_F(SimulatorThread, TheCopyOfTheScriptEndsInANul)
{
    const std::string long_text(5000, 'x');
    InterpreterTask task(long_text, view);
    EXPECT_EQ(std::strlen(task.script().data()), 4095u);
    InterpreterTask short_task("main(){}", view);
    EXPECT_STREQ(short_task.script().data(), "main(){}");
}

// A collect during a run publishes the new timers, and the next gbenv sees them.
TEST_F(SimulatorThread, ACollectDuringARunReachesTheNextGbenv)
{
    FakeClock clock;
    clock.set_wall_time(local_time(2026, 3, 4, 12, 0, 0));
    std::memset(schedule_timers, 0, sizeof schedule_timers);
    publish_schedule_timers();
    start({"int tk1,l1;", "main(){", "while(1){", "gbenv();", "l1=tk1+1;", "}", "}"});
    const auto last_counter = [this] {
        const auto snapshots = view.snapshots();
        return snapshots.empty() ? std::optional<std::int32_t>() : snapshots.back().counters[0];
    };
    ASSERT_TRUE(window.process_until([&] { return last_counter() == 1; }));
    publish_daily_timer(0, 8, 16);
    EXPECT_TRUE(window.process_until([&] { return last_counter() == 2; }));
    EXPECT_EQ(view.snapshots().back().schedule_states[0], 1);
    stop_interpreter_task();
    std::memset(schedule_timers, 0, sizeof schedule_timers);
    publish_schedule_timers();
}

TEST_F(SimulatorThread, TickCountsTimersAndTime)
{
    simulation_ticks = 0;
    logic_timer_slots.step(TimerBlock::tond, 0, {1, 0, 0, 0});
    logic_timer_slots.step(TimerBlock::tond, 1, {1, 0, 0, 0});
    std::vector<int> shown;
    for (int k = 0; k < 11; ++k) shown.push_back(simulator_tick(1));
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(simulation_ticks, 11);
    EXPECT_TRUE(logic_timer_slots.slot(0).expired());
    EXPECT_FALSE(logic_timer_slots.slot(1).expired());
    reset_logic_timers();
}
