// The tokenizer seen through the builtin interface: a probe builtin reads the tokens after its
// name up to ";" and records what get_token() made of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/script_fixture.h"

namespace {

// One token as the probe recorded it: its type, its keyword (none unless the type is keyword) and
// its text; the defaulted == lets EXPECT_EQ compare whole vectors of them.
struct Seen {
    ScriptTokenType type;
    ScriptKeyword keyword;
    std::string text;
    bool operator==(const Seen&) const = default;
};

// Bytes below 32 print as a backslash and their decimal value, because several operator tokens
// carry control-byte text that would otherwise print unreadably when an expectation fails.
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    os << "{type " << static_cast<int>(s.type) << ", keyword " << static_cast<int>(s.keyword) << ", \"";
    for (const char c : s.text) {
        if (static_cast<unsigned char>(c) < 32) os << "\\" << static_cast<int>(c);
        else os << c;
    }
    return os << "\"}";
}

// One-letter aliases keep each expected token to a short brace list in the tables below.
constexpr auto D = ScriptTokenType::delimiter;
constexpr auto I = ScriptTokenType::identifier;
constexpr auto N = ScriptTokenType::number;
constexpr auto S = ScriptTokenType::string;
constexpr auto B = ScriptTokenType::block;
constexpr auto K = ScriptTokenType::keyword;
constexpr auto none = ScriptKeyword::none;

// Runs `main(){ probe <tokens>; }` and gives the tokens the probe saw.
std::vector<Seen> probe(std::string_view tokens, ScriptRun& s)
{
    std::vector<Seen> seen;
    // The builtin captures seen by reference; this is sound because run_text finishes the whole
    // script before probe returns the vector.
    s.host.add_builtin("probe", [&seen](ScriptInterpreter& in) {
        // The guard stops after 100 tokens, so a tokenizer that never yields ";" or end of text
        // cannot hang the test.
        for (int guard = 0; guard < 100; ++guard) {
            in.get_token();
            const ScriptToken& t = in.script_token();
            if (t.is(';') || t.is_end_of_text()) break;
            seen.push_back({t.type, t.keyword, t.text});
        }
        // The ";" or end of text that stopped the loop is handed back, so the statement parser
        // still finds its terminator after the builtin returns 0.
        in.put_back_token();
        return 0;
    });
    // Script lines end with "\r", the line end the tokenizer skips between tokens.
    s.run_text("main(){\rprobe " + std::string(tokens) + ";\r}\r");
    return seen;
}

} // namespace

TEST(ScriptTokens, OperatorsAndPunctuation)
{
    ScriptRun s;
    // Single characters come back as their own text, but the two-character operators and the lone
    // < and > come back as control-byte text, so the expected table pins those bytes.
    const std::vector<Seen> seen = probe("<= >= == != && || < > & | = ! ~ + - * / % ^ ( ) , '", s);
    const std::vector<Seen> expected = {
        {D, none, "\x02\x02"}, {D, none, "\x04\x04"}, {D, none, "\x05\x05"}, {D, none, "\x06\x06"},
        {D, none, "\x07\x07"}, {D, none, "\x08\x08"}, {D, none, "\x01"}, {D, none, "\x03"},
        {D, none, "&"}, {D, none, "|"}, {D, none, "="}, {D, none, "!"}, {D, none, "~"},
        {D, none, "+"}, {D, none, "-"}, {D, none, "*"}, {D, none, "/"}, {D, none, "%"},
        {D, none, "^"}, {D, none, "("}, {D, none, ")"}, {D, none, ","}, {D, none, "'"},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(s.result.first_error);
}

TEST(ScriptTokens, NamesNumbersStringsBlocksAndKeywords)
{
    ScriptRun s;
    // Names are lower-cased ("Ab1" gives "ab1"), a leading digit makes a number even with letters
    // after it ("12x"), a string keeps its blank and ";" without its quotes, and upper-case
    // keywords such as "IF" are still found.
    const std::vector<Seen> seen = probe("Ab1 12x \"s t;\" { } IF ELSE while return end char int else{b a<b", s);
    const std::vector<Seen> expected = {
        {I, none, "ab1"},
        {N, none, "12x"},
        {S, none, "s t;"},
        {B, none, "{"},
        {B, none, "}"},
        {K, ScriptKeyword::if_statement, "if"},
        {K, ScriptKeyword::else_statement, "else"},
        {K, ScriptKeyword::while_loop, "while"},
        {K, ScriptKeyword::return_statement, "return"},
        {K, ScriptKeyword::end_statement, "end"},
        {K, ScriptKeyword::char_type, "char"},
        {K, ScriptKeyword::int_type, "int"},
        {I, none, "else{b"},   // "{" ends no name
        {I, none, "a"},
        {D, none, "\x01"},
        {I, none, "b"},
    };
    EXPECT_EQ(seen, expected);
}

TEST(ScriptTokens, CommentsAndLineEnds)
{
    // Each case names itself for SCOPED_TRACE, so a failure shows which comment or line-end layout
    // broke.
    const struct {
        const char* name;
        std::string tokens;
        std::vector<Seen> expected;
    } cases[] = {
        {"a comment is skipped", "a/*x*/b", {{I, none, "a"}, {I, none, "b"}}},
        {"a blank right after a comment gives an empty token", "a /*x*/ b",
         {{I, none, "a"}, {D, none, ""}, {I, none, "b"}}},
        {"a brace right after a comment comes with the next call", "/*x*/{}", {{D, none, ""}, {B, none, "{"}, {B, none, "}"}}},
        {"one line end per call: a second gives an empty token", "a\r\r  b",
         {{I, none, "a"}, {D, none, ""}, {I, none, "b"}}},
        {"blanks and tabs around a line end", "a \t\r \tb", {{I, none, "a"}, {I, none, "b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ScriptRun per case keeps the probe builtin and the first error of one case out
        // of the next.
        ScriptRun s;
        EXPECT_EQ(probe(c.tokens, s), c.expected);
        EXPECT_FALSE(s.result.first_error);
    }
}

TEST(ScriptTokens, PutBackReReadsTheSameToken)
{
    ScriptRun s;
    std::vector<Seen> seen;
    // The builtin reads a token and puts it back three times, then reads twice: the first of those
    // two re-reads the string, the second reaches "abc".
    s.host.add_builtin("twice", [&seen](ScriptInterpreter& in) {
        for (int i = 0; i < 3; ++i) {
            in.get_token();
            seen.push_back({in.script_token().type, in.script_token().keyword, in.script_token().text});
            in.put_back_token();
        }
        in.get_token();
        in.get_token();
        seen.push_back({in.script_token().type, in.script_token().keyword, in.script_token().text});
        return 0;
    });
    // A string's text lacks its quotes: going back by its length would land inside it.
    s.run_text("main(){\rtwice /*c*/\"quoted\" abc;\r}\r");
    ASSERT_EQ(seen.size(), 4u);
    // All three reads give the same string, so a put-back returns to where the read began, before
    // the comment and the opening quote.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i], (Seen{S, none, "quoted"}));
    EXPECT_EQ(seen[3], (Seen{I, none, "abc"}));
    EXPECT_FALSE(s.result.first_error);
}

TEST(ScriptTokens, KeywordAndDelimiterTables)
{
    EXPECT_EQ(find_keyword("while"), ScriptKeyword::while_loop);
    EXPECT_EQ(find_keyword("While"), ScriptKeyword::none);   // words arrive lower-cased
    EXPECT_EQ(find_keyword("main"), ScriptKeyword::none);
    // The delimiter set includes blank, tab, CR and '\0', while '\n', braces, the double quote,
    // dot, underscore, '#', letters and digits are never delimiters.
    for (const char c : std::string_view(" !;,+-<>'/*%^=()|&~\t\r")) EXPECT_TRUE(is_delimiter(c)) << int(c);
    EXPECT_TRUE(is_delimiter('\0'));
    for (const char c : std::string_view("{}\"._#a1\n")) EXPECT_FALSE(is_delimiter(c)) << int(c);
}
