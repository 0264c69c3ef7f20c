// format_number: rounding to significant digits, decimals, no exponent, no "-0", and the same
// text whatever the process locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "platform/number_format.h"

namespace {

struct NumberCase {
    const char* name;
    double value;
    int significant;
    int decimals;
    const char* shown;
};

// Each row rounds to significant digits first and then cuts to the decimals, so 12.345 at three
// digits gives 12.3; a whole value is padded, 12 becoming 12.0.
const NumberCase number_cases[] = {
    {"line value 4.7 kOhm", 4.7, 3, 1, "4.7"},
    {"float temperature 84.9", double(84.9f), 3, 1, "84.9"},
    {"whole value gets its decimal", 12, 3, 1, "12.0"},
    {"three digits leave no decimal", 123.4, 3, 1, "123"},
    {"four digits round to three", 1234.5, 3, 1, "1230"},
    {"rounding up adds a digit", 9.96, 3, 1, "10.0"},
    {"two decimals", 1.234, 3, 2, "1.23"},
    {"two decimals cut to one", 12.345, 3, 2, "12.3"},
    {"scaled analog value", double(12345.67f), 6, 1, "12345.7"},
    {"negative rounding to zero has no sign", -0.04, 3, 1, "0.0"},
    {"negative value keeps its sign", -0.5, 3, 1, "-0.5"},
    {"negative zero", -0.0, 3, 1, "0.0"},
    {"small value", 0.01234, 3, 1, "0.0"},
    {"large value has no exponent", 1.5e20, 3, 1, "150000000000000000000"},
    {"an exact tie goes to even, as printf", 2.25, 2, 1, "2.2"},
    {"0.15 is stored below the tie", 0.15, 1, 1, "0.1"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), 3, 1, "???"},
    {"infinity", std::numeric_limits<double>::infinity(), 3, 1, "???"},
    {"minus infinity", -std::numeric_limits<double>::infinity(), 3, 1, "???"},
};

// Shared by both tests, so the same rows run under the starting locale and under a comma-decimal
// one.
void expect_table()
{
    for (const NumberCase& c : number_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(format_number(c.value, c.significant, c.decimals), c.shown);
    }
}

TEST(FormatNumber, RoundsToSignificantDigitsThenDecimals) { expect_table(); }

TEST(FormatNumber, IgnoresACommaDecimalLocale)
{
    // The name is copied because the string setlocale returns may be overwritten by the calls that
    // follow.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    // Locale names differ between systems, so several are tried and the first one setlocale
    // accepts is kept; a refused name leaves the locale unchanged.
    for (const char* name : {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen) GTEST_SKIP() << "no comma-decimal locale is installed";
    SCOPED_TRACE(chosen);
    expect_table();
    // The EXPECT checks don't return early, so this restore runs after every table row; when
    // skipping, nothing was changed.
    std::setlocale(LC_ALL, before.c_str());
}

} // namespace
