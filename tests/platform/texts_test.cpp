#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "support/temp_program_folder.h"
#include "platform/texts.h"
#include "platform/whole_file.h"

namespace {
struct TextsFixture : testing::Test {
    void TearDown() override
    {
        reset_texts_to_builtin();
        set_active_language(language_polish);
    }
};
} // namespace

using Texts = TextsFixture;

TEST_F(Texts, BuiltInPolishAndEnglish)
{
    EXPECT_EQ(text_in(language_polish, "IDS_4"), "Błąd");
    EXPECT_EQ(text_in(language_english, "IDS_4"), "Error");
    EXPECT_EQ(text("no such key"), "no such key");
}

TEST_F(Texts, FallsBackToEnglishThenPolish)
{
    load_language_text("key\tpl\ten\tit\n"
                       "A\tpa\tea\tia\n"
                       "B\tpb\teb\n"
                       "C\tpc\n");
    set_active_language(language_italian);
    EXPECT_EQ(text("A"), "ia");
    EXPECT_EQ(text("B"), "eb");
    EXPECT_EQ(text("C"), "pc");
}

// A language file that lacks a key shows the built-in text, never the key.
TEST_F(Texts, KeyMissingFromTheFileKeepsItsBuiltInText)
{
    load_language_text("key\tpl\ten\tit\tde\n"
                       "OTHER\tinny\tother\taltro\tandere\n");
    set_active_language(language_german);
    EXPECT_EQ(text("IDS_4"), "Error");
    set_active_language(language_polish);
    EXPECT_EQ(text("IDS_4"), "Błąd");
}

TEST_F(Texts, BadLinesAreSkippedAndTheRestLoads)
{
    const LanguageFileResult r = load_language_text("key\tpl\ten\n"
                                                    "ONLYKEY\n"
                                                    "BAD\tzły \\q\tbad\n"
                                                    "GOOD\tlinia\\tdruga\\n\\\\\tline\r\n");
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.lines_skipped, 2);
    EXPECT_EQ(text_in(language_polish, "GOOD"), "linia\tdruga\n\\");
    EXPECT_EQ(text_in(language_polish, "BAD"), "BAD");
    EXPECT_EQ(text_in(language_polish, "IDS_4"), "Błąd");   // built-in text stands
}

// Comment lines and blank lines may stand anywhere, before the header too; a '#' inside a text
// is text.
TEST_F(Texts, CommentAndBlankLinesAreSkippedAnywhere)
{
    const LanguageFileResult r = load_language_text("\xEF\xBB\xBF# the texts\n"
                                                    "#\twith a tab\n"
                                                    "\n"
                                                    "key\tpl\ten\n"
                                                    "# same: A\r\n"
                                                    "A\t#1 pa\t#1 ea\n"
                                                    "\r\n");
    EXPECT_EQ(r.lines_skipped, 0);
    EXPECT_EQ(text_in(language_english, "A"), "#1 ea");
    const std::vector<std::string> keys = text_keys();
    for (const char* not_a_key : {"key", "# the texts", "#", "# same: A"})
        EXPECT_EQ(std::count(keys.begin(), keys.end(), not_a_key), 0) << not_a_key;
}

// The rows as the loader reads them, with the line of each, and the lines it cannot use.
TEST_F(Texts, RowsNameTheirLinesAndTheBadOnes)
{
    const LanguageFileRows read = read_language_rows("# c\n"
                                                     "key\tpl\ten\tit\tde\tcs\tsv\tsk\n"
                                                     "A\tpa\tea\n"
                                                     "A\tagain\n"
                                                     "B\t1\t2\t3\t4\t5\t6\t7\tan eighth\n"
                                                     "\tno key\n"
                                                     "C\tzły \\q\n"
                                                     "D\t\t\\n\n");
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[0].line, 3);
    EXPECT_EQ(read.rows[0].texts, (std::vector<std::string>{"pa", "ea"}));
    EXPECT_EQ(read.rows[1].key, "A");
    EXPECT_EQ(read.rows[2].key, "D");
    EXPECT_EQ(read.rows[2].texts, (std::vector<std::string>{"", "\n"}));
    EXPECT_EQ(read.bad_lines, (std::vector<int>{5, 6, 7}));
}

TEST_F(Texts, MissingFileKeepsBuiltIn)
{
    TempProgramFolder folder;
    EXPECT_FALSE(load_language_file(folder.data() / "lang_strings.sil").loaded);
    EXPECT_EQ(text_in(language_english, "IDS_381"), "Information");
}

// The shipped file answers every lookup of its keys, its empty texts by its own English and
// Polish, so the built-in table is never parsed beside it (and one parsed before it is let go).
// A key the file lacks, and no file at all, still reach the built-in texts.
TEST_F(Texts, BuiltInTableIsParsedOnlyWhenALookupNeedsIt)
{
    const std::optional<std::string> shipped = read_whole_file(source_dir() / "data" / "lang_strings.sil");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(text_in(language_english, "IDS_4"), "Error");   // no file yet: the built-in table answers
    EXPECT_TRUE(builtin_texts_held());

    ASSERT_TRUE(load_language_text(*shipped).loaded);
    EXPECT_FALSE(builtin_texts_held());
    for (const LanguageFileRow& row : read_language_rows(*shipped).rows) {
        for (int language = 1; language <= language_count; ++language) {
            const auto column = [&row](int l) {
                const std::size_t i = static_cast<std::size_t>(l - 1);
                return i < row.texts.size() ? row.texts[i] : std::string();
            };
            std::string expected = column(language);
            if (expected.empty()) expected = column(language_english);
            if (expected.empty()) expected = column(language_polish);
            ASSERT_EQ(text_in(language, row.key), expected) << row.key << " in language " << language;
        }
    }
    EXPECT_FALSE(builtin_texts_held());

    struct Case { const char* name; const char* file; int language; const char* key; const char* shown; };
    const Case cases[] = {
        {"a key the file lacks, in German",  "key\tpl\ten\nOTHER\tinny\tother\n", language_german,  "IDS_4",   "Error"},
        {"a key the file lacks, in Polish",  "key\tpl\ten\nOTHER\tinny\tother\n", language_polish,  "IDS_4",   "Błąd"},
        {"a key with no text in the file",   "key\tpl\ten\tit\nIDS_4\t\t\tx\n", language_czech,   "IDS_4",   "Error"},
        {"no file: the built-in English",    nullptr,                             language_english, "IDS_381", "Information"},
        {"a key nowhere shows itself",       nullptr,                             language_slovak,  "no such", "no such"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file) {
            ASSERT_TRUE(load_language_text(c.file).loaded);
        } else {
            reset_texts_to_builtin();
        }
        EXPECT_EQ(text_in(c.language, c.key), c.shown);
        EXPECT_TRUE(builtin_texts_held());
    }
}

TEST_F(Texts, LanguageOutsideRangeMeansPolish)
{
    for (const int bad : {0, 8, -3}) {
        set_active_language(bad);
        EXPECT_EQ(active_language(), language_polish);
    }
}
