// The script buffer: text-editor scripts with their line and size limits, the buffer shown in the
// editor and read back, the completeness check, and what a generation leaves behind.
#include <gtest/gtest.h>

#include <cstring>

#include "logic/logic_script_buffer.h"
#include "support/configuration_state.h"
#include "support/recording_reporter.h"

namespace {

// Builds count lines of length copies of c, each ended by an LF; for example, lines_of(2, 3, 'a')
// is "aaa\naaa\n". The tests use it to reach the 4095-byte limit line by line.
std::string lines_of(int count, std::size_t length, char c)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(length, c) + "\n";
    return text;
}

TEST(TextModeScript, TakesLinesUpTo4095Characters)
{
    ConfigurationState state;
    // 15 lines of 255 and one of 254, each with its CR: 4095 exactly.
    const std::string whole = lines_of(15, 255, 'a') + std::string(254, 'b');
    TextModeScript s = text_mode_script(whole);
    EXPECT_EQ(s.bytes.size(), 4095u);
    EXPECT_FALSE(s.cut);
    EXPECT_EQ(s.bytes.substr(4094), "\r");

    // With a last line of 255 the text would need 4096 bytes. The script therefore stops at 4095
    // with the b's but without their CR, sets cut, and drops everything after them, including
    // "later".
    s = text_mode_script(lines_of(15, 255, 'a') + std::string(255, 'b') + "\nlater");
    EXPECT_EQ(s.bytes.size(), 4095u);
    EXPECT_TRUE(s.cut);
    EXPECT_EQ(s.bytes.back(), 'b');
    EXPECT_EQ(s.bytes.find("later"), std::string::npos);

    // A line over 255 characters keeps only its first 255 and is ended there with a CR. The CR LF
    // pair counts as a single line end, so d follows at once.
    s = text_mode_script(std::string(300, 'c') + "\r\nd");
    EXPECT_EQ(s.bytes, std::string(255, 'c') + "\rd\r");
}

TEST(TextModeScript, LineEndsAndCodePage)
{
    ConfigurationState state;
    // CR, LF and CR LF each become one CR, and a last line without an end gets one. An empty text
    // stays empty, with no CR added.
    EXPECT_EQ(text_mode_script("a\rb\nc\r\nd\n").bytes, "a\rb\rc\rd\r");
    EXPECT_EQ(text_mode_script("a\n\n").bytes, "a\r\r");
    EXPECT_EQ(text_mode_script("").bytes, "");
    // Letters are converted to the single-byte code page the buffer holds; a character the page
    // lacks, as on the next line, becomes '?'.
    EXPECT_EQ(text_mode_script("print(\"żółw\");").bytes, "print(\"\xBF\xF3\xB3w\");\r");
    EXPECT_EQ(text_mode_script("日").bytes, "?\r");
}

TEST(ScriptBuffer, ShownInTheEditorAndReadBackUnchanged)
{
    ConfigurationState state;
    char buffer[4096] = {};
    const std::string script = "main(){\rgbenv();\r\rprint(\"\xBF\");\r};\r";
    // The round trip shows that the two conversions undo each other for text the code page holds:
    // CR lines come back as LF lines, and converting the shown text again gives the same bytes.
    copy_script(script, buffer);
    const std::string shown = script_editor_text(buffer);
    EXPECT_EQ(shown, "main(){\ngbenv();\n\nprint(\"ż\");\n};\n");
    EXPECT_EQ(text_mode_script(shown).bytes, script);

    // An LF ends a line as a CR does; a buffer without NUL is read 4095 characters.
    copy_script("a\nb\r\nc", buffer);
    EXPECT_EQ(script_editor_text(buffer), "a\nb\nc\n");
    // Filling all 4096 bytes leaves no NUL, so the reader stops after 4095 characters and still
    // ends that line with an LF.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(script_editor_text(buffer), std::string(4095, 'x') + "\n");
}

TEST(ScriptBuffer, CopyKeeps4095CharactersAndANul)
{
    char buffer[4096];
    // Prefilling with z lets the test see that the copy writes its own NUL after 4095 characters
    // rather than relying on a zeroed buffer.
    std::memset(buffer, 'z', sizeof buffer);
    copy_script(std::string(5000, 'q'), buffer);
    EXPECT_EQ(std::string(buffer), std::string(4095, 'q'));
    copy_script("ab", buffer);
    // Comparing three bytes checks that the NUL really follows "ab", which a string comparison
    // could not tell apart from leftover q's.
    EXPECT_EQ(std::memcmp(buffer, "ab\0", 3), 0);
}

TEST(ScriptBuffer, KeepGenerationFillsBufferRelayCountAndWorkLists)
{
    LogicProgram program{};
    char buffer[4096] = {};
    const LogicGeneration g{"x=1;\r", 3, {"I1p=I1"}, {"I1", "I1p"}};
    // keep_generation puts the text into the buffer and the relay count into the program, and
    // replaces the two shared work lists with the generation's own lists, compared here whole.
    keep_generation(g, program, buffer);
    EXPECT_STREQ(buffer, "x=1;\r");
    EXPECT_EQ(program.relay_count, 3);
    EXPECT_EQ(edge_memory_list, g.edge_memories);
    EXPECT_EQ(used_variables_list, g.used_variables);
}

TEST(ScriptIsComplete, RefusesThePlaceholderWithABox)
{
    ConfigurationState state;
    RecordingReporter reporter;
    // A complete script passes without a box, while the dashes in x=----; make the check fail and
    // show exactly one error box.
    EXPECT_TRUE(script_is_complete("main(){\rgbenv();\r};\r"));
    EXPECT_TRUE(reporter.boxes().empty());
    EXPECT_FALSE(script_is_complete("x=----;\r"));
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, "Błąd generowania skryptu !");
    EXPECT_EQ(reporter.boxes()[0].caption, "Błąd");
    EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::error);
}

} // namespace

TEST(VariableLimit, AScriptMayUseAsManyVariablesAsARunDeclares)
{
    ConfigurationState state;
    RecordingReporter reporter;
    // variable_limit_refusal gives no text up to 100 variables and the refusal text from 101 on.
    // script_variables_fit shows that same text in an error box when it returns false.
    EXPECT_EQ(variable_limit_refusal(0), std::nullopt);
    EXPECT_EQ(variable_limit_refusal(100), std::nullopt);
    EXPECT_TRUE(script_variables_fit(100));
    EXPECT_TRUE(reporter.boxes().empty());

    const std::string refusal =
        "Skrypt używa 101 zmiennych, a może ich zadeklarować najwyżej 100: taki skrypt nie zadziała";
    EXPECT_EQ(variable_limit_refusal(101), refusal);
    EXPECT_FALSE(script_variables_fit(101));
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, refusal);
    EXPECT_EQ(reporter.boxes()[0].caption, "Błąd");
    EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::error);
}
