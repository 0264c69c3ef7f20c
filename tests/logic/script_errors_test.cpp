// Errors of the script: each case's first report (its number and line), how the report reads in
// the log, and every limit with the largest script that still runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "logic/script_fixture.h"
#include "support/numbered_name.h"

namespace {

// One script that must fail: its text, the first error expected, and the line reported for it.
struct ErrorCase {
    const char* name;
    std::string text;   // whole text, lines ended by CR
    ScriptError error;
    int line;           // 0: not checked
};

// Short name for the fixture's script_text, used to build every case's whole text from its lines.
std::string lines(std::initializer_list<std::string_view> l) { return script_text(l); }

// Concatenates n copies of piece; an n of 0 or less gives an empty string.
std::string repeated(std::string_view piece, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

// "int g0,g1,...;" with n globals on one line.
std::string globals_line(int n)
{
    std::string s = "int ";
    for (int i = 0; i < n; ++i) s += (i ? ",g" : "g") + std::to_string(i);
    return s + ";";
}

// n functions, the last of them main.
std::string functions_text(int n)
{
    std::string s;
    for (int i = 0; i < n - 1; ++i) s += numbered("f", i) + "(){\r}\r";
    return s + "main(){\r}\r";
}

std::string string_statement(std::size_t length)
{
    std::string quoted = "\"";
    quoted.append(length, 's');
    quoted += "\";";
    return lines({"main(){", quoted, "}"});
}

// main's call, its body and the assignment take three levels of nesting, each "(" one more.
std::string nested_parentheses(int depth, std::string_view innermost = "1")
{
    return lines({"int a;", "main(){", "a=" + repeated("(", depth) + std::string(innermost) + repeated(")", depth) + ";",
                  "}"});
}

// main and fifteen calls of f below it, the most frames there are; each of the first fourteen
// nests the next call in an if and `depth` parentheses: four levels more for the call, its body,
// the if and the assignment. r ends as 14.
std::string calls_in_parentheses(int depth, std::string_view innermost = "f()")
{
    // The if stops the recursion once n reaches 15, so main and fifteen frames of f are used.
    // innermost takes the place of the recursive call, so a caller can add a probe at the deepest
    // point while keeping the recursion.
    return lines({"int n,r;", "f(){", "n=n+1;",
                  "if(n<15){r=" + repeated("(", depth) + std::string(innermost) + "+1" + repeated(")", depth) + ";}",
                  "return r;", "}", "main(){", "f();", "}"});
}

// Several cases look like valid C but fail here: else{ and do{ are read as names, int before a
// function name is taken as a declaration, and a builtin may not stand inside an expression or
// condition.
const std::vector<ErrorCase>& error_cases()
{
    // A function-local static builds the cases once, on the first call, and the returned reference
    // stays valid for every loop over them.
    static const std::vector<ErrorCase> cases = {
        {"no main", lines({"int a;"}), ScriptError::function_undefined, 1},
        {"no main among functions", lines({"f(){", "}"}), ScriptError::function_undefined, 1},
        {"assignment to an undeclared name", lines({"int a;", "main(){", "b=1;", "}"}), ScriptError::not_a_variable, 3},
        {"a call of what only the panel knows", lines({"main(){", "sms(1);", "}"}), ScriptError::not_a_variable, 2},
        {"the last brace missing", lines({"int a;", "main(){", "a=1;"}), ScriptError::unbalanced_braces, 0},
        {"a builtin followed by +", lines({"int a;", "main(){", "a=geti(1)+1;", "}"}), ScriptError::semicolon_expected, 3},
        {"a builtin in a condition", lines({"int a;", "main(){", "if(geti(1)==1){a=1;}", "}"}),
         ScriptError::semicolon_expected, 3},
        {"builtin arguments without a comma", lines({"main(){", "seto(1 1);", "}"}), ScriptError::quote_expected, 2},
        {"a builtin without (", lines({"main(){", "seto;", "}"}), ScriptError::parentheses_expected, 2},
        {"a builtin without )", lines({"main(){", "seto(1,2;", "}"}), ScriptError::parentheses_expected, 2},
        {"an eleventh local", lines({"main(){", "int a,b,c,d,e,f,g,h,i,j;", "int k;", "}"}),
         ScriptError::too_many_local_variables, 3},
        {"a seventeenth nested call", lines({"int n;", "f(){", "n=n+1;", "f();", "}", "main(){", "f();", "}"}),
         ScriptError::too_many_nested_calls, 4},
        {"an eleventh argument on the local stack",
         lines({"int n;", "f(int x){", "n=x;", "f(x+1);", "}", "main(){", "f(1);", "}"}),
         ScriptError::too_many_local_variables, 4},
        {"a parameter without a type", lines({"int r;", "f(a){", "}", "main(){", "r=f(1);", "}"}),
         ScriptError::type_specifier_expected, 2},
        {"a parameter without a name", lines({"int r;", "f(int){", "}", "main(){", "r=f(1);", "}"}),
         ScriptError::syntax_error, 2},
        {"do without while", lines({"int x;", "main(){", "do {x=1;}", "x=2;", "}"}), ScriptError::while_expected, 4},
        {"a character constant of two characters", lines({"int c;", "main(){", "c='AB';", "}"}),
         ScriptError::closing_quote_expected, 3},
        {"a character constant without its closing quote", lines({"int c;", "main(){", "c='A;", "}"}),
         ScriptError::closing_quote_expected, 3},
        {"a statement without ;", lines({"int a;", "main(){", "a=1", "}"}), ScriptError::semicolon_expected, 4},
        {"two statements without ; between", lines({"int a,b;", "main(){", "a=1 b=2;", "}"}),
         ScriptError::semicolon_expected, 3},
        {"division by zero", lines({"int a;", "main(){", "a=7/0;", "}"}), ScriptError::runtime, 3},
        {"remainder by zero", lines({"int a;", "main(){", "a=7%(1-1);", "}"}), ScriptError::runtime, 3},
        {"else{ is one name", lines({"int b;", "main(){", "if(0){b=1;} else{b=2;}", "}"}), ScriptError::not_a_variable, 3},
        {"do{ is one name", lines({"int x;", "main(){", "do{x=1;}while(0);", "}"}), ScriptError::not_a_variable, 3},
        {"int before a function name is a failed declaration", lines({"int f(){", "}", "main(){", "}"}),
         ScriptError::semicolon_expected, 1},
        {"a declaration without a name", lines({"int ;", "main(){", "}"}), ScriptError::syntax_error, 1},
        {"a skipped body without braces takes the next } as its end",
         lines({"int x,y;", "main(){", "if(0) x=1;", "y=2;", "}"}), ScriptError::unbalanced_braces, 0},
        {"x=; lacks an operand", lines({"int x;", "main(){", "x=;", "}"}), ScriptError::no_expression, 3},
        {"x=1+; lacks an operand", lines({"int x;", "main(){", "x=1+;", "}"}), ScriptError::no_expression, 3},
        {"--1: a second unary operator lacks an operand", lines({"int x;", "main(){", "x=--1;", "}"}),
         ScriptError::no_expression, 3},
        {"!!1: a second unary operator lacks an operand", lines({"int x;", "main(){", "x=!!1;", "}"}),
         ScriptError::no_expression, 3},
        {"a keyword as a value", lines({"int x;", "main(){", "x=if;", "}"}), ScriptError::syntax_error, 3},
        {"a string as a value", lines({"int x;", "main(){", "x=\"a\";", "}"}), ScriptError::syntax_error, 3},
        {"a missing ) after a parenthesised expression", lines({"int x;", "main(){", "x=(1;", "}"}),
         ScriptError::parentheses_expected, 3},
        {"a call without )", lines({"int x;", "f(){", "}", "main(){", "x=f(1;", "}"}),
         ScriptError::parentheses_expected, 5},
        {"for without (", lines({"int i;", "main(){", "for i=0;i<3;i=i+1){i=1;}", "}"}),
         ScriptError::parentheses_expected, 3},
        {"the end of the text in the step of a for",
         lines({"int i,x;", "main(){", "for(i=0;i<3;i=(i+1){x=1;}", "}"}), ScriptError::parentheses_expected, 0},
        {"the end of the text in a parameter list", "main(int a", ScriptError::parentheses_expected, 1},
        {"the end of the text in a comment", lines({"main(){", "}"}) + "/* open", ScriptError::syntax_error, 3},
        {"the end of the text in a string", lines({"main(){", "}"}) + "\"open", ScriptError::syntax_error, 3},
        {"a string that meets a carriage return", lines({"main(){", "\"abc", "}"}), ScriptError::syntax_error, 2},
        {"a . at the start of a token", lines({"int a;", "main(){", "a=.5;", "}"}), ScriptError::syntax_error, 3},
        {"a line feed at the start of a token", "int a;\rmain(){\n\ra=1;\r}\r", ScriptError::syntax_error, 2},
        {"a byte above 0x7F at the start of a token", lines({"int a;", "main(){", "a=\xB9;", "}"}),
         ScriptError::syntax_error, 3},
        {"a 101st global", lines({globals_line(101), "main(){", "}"}), ScriptError::too_many_global_variables, 1},
        {"a 17th function", functions_text(17), ScriptError::too_many_functions, 0},
        {"a ninth argument",
         lines({"int r;", "f(int a){", "return a;", "}", "main(){", "r=f(1,2,3,4,5,6,7,8,9);", "}"}),
         ScriptError::parameter_error, 6},
        {"more parameters than arguments",
         lines({"int r;", "f(int a,int b){", "return a;", "}", "main(){", "r=f(1);", "}"}),
         ScriptError::parameter_error, 2},
        {"a name of 8 characters", lines({"int abcdefgh;", "main(){", "}"}), ScriptError::name_too_long, 1},
        {"a string of 80 characters", string_statement(80), ScriptError::token_too_long, 2},
        {"a number of 80 digits", lines({"int a;", "main(){", "a=" + std::string(80, '7') + ";", "}"}),
         ScriptError::token_too_long, 3},
        {"600 nested parentheses", nested_parentheses(600), ScriptError::nesting_too_deep, 3},
        {"600 nested blocks", lines({"main(){", repeated("{", 600) + repeated("}", 600), "}"}),
         ScriptError::nesting_too_deep, 2},
        {"a chain of 600 unbraced ifs", lines({"int a;", "main(){", repeated("if(1) ", 600) + "a=1;", "}"}),
         ScriptError::nesting_too_deep, 3},
    };
    return cases;
}

} // namespace

TEST(ScriptErrors, FirstReportHasTheNumberAndLine)
{
    // Each case runs in a fresh ScriptRun, so globals, logs and the first error never carry over
    // from one case to the next.
    for (const ErrorCase& c : error_cases()) {
        SCOPED_TRACE(c.name);
        ScriptRun s;
        s.run_text(c.text);
        // ASSERT_TRUE returns from the whole test when a case reports no error, since the checks
        // below read that error.
        ASSERT_TRUE(s.result.first_error);
        EXPECT_EQ(s.error(), static_cast<int>(c.error)) << s.result.first_error->message();
        // A line of 0 leaves the line unchecked; it is used for unbalanced braces, the end of the
        // text inside a for step, and the 17th function.
        if (c.line != 0) {
            EXPECT_EQ(s.error_line(), c.line);
        }
        ASSERT_FALSE(s.host.logged_errors().empty());
        // The logged text must be script_error_text of the expected error, and in every case the
        // last log line is the end-of-run line.
        EXPECT_EQ(s.host.logged_errors().front().text, script_error_text(c.error));
        EXPECT_EQ(s.host.log_lines().back(), "Błąd lub zakończenie wykonania skryptu.");
    }
}

TEST(ScriptErrors, TheLargestScriptsWithinTheLimitsRun)
{
    // Each case sits exactly at a limit that the error cases pass by one: 100 globals against 101,
    // 16 functions against 17, names of 7 and tokens of 79 against 8 and 80, and ten locals
    // against eleven.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"100 globals", lines({globals_line(100), "main(){", "g99=1;", "}"})},
        {"16 functions", functions_text(16)},
        {"a name of 7 characters", lines({"int abcdefg;", "main(){", "abcdefg=1;", "}"})},
        {"a string of 79 characters", string_statement(79)},
        {"a number of 79 digits", lines({"int a;", "main(){", "a=" + std::string(79, '7') + ";", "}"})},
        {"20 nested parentheses", nested_parentheses(20)},
        {"ten locals", lines({"main(){", "int a,b,c,d,e,f,g,h,i,j;", "j=1;", "}"})},
        {"sixteen nested calls",
         lines({"int n;", "f(){", "n=n+1;", "if(n<15){f();}", "}", "main(){", "f();", "}"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRun s;
        s.run_text(c.text);
        EXPECT_FALSE(s.result.first_error) << s.result.first_error.value_or(ScriptErrorReport{}).message();
        // A run within the limits logs nothing at all, not even the end-of-run line.
        EXPECT_TRUE(s.host.log_lines().empty());
    }
}

TEST(ScriptErrors, ValueAfterAFailedStepAndWhatRanBeforeTheError)
{
    // After an error the run stops at once and keeps the globals as they stood; a failing step
    // that yields a value stores 0, so a=5 followed by a=7/0 leaves a at 0.
    const struct {
        const char* name;
        std::string text;
        std::string_view global;
        std::int32_t value;
    } cases[] = {
        {"division by zero gives 0", lines({"int a;", "main(){", "a=5;", "a=7/0;", "}"}), "a", 0},
        {"sixteen frames: main and fifteen of f",
         lines({"int n;", "f(){", "n=n+1;", "f();", "}", "main(){", "f();", "}"}), "n", 15},
        {"ten arguments on the local stack",
         lines({"int n;", "f(int x){", "n=x;", "f(x+1);", "}", "main(){", "f(1);", "}"}), "n", 10},
        {"a refused call gives 0",
         lines({"int r;", "f(int a,int b){", "return a;", "}", "main(){", "r=5;", "r=f(1);", "}"}), "r", 0},
        {"nothing after the failed statement runs",
         lines({"int a,b;", "main(){", "a=foo;", "b=1;", "}"}), "b", 0},
        {"the run ends in the statement of a nested call",
         lines({"int a,b;", "f(){", "a=foo;", "a=2;", "}", "main(){", "f();", "b=1;", "}"}), "b", 0},
    };
    // n ends at 15 because main and fifteen calls of f fill the sixteen frames, and the next call
    // is refused before it adds 1. In the same way, ten arguments fit the local stack, so the
    // eleventh call leaves n at 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRun s;
        s.run_text(c.text);
        EXPECT_TRUE(s.result.first_error);
        EXPECT_EQ(s.value(c.global), c.value);
    }
}

TEST(ScriptErrors, ReportIsTwoLogLinesAndTheEndOfRunLine)
{
    ScriptRun s;
    // The report is the error name with its line, then the text of that line up to the failing
    // token (leading spaces kept, the ; left out), then the end-of-run line. result.stopped stays
    // false after an error.
    s.run({"int a;", "main(){", "  a=1+foo;", "}"});
    ASSERT_EQ(s.host.log_lines().size(), 3u);
    EXPECT_EQ(s.host.log_lines()[0], "not a variable in line: 3");
    EXPECT_EQ(s.host.log_lines()[1], "  a=1+foo");
    EXPECT_EQ(s.host.log_lines()[2], "Błąd lub zakończenie wykonania skryptu.");
    ASSERT_TRUE(s.result.first_error);
    EXPECT_EQ(s.result.first_error->message(), "not a variable in line: 3");
    EXPECT_EQ(s.result.first_error->context, "  a=1+foo");
    EXPECT_FALSE(s.result.stopped);

    ScriptRun zero;
    // A runtime error reads the same way, with runtime as its name and the line of the division.
    zero.run({"int a;", "main(){", "a=7/0;", "}"});
    ASSERT_FALSE(zero.host.logged_errors().empty());
    EXPECT_EQ(zero.host.log_lines()[0], "runtime in line: 3");
}

TEST(ScriptErrors, ContextLineIsAtMostTwentyCharactersOfItsLineInUtf8)
{
    const struct {
        const char* name;
        std::string line;
        std::string context;
    } cases[] = {
        {"a long line: the last 20 characters", "a=1+2+3+4+5+6+7+8+9+foo;", "+2+3+4+5+6+7+8+9+foo"},
        {"a tab and code-page letters, converted", "\ta=1+zm\xB9;", "\ta=1+zm\xC4\x85"},
        {"text of the line before is not shown", "foo;", "foo"},
    };
    // The context runs from the start of the error's line to the failing token, keeping only the
    // last 20 characters of a longer stretch. It never takes text from the line before, and
    // code-page letters are converted to UTF-8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRun s;
        s.run({"int a;", "main(){", c.line, "}"});
        ASSERT_FALSE(s.host.logged_errors().empty());
        EXPECT_EQ(s.host.logged_errors().front().context, c.context);
        EXPECT_EQ(s.host.logged_errors().front().line, 3);
    }
}

TEST(ScriptErrors, LongTokensAreReportedOnceAndTheLineStaysRight)
{
    ScriptRun s;
    s.run({"main(){", "\"" + std::string(200, 'x') + "\";", "foo;", "}"});
    const auto errors = s.host.logged_errors();
    ASSERT_EQ(errors.size(), 1u);   // the pre-scan stops at the first
    EXPECT_EQ(errors[0].text, "token too long");
    EXPECT_EQ(errors[0].line, 2);
}

// The nesting limit guards the C++ stack and must not refuse a script within the language's own
// limits: fifteen nested calls inside three ifs each, the value built up on the way back.
TEST(ScriptNesting, FifteenNestedCallsInsideThreeIfsRun)
{
    ScriptRun s;
    // n reaches 15 on the fifteenth call, which skips the ifs and returns r, still 0. Each of the
    // fourteen callers then sets r to the returned value plus 1, since the double minus keeps the
    // sign, so r ends at 14.
    s.run({"int r,n;", "f(){", "n=n+1;", "if(n<15){if(1){if(1){", "r=(-(-(f()+1)));", "}}}", "return r;", "}",
           "main(){", "f();", "}"});
    EXPECT_FALSE(s.result.first_error) << s.result.first_error.value_or(ScriptErrorReport{}).message();
    EXPECT_EQ(s.value("r"), 14);
    EXPECT_EQ(s.value("n"), 15);
}

TEST(ScriptNesting, TheDeepestNestingRunsAndOneLevelMoreIsRefused)
{
    const struct {
        const char* name;
        std::string text;
        bool refused;
    } cases[] = {
        {"parentheses up to the limit", nested_parentheses(max_nesting_depth - 3), false},
        {"parentheses one level beyond it", nested_parentheses(max_nesting_depth - 2), true},
        {"sixteen frames, each nesting as deep as a call may", calls_in_parentheses(nesting_per_call - 4), false},
        {"sixteen frames nesting beyond the limit together", calls_in_parentheses(40), true},
    };
    // The parenthesis cases sit at max_nesting_depth - 3 for the three levels main adds, and one
    // more is refused. The frame cases use nesting_per_call - 4 for the four levels a call adds;
    // at 40 the sixteen frames' levels add up past the limit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRun s;
        s.run_text(c.text);
        if (c.refused) {
            ASSERT_TRUE(s.result.first_error);
            EXPECT_EQ(s.error(), static_cast<int>(ScriptError::nesting_too_deep)) << s.result.first_error->message();
        } else {
            EXPECT_FALSE(s.result.first_error) << s.result.first_error.value_or(ScriptErrorReport{}).message();
        }
    }
}

namespace {

// noinline gives the helper a frame of its own at the caller's depth, so
// __builtin_frame_address(0) reflects how deep the caller's stack has gone.
__attribute__((noinline)) std::uintptr_t frame_address()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

} // namespace

// What the limit costs on the stack, measured at the innermost point of the costliest nesting
// (parentheses, about 1.8 KB a level under AddressSanitizer) and of frames that nest them. It
// must stay within the 2 MB a thread gets when the stack rlimit is unlimited.
TEST(ScriptNesting, TheDeepestScriptsStayInsideTheSmallestThreadStack)
{
    constexpr std::uintptr_t smallest_thread_stack = 2 * 1024 * 1024;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"parentheses up to the limit", nested_parentheses(max_nesting_depth - 3, "probe")},
        {"sixteen frames nesting parentheses", calls_in_parentheses(nesting_per_call - 4, "f()+probe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRun s;
        std::uintptr_t lowest = UINTPTR_MAX;
        // probe runs at the innermost point of the nesting, so the lowest frame address it records
        // is the deepest the interpreter went. It returns 0, so "f()+probe" leaves r's value
        // unchanged.
        s.host.add_builtin("probe", [&lowest](ScriptInterpreter&) {
            lowest = std::min(lowest, frame_address());
            return 0;
        });
        // base is taken in the test's own frame before the run. base - lowest then covers all the
        // stack the interpreter used for this script, with the stack growing down.
        const std::uintptr_t base = frame_address();
        s.run_text(c.text);
        EXPECT_FALSE(s.result.first_error) << s.result.first_error.value_or(ScriptErrorReport{}).message();
        // If probe never ran, lowest would still hold its start value and the measure would mean
        // nothing, so the case stops there.
        ASSERT_NE(lowest, UINTPTR_MAX);
        EXPECT_LT(base - lowest, smallest_thread_stack);
    }
}
