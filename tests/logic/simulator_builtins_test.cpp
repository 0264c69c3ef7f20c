// simulator_builtins_test.cpp - the builtins of a simulated script through the synchronous runner:
// each reads and writes only the simulated panel, out-of-range numbers end the run with "runtime"
// and change nothing, gbenv binds the environment and the schedule states, print's text, ibox's
// question, wait's rounds and the yield's pacing; env_table and builtin_table by name.
#include "logic/simulator_builtins.h"

#include <gtest/gtest.h>

#include <cstring>

#include "image/published_timers.h"
#include "image/section_structures.h"
#include "support/local_time.h"
#include "support/simulator_runner.h"
#include "support/timer_builder.h"

namespace {

// The runtime error code as an int, the form in which SimulatorRunner::error() reports it.
constexpr int runtime_error = static_cast<int>(ScriptError::runtime);

// Nothing reached the panel: the simulated outputs equal a default OutputStates and every timer
// slot's flags are still 0.
void expect_untouched(const SimulatorRunner& r)
{
    const SimulatedPanelValues v = r.panel.values();
    EXPECT_EQ(v.simulated_outputs, OutputStates{});
    for (int slot = 0; slot < logic_timer_slot_count; ++slot) EXPECT_EQ(r.timers.slot(slot).flags, 0) << slot;
}

} // namespace

TEST(SimulatorBuiltins, TablesHoldTheirNamesInOrder)
{
    // builtin_table must hold exactly these names at these indexes, and find_builtin must return
    // the address of the matching entry rather than a copy.
    const char* const builtins[] = {"print", "ibox", "geti", "getai", "gett", "geto", "seto", "gbenv",
                                    "tond", "blnk", "pons", "mtod", "tofd", "tonr", "wait"};
    for (std::size_t i = 0; i < std::size(builtins); ++i) {
        EXPECT_EQ(builtin_table[i].name, builtins[i]);
        EXPECT_EQ(find_builtin(builtins[i]), &builtin_table[i]);
    }
    // The entry after the fifteenth has an empty name and ends the table; find_builtin("") still
    // finds nothing, and lookup is case-sensitive, so "Print" fails.
    EXPECT_TRUE(builtin_table[15].name.empty());
    EXPECT_EQ(find_builtin(""), nullptr);
    EXPECT_EQ(find_builtin("Print"), nullptr);

    // find_env_name gives the index into env_table: "gb1" sits at 45 just before "sf" at 46, and
    // unknown or empty names give -1.
    EXPECT_EQ(find_env_name("tk1"), 0);
    EXPECT_EQ(find_env_name("ac"), 18);
    EXPECT_EQ(find_env_name("sf"), 46);
    EXPECT_EQ(find_env_name("gb1"), 45);
    EXPECT_EQ(find_env_name("tk5"), -1);
    EXPECT_EQ(find_env_name(""), -1);
    // Every environment name fits in three characters.
    for (const EnvEntry& e : env_table) EXPECT_LE(std::strlen(e.name), 3u);
}

TEST(SimulatorBuiltins, ReadAndWriteTheSimulatedPanel)
{
    SimulatorRunner r;
    // Input 48 is the highest accepted; geti(49) is refused in the next test.
    r.panel.set_input(48, true);
    r.panel.set_output_box(32, true);
    r.panel.set_analog_input(4321);
    r.panel.set_temperature(2, -17);
    r.run({"int a,b,c,d,e,f;", "main(){", "a=geti(48);", "b=geti(1);", "c=geto(32);", "seto(3,7);",
           "d=gett(2);", "e=getai(1);", "f=geto(1);", "}"});
    // An error of -1 means the run ended without one.
    ASSERT_EQ(r.error(), -1);
    EXPECT_EQ(r.value("a"), 1);
    EXPECT_EQ(r.value("b"), 0);
    EXPECT_EQ(r.value("c"), 1);
    EXPECT_EQ(r.value("d"), -17);
    EXPECT_EQ(r.value("e"), 4321);
    EXPECT_EQ(r.value("f"), 0);
    const OutputStates outputs = r.panel.values().simulated_outputs;
    // geto(32) both returns the box and copies it into the zero-based output 31.
    EXPECT_EQ(outputs[31], 1);   // geto copies the box
    EXPECT_EQ(outputs[2], 1);    // seto(3,7): not 0 is 1
    EXPECT_EQ(outputs[0], 0);
}

TEST(SimulatorBuiltins, NumbersOutOfRangeEndTheRunWithRuntime)
{
    // Each call goes one step outside the accepted range shown elsewhere: inputs 1 to 48, outputs
    // 1 to 32, temperatures 1 to 4 and timer slots 0 to 19.
    const char* const calls[] = {"x=geti(0);", "x=geti(49);", "x=geto(33);", "seto(0,1);", "seto(33,1);",
                                 "x=gett(0);", "x=gett(5);", "x=tond(20,1,0,1);", "x=tond(-1,1,0,1);",
                                 "x=tonr(20,1,0,1);"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        SimulatorRunner r;
        // With output box 1 set, a geto that ran and copied it would also show in the outputs that
        // expect_untouched checks.
        r.panel.set_output_box(1, true);
        r.run({"int x;", "main(){", call, "seto(1,1);", "}"});
        EXPECT_EQ(r.error(), runtime_error);
        EXPECT_EQ(r.value("x"), 0);   // the builtin gave 0
        expect_untouched(r);          // and the run ended before seto(1,1)
    }
}

TEST(SimulatorBuiltins, ArgumentsThatDoNotParseActOnNothing)
{
    struct Case { const char* call; int error; };
    // Each malformed call fails while its arguments are parsed, with its own error code and before
    // anything is written.
    const Case cases[] = {
        {"seto 1,1);", static_cast<int>(ScriptError::parentheses_expected)},
        {"seto(1 1);", static_cast<int>(ScriptError::quote_expected)},
        {"seto(1,1;", static_cast<int>(ScriptError::parentheses_expected)},
        {"x=ibox(5);", static_cast<int>(ScriptError::syntax_error)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        SimulatorRunner r;
        r.run({"int x;", "main(){", c.call, "}"});
        EXPECT_EQ(r.error(), c.error);
        expect_untouched(r);
        // ibox given a number where its prompt belongs asks the view nothing.
        EXPECT_TRUE(r.view.questions().empty());
    }
}

TEST(SimulatorBuiltins, PrintWritesTheTextThatTheNextViewShows)
{
    struct Case { const char* call; const char* shown; };
    const Case cases[] = {{"print(\"T=\",21);", "T=21"}, {"print(5);", "5"}, {"print(\"x\",-3);", "x-3"},
                          {"print(\"\xB3\xF3" "d" "\x9F\");", "łódź"}};   // code-page bytes from the script
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        SimulatorRunner r;
        // wait(0) yields once, so the view gets a snapshot whose print text must already be the
        // printed one.
        r.run({"main(){", c.call, "wait(0);", "}"});
        ASSERT_EQ(r.error(), -1);
        EXPECT_EQ(r.panel.values().print_text, c.shown);
        const auto snapshots = r.view.snapshots();
        ASSERT_FALSE(snapshots.empty());
        EXPECT_EQ(snapshots.front().print_text, c.shown);
    }
}

TEST(SimulatorBuiltins, IboxAsksTheViewAndDefaultsToZero)
{
    SimulatorRunner r;
    // One answer is queued, so the first ibox gets 42 and the second finds the queue empty.
    r.view.answer_next(42);
    r.run({"int a,b;", "main(){", "a=ibox(\"Podaj\",7);", "b=ibox(\"Ile\");", "}"});
    ASSERT_EQ(r.error(), -1);
    EXPECT_EQ(r.value("a"), 42);
    EXPECT_EQ(r.value("b"), 0);   // no answer queued: the default shown
    const auto questions = r.view.questions();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].prompt, "Podaj");
    EXPECT_EQ(questions[0].default_value, 7);
    // ibox with only a prompt offers 0 as its default.
    EXPECT_EQ(questions[1].default_value, 0);
}

TEST(SimulatorBuiltins, GbenvBindsFlagsAndScheduleStates)
{
    SimulatorRunner r;
    // schedule_timers is global state shared across tests, so it is cleared here and restored at
    // the end.
    std::memset(schedule_timers, 0, sizeof schedule_timers);
    // At 12:00 the daily timer of row 0 is on, so tk1 becomes 1; at 20:00 in the second run it is
    // off and tk1 becomes 0.
    publish_daily_timer(0, 8, 16);
    r.clock.set_wall_time(local_time(2026, 3, 4, 12, 0, 0));
    r.panel.set_env_box(19, true);    // ac
    // Box 4 is env entry 3, a schedule row: setting its box leaves env_table[3] at 0 because the
    // schedule state comes from the timers.
    r.panel.set_env_box(4, true);     // a schedule row: no check box
    r.run({"int tk1,tk2,ac,af,sf,q;", "main(){", "q=7;", "gbenv();", "}"});
    ASSERT_EQ(r.error(), -1);
    EXPECT_EQ(r.value("tk1"), 1);
    EXPECT_EQ(r.value("tk2"), 0);
    EXPECT_EQ(r.value("ac"), 1);
    EXPECT_EQ(r.value("af"), 0);
    // q is no environment name, so gbenv leaves its 7 alone.
    EXPECT_EQ(r.value("q"), 7);
    // gbenv also writes the bound values into env_table itself, not only into the script's
    // variables.
    EXPECT_EQ(env_table[0].value, 1);
    EXPECT_EQ(env_table[18].value, 1);
    EXPECT_EQ(env_table[3].value, 0);
    const SimulatedPanelValues v = r.panel.values();
    EXPECT_EQ(v.schedule_states, (std::array<std::int8_t, 4>{1, 0, 0, 0}));

    // A second run on the same runner with a later clock: gbenv overwrites tk1's 5 with the
    // now-off schedule state.
    r.clock.set_wall_time(local_time(2026, 3, 4, 20, 0, 0));
    r.run({"int tk1;", "main(){", "tk1=5;", "gbenv();", "}"});
    EXPECT_EQ(r.value("tk1"), 0);
    std::memset(schedule_timers, 0, sizeof schedule_timers);
    publish_schedule_timers();
}

// Each yield sleeps 20 ms and 10 ms and then shows the run; wait adds its rounds of ms / 10.
TEST(SimulatorBuiltins, WaitAndYieldPaceTheRun)
{
    struct Case { const char* call; int updates; std::uint64_t slept; };
    // Worked example: wait(100) adds 100 / 10 = 10 rounds of 10 ms, so 11 * 30 + 100 = 430 ms
    // slept; any value under 10, zero or below adds nothing.
    const Case cases[] = {
        {"wait(-5);", 10 + 1, 11 * 30},              // ten yields and no sleep of its own
        {"wait(0);", 10 + 1, 11 * 30},
        {"wait(100);", 10 + 1, 11 * 30 + 10 * 10},
        {"wait(9);", 10 + 1, 11 * 30},               // 9 / 10 is 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        SimulatorRunner r;
        r.run({"main(){", c.call, "}"});
        ASSERT_EQ(r.error(), -1);
        EXPECT_EQ(r.view.update_count(), static_cast<std::size_t>(c.updates));
        EXPECT_EQ(r.clock.slept_ms(), c.slept);
    }
}

TEST(SimulatorBuiltins, TimerBlocksStepTheSlots)
{
    SimulatorRunner r;
    // tond on slot 0 returns 0 and leaves state 1 in the slot; pons on slot 19, the last accepted,
    // returns 1 and starts the slot running.
    r.run({"int a,b;", "main(){", "a=tond(0,1,0,0);", "b=pons(19,1,0,5);", "}"});
    ASSERT_EQ(r.error(), -1);
    EXPECT_EQ(r.value("a"), 0);
    EXPECT_EQ(r.value("b"), 1);
    EXPECT_EQ(r.timers.slot(0).state(), 1);
    EXPECT_TRUE(r.timers.slot(19).running());
    // The last argument 5 shows as 50 remaining in the slot.
    EXPECT_EQ(r.timers.slot(19).remaining, 50);
}

TEST(SimulatorBuiltins, PanelStateSnapshotsShowCountersAndMarkers)
{
    SimulatorRunner r;
    // Counters and markers are optionals: the declared l1 and l8 fill slots 0 and 7, the
    // undeclared l2 leaves slot 1 empty, and m1=3 shows as true.
    r.run({"int l1,l8,l9,m1,m16,m17,l01;", "main(){", "l1=5;", "l8=-2;", "m1=3;", "m16=0;", "l9=1;", "}"});
    ASSERT_EQ(r.error(), -1);
    const SimulatorSnapshot s = r.host.snapshot();
    EXPECT_EQ(s.counters[0], 5);
    EXPECT_EQ(s.counters[7], -2);
    EXPECT_FALSE(s.counters[1].has_value());
    EXPECT_EQ(s.markers[0], true);
    EXPECT_EQ(s.markers[15], false);
    EXPECT_FALSE(s.markers[1].has_value());
}
