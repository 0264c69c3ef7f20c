// The builtins' shared argument reader, through a print-like test builtin `note`: an optional
// string, an optional value, and the errors of every malformed list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/builtin_arguments.h"
#include "logic/script_fixture.h"

namespace {

// Records what one note call read: acted holds close()'s result, and text and value keep their
// defaults when their argument is absent.
struct Note {
    bool acted = false;
    std::string text;
    std::int32_t value = 0;
};

// note("text" [, value]) or note(value), as print reads its arguments.
void add_note(ScriptRun& s, std::vector<Note>& notes)
{
    // The builtin records a Note on every call, even for a malformed list, and returns 7; a
    // leading string decides whether a value may follow, otherwise a value is required.
    s.host.add_builtin("note", [&notes](ScriptInterpreter& in) {
        BuiltinArguments arguments(in);
        Note n;
        arguments.open();
        if (arguments.next_is_string()) {
            arguments.read_string(n.text);
            if (arguments.more()) arguments.read_value(n.value);
        } else {
            arguments.read_value(n.value);
        }
        n.acted = arguments.close();
        notes.push_back(n);
        return 7;
    });
}

} // namespace

TEST(BuiltinArguments, ReadsTheListsOfPrintAndOfTheIntegerBuiltins)
{
    ScriptRun s;
    std::vector<Note> notes;
    add_note(s, notes);
    // a is 21 at the first note, note(5) takes the value branch, r receives note's 7, and seto is
    // an integer builtin whose calls the host records.
    s.run({"int a,r;", "main(){", "a=20;", "note(\"T=\", a+1);", "note(5);", "r=note(\"x\");",
           "seto(3,-4);", "}"});
    EXPECT_FALSE(s.result.first_error);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_TRUE(notes[0].acted);
    EXPECT_EQ(notes[0].text, "T=");
    EXPECT_EQ(notes[0].value, 21);
    EXPECT_TRUE(notes[1].acted);
    EXPECT_EQ(notes[1].text, "");
    EXPECT_EQ(notes[1].value, 5);
    EXPECT_TRUE(notes[2].acted);
    EXPECT_EQ(notes[2].text, "x");
    EXPECT_EQ(s.value("r"), 7);   // the statement met the ";" the builtin left
    ASSERT_EQ(s.host.seto_calls().size(), 1u);
    EXPECT_EQ(s.host.seto_calls()[0].output, 3);
    EXPECT_EQ(s.host.seto_calls()[0].value, -4);
}

TEST(BuiltinArguments, MalformedListsAreReportedAndActOnNothing)
{
    const struct {
        const char* name;
        std::string statement;
        ScriptError error;
    } cases[] = {
        {"no (", "note \"a\";", ScriptError::parentheses_expected},
        {"no )", "note(\"a\";", ScriptError::parentheses_expected},
        {"no , between two arguments", "note(\"a\" 5);", ScriptError::quote_expected},
        {"no ; after )", "note(\"a\")+1;", ScriptError::semicolon_expected},
        {"an argument with an error", "note(\"a\",foo);", ScriptError::not_a_variable},
        {"a third argument", "note(\"a\",1,2);", ScriptError::parentheses_expected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRun s;
        std::vector<Note> notes;
        add_note(s, notes);
        s.run({"main(){", c.statement, "}"});
        EXPECT_EQ(s.error(), static_cast<int>(c.error));
        EXPECT_EQ(s.error_line(), 2);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_FALSE(notes[0].acted);
    }
    // The integer builtin seto must record no call when its own list is malformed.
    ScriptRun s;
    s.run({"main(){", "seto(1 2);", "seto(1,foo);", "}"});
    EXPECT_TRUE(s.host.seto_calls().empty());
}

// ask reads only a string, so given a+1 it must report exactly one syntax error, and close() must
// return false.
TEST(BuiltinArguments, AStringThatIsNotThereIsOneSyntaxError)
{
    ScriptRun s;
    bool acted = true;
    s.host.add_builtin("ask", [&acted](ScriptInterpreter& in) {
        BuiltinArguments arguments(in);
        std::string prompt;
        arguments.open();
        arguments.read_string(prompt);
        acted = arguments.close();
        return 0;
    });
    s.run({"int a;", "main(){", "ask(a+1);", "}"});
    EXPECT_EQ(s.error(), static_cast<int>(ScriptError::syntax_error));
    EXPECT_EQ(s.host.logged_errors().size(), 1u);   // the list stays in step: no second report
    EXPECT_FALSE(acted);
}
