// Text fields: conversion into the code page, cutting, the NUL, and the zero bytes after it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/code_page.h"
#include "image/text_field.h"

namespace {
// Copies all size bytes of a char field as unsigned values, NULs and whatever follows them
// included, so expectations such as 0xB3 compare and print as byte values.
std::vector<std::uint8_t> field_bytes(const char* field, std::size_t size)
{
    return {reinterpret_cast<const std::uint8_t*>(field), reinterpret_cast<const std::uint8_t*>(field) + size};
}
} // namespace

TEST(TextField, StoresConvertedTextAndZerosToTheFieldsEnd)
{
    struct FieldCase {
        const char* name;
        const char* text;
        bool lossless;
        std::vector<std::uint8_t> bytes;   // the whole 6-byte field (n = 5), pre-filled with 0xAA
    };
    // Each case writes into a 6-byte field with n = 5: at most 5 converted bytes, then zeros
    // through index 5. Cutting "ABCDEF" still returns true; only the cases where a character turns
    // into '?' return false.
    const FieldCase cases[] = {
        {"empty text: all zero", "", true, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"exactly n bytes", "ABCDE", true, {'A', 'B', 'C', 'D', 'E', 0x00}},
        {"n + 1 bytes are cut to n", "ABCDEF", true, {'A', 'B', 'C', 'D', 'E', 0x00}},
        {"Polish letter in CP1250", "Zły", true, {0x5A, 0xB3, 0x79, 0x00, 0x00, 0x00}},
        {"character CP1250 lacks becomes ?", "a€b☃", false, {'a', 0x80, 'b', '?', 0x00, 0x00}},
        {"invalid UTF-8 becomes ?", "a\xFF" "b", false, {'a', '?', 'b', 0x00, 0x00, 0x00}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        char field[6];
        // The 0xAA fill shows any byte left unwritten; no expected vector holds 0xAA, so every
        // byte after the text must be zeroed.
        std::memset(field, 0xAA, sizeof field);
        EXPECT_EQ(text_to_field(c.text, field, 5), c.lossless);
        EXPECT_EQ(field_bytes(field, sizeof field), c.bytes);
    }
}

TEST(TextField, ShortenedPasswordLeavesNoOldTail)
{
    char field[17];
    // The long text goes in first so that its bytes would still sit behind "abcd" if the zero fill
    // were missing; the expected array is zero from index 4 through 16.
    text_to_field("Secret-Password1", field);
    text_to_field("abcd", field);
    std::vector<std::uint8_t> expected(sizeof field, 0);
    std::memcpy(expected.data(), "abcd", 4);
    EXPECT_EQ(field_bytes(field, sizeof field), expected);
}

TEST(TextField, EmptyBufferIsRefusedUntouched)
{
    char guard = 'x';
    // A zero-length span over the guard leaves no room even for the NUL, so the call returns false
    // and the byte under the pointer keeps 'x'.
    EXPECT_FALSE(wide_to_ansi("abc", std::span<char>(&guard, 0)));
    EXPECT_EQ(guard, 'x');
}

TEST(TextField, ReadsAtMostTheFieldWhenTheNulIsMissing)
{
    const char field[4] = {'Z', static_cast<char>(0xB3), 'y', 'X'};   // no NUL
    // With no NUL in the 4 bytes, field_text stops at the array's end; 0xB3 comes back as ł,
    // converted from the code page.
    EXPECT_EQ(field_text(field), "ZłyX");
    const char short_text[4] = {'a', 0, 'b', 'c'};
    EXPECT_EQ(field_text(short_text), "a");
}

TEST(TextField, FullFieldTakesItsWholeSizeAndNeverSpills)
{
    struct FullCase {
        const char* name;
        const char* text;
        std::vector<std::uint8_t> bytes;   // a 5-byte field between two guard bytes, all 0xAA
    };
    const FullCase cases[] = {
        {"shorter text: its NUL and zeros", "AB", {0xAA, 'A', 'B', 0x00, 0x00, 0x00, 0xAA}},
        {"exactly the field: no NUL", "ABCDE", {0xAA, 'A', 'B', 'C', 'D', 'E', 0xAA}},
        {"longer text is cut to the field", "ABCDEFG", {0xAA, 'A', 'B', 'C', 'D', 'E', 0xAA}},
        {"empty text: all zero", "", {0xAA, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAA}},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[7];
        std::memset(buffer, 0xAA, sizeof buffer);
        // The span covers buffer[1..5], and the guards at indices 0 and 6 keep 0xAA in every case;
        // a text of exactly 5 bytes fills the span with no NUL.
        EXPECT_TRUE(text_to_full_field(c.text, std::span<char>(buffer + 1, 5)));
        EXPECT_EQ(field_bytes(buffer, sizeof buffer), c.bytes);
        EXPECT_EQ(field_text(std::span<const char>(buffer + 1, 5)), std::string(c.text).substr(0, 5));
    }
}
