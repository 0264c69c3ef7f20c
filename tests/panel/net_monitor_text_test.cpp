// The network-monitor memo line: the replacements in their order, the dropped last byte, the
// first NUL, the code page and the date under the C locale; and replace_all.
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <string>
#include <vector>

#include "panel/net_monitor_text.h"
#include "support/local_time.h"
#include "support/fake_clock.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the characters of a text into a byte vector, one byte each, with no terminating NUL.
Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

class NetMonitorText : public ::testing::Test {
protected:
    // Fixes the wall time for every test, so each expected line starts with the same date prefix "
    // 03/05/24 14:07:09".
    void SetUp() override { clock.set_wall_time(local_time(2024, 3, 5, 14, 7, 9)); }

    // Passes the whole buffer size as the length, so the formatter drops the buffer's own last
    // byte.
    std::string line(const Bytes& report) { return format_net_monitor_text(report, report.size()); }

    FakeClock clock;
};

TEST_F(NetMonitorText, CellReportOfTheNamedState)
{
    // +CENG: 0,"0260,01"\r\nOK\r\n\r
    const Bytes report = {0x2B, 0x43, 0x45, 0x4E, 0x47, 0x3A, 0x20, 0x30, 0x2C, 0x22, 0x30, 0x32, 0x36,
                          0x30, 0x2C, 0x30, 0x31, 0x22, 0x0D, 0x0A, 0x4F, 0x4B, 0x0D, 0x0A, 0x0D};
    // The trailing CR is the dropped last byte; the reply prefix vanishes, each quote becomes a
    // blank, the OK line becomes one blank, and the CR LF between the value and OK stays.
    EXPECT_EQ(line(report), " 03/05/24 14:07:09  0, 0260,01 \r\n ");
}

TEST_F(NetMonitorText, RulesOfTheText)
{
    // The length is given apart from the report so that a case can pass one shorter or longer than
    // the buffer: "abcdef" with 3 shows "ab", and "abc" with 99 is cut to 3 and then loses its
    // last byte.
    struct TextCase { const char* name; Bytes report; std::size_t length; std::string shown; };
    const TextCase cases[] = {
        {"a closing CR is lost", bytes_of("abc\r"), 4, "abc"},
        {"the last byte goes whatever it is", bytes_of("abcd"), 4, "abc"},
        {"the length counts, not the buffer", bytes_of("abcdef"), 3, "ab"},
        {"a length past the buffer is cut to it", bytes_of("abc"), 99, "ab"},
        {"the text ends at its first NUL", Bytes{'a', 0, 'b', 'c'}, 4, "a"},
        {"empty", Bytes{}, 0, ""},
        {"the command echo goes", bytes_of("AT+CENG?\rx\r"), 11, " x"},
        {"the quote goes before OK", bytes_of("\"OK\r\n\"!"), 7, "   "},
        {"one blank per part, scanning on", bytes_of(" 1,1\r 1,1\r!"), 11, "  "},
        {"a CP1250 letter", Bytes{'z', 0xB9, '!'}, 3, "zą"},
        {"control bytes stay as they are", Bytes{'a', 0x07, 'b', '!'}, 4, "a\x07" "b"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every result begins with the date and time from the fixture's clock, with nothing
        // between them and the text.
        EXPECT_EQ(format_net_monitor_text(c.report, c.length), " 03/05/24 14:07:09" + c.shown);
    }
}

TEST_F(NetMonitorText, DateIgnoresTheProcessLocale)
{
    // Copied into a string because the pointer that setlocale returns may be overwritten by the
    // next setlocale call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    // Without a second installed locale the test would prove nothing, so it is skipped rather than
    // passed.
    if (!chosen) GTEST_SKIP() << "no other locale is installed";
    const std::string shown = line(bytes_of("x!"));
    // Restored before the check, so the following tests run under the locale they started with.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(shown, " 03/05/24 14:07:09x");
}

TEST(ReplaceAll, ReplacesEveryOccurrence)
{
    struct ReplaceCase { const char* name; const char* text; const char* pattern; const char* with; const char* result; };
    const ReplaceCase cases[] = {
        {"every occurrence", "a-b-c", "-", " ", "a b c"},
        {"longer pattern", "OK\r\nOK\r\n", "OK\r\n", " ", "  "},
        {"no overlap: scanning goes on after each", "aaa", "aa", "X", "Xa"},
        {"a replacement holding the pattern does not loop", "aa", "a", "aa", "aaaa"},
        {"an empty pattern changes nothing", "abc", "", "X", "abc"},
        {"nothing found", "abc", "z", "X", "abc"},
        {"empty text", "", "a", "X", ""},
        {"empty replacement", "a\"b\"", "\"", "", "ab"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // "aaa" with "aa" shows the scan resuming after each replaced match, and "aa" with "a"
        // shows it resuming after the inserted text as well.
        EXPECT_EQ(replace_all(c.text, c.pattern, c.with), c.result);
    }
}

} // namespace
