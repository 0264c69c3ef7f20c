/*
 * Tests the MMS centre table. parse_mms_centres splits '#'-separated lines into items.
 * store_mms_centre copies a chosen item's seven fields into GeneralOptions at fixed byte offsets.
 * mms_centre_item_for finds the item whose field 4 matches the options, and read_mms_centres loads
 * the table from a file in the program's data folder. Each item keeps the zero-based number of its
 * source line as its entry, so the item index and the entry differ once a line is skipped.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/mms_centres.h"
#include "support/numbered_name.h"
#include "support/temp_program_folder.h"

namespace {

// What one parsed item should hold: the name from its first field and the number of the line it
// came from.
struct ItemView { std::string name; int entry; };

// One table-driven parsing case: the raw file bytes, the items expected in order, and whether the
// parser should report fields beyond the eighth.
struct MmsFileCase {
    const char* name;
    std::string bytes;
    std::vector<ItemView> items;
    bool extra_fields;
};

// Builds a file of valid eight-field lines named C0, C1 and so on, so a test can push the parser
// past its line limit; with 101 lines the last one is C100.
std::string lines_of_centres(int lines)
{
    std::string s;
    for (int i = 0; i < lines; ++i) s += numbered("C", i) + "#a#b#c#d#e#f#g#\n";
    return s;
}

TEST(MmsCentres, ParsesTheFileLineByLine)
{
    // A blank line still uses up a line number, so the line after it gets entry 2. A line with no
    // '#' gives no item, CR and any text after the last '#' are dropped, and the name bytes are
    // expected to be converted from the code page.
    const std::vector<MmsFileCase> cases = {
        {"eight fields", "A#B#C#D#E#F#G#H#\n", {{"A", 0}}, false},
        {"a ninth field is dropped and noted once", "A#B#C#D#E#F#G#H#I#J#\n", {{"A", 0}}, true},
        {"CR LF and text after the last field", "A#B#C#D#E#F#G#H#tail\r\nB#1#\r\n", {{"A", 0}, {"B", 1}}, false},
        {"an empty middle line keeps its entry", "A#1#2#3#4#5#6#7#\n\nC#c1#c2#c3#c4#c5#c6#X#\n",
         {{"A", 0}, {"C", 2}}, false},
        {"a line without a field adds no item", "A#1#\nnothing\nC#3#\n", {{"A", 0}, {"C", 2}}, false},
        {"empty file", "", {}, false},
        {"name in the code page", "\xA3\xF3\x64\x9F#1#\n", {{"Łódź", 0}}, false},
    };
    for (const MmsFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MmsCentreTable table = parse_mms_centres(c.bytes);
        // ASSERT ends the case on a count mismatch, so the index loop below never reads past
        // table.items.
        ASSERT_EQ(table.items.size(), c.items.size());
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(table.items[i].name, c.items[i].name);
            EXPECT_EQ(table.items[i].entry, c.items[i].entry);
        }
        EXPECT_EQ(table.extra_fields, c.extra_fields);
    }
}

TEST(MmsCentres, LinesFromTheHundredthOnAreIgnoredWhole)
{
    // The 101 valid lines take entries 0 to 100 and the X line is the 102nd. Only entries 0 to 99
    // are kept, and the X line's extra fields do not set extra_fields, so lines past the limit are
    // never split.
    const MmsCentreTable table = parse_mms_centres(lines_of_centres(101) + "X#1#2#3#4#5#6#7#8#9#\n");
    ASSERT_EQ(table.items.size(), 100u);
    EXPECT_EQ(table.items.back().name, "C99");
    EXPECT_EQ(table.items.back().entry, 99);
    EXPECT_FALSE(table.extra_fields);
}

TEST(MmsCentres, ChosenCentreFillsTheSevenFieldsByteForByte)
{
    // The name is A, fields 1 to 6 are the next six texts, and field 7 holds "Hij", of which only
    // the first byte is expected to be stored.
    const MmsCentreTable table = parse_mms_centres("A#B\xB9#C#D#E#F#G#Hij#\n");
    GeneralOptions options;
    // The 0xAA fill makes any byte written past a text and its NUL visible in the checks below.
    std::memset(&options, 0xAA, sizeof options);
    ASSERT_TRUE(store_mms_centre(table, 0, options));
    const auto* opt = reinterpret_cast<const unsigned char*>(&options);
    const auto text_at = [&](std::size_t offset) { return std::string(reinterpret_cast<const char*>(opt + offset)); };
    EXPECT_EQ(text_at(159), "B\xB9");   // one CP1250 byte arrives unchanged
    EXPECT_EQ(text_at(143), "C");
    EXPECT_EQ(text_at(127), "D");
    EXPECT_EQ(text_at(191), "E");
    EXPECT_EQ(text_at(223), "F");
    EXPECT_EQ(text_at(239), "G");
    EXPECT_EQ(opt[245], 'H');
    // B, the 0xB9 byte and the NUL occupy 159 to 161, so 162 must keep the fill; 126 lies just
    // before field 3 and 246 just after field 7.
    EXPECT_EQ(opt[162], 0xAA);          // only the text and its NUL are written
    EXPECT_EQ(opt[126], 0xAA);
    EXPECT_EQ(opt[246], 0xAA);
}

TEST(MmsCentres, ItemsStandForTheirOwnEntry)
{
    const MmsCentreTable table = parse_mms_centres("A#1#2#3#4#5#6#7#\n\nC#c1#c2#c3#c4#c5#c6#X#\n");
    GeneralOptions options{};
    // Stores are addressed by item index, not by entry: index 1 is the C line from entry 2, and
    // index 2 is past the end, as is -1.
    ASSERT_TRUE(store_mms_centre(table, 1, options));
    EXPECT_STREQ(options.mms_field1, "c1");
    EXPECT_EQ(options.mms_field7, 'X');
    EXPECT_FALSE(store_mms_centre(table, 2, options));
    EXPECT_FALSE(store_mms_centre(table, -1, options));
}

TEST(MmsCentres, EmptyFieldSevenStoresZero)
{
    // The eighth field is empty between the last two '#', so field 7 becomes NUL instead of
    // keeping the 0xAA fill.
    const MmsCentreTable table = parse_mms_centres("A#1#2#3#4#5#6##\n");
    GeneralOptions options;
    std::memset(&options, 0xAA, sizeof options);
    ASSERT_TRUE(store_mms_centre(table, 0, options));
    EXPECT_EQ(options.mms_field7, '\0');
}

TEST(MmsCentres, LongTextsAreCutToTheirFields)
{
    // The 40-character texts overrun their fields, so field 1 keeps 31 characters, field 2 keeps
    // 15 and field 6 keeps 5, each followed by a NUL.
    const std::string long40(40, 'x');
    const MmsCentreTable table = parse_mms_centres("A#" + long40 + "#" + long40 + "#3#" + long40 + "#5#123456789#7#\n");
    GeneralOptions options{};
    ASSERT_TRUE(store_mms_centre(table, 0, options));
    EXPECT_EQ(std::string(options.mms_field1), std::string(31, 'x'));
    EXPECT_EQ(std::string(options.mms_field2), std::string(15, 'x'));
    EXPECT_EQ(std::string(options.mms_field6), "12345");
    // A centre saved from a long field 4 is found again.
    EXPECT_EQ(mms_centre_item_for(table, options), 0);
}

TEST(MmsCentres, StoredCentreIsLookedUpByFieldFour)
{
    // B and D share the field-4 text "4b", and the blank third line makes D item 2, so the
    // expected 1 shows the lookup returns the first matching item index.
    const MmsCentreTable table = parse_mms_centres("A#1#2#3#4a#5#6#7#\nB#1#2#3#4b#5#6#7#\n\nD#1#2#3#4b#5#6#7#\n");
    struct Case { const char* name; std::string field4; std::optional<int> item; };
    const std::vector<Case> cases = {
        {"first entry", "4a", 0},
        {"first of two equal entries", "4b", 1},
        {"no match", "4z", std::nullopt},
        {"empty text selects none", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeneralOptions options{};
        // No NUL is copied, but options{} zeroed the whole struct. The empty case leaves field 4
        // empty, which must match no item.
        std::memcpy(options.mms_field4, c.field4.data(), c.field4.size());
        EXPECT_EQ(mms_centre_item_for(table, options), c.item);
    }
    GeneralOptions unterminated;
    std::memset(&unterminated, 'y', sizeof unterminated);   // no NUL anywhere: read within the field
    EXPECT_EQ(mms_centre_item_for(table, unterminated), std::nullopt);
}

TEST(MmsCentres, ReadsFromAFileOrReportsItMissing)
{
    TempProgramFolder folder;
    // Before the file is written, the reader returns an empty optional rather than an empty table.
    EXPECT_FALSE(read_mms_centres(folder.data() / "mmscdata.txt").has_value());
    folder.write("data/mmscdata.txt", "A#1#\n");
    const auto table = read_mms_centres(folder.data() / "mmscdata.txt");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->items.size(), 1u);
}

} // namespace
