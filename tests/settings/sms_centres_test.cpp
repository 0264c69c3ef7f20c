/*
 * Checks how an SMS-centre file of "number#name#" lines becomes a table. parse_sms_centres numbers
 * the lines as entries from 1, makes one list item per name with the entry it came from, and
 * counts the lines. sms_centre_number maps a chosen item back to its entry's number, and falls
 * back to the empty entry 0. Table-driven cases cover line endings, empty lines, several names on
 * one line and code-page text. Separate tests cover the cap at entry 199, no choice, and
 * read_sms_centres on an absent file and a present one.
 */
#include <gtest/gtest.h>

#include "settings/sms_centres.h"
#include "support/temp_program_folder.h"

namespace {

// One expected list item: the shown name, the entry (its line, counted from 1) and the number
// copied when the item is chosen.
struct ItemView { const char* name; int entry; const char* number; };

struct CentreFileCase {
    const char* name;
    std::string bytes;
    int count;
    std::vector<ItemView> items;   // each item with its entry and the number a choice copies
};

// Line i reads "+48" followed by i, then "#Op" followed by i, so the cap test can check entry
// 199's number directly.
std::string many_lines(int lines)
{
    std::string s;
    for (int i = 1; i <= lines; ++i) s += "+48" + std::to_string(i) + "#Op" + std::to_string(i) + "#\n";
    return s;
}

const std::vector<CentreFileCase>& centre_file_cases()
{
    static const std::vector<CentreFileCase> cases = {
        {"two lines ending in a line break", "+48601000310#Plus#\n+48602951111#Era#\n", 3,
         {{"Plus", 1, "+48601000310"}, {"Era", 2, "+48602951111"}}},
        {"two lines without a final line break", "+48601000310#Plus#\n+48602951111#Era#", 2,
         {{"Plus", 1, "+48601000310"}, {"Era", 2, "+48602951111"}}},
        {"two names on a line: both listed, the second kept", "+48601#Plus#Polsat#\n+48602#Era#\n", 3,
         {{"Plus", 1, "+48601"}, {"Polsat", 1, "+48601"}, {"Era", 2, "+48602"}}},
        {"an empty line keeps its entry and makes no item", "+48601#Plus#\n\n+48603#Orange#\n", 4,
         {{"Plus", 1, "+48601"}, {"Orange", 3, "+48603"}}},
        {"CR LF: the CR belongs to no field", "+48601#Plus#\r\n+48602#Era#\r\n", 3,
         {{"Plus", 1, "+48601"}, {"Era", 2, "+48602"}}},
        {"code page text becomes UTF-8", "+48601#\xA3\xF3\x64\x9F#\n", 2, {{"Łódź", 1, "+48601"}}},
    };
    return cases;
}

} // namespace

TEST(SmsCentres, FilesGiveEntriesItemsAndCount)
{
    for (const CentreFileCase& c : centre_file_cases()) {
        SCOPED_TRACE(c.name);
        const SmsCentreTable table = parse_sms_centres(c.bytes);
        // count is the number of line breaks plus one, so a final break adds one: 3 with it, 2
        // without, and 4 for a text with an empty middle line and a final break.
        EXPECT_EQ(table.count, c.count);
        // Entry 0 stays empty in every case, and choices with no item fall back to it.
        EXPECT_TRUE(table.entries[0].number.empty());
        ASSERT_EQ(table.items.size(), c.items.size());
        for (std::size_t k = 0; k < c.items.size(); ++k) {
            EXPECT_EQ(table.items[k].name, c.items[k].name);
            EXPECT_EQ(table.items[k].entry, c.items[k].entry);
            EXPECT_EQ(sms_centre_number(table, static_cast<int>(k)), c.items[k].number);
        }
    }
}

TEST(SmsCentres, StopsAtEntry199)
{
    // The 250 lines are cut at entry 199, giving 199 items and a count of 200. Choosing index 199
    // therefore finds no item and returns the empty entry 0.
    const SmsCentreTable table = parse_sms_centres(many_lines(250));
    EXPECT_EQ(table.count, 200);
    ASSERT_EQ(table.items.size(), 199u);
    EXPECT_EQ(table.items.back().entry, 199);
    EXPECT_EQ(table.entries[199].number, "+48199");
    EXPECT_EQ(sms_centre_number(table, 198), "+48199");
    EXPECT_EQ(sms_centre_number(table, 199), "");   // no such item: entry 0
}

TEST(SmsCentres, NoChoiceGivesTheEmptyEntry)
{
    const SmsCentreTable table = parse_sms_centres("+48601#Plus#\n");
    EXPECT_EQ(sms_centre_number(table, -1), "");
}

TEST(SmsCentres, MissingFileReadsNothing)
{
    TempProgramFolder folder;
    // read_sms_centres gives no table when the file is absent. folder.data() is the folder that
    // write's "data/" path lands in, as the second read shows.
    EXPECT_FALSE(read_sms_centres(folder.data() / "smscenter.txt").has_value());
    folder.write("data/smscenter.txt", "+48601#Plus#\n");
    const auto table = read_sms_centres(folder.data() / "smscenter.txt");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->items.size(), 1u);
}
