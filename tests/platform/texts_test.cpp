#include <gtest/gtest.h>

#include "support/temp_program_folder.h"
#include "platform/texts.h"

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

TEST_F(Texts, MissingFileKeepsBuiltIn)
{
    TempProgramFolder folder;
    EXPECT_FALSE(load_language_file(folder.data() / "lang_strings.sil").loaded);
    EXPECT_EQ(text_in(language_english, "IDS_381"), "Information");
}

TEST_F(Texts, LanguageOutsideRangeMeansPolish)
{
    for (const int bad : {0, 8, -3}) {
        set_active_language(bad);
        EXPECT_EQ(active_language(), language_polish);
    }
}
