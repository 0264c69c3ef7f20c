// The emulated line's virtual time: the program's own sleeps and the emulator's waits count on
// the clock only while the other side waits too, so a command's outcome does not depend on the
// machine's load.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "panel/panel_command.h"
#include "platform/clock.h"
#include "platform/texts.h"
#include "support/configuration_state.h"
#include "support/emulated_line.h"

namespace {

using namespace std::chrono_literals;

// The emulator asks with 'C' every 400 ms while it waits for a request: from the start at 0,
// a sleep of 3000 ms ends with the eight asked at 0, 400, ... 2800 waiting.
TEST(EmulatedLine, TheProgramsSleepIsSpentByThePanelAsking)
{
    ConfigurationState state;
    EmulatedLine line({}, 1, {});
    current_clock().sleep(3000ms);
    int asked = 0;
    while (line.program_end->read_byte(0ms) == 'C') ++asked;
    EXPECT_EQ(asked, 8);
}

struct HeldBackCase {
    const char* name;
    std::chrono::milliseconds delay;
    bool confirmed;
};

// The clock command's status word: the block receiver asks 16 times, 400 ms apart (6.4 s).
const HeldBackCase held_back_cases[] = {
    {"held back within the program's wait", 5000ms, true},
    {"held back past the program's wait", 7000ms, false},
};

TEST(EmulatedLine, AnAnswerHeldBackIsCountedOnTheClock)
{
    for (const HeldBackCase& c : held_back_cases) {
        SCOPED_TRACE(c.name);
        ConfigurationState state;
        EmulatedLine line({}, 1, {});
        line.emulator->set_answer(cmd_set_clock, EmulatorAnswer::normal, c.delay);
        line.stepper.run(cmd_set_clock);
        const std::vector<std::string> statuses = line.stepper.statuses();
        const bool confirmed = std::find(statuses.begin(), statuses.end(), text("IDS_590")) != statuses.end();
        EXPECT_EQ(confirmed, c.confirmed) << testing::PrintToString(statuses);
    }
}

} // namespace
