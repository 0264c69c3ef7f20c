// Whole runs on the test host: the generator's worked example against the test builtins, the
// pacing and stopping of loops, and what a run keeps from the run before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/script_fixture.h"
#include "support/numbered_name.h"

namespace {

// The generated script of the generator's worked example, line by line (each line ends with a
// carriage return).
const std::vector<std::string_view> worked_example = {
    "int I1;", "int I1p;", "int O1;", "int x;", "main(){", "gbenv();", "I1p=geti(1);", "O1=geto(1);",
    "x=0;", "while(1){", "gbenv();", "I1=geti(1);", "O1=geto(1);", "if((I1p==0&&I1==1)){", "O1=1;",
    "x=x+1;", "} else {", "O1=0;", "};", "I1p=I1;", "seto(1,O1);", "};", "};",
};

std::vector<std::int32_t> seto_values(const FakeScriptHost& host, std::int32_t output)
{
    std::vector<std::int32_t> values;
    for (const FakeScriptHost::SetoCall& call : host.seto_calls())
        if (call.output == output) values.push_back(call.value);
    return values;
}

} // namespace

TEST(ScriptRuns, WorkedExampleFollowsTheRisingEdgesOfI1)
{
    ScriptRun s;
    s.host.queue_geti({0, 0, 1, 1, 0, 1});
    s.host.queue_geto({0, 0, 0, 0, 0, 0});
    s.host.end_when([&] { return s.host.seto_calls().size() >= 5; });
    s.run_lines(worked_example);

    EXPECT_FALSE(s.result.first_error);
    EXPECT_TRUE(s.result.stopped);
    EXPECT_EQ(seto_values(s.host, 1), (std::vector<std::int32_t>{0, 1, 0, 0, 1}));
    EXPECT_EQ(s.value("x"), 2);
    EXPECT_EQ(s.host.geti_calls(), (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(s.host.gbenv_calls(), 6);   // once before the loop, once per pass
    EXPECT_TRUE(s.host.log_lines().empty());
}

TEST(ScriptRuns, WhileInMainYieldsOncePerPassAndForOnceInAll)
{
    {
        SCOPED_TRACE("50 passes of while: one yield each and one for the pass that ends it");
        ScriptRun s;
        s.run({"int i;", "main(){", "while(i<50){i=i+1;}", "}"});
        EXPECT_EQ(s.value("i"), 50);
        EXPECT_EQ(s.host.yields(), 51);
    }
    {
        SCOPED_TRACE("1000 passes of for: one statement, one yield");
        ScriptRun s;
        s.run({"int i,n;", "main(){", "for(i=0;i<1000;i=i+1){n=n+2;}", "}"});
        EXPECT_EQ(s.value("n"), 2000);
        EXPECT_EQ(s.host.yields(), 1);
    }
    {
        SCOPED_TRACE("statements of a called function's body yield too, those of an if block not");
        ScriptRun s;
        s.run({"int a;", "f(){", "a=1;", "a=2;", "}", "main(){", "f();", "if(1){a=3;a=4;}", "}"});
        EXPECT_EQ(s.host.yields(), 2 + 1 + 1);
    }
}

TEST(ScriptRuns, AStopEndsEveryLoopWithinOnePass)
{
    const struct {
        const char* name;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"while in main", {"int n,x;", "main(){", "while(1){seto(1,n);n=n+1;}", "}"}},
        {"while in a while", {"int n,x;", "main(){", "while(1){while(x==0){seto(1,n);n=n+1;}}", "}"}},
        {"for whose condition stays true", {"int i,n;", "main(){", "for(i=0;1;i=i+1){seto(1,n);n=n+1;}", "}"}},
        {"do in an if block", {"int n;", "main(){", "if(1){do {seto(1,n);n=n+1;} while(1);}", "}"}},
        {"while in a called function", {"int n;", "f(){", "if(1){while(1){seto(1,n);n=n+1;}}", "}",
                                        "main(){", "f();", "}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRun s;
        s.host.stop_after_checks(500);
        s.run_lines(c.lines);
        EXPECT_TRUE(s.result.stopped);
        EXPECT_FALSE(s.result.first_error);
        ASSERT_TRUE(s.host.seto_calls_at_stop());
        EXPECT_GT(*s.host.seto_calls_at_stop(), 10u);   // the loop ran before the stop
        EXPECT_LE(s.host.seto_calls().size(), *s.host.seto_calls_at_stop() + 1);
        EXPECT_EQ(s.host.stop_checks(), 501);           // one true answer ends everything
    }
}

TEST(ScriptRuns, AFalseYieldEndsTheRunAndIsNotAskedAgain)
{
    ScriptRun s;
    s.host.end_after_yields(3);
    s.run({"int n;", "f(){", "while(1){n=n+1;}", "}", "main(){", "f();", "n=100;", "}"});
    EXPECT_TRUE(s.result.stopped);
    EXPECT_EQ(s.value("n"), 4);   // the fourth pass's yield answered false
    EXPECT_EQ(s.host.yields(), 4);
    EXPECT_TRUE(s.host.log_lines().empty());   // a stop is no error
}

TEST(ScriptRuns, AnErrorInALoopIsReportedOnce)
{
    const struct {
        const char* name;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"while in main", {"int x;", "main(){", "while(1){x=foo;}", "}"}},
        {"while in a while", {"int x;", "main(){", "while(1){while(1){x=foo;}}", "}"}},
        {"for", {"int i,x;", "main(){", "for(i=0;1;i=i+1){x=foo;}", "}"}},
        {"for step", {"int i,x;", "main(){", "for(i=0;1;i=foo){x=1;}", "}"}},
        {"do", {"int x;", "main(){", "if(1){do {x=7/0;} while(1);}", "}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRun s;
        s.run_lines(c.lines);   // no stop: the error alone must end it
        EXPECT_EQ(s.host.logged_errors().size(), 1u);
        EXPECT_FALSE(s.result.stopped);
    }
}

TEST(ScriptRuns, ARunNeverSeesTheGlobalsOrFunctionsOfTheRunBefore)
{
    ScriptRun s;
    s.run({"int x;", "main(){", "x=5;", "}"});
    ASSERT_FALSE(s.result.first_error);
    s.run({"int y;", "main(){", "y=1;", "x=2;", "}"});
    ASSERT_TRUE(s.result.first_error);
    EXPECT_EQ(s.result.first_error->error, ScriptError::not_a_variable);
    EXPECT_EQ(s.result.first_error->line, 4);
    EXPECT_EQ(s.interpreter.declared_globals().size(), 1u);

    // 16 functions fill the table; the second run must find its own.
    std::vector<std::string> text = {"int n;"};
    for (int i = 0; i < 15; ++i) text.push_back(numbered("f", i) + "(){\rn=n+" + std::to_string(i) + ";\r}");
    text.push_back("main(){\rf3();f14();\r}");
    std::string joined;
    for (const std::string& t : text) joined += t + "\r";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        s.run_text(joined);
        EXPECT_FALSE(s.result.first_error);
        EXPECT_EQ(s.value("n"), 17);
    }

    // A function without return gives the value the run left, not the run before.
    s.run({"int r;", "f(){", "return 9;", "}", "main(){", "r=f();", "}"});
    s.run({"int r;", "g(){", "}", "main(){", "r=g();", "}"});
    EXPECT_EQ(s.value("r"), 0);
}

TEST(ScriptRuns, APrescanErrorDoesNotEnterMain)
{
    ScriptRun s;
    s.run({"main(){", "seto(1,1);"});
    EXPECT_EQ(s.error(), static_cast<int>(ScriptError::unbalanced_braces));
    EXPECT_EQ(s.host.logged_errors().size(), 1u);
    EXPECT_TRUE(s.host.seto_calls().empty());
    EXPECT_EQ(s.host.yields(), 0);
}

TEST(ScriptRuns, MoreParametersThanArgumentsRefuseTheCall)
{
    ScriptRun s;
    s.run({"int r;", "f(int a,int b){", "return a;", "}", "main(){", "int c;", "c=3;", "r=f(1);", "}"});
    EXPECT_EQ(s.error(), static_cast<int>(ScriptError::parameter_error));
    EXPECT_EQ(s.value("r"), 0);
    EXPECT_EQ(s.host.yields(), 3);   // main's three statements: f's body was never entered

    ScriptRun fewer;
    fewer.run({"int r;", "f(int a){", "return a;", "}", "main(){", "r=f(1,2);", "}"});
    EXPECT_FALSE(fewer.result.first_error);
    EXPECT_EQ(fewer.value("r"), 1);
}

TEST(ScriptRuns, CallsReturnTheirLocalsToTheStack)
{
    // Ten locals in all calls together: each of these calls borrows the stack and gives it back.
    ScriptRun s;
    s.run({"int r;", "f(int a,int b,int c){", "int d,e,f,g,h,i,j;", "return a+j;", "}", "main(){",
           "r=f(1,2,3)+f(4,5,6);", "r=r+f(7,8,9);", "}"});
    EXPECT_FALSE(s.result.first_error);
    EXPECT_EQ(s.value("r"), 12);
}
