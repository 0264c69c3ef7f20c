// Placeholder substitution for texts by key: never a printf format.
#include <gtest/gtest.h>

#include "platform/text_fill.h"

// fill_text replaces exactly the conversions that text_placeholders names (the language file's
// check compares those between languages).
TEST(TextFill, ReplacesConversionsInOrderAndKeepsStrayPercents)
{
    using Found = std::vector<std::string_view>;
    struct FillCase { const char* name; const char* pattern; std::string expected; Found placeholders; };
    const FillCase cases[] = {
        {"one %s", "Plik odczytany, nazwa: %s", "Plik odczytany, nazwa: x.tvq", {"%s"}},
        {"a float conversion", "Program: %1.1f", "Program: x.tvq", {"%1.1f"}},
        {"two values in order", "%s and %02X", "x.tvq and 2.3", {"%s", "%02X"}},
        {"%% is a percent", "100%% %s", "100% x.tvq", {"%s"}},
        {"percent before a blank stays", "50% off", "50% off", {}},
        {"trailing percent stays", "ends in %", "ends in %", {}},
        {"more placeholders than values", "%s %s %s", "x.tvq 2.3 %s", {"%s", "%s", "%s"}},
        {"%n is no conversion here", "%n%s", "%nx.tvq", {"%s"}},
        {"%%% then a conversion", "%%%i", "%x.tvq", {"%i"}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fill_text(c.pattern, {"x.tvq", "2.3"}), c.expected);
        EXPECT_EQ(text_placeholders(c.pattern), c.placeholders);
    }
}
