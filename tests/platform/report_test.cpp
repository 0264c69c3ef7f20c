#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "platform/report.h"
#include "support/fake_clock.h"
#include "support/recording_reporter.h"

struct VersionCase { int n; const char* text; };
const VersionCase version_cases[] = {
    {18, "1.8"}, {0, "0.0"}, {5, "0.5"}, {120, "12.0"}, {255, "25.5"},
};

TEST(VersionText, IntegerTenthsWithPoint)
{
    for (const VersionCase& c : version_cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(version_text(c.n), c.text);
    }
}

TEST(WaitWithMessages, EndsAfterMoreThanMsAcrossTheTickWrap)
{
    FakeClock fake(0xFFFFFF00u);   // 256 ms before the 32-bit wrap
    const std::uint32_t elapsed = wait_with_messages(1000);
    EXPECT_GT(elapsed, 1000u);
    EXPECT_LT(elapsed, 1100u);
}

TEST(WaitWithMessages, ZeroStillWaitsForOneTick)
{
    FakeClock fake(5);
    EXPECT_GE(wait_with_messages(0), 1u);
}

TEST(LogMessage, StampsTheLineWithTheTimeOfDay)
{
    RecordingReporter reporter;
    log_message("Połączono");
    ASSERT_EQ(reporter.log_lines().size(), 1u);
    EXPECT_TRUE(std::regex_match(reporter.log_lines()[0], std::regex(R"(\d\d:\d\d:\d\d Połączono)")))
        << reporter.log_lines()[0];
}

TEST(Reporting, WithoutReporterEverythingIsDroppedAndQuestionsAnswerNo)
{
    set_status("x");
    show_message("c", "l", true);
    EXPECT_FALSE(ask_yes_no("?", "q"));
}

TEST(Reporting, WorkerCallsReachTheReporter)
{
    RecordingReporter reporter;
    reporter.answer_next(true);
    bool answer = false;
    std::thread worker([&] {
        set_status("from worker");
        answer = ask_yes_no("Czy?", "Pytanie");
    });
    worker.join();
    EXPECT_EQ(reporter.last_status(), "from worker");
    EXPECT_TRUE(answer);
}
