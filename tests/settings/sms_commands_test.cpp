// sms_commands_test.cpp - the SMS console's rules: composing "code word " and "code text", the
// command words where the panel expects them, and the macro table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/sms_commands.h"

TEST(SmsCommands, ComposePutsTheCodeAndABlankOnEitherSideOfTheWord)
{
    struct Case { const char* name; const char* code; std::size_t word; const char* composed; };
    // compose puts the code, a blank, the word and a trailing blank, so "6039" with word 4 gives
    // "6039 stan ". An empty code still leaves the leading blank.
    const Case cases[] = {
        {"first word", "6039", 0, "6039 zal "},
        {"status", "6039", 4, "6039 stan "},
        {"last word", "6039", 32, "6039 grzanie "},
        {"a shorter code", "12", 4, "12 stan "},
        {"no code keeps its leading blank", "", 4, " stan "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compose(c.code, sms_command_words[c.word]), c.composed);
    }
}

TEST(SmsCommands, EveryMacroIsTheCodeABlankAndItsText)
{
    struct Case { const char* button; const char* composed; };
    const Case cases[] = {
        {"arm_all_button", "6039 zal 1,2,3,4"}, {"disarm_all_button", "6039 wyl 1,2,3,4"},
        {"AdvGlassButton1", "6039 zal 1"},      {"AdvGlassButton2", "6039 zal 2"},
        {"AdvGlassButton3", "6039 zal 3"},      {"AdvGlassButton4", "6039 zal 4"},
        {"AdvGlassButton5", "6039 wyl 1"},      {"AdvGlassButton6", "6039 wyl 2"},
        {"AdvGlassButton7", "6039 wyl 3"},      {"AdvGlassButton8", "6039 wyl 4"},
    };
    // The case list must match sms_macros in length and order, so adding or reordering a macro
    // fails here first.
    ASSERT_EQ(std::size(cases), sms_macros.size());
    for (std::size_t k = 0; k < sms_macros.size(); ++k) {
        SCOPED_TRACE(cases[k].button);
        EXPECT_EQ(sms_macros[k].button, cases[k].button);
        // Each caption key is "Tvirtualsms." followed by the button name.
        EXPECT_EQ(sms_macros[k].caption_key, "Tvirtualsms." + std::string(cases[k].button));
        EXPECT_EQ(macro("6039", sms_macros[k].text), cases[k].composed);
    }
    // macro joins the code and the text with one blank and adds no trailing blank, unlike compose.
    // An empty code leaves the text after a single leading blank.
    EXPECT_EQ(macro("", "zal 1"), " zal 1");
}

TEST(SmsCommands, WordsStandInThePanelsOrderOnceEach)
{
    // Spot checks across the list; the console's index is the word's place here.
    EXPECT_EQ(sms_command_words[1], "wyl");
    EXPECT_EQ(sms_command_words[9], "restart");
    EXPECT_EQ(sms_command_words[19], "downloading");
    EXPECT_EQ(sms_command_words[27], "blokujbin");
    EXPECT_EQ(sms_command_words[31], "historia");
    const std::set<std::string_view> distinct(sms_command_words.begin(), sms_command_words.end());
    // Words must be distinct and contain no blank, because a word with a blank would reach the
    // panel as two words once composed.
    EXPECT_EQ(distinct.size(), sms_command_words.size());
    for (const std::string_view word : sms_command_words) EXPECT_EQ(word.find(' '), std::string_view::npos) << word;
}
