// Seeded random texts: scripts grown from the language's grammar and then damaged, token soup,
// and raw bytes, with and without a NUL, up to 4095 bytes. Every run must return with a sound
// result on a host that stops after a bounded number of checks; the sanitizer builds watch that
// nothing reads outside the text or a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "logic/script_interpreter.h"
#include "support/fake_script_host.h"

namespace {

// The upper bound on raw_bytes lengths; texts from the other two makers are cut to this length by
// the test.
constexpr std::size_t max_text = 4095;

// Draws every choice from one mt19937 with a fixed seed, so each test run sees the same 3000
// texts. make picks each of the three kinds with equal odds.
class TextMaker {
public:
    explicit TextMaker(std::uint32_t seed) : random_(seed) {}

    std::string make()
    {
        switch (pick(3)) {
        case 0: return damaged(program());
        case 1: return token_soup();
        default: return raw_bytes();
        }
    }

private:
    // Draws from 0 to n-1 inclusive; n must be at least 1, because a range of (0,-1) is not a
    // valid distribution.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // N is deduced from the array, so a braced list of literals can be passed straight in as well
    // as a named table.
    template <std::size_t N>
    const char* one_of(const char* const (&items)[N])
    {
        return items[pick(static_cast<int>(N))];
    }

    // Past depth 3 this always returns an atom, and before that it returns one a third of the
    // time, which keeps the recursion finite. Otherwise it wraps in parentheses (1/4), applies a
    // unary operator (1/4) or joins two expressions with an operator (1/2). The atoms include an
    // undeclared name (foo), the empty (), and a call to geti; the operators include =.
    std::string expression(int depth)
    {
        static const char* const atoms[] = {"a", "b", "n", "x", "0", "1", "7", "-1", "2147483647",
                                            "'A'", "f(1)", "g(a,b)", "geti(1)", "()", "foo"};
        static const char* const ops[] = {"+", "-", "*", "/", "%", "<", "<=", ">", ">=", "==", "!=",
                                          "&&", "||", "&", "|", "^", "="};
        if (depth > 3 || pick(3) == 0) return one_of(atoms);
        switch (pick(4)) {
        case 0: return "(" + expression(depth + 1) + ")";
        case 1: return std::string(one_of({"-", "!", "~"})) + expression(depth + 1);
        default: return expression(depth + 1) + one_of(ops) + expression(depth + 1);
        }
    }

    // Builds 1 to 4 statements, each ending in '\r', the separator the test counts to find lines.
    // Below depth 3 only assignments are made, which bounds the nesting.
    std::string statements(int depth)
    {
        std::string s;
        const int count = 1 + pick(4);
        for (int i = 0; i < count; ++i) {
            const int kind = depth > 3 ? 0 : pick(9);
            switch (kind) {
            case 0: s += std::string(one_of({"a", "b", "n", "x"})) + "=" + expression(0) + ";\r"; break;
            case 1: s += "if(" + expression(0) + "){" + statements(depth + 1) + "}" + (pick(2) ? " else {" + statements(depth + 1) + "}" : "") + "\r"; break;
            case 2: s += "while(" + expression(0) + "){" + statements(depth + 1) + "}\r"; break;
            case 3: s += "for(a=0;" + expression(0) + ";a=a+1){" + statements(depth + 1) + "}\r"; break;
            case 4: s += "do {" + statements(depth + 1) + "} while(" + expression(0) + ");\r"; break;
            case 5: s += "seto(" + expression(0) + "," + expression(0) + ");\r"; break;
            case 6: s += "return " + expression(0) + ";\r"; break;
            case 7: s += "int l" + std::to_string(pick(12)) + ";\r"; break;
            default: s += std::string(one_of({"f(n);", "g(1,2);", "gbenv();", "end;", "/* c */", "\"str\";"})) + "\r"; break;
            }
        }
        return s;
    }

    // Declares the four globals the statements use, then f with one parameter, g with two, and
    // main. g's body starts one level deeper, so its nesting is shallower.
    std::string program()
    {
        return "int a,b,n,x;\rf(int p){\r" + statements(0) + "}\rg(int p,int q){\r" + statements(1) + "}\rmain(){\r"
               + statements(0) + "}\r";
    }

    // A few bytes replaced, dropped or doubled.
    std::string damaged(std::string text)
    {
        // Makes 0 to 3 edits, each replacing a byte with any value, dropping it, or doubling it.
        // The loop stops if the text becomes empty, since pick(0) would be invalid.
        const int changes = pick(4);
        for (int i = 0; i < changes && !text.empty(); ++i) {
            const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(text.size())));
            switch (pick(3)) {
            case 0: text[at] = static_cast<char>(pick(256)); break;
            case 1: text.erase(at, 1); break;
            default: text.insert(at, 1, text[at]); break;
            }
        }
        return text;
    }

    // Between 0 and 599 tokens in any order. These include lone quotes, unclosed comments, a byte
    // above 0x7F and an over-long number.
    std::string token_soup()
    {
        static const char* const tokens[] = {
            "int ", "char ", "main", "f", "(", ")", "{", "}", ";", ",", "=", "==", "<", "<=", ">", "!=",
            "&&", "||", "&", "|", "^", "+", "-", "*", "/", "%", "!", "~", "'", "\"", "if", "else", "while",
            "do", "for", "return", "end", "a", "b", "geti", "seto", "gbenv", "0", "1", "99999999999",
            "/*", "*/", " ", "\r", "\t", "\n", ".", "#", "_", "\x80", "abcdefghij", "main(){", "}\r"};
        std::string text;
        const int count = pick(600);
        for (int i = 0; i < count; ++i) text += one_of(tokens);
        return text;
    }

    std::string raw_bytes()
    {
        // The length runs from 0 to 4095 and every byte takes any of 256 values, so NULs occur.
        std::string text(static_cast<std::size_t>(pick(static_cast<int>(max_text) + 1)), '\0');
        for (char& c : text) c = static_cast<char>(pick(256));
        return text;
    }

    std::mt19937 random_;
};

} // namespace

// The fixed seed makes any failure repeat on the next run; SCOPED_TRACE(i) names the text that
// failed.
TEST(ScriptRandomText, EveryRunReturnsWithASoundResult)
{
    TextMaker maker(20240611);
    // This one interpreter and its host run every text in turn, in addition to the fresh pair each
    // text gets.
    FakeScriptHost shared_host;
    ScriptInterpreter shared(shared_host);
    for (int i = 0; i < 3000; ++i) {
        std::string made = maker.make();
        if (made.size() > max_text) made.resize(max_text);
        // On even passes every NUL becomes 0x01, so only the view's length can end the read; odd
        // passes may end at the first NUL.
        if (i % 2 == 0) std::replace(made.begin(), made.end(), '\0', '\x01');   // no NUL in the view
        // Exactly the text's bytes on the heap, with no terminator after them.
        const std::vector<char> bytes(made.begin(), made.end());
        const std::string_view text(bytes.data(), bytes.size());

        FakeScriptHost run_host;
        // Stopping after 1000 checks and ending after 1000 yields bounds the generated endless
        // loops.
        run_host.stop_after_checks(1000);
        run_host.end_after_yields(1000);
        ScriptInterpreter run(run_host);
        const ScriptRunResult result = run.run_script(text);

        // find returns npos when there is no NUL, so read is then the whole view. For example,
        // "a;\rb;" counts 1+1 = 2 lines.
        const std::string_view read = text.substr(0, text.find('\0'));
        const int lines = 1 + static_cast<int>(std::count(read.begin(), read.end(), '\r'));
        if (result.first_error) {
            SCOPED_TRACE(i);
            // The error number must lie in the enum's range, which runs up to nesting_too_deep,
            // and its line must lie in the text that was read.
            EXPECT_GE(static_cast<int>(result.first_error->error), 0);
            EXPECT_LE(static_cast<int>(result.first_error->error), static_cast<int>(ScriptError::nesting_too_deep));
            EXPECT_GE(result.first_error->line, 1);
            EXPECT_LE(result.first_error->line, lines);
            EXPECT_LE(result.first_error->context.size(), 20u * 4);   // 20 characters, at most 4 bytes each
            // Two lines per report and the end-of-run line.
            EXPECT_EQ(run_host.log_lines().size(), 2 * run_host.logged_errors().size() + 1);
        } else {
            // A run without an error must log nothing, not even the end-of-run line.
            EXPECT_TRUE(run_host.log_lines().empty());
        }
        // The counters may pass 1000 by at most the one call whose answer ended the run.
        EXPECT_LE(run_host.stop_checks(), 1001);
        EXPECT_LE(run_host.yields(), 1001);
        // Stops at the first failing text rather than repeating one failure thousands of times.
        if (HasFailure()) break;

        // One interpreter also serves one text after another.
        shared_host.stop_after_checks(shared_host.stop_checks() + 1000);
        // The shared host's counters add up over all runs, so each limit is set to 1000 beyond the
        // count so far.
        shared_host.end_after_yields(shared_host.yields() + 1000);
        // The result is not checked; this run must only return, and under the sanitizers it must
        // read nothing outside the text or a table.
        shared.run_script(text);
    }
}
