/*
 * Checks conversion between UTF-8 and CP1250: each direction returns the converted bytes and a
 * lossless flag, which is false once a character has no counterpart or the input is broken, with
 * '?' written in its place.
 */
#include <gtest/gtest.h>

#include "platform/code_page.h"

struct CodePageCase { const char* name; const char* utf8; const char* bytes; bool lossless; };
// Hex escapes are split from a following letter, as in "a\x80" "b?c", because an escape takes
// every hex digit after it and b is one.
const CodePageCase code_page_cases[] = {
    {"ascii unchanged",              "ABC 123",   "ABC 123",          true},
    {"Polish letters in CP1250",     "Łąka źle", "\xA3\xB9ka \x9Fle",  true},
    {"character CP1250 lacks",       "a€b☺c",    "a\x80" "b?c",        false},
    {"broken UTF-8 byte",            "a\xFF" "b", "a?b",               false},
    {"empty",                        "",          "",                  true},
};

TEST(CodePage, ToCp1250)
{
    for (const CodePageCase& c : code_page_cases) {
        SCOPED_TRACE(c.name);
        const CodePageText r = to_code_page(c.utf8);
        EXPECT_EQ(r.bytes, c.bytes);
        EXPECT_EQ(r.lossless, c.lossless);
    }
}

TEST(CodePage, FromCp1250RoundTripsAndMarksUndefinedBytes)
{
    EXPECT_EQ(from_code_page("\xA3\xB9ka").bytes, "Łąka");
    const CodePageText undefined = from_code_page("x\x81y");   // 0x81 is unassigned in CP1250
    EXPECT_EQ(undefined.bytes, "x?y");
    EXPECT_FALSE(undefined.lossless);
}
