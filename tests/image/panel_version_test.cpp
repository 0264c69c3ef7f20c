// Board identity and version texts on the main window, and the newer-format box.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "image/panel_version.h"
#include "support/configuration_state.h"
#include "support/recording_hooks.h"
#include "support/recording_reporter.h"

namespace {
// A locale with a decimal comma, when the machine has one.
class CommaLocale {
public:
    // Tries each name in turn and stops at the first one setlocale accepts; if none is installed,
    // the locale is left as it was and the test runs without a comma.
    CommaLocale()
    {
        for (const char* name : {"pl_PL.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "pl_PL", "de_DE"})
            if (std::setlocale(LC_ALL, name) != nullptr) break;
    }
    // Puts the C locale back so later tests do not run with a decimal comma.
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
};
} // namespace

TEST(PanelVersion, ShowsUpperCaseBoardAndVersionsWithAPointInAnyLocale)
{
    ConfigurationState state;
    RecordingReporter reporter;
    RecordingHooks hooks;
    CommaLocale locale;
    const std::array<std::uint8_t, 8> board = {0x00, 0x1a, 0xb2, 0xc3, 0xd4, 0xe5, 0xf6, 0xff};
    // Versions are shown in tenths, so 23 becomes 2.3 and 255 becomes 25.5, with a point even
    // under a comma locale; the board bytes are shown as upper-case hex.
    EXPECT_TRUE(check_panel_version(23, 255, 18, board));
    EXPECT_EQ(hooks.events, std::vector<std::string>{"identity 001AB2C3D4E5F6FF | Program: 2.3 | Sprzęt : 25.5"});
    EXPECT_TRUE(reporter.boxes().empty());
}

TEST(PanelVersion, FormatIsComparedSignedAndShownUnsigned)
{
    ConfigurationState state;
    struct FormatCase { const char* name; std::uint8_t format; bool accepted; const char* box; };
    // The format byte is compared as signed against 18, so 0x80 is -128 and 0xFF is -1, both
    // older; 0x7F is 127, which is newer, and its text shows 12.7.
    const FormatCase cases[] = {
        {"18 is this program's", 18, true, nullptr},
        {"19 is newer: box", 19, false, "Wymagana jest wyższa wersja programu LumexaManager v1.9"},
        {"0x80 counts as old", 0x80, true, nullptr},
        {"0xFF counts as old", 0xFF, true, nullptr},
        {"0x7F is newer and shown as 12.7", 0x7F, false, "Wymagana jest wyższa wersja programu LumexaManager v12.7"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reporter in each case keeps boxes from an earlier case out of the count.
        RecordingReporter reporter;
        EXPECT_EQ(check_panel_version(0, 0, c.format, std::array<std::uint8_t, 8>{}), c.accepted);
        const auto boxes = reporter.boxes();
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.box);
        EXPECT_EQ(boxes[0].caption, "Niezgodność wersji oprogramowania.");
        EXPECT_EQ(boxes[0].icon, BoxIcon::error);
    }
}
