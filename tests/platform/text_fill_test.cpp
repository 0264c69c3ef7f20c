// Placeholder substitution for texts by key: never a printf format.
#include <gtest/gtest.h>

#include "platform/text_fill.h"

TEST(TextFill, ReplacesConversionsInOrderAndKeepsStrayPercents)
{
    struct FillCase { const char* name; const char* pattern; std::string expected; };
    const FillCase cases[] = {
        {"one %s", "Plik odczytany, nazwa: %s", "Plik odczytany, nazwa: x.tvq"},
        {"a float conversion", "Program: %1.1f", "Program: x.tvq"},
        {"two values in order", "%s and %02X", "x.tvq and 2.3"},
        {"%% is a percent", "100%% %s", "100% x.tvq"},
        {"percent before a blank stays", "50% off", "50% off"},
        {"trailing percent stays", "ends in %", "ends in %"},
        {"more placeholders than values", "%s %s %s", "x.tvq 2.3 %s"},
        {"%n is no conversion here", "%n%s", "%nx.tvq"},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fill_text(c.pattern, {"x.tvq", "2.3"}), c.expected);
    }
}
