// cell_number_test.cpp - the one rule for the number in a grid cell.
#include "settings/cell_number.h"

#include <gtest/gtest.h>

namespace {

TEST(CellNumber, ClampsToTheFieldAndRefusesOtherText)
{
    constexpr NumberRange byte = NumberRange::of<std::uint8_t>();
    constexpr NumberRange word = NumberRange::of<std::uint16_t>();
    constexpr NumberRange dword = NumberRange::of<std::uint32_t>();
    constexpr NumberRange signed_dword = NumberRange::of<std::int32_t>();
    struct Case { const char* text; NumberRange range; std::optional<std::int64_t> value; };
    const Case cases[] = {
        {"120", byte, 120},
        {" 42 ", byte, 42},
        {"\t7\r\n", byte, 7},
        {"+7", byte, 7},
        {"", byte, 0},
        {"   ", word, 0},
        {"", {1, 12}, 1},                                // an empty cell is 0, clamped too
        {"300", byte, 255},                              // clamped, not cut to 44
        {"65536", word, 65535},                          // clamped, not cut to 0
        {"-1", byte, 0},
        {"-1", dword, 0},                                // not 0xFFFFFFFF
        {"-1", signed_dword, -1},
        {"-99999999999", signed_dword, -2147483648},
        {"99999999999999999999999", dword, 4294967295},  // more digits than any field
        {"13", {1, 12}, 12},
        {"4096", 4095u, 4095},                           // a maximum alone: 0 to it
        {"abc", word, std::nullopt},
        {"12x", word, std::nullopt},
        {"AB12", word, std::nullopt},
        {"1 2", word, std::nullopt},
        {"-", word, std::nullopt},
        {"+-1", word, std::nullopt},
        {"1.5", word, std::nullopt},
        {"٣", word, std::nullopt},                       // a digit of another script
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(cell_number(c.text, c.range), c.value);
    }
}

TEST(CellNumber, BlankIsOnlyBlanks)
{
    EXPECT_TRUE(cell_blank(""));
    EXPECT_TRUE(cell_blank(" \t "));
    EXPECT_FALSE(cell_blank(" 0 "));
    EXPECT_FALSE(cell_blank("x"));
}

} // namespace
