// Values, control flow and the language's quirks: each script runs from `main` to its end on the
// test host, and the globals it leaves are compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "logic/script_fixture.h"

namespace {

// The expected result wherever a 32-bit value wraps past the top: 2147483647+1, -2147483648/-1 and
// -(-2147483648) all give this value.
constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();

// One script, given as lines that script_text joins, and the globals it must leave with their
// expected values; name is shown through SCOPED_TRACE when a check fails.
struct ValueCase {
    const char* name;
    std::vector<std::string_view> lines;
    std::vector<std::pair<std::string_view, std::int32_t>> globals;
};

// Chained comparisons go left to right: 1<2<3 is (1<2)<3, so 1<3, giving 1; 3>2>1 is (3>2)>1, so
// 1>1, giving 0. Since | and & share a level, 6|3&1 is (6|3)&1, so 7&1, giving 1, and 1||0&&0 is
// (1||0)&&0, giving 0. -7/2 gives -3 and -7%2 gives -1, so both truncate toward zero. 4294967301
// keeps its low 32 bits, 4294967301-4294967296=5. 65536*65536 is 2^32, which wraps to 0, so adding
// 3 gives 3.
const ValueCase value_cases[] = {
    {"division, remainder, chained comparisons, one level each for |& and ||&&",
     {"int a,b,c,d,e,f,g,h;", "main(){", "a=7/2;", "b=-7/2;", "c=-7%2;", "d=1<2<3;", "e=3>2>1;",
      "f=6|3&1;", "g=1||0&&0;", "h=1+2*3-4/2;", "}"},
     {{"a", 3}, {"b", -3}, {"c", -1}, {"d", 1}, {"e", 0}, {"f", 1}, {"g", 0}, {"h", 5}}},
    {"both sides of && are evaluated",
     {"int n,r;", "f(){", "n=n+1;", "return 1;", "}", "main(){", "r=0&&f();", "}"},
     {{"n", 1}, {"r", 0}}},
    {"names and keywords ignore letter case",
     {"int Abc;", "main(){", "ABC=5;", "IF(abc==5){aBc=6;}", "}"},
     {{"abc", 6}}},
    {"the first argument binds to the first parameter",
     {"int r;", "sub(int a,int b){", "return a-b;", "}", "main(){", "r=sub(10,3);", "}"},
     {{"r", 7}}},
    {"a local hides the global of the same name",
     {"int v,r;", "f(){", "int v;", "v=5;", "return v;", "}", "main(){", "v=1;", "r=f();", "}"},
     {{"v", 1}, {"r", 5}}},
    {"while, for and do",
     {"int i,j,s,k;", "main(){", "while(i<3){i=i+1;}", "for(j=0;j<10;j=j+1){s=s+j;}",
      "do {k=k+1;}while(k<5);", "}"},
     {{"i", 3}, {"j", 10}, {"s", 45}, {"k", 5}}},
    {"if and else, both ways",
     {"int a,b;", "main(){", "a=1;", "if(a==1){b=10;} else {b=20;}", "a=2;",
      "if(a==1){b=b+1;} else {b=b+100;}", "}"},
     {{"b", 110}}},
    {"return leaves only the block of the if",
     {"int r;", "f(){", "if(1){return 5;}", "return 7;", "}", "main(){", "r=f();", "}"},
     {{"r", 7}}},
    {"a character constant",
     {"int c;", "main(){", "c='A';", "}"},
     {{"c", 65}}},
    {"32-bit wrap-around, the quotient of the smallest integer by -1, long numbers",
     {"int a,b,c,d;", "main(){", "a=-2147483648/-1;", "b=-2147483648%-1;", "c=2147483647+1;",
      "d=4294967301;", "}"},
     {{"a", int32_min}, {"b", 0}, {"c", int32_min}, {"d", 5}}},
    {"multiplication wraps, unary minus of the smallest integer is itself",
     {"int a,b,c;", "main(){", "a=65536*65536+3;", "b=-(-2147483648);", "c=~0;", "}"},
     {{"a", 3}, {"b", int32_min}, {"c", -1}}},
    {"unary operators take an atom or a parenthesised operand",
     {"int a,b,c,d;", "main(){", "a=!0;", "b=!(3);", "c=-(2+3)*2;", "d=+4;", "}"},
     {{"a", 1}, {"b", 0}, {"c", -10}, {"d", 4}}},
    {"bitwise and, or and exclusive or",
     {"int a,b,c;", "main(){", "a=12&10;", "b=12|3;", "c=12^10;", "}"},
     {{"a", 8}, {"b", 15}, {"c", 6}}},
    {"all six comparisons",
     {"int a,b,c,d,e,f;", "main(){", "a=1<=1;", "b=2>=3;", "c=2>1;", "d=1<1;", "e=4==4;", "f=4!=4;", "}"},
     {{"a", 1}, {"b", 0}, {"c", 1}, {"d", 0}, {"e", 1}, {"f", 0}}},
    {"assignment is right-associative and has the value stored",
     {"int a,b,c;", "main(){", "a=b=c=4;", "a=(b=2)+1;", "}"},
     {{"a", 3}, {"b", 2}, {"c", 4}}},
    {"a number is its leading digits",
     {"int a;", "main(){", "a=12abc+1;", "}"},
     {{"a", 13}}},
    {"() is an empty expression of value 0",
     {"int a;", "main(){", "a=5;", "a=();", "}"},
     {{"a", 0}}},
    {"a call's value is the last return value, also of a function without return",
     {"int a,b;", "f(){", "return 5;", "}", "g(){", "}", "main(){", "a=f();", "b=g();", "}"},
     {{"a", 5}, {"b", 5}}},
    {"fewer parameters than arguments: the rest stay unnamed",
     {"int r;", "f(int a){", "return a;", "}", "main(){", "r=f(1,2);", "}"},
     {{"r", 1}}},
    {"eight arguments",
     {"int r;", "f(int a,int b,int c,int d,int e,int f,int g,int h){", "return a*10+h;", "}",
      "main(){", "r=f(1,2,3,4,5,6,7,8);", "}"},
     {{"r", 18}}},
    {"recursion with a parameter, ten deep: one local per call",
     {"int r;", "fact(int n){", "if(n<2){return 1;} else {return n*fact(n-1);}", "}", "main(){",
      "r=fact(10);", "}"},
     {{"r", 3628800}}},
    {"end leaves only its own block; at the level of main it ends the run",
     {"int a,b,c;", "main(){", "if(1){a=1;end;a=2;}", "b=1;", "end;", "c=1;", "}"},
     {{"a", 1}, {"b", 1}, {"c", 0}}},
    {"return in a while body goes on with the next pass",
     {"int i,s;", "f(){", "while(i<4){i=i+1;s=s+1;return 0;s=s+100;}", "return s;", "}",
      "main(){", "f();", "}"},
     {{"i", 4}, {"s", 4}}},
    {"return in an if block goes on after the if, so a recursion needs its else",
     {"int i,s;", "f(){", "while(i<4){i=i+1;if(i==2){return 0;}s=s+i;}", "return s;", "}",
      "main(){", "f();", "}"},
     {{"i", 4}, {"s", 10}}},
    {"a return that is the single statement of an if ends only that statement",
     {"int r,x;", "f(){", "if(1) return 3;", "x=1;", "return 4;", "}", "main(){", "r=f();", "}"},
     {{"r", 4}, {"x", 1}}},
    {"a block inside a block",
     {"int a,b;", "main(){", "{a=1;{b=2;}}", "a=a+b;", "}"},
     {{"a", 3}, {"b", 2}}},
    {"comments, blank lines and a statement on two lines",
     {"int a;", "/* a comment", "over lines */", "main(){", "", "a=1", "+2;", "}"},
     {{"a", 3}}},
    {"a condition need not be in parentheses",
     {"int a;", "main(){", "if 1==1 {a=2;}", "}"},
     {{"a", 2}}},
    {"a for with empty parts",
     {"int i;", "main(){", "for(;i<4;){i=i+1;}", "}"},
     {{"i", 4}}},
    {"a string statement is passed over",
     {"int a;", "main(){", "\"just text\";", "a=1;", "}"},
     {{"a", 1}}},
};

} // namespace

// Each case gets its own ScriptRun, so a global set by one case can never satisfy the checks of
// another.
TEST(ScriptInterpreter, ComputesTheReferenceValues)
{
    for (const ValueCase& c : value_cases) {
        SCOPED_TRACE(c.name);
        ScriptRun s;
        s.run_lines(c.lines);
        // value_or supplies a default report, so the message can be built even when there is no
        // error; it is only printed if the check fails.
        EXPECT_EQ(s.error(), -1) << s.result.first_error.value_or(ScriptErrorReport{}).message();
        // value() adds its own failure for a missing global, so a misspelt name in the table shows
        // up as a failure and not as a wrong number.
        for (const auto& [name, expected] : c.globals) EXPECT_EQ(s.value(name), expected) << name;
    }
}

// Four globals declared on two lines must be listed in declaration order. Each one starts at 0,
// and each gets the index of its name in the host's environment names, or -1 if the name is not
// there: a and b are -1, tk1 is 0 and ail is 2.
TEST(ScriptInterpreter, GlobalsStartAtZeroAndBindToTheEnvironmentByName)
{
    ScriptRun s;
    s.host.set_env_names({"tk1", "tk2", "ail"});
    // Only entry 0 is given 1, so after gbenv() tk1 reads 1 and ail, at entry 2, stays 0.
    s.host.set_env_flag(0, 1);
    s.run({"int a, b;", "int tk1, ail;", "main(){", "gbenv();", "}"});
    ASSERT_EQ(s.error(), -1);
    const auto globals = s.interpreter.declared_globals();
    ASSERT_EQ(globals.size(), 4u);
    EXPECT_EQ(globals[0].name, "a");
    EXPECT_EQ(globals[0].value, 0);
    EXPECT_EQ(globals[0].env_index, -1);
    EXPECT_EQ(globals[1].name, "b");
    EXPECT_EQ(globals[1].value, 0);
    EXPECT_EQ(globals[2].env_index, 0);
    EXPECT_EQ(globals[2].value, 1);   // tk1, set
    EXPECT_EQ(globals[3].env_index, 2);
    EXPECT_EQ(globals[3].value, 0);
}

// The host names 60 entries, but an index as far out as 47 is expected to be treated as unbound,
// with env_index -1.
TEST(ScriptInterpreter, AnAnswerOutsideTheEnvironmentTableCountsAsUnbound)
{
    ScriptRun s;
    // Every other entry is an empty name, so "far" can only be found at index 47.
    std::vector<std::string> names(60);
    names[47] = "far";
    s.host.set_env_names(names);
    s.run({"int far;", "main(){", "}"});
    ASSERT_EQ(s.interpreter.declared_globals().size(), 1u);
    EXPECT_EQ(s.interpreter.declared_globals()[0].env_index, -1);
}

// Two ways a text can end: a NUL inside the string, or a view whose length is the end with no
// terminator after it.
TEST(ScriptInterpreter, EndsAtTheFirstNulOrTheEndOfTheView)
{
    {
        SCOPED_TRACE("a NUL ends the text");
        ScriptRun s;
        std::string text = script_text({"int a;", "main(){", "a=1;", "}"});
        // The bytes after the NUL, including '#', would make a bad script; the run must never read
        // them.
        text += std::string(1, '\0') + "garbage ... #";
        s.run_text(text);
        EXPECT_EQ(s.error(), -1);
        EXPECT_EQ(s.value("a"), 1);
    }
    {
        SCOPED_TRACE("a view that ends inside a name reads nothing past it");
        const std::string text = script_text({"int abc;", "main(){", "abc=2;", "}"});
        // The buffer holds exactly the text's bytes and nothing after them, so a sanitizer build
        // catches any read past the view.
        const auto bytes = std::make_unique<char[]>(text.size());   // no terminator
        std::copy(text.begin(), text.end(), bytes.get());
        FakeScriptHost host;
        ScriptInterpreter interpreter(host);
        // Cut inside "abc=2": the body has no end.
        const std::size_t cut = text.find("abc=2") + 2;
        // The cut leaves "ab" as the last bytes, so main's body has no closing brace and the
        // prescan reports unbalanced_braces.
        const ScriptRunResult r = interpreter.run_script(std::string_view(bytes.get(), cut));
        ASSERT_TRUE(r.first_error);
        EXPECT_EQ(r.first_error->error, ScriptError::unbalanced_braces);
        // The same interpreter runs the whole view after the failed run, which checks that the
        // failure leaves nothing behind to disturb the next run.
        const ScriptRunResult whole = interpreter.run_script(std::string_view(bytes.get(), text.size()));
        EXPECT_FALSE(whole.first_error);
        EXPECT_EQ(global_value(interpreter, "abc"), 2);
    }
}
