// Script generator: the worked example and a second full script as golden text, statement and
// row forms, relays, edge memories, output writes, the mended faults, range errors and the
// 4095-character buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <variant>

#include "logic/logic_generator.h"
#include "logic/logic_model.h"
#include "logic/logic_script_buffer.h"
#include "logic/vocabulary_loader.h"
#include "logic/script_fixture.h"
#include "support/configuration_state.h"
#include "support/logic_builders.h"
#include "support/temp_program_folder.h"

namespace {

// Every cell is the placeholder "----" and the delay is "0". Passed as the only relay row, it
// still counts, so relay_count comes out as 1 in the worked example.
const RelayCells no_relay = {"----", "----", "----", "----", "0"};

// Builds a script from the builder's program and row count. A LogicRangeError becomes a non-fatal
// failure naming its place kind and row, and an empty LogicGeneration is returned, so the caller's
// own comparisons fail too instead of reading an absent alternative.
LogicGeneration generated(const LogicProgramBuilder& b, const LogicVocabulary& v,
                          std::vector<RelayCells> relays = {no_relay})
{
    const LogicGenerationResult result = build_logic_script({b.program(), b.rows(), relays, v});
    if (const auto* error = std::get_if<LogicRangeError>(&result)) {
        ADD_FAILURE() << "generation stopped: " << static_cast<int>(error->place.kind) << " row " << error->place.row;
        return {};
    }
    return std::get<LogicGeneration>(result);
}

// Counterpart of generated for inputs that must stop. It checks that the result is a
// LogicRangeError and returns it; if generation went through, it returns a default error so the
// caller's field comparisons fail as well.
LogicRangeError stopped(const LogicProgramBuilder& b, const LogicVocabulary& v)
{
    const std::vector<RelayCells> relays = {no_relay};
    const LogicGenerationResult result = build_logic_script({b.program(), b.rows(), relays, v});
    EXPECT_TRUE(std::holds_alternative<LogicRangeError>(result));
    if (const auto* error = std::get_if<LogicRangeError>(&result)) return *error;
    return {};
}

// The worked example's lists.
LogicVocabulary worked_vocabulary()
{
    // Each list begins with the placeholder "----", so index 0 of every list names "----". A
    // statement whose result is entry 0 writes that placeholder into the script.
    return make_vocabulary({.results = {"----", "O1", "x"},
                            .arguments = {"----", "I1", "O1", "x"},
                            .functions = {"----", "=", "+"},
                            .comparisons = {"----", "__|"},
                            .condition_args = {"----", "I1"}});
}

TEST(LogicGenerator, WorkedExampleByteForByte)
{
    const LogicVocabulary v = worked_vocabulary();
    LogicProgramBuilder b(v);
    b.start_value("x", "=", {"0"});
    // One rising-edge row ("__|" on I1): the then-part switches O1 on and counts x, and the
    // else-part switches O1 off.
    b.row().condition("I1", "__|").then("O1", "=", {"1"}).then("x", "+", {"1"}).otherwise("O1", "=", {"0"});

    const LogicGeneration g = generated(b, v);
    // Declarations come first, sorted, with the edge memory I1p among them. main then reads I1p
    // with geti and O1 with geto before the start value. Each loop pass reads inputs and outputs,
    // tests the edge as (I1p==0&&I1==1), stores I1 into I1p after the rows and writes O1 with
    // seto.
    const std::string expected = script_text({
        "int I1;", "int I1p;", "int O1;", "int x;", "main(){", "gbenv();", "I1p=geti(1);", "O1=geto(1);", "x=0;",
        "while(1){", "gbenv();", "I1=geti(1);", "O1=geto(1);", "if((I1p==0&&I1==1)){", "O1=1;", "x=x+1;",
        "} else {", "O1=0;", "};", "I1p=I1;", "seto(1,O1);", "};", "};",
    });
    EXPECT_EQ(g.text, expected);
    // The 23 lines hold 177 characters, and each ends in one CR, so 177 + 23 = 200.
    EXPECT_EQ(g.text.size(), 200u);
    EXPECT_EQ(std::count(g.text.begin(), g.text.end(), '\r'), 23);
    EXPECT_EQ(g.text.find('\n'), std::string::npos);
    EXPECT_EQ(g.relay_count, 1);
    EXPECT_EQ(g.edge_memories, (std::vector<std::string>{"I1p=I1"}));
    EXPECT_EQ(g.used_variables, (std::vector<std::string>{"I1", "I1p", "O1", "x"}));
}

TEST(LogicGenerator, SecondExampleWithAlwaysRowRelaysAndStartOutput)
{
    const LogicVocabulary v = make_vocabulary({.results = {"----", "O1", "O2", "x"},
                                               .arguments = {"----", "I1", "I2", "O1", "O2", "x"},
                                               .functions = {"----", "=", "AND", "OR", "+", "PRINT"},
                                               .comparisons = {"----", "==", "__|"},
                                               .condition_args = {"----", "Zawsze", "I1", "I2", "x"}});
    LogicProgramBuilder b(v);
    b.start_value("O2", "=", {"1"});
    // A row led by "Zawsze" writes its statement alone in the loop, with no if, as the line
    // x=I1&I2 shows.
    b.row().condition("Zawsze").then("x", "AND", {"I1", "I2"});
    // "lub" joins the two terms with ||, and the edge of the plain name x becomes the
    // parenthesised term (xp==0&&x==1).
    b.row().condition("I1", "==", "1", "lub").condition("x", "__|").then("O1", "=", {"1"}).otherwise("O1", "=", {"0"});
    // Only the word before the first blank of the type cell becomes the call, giving
    // O2=tond(0,I2,I1,5). The placeholder row writes nothing yet still counts toward relay_count
    // 2.
    const std::vector<RelayCells> relays = {{"tond opóźnione załączenie", "I2", "I1", "O2", "5"},
                                            {"----", "----", "----", "----", "0"}};

    const LogicGeneration g = generated(b, v, relays);
    // The memory of the plain name x is set from x with no line end, so it shares a line with
    // O1=geto(1). The start value O2=1 is written with seto before the loop. O2, assigned by the
    // relay, is written again at the end of every pass.
    EXPECT_EQ(g.text, script_text({
                          "int I1;", "int I2;", "int O1;", "int O2;", "int x;", "int xp;", "main(){", "gbenv();",
                          "xp=x;O1=geto(1);", "O2=geto(2);", "O2=1;", "seto(2,O2);", "while(1){", "gbenv();",
                          "I1=geti(1);", "I2=geti(2);", "O1=geto(1);", "O2=geto(2);", "x=I1&I2;",
                          "if(I1==1||(xp==0&&x==1)){", "O1=1;", "} else {", "O1=0;", "};", "O2=tond(0,I2,I1,5);",
                          "xp=x;", "seto(1,O1);", "seto(2,O2);", "};", "};",
                      }));
    EXPECT_EQ(g.text.size(), 293u);
    EXPECT_EQ(g.relay_count, 2);
}

// The generated text is a script the interpreter runs: a rising edge of I1 switches O1 on for
// one cycle and counts once.
TEST(LogicGenerator, WorkedExampleRunsInTheInterpreter)
{
    const LogicVocabulary v = worked_vocabulary();
    LogicProgramBuilder b(v);
    b.start_value("x", "=", {"0"});
    b.row().condition("I1", "__|").then("O1", "=", {"1"}).then("x", "+", {"1"}).otherwise("O1", "=", {"0"});
    const std::string text = generated(b, v).text;

    ScriptRun run;
    run.host.queue_geti({0, 1, 1, 0});   // the edge memory's first read, then three cycles
    // Each loop pass ends in exactly one seto here, so stopping after three calls runs three
    // passes.
    run.host.end_when([&] { return run.host.seto_calls().size() >= 3; });
    run.run_text(text);
    EXPECT_EQ(run.error(), -1);
    EXPECT_TRUE(run.result.stopped);
    ASSERT_GE(run.host.seto_calls().size(), 3u);
    // In pass 1, I1=1 against I1p=0 fires the edge, so O1=1 and x becomes 1. In pass 2, I1p is 1
    // and the else sets O1=0. Pass 3 reads 0, so there is again no edge.
    EXPECT_EQ(run.host.seto_calls()[0].value, 1);
    EXPECT_EQ(run.host.seto_calls()[1].value, 0);
    EXPECT_EQ(run.host.seto_calls()[2].value, 0);
    // x was counted once, on the single rising edge.
    EXPECT_EQ(run.value("x"), 1);
}

// The worked example typed into the cells with the shipped vocabulary, l1 as the counter.
TEST(LogicGenerator, WorkedExampleFromCellsWithTheShippedVocabulary)
{
    // The configuration state and a temporary folder holding the shipped data are in place before
    // load_logic_vocabulary reads its lists.
    ConfigurationState state;
    TempProgramFolder folder;
    folder.copy_shipped_data();
    const VocabularyLoad load = load_logic_vocabulary();
    ASSERT_FALSE(load.failure);
    const LogicVocabulary& v = load.vocabulary;

    LogicProgram program{};
    clear_logic_program(program);
    // Builds a statement from empty cells with only the result, the function and the first
    // argument filled in.
    const auto cells = [](std::string result, std::string function, std::string a1) {
        StatementCells c = empty_statement_cells();
        c[0] = std::move(result);
        c[1] = std::move(function);
        c[2] = std::move(a1);
        return c;
    };
    const std::vector<ConditionCells> conditions = {{"I1", "__|", "----", "----"}};
    const std::vector<StatementCells> thens = {cells("O1", "=", "1"), cells("l1", "+", "1")};
    const std::vector<StatementCells> elses = {cells("O1", "=", "0")};
    const std::vector<StatementCells> starts = {cells("l1", "=", "0")};
    // store_logic_row_cells turns the cell texts into list indexes of v and stores them as row 0.
    store_logic_row_cells(program, 0, {conditions, thens, elses, starts}, v);
    const std::vector<RelayCells> relays = {empty_relay_cells()};

    // A row count of 1 means only row 0 is read.
    const LogicGenerationResult result = build_logic_script({program, 1, relays, v});
    ASSERT_TRUE(std::holds_alternative<LogicGeneration>(result));
    const std::string& text = std::get<LogicGeneration>(result).text;
    // Declarations sort without regard to case, so l1 falls between I1p and O1 even though 'O'
    // precedes 'l' in ASCII.
    EXPECT_EQ(text, script_text({
                        "int I1;", "int I1p;", "int l1;", "int O1;", "main(){", "gbenv();", "I1p=geti(1);",
                        "O1=geto(1);", "l1=0;", "while(1){", "gbenv();", "I1=geti(1);", "O1=geto(1);",
                        "if((I1p==0&&I1==1)){", "O1=1;", "l1=l1+1;", "} else {", "O1=0;", "};", "I1p=I1;",
                        "seto(1,O1);", "};", "};",
                    }));
    // Naming the counter l1 instead of x adds one character to "int l1;", one to "l1=0;" and two
    // to "l1=l1+1;", so 200 becomes 204.
    EXPECT_EQ(text.size(), 204u);
}

// Every rule complete, so the script passes script_is_complete; but it declares more globals
// than a run can hold, and only the variable limit tells so before it runs.
TEST(LogicGenerator, AScriptOfMoreThan100VariablesIsRefusedAndCouldNotRun)
{
    ConfigurationState state;
    TempProgramFolder folder;
    folder.copy_shipped_data();
    const VocabularyLoad load = load_logic_vocabulary();
    ASSERT_FALSE(load.failure);
    LogicProgramBuilder b(load.vocabulary);
    add_rules_over_every_input_and_result(b, load.vocabulary);

    const LogicGeneration g = generated(b, load.vocabulary);
    // 104 distinct names are declared, four more than the 100 that variable_limit_refusal allows.
    EXPECT_EQ(g.used_variables.size(), 104u);
    EXPECT_LE(g.text.size(), max_script_length);
    // script_is_complete accepts this script even though the run below fails on it.
    EXPECT_TRUE(script_is_complete(g.text));
    EXPECT_EQ(variable_limit_refusal(g.used_variables.size()),
              "Skrypt używa 104 zmiennych, a może ich zadeklarować najwyżej 100: taki skrypt nie zadziała");

    ScriptRun run;
    // Ten yields bound the run.
    run.host.end_after_yields(10);
    run.run_text(g.text);
    EXPECT_EQ(run.error(), static_cast<int>(ScriptError::too_many_global_variables));
    EXPECT_EQ(run.error_line(), 101);
}

// Statements as the then-part of an always-row, so that each stands alone in the loop.
struct StatementCase {
    const char* name;
    const char* result;
    const char* function;
    std::vector<std::string> args;
    // Pool text the builder stores for message functions; an empty string means none.
    const char* text;
    // Fragment searched for in the loop body, ending in its CR.
    const char* expected;
};

// "foo" has no special form, and the cases below show it written as a plain call.
LogicVocabulary forms_vocabulary()
{
    return make_vocabulary({.results = {"----", "x", "O1", "O2", "O3"},
                            .arguments = {"----", "a", "b", "x", "I1", "I2", "O1", "O2", "O3", "st", "l1"},
                            .functions = {"----", "=", "NOT", "AND", "OR", "NOR", "NAND", "XOR", "+", "-", "*", "/",
                                          "%", "WAIT", "ARMF", "DISARM", "PRINT", "HINT", "SMS", "IBOX", "foo"},
                            .comparisons = {"----", "==", "!=", "<", "__|", "--|", "=<"},
                            .condition_args = {"----", "Zawsze", "a", "b", "x", "I1", "I2", "O1"},
                            .timer_types = {"----", "tond x"}});
}

TEST(LogicGenerator, StatementForms)
{
    // AND, OR and XOR map to &, | and ^, and NOR and NAND negate the whole in parentheses.
    // Arithmetic writes result=result op arg, so "+" with result entry 0 gives "=----+5". Other
    // names are glued to the result with no "=". Blank arguments are skipped with a single
    // separator, and an empty text leaves its place empty, as in PRINT(,x).
    const StatementCase cases[] = {
        {"AND of two names", "x", "AND", {"a", "b"}, "", "x=a&b;\r"},
        {"OR", "x", "OR", {"a", "b"}, "", "x=a|b;\r"},
        {"NOR", "x", "NOR", {"a", "b"}, "", "x=!(a|b);\r"},
        {"NAND", "x", "NAND", {"a", "b"}, "", "x=!(a&b);\r"},
        {"XOR", "x", "XOR", {"a", "b"}, "", "x=a^b;\r"},
        {"NOT", "x", "NOT", {"a"}, "", "x=!a;\r"},
        {"= with the number 0", "x", "=", {"0"}, "", "x=0;\r"},
        {"= with a negative number", "x", "=", {"-1"}, "", "x=-1;\r"},
        {"= with a name", "x", "=", {"a"}, "", "x=a;\r"},
        {"WAIT without result", "----", "WAIT", {"10"}, "", "WAIT(10);\r"},
        {"DISARM", "----", "DISARM", {"a"}, "", "DISARM(a);\r"},
        {"PRINT with a text and A2", "----", "PRINT", {"", "x"}, "Alarm", "PRINT(\"Alarm\",x);\r"},
        {"SMS with a text only", "----", "SMS", {}, "Alarm", "SMS(\"Alarm\");\r"},
        {"PRINT without a text, A2 = x", "----", "PRINT", {"", "x"}, "", "PRINT(,x);\r"},
        {"PRINT with neither", "----", "PRINT", {}, "", "PRINT();\r"},
        {"IBOX with a text and 5", "x", "IBOX", {"", "5"}, "Ile?", "x=IBOX(\"Ile?\",5);\r"},
        {"+ with the number 5", "x", "+", {"5"}, "", "x=x+5;\r"},
        {"% with a name", "x", "%", {"b"}, "", "x=x%b;\r"},
        {"+ without result uses entry 0", "----", "+", {"5"}, "", "=----+5;\r"},
        {"a call name", "----", "foo", {"a", "b"}, "", "foo(a,b);\r"},
        {"a call with a result", "x", "foo", {"a"}, "", "xfoo(a);\r"},
        {"the placeholder function", "x", "----", {"a"}, "", "x----(a);\r"},
        {"AND without arguments", "x", "AND", {}, "", "x=;\r"},
        {"AND across a gap: one separator", "x", "AND", {"a", "", "b"}, "", "x=a&b;\r"},
        {"AND with a leading gap", "x", "OR", {"", "a", "", "", "b"}, "", "x=a|b;\r"},
        {"a # inside a text stays", "----", "PRINT", {}, "nr #1", "PRINT(\"nr #1\");\r"},
    };
    const LogicVocabulary v = forms_vocabulary();
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProgramBuilder b(v);
        b.row().condition("Zawsze").then(c.result, c.function, c.args, c.text);
        const std::string text = generated(b, v).text;
        const std::string loop_start = "while(1){\rgbenv();\r";
        const std::size_t at = text.find(loop_start);
        ASSERT_NE(at, std::string::npos);
        // The search starts after the loop start, so a matching declaration or start value cannot
        // make a case pass.
        const std::size_t body = text.find(c.expected, at);
        EXPECT_NE(body, std::string::npos) << text;
    }
}

TEST(LogicGenerator, IncompleteStatementsLeaveTheirResultAlone)
{
    const LogicVocabulary v = forms_vocabulary();
    LogicProgramBuilder b(v);
    // NOT and = without any argument write only the result name, with no "=" and no line end, so
    // the three statements run together as "xxx=1;".
    b.row().condition("Zawsze").then("x", "NOT").then("x", "=").then("x", "=", {"1"});
    EXPECT_NE(generated(b, v).text.find("\rxxx=1;\r"), std::string::npos);
}

struct RowCase {
    const char* name;
    // Fills one builder; each entry of present must appear in the script, and each entry of absent
    // must not.
    std::function<void(LogicProgramBuilder&)> build;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

TEST(LogicGenerator, RowForms)
{
    const RowCase cases[] = {
        {"two conditions joined by lub",
         [](LogicProgramBuilder& b) {
             // "lub" after the first condition joins it to the second with ||.
             b.row().condition("a", "==", "1", "lub").condition("b", "==", "2").then("x", "=", {"1"});
         },
         {"if(a==1||b==2){\rx=1;\r};\r"}, {}},
        {"names as values",
         [](LogicProgramBuilder& b) { b.row().condition("a", "==", "b", "i").condition("x", "<", "-3").then("x", "=", {"1"}); },
         {"if(a==b&&x<-3){\r"}, {}},
        {"a vanished middle condition takes its joiner along",
         [](LogicProgramBuilder& b) {
             // The middle condition is "----", so it vanishes together with its "lub", and the
             // first condition's "i" becomes the && between a==1 and b==2.
             b.row().condition("a", "==", "1", "i").condition("----", "----", "", "lub").condition("b", "==", "2");
             b.then("x", "=", {"1"});
         },
         {"if(a==1&&b==2){\r"}, {}},
        {"a leading empty condition",
         [](LogicProgramBuilder& b) { b.row().condition("----").condition("a", "==", "1").then("x", "=", {"1"}); },
         {"if(a==1){\r"}, {}},
        {"a row without conditions gives nothing",
         [](LogicProgramBuilder& b) { b.row().condition("----").then("x", "=", {"7"}).otherwise("x", "=", {"8"}); },
         {}, {"x=7;", "x=8;", "if("}},
        {"Zawsze first: statements only, else not generated",
         [](LogicProgramBuilder& b) {
             // With "Zawsze" first, the later condition is ignored: the then-statements stand
             // unguarded in the loop and the else-part is not written.
             b.row().condition("Zawsze").condition("a", "==", "1").then("x", "=", {"7"}).otherwise("x", "=", {"8"});
         },
         {"gbenv();\rx=7;\r};\r};\r"}, {"if(", "x=8;", "else"}},
        {"Zawsze after a condition is the term 1",
         [](LogicProgramBuilder& b) {
             // After a real condition, "Zawsze" turns into the term 1 and the if is kept.
             b.row().condition("I1", "==", "1", "i").condition("Zawsze").then("x", "=", {"1"});
         },
         {"if(I1==1&&1){\rx=1;\r};\r"}, {}},
        {"Zawsze after an empty condition is an always-row",
         [](LogicProgramBuilder& b) { b.row().condition("----").condition("Zawsze").then("x", "=", {"1"}); },
         {"gbenv();\rx=1;\r};\r};\r"}, {"if("}},
        {"else 0 empty, else 1 filled: no else part",
         [](LogicProgramBuilder& b) {
             // An empty else slot 0 suppresses the whole else-part, filled slot 1 included.
             b.row().condition("a", "==", "1").then("x", "=", {"1"}).otherwise("----", "----").otherwise("x", "=", {"2"});
         },
         {"if(a==1){\rx=1;\r};\r"}, {"else", "x=2;"}},
        {"the same edge in two rows gives one memory",
         [](LogicProgramBuilder& b) {
             // Both rows test the same edge, yet the update I1p=I1 is written only once.
             b.row().condition("I1", "__|").then("x", "=", {"1"});
             b.row().condition("I1", "__|").then("x", "=", {"2"});
         },
         {"\rI1p=I1;\r"}, {"I1p=I1;I1p=I1;"}},
        {"two edges, sorted, on one line",
         [](LogicProgramBuilder& b) {
             // The falling edge "--|" becomes (I2p==1&&I2==0). The memories sort I1p before I2p,
             // share one line at the end of the pass, and are each read with geti before the loop.
             b.row().condition("I2", "--|").then("x", "=", {"1"});
             b.row().condition("I1", "__|").then("x", "=", {"2"});
         },
         {"if((I2p==1&&I2==0)){\r", "\rI1p=I1;I2p=I2;\r", "I1p=geti(1);\rI2p=geti(2);\r"}, {}},
        {"an edge of a plain name is initialised without a line end",
         [](LogicProgramBuilder& b) { b.row().condition("x", "__|").then("O1", "=", {"1"}); },
         {"main(){\rgbenv();\rxp=x;O1=geto(1);\r"}, {}},
        {"an output only compared gets no write",
         [](LogicProgramBuilder& b) { b.row().condition("O1", "==", "1").then("x", "=", {"1"}); },
         {"O1=geto(1);\r"}, {"seto("}},
        {"an output assigned gets a write",
         [](LogicProgramBuilder& b) { b.row().condition("Zawsze").then("O1", "=", {"1"}); },
         {"seto(1,O1);\r};\r};\r"}, {}},
        {"=< counts as an assignment",
         [](LogicProgramBuilder& b) { b.row().condition("O1", "=<", "5").then("x", "=", {"1"}); },
         {"if(O1=<5){\r", "seto(1,O1);\r"}, {}},
        {"a start value that writes an output",
         [](LogicProgramBuilder& b) {
             // A start value that assigns O2 is followed by seto(2,O2) before the loop begins.
             b.start_value("O2", "=", {"1"});
             b.row().condition("Zawsze").then("x", "=", {"1"});
         },
         {"O2=1;\rseto(2,O2);\rwhile(1){"}, {}},
    };
    const LogicVocabulary v = forms_vocabulary();
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProgramBuilder b(v);
        // Among these cases, seto appears only for an output that is assigned somewhere. "=<" in a
        // condition counts as an assignment, while "==" only reads the output with geto.
        c.build(b);
        const std::string text = generated(b, v).text;
        for (const std::string& p : c.present) EXPECT_NE(text.find(p), std::string::npos) << p << "\nin\n" << text;
        for (const std::string& a : c.absent) EXPECT_EQ(text.find(a), std::string::npos) << a << "\nin\n" << text;
    }
}

// Joiners only between contributing conditions, taken from the one before; unfinished pieces
// write "----" so that script_is_complete refuses them.
TEST(LogicGenerator, UnfinishedConditionsWriteThePlaceholder)
{
    // A missing joiner, comparison or value is written as "----". A name with neither comparison
    // nor value stands alone, the last condition's joiner is not written, and the number 0 counts
    // as a value rather than as empty.
    const struct {
        const char* name;
        std::function<void(LogicProgramBuilder&)> build;
        const char* expected;
    } cases[] = {
        {"no joiner between two conditions",
         [](LogicProgramBuilder& b) { b.row().condition("a", "==", "1").condition("b", "==", "2"); }, "if(a==1----b==2){"},
        {"the last condition's joiner is not written",
         [](LogicProgramBuilder& b) { b.row().condition("a", "==", "1", "i").condition("----"); }, "if(a==1){"},
        {"a comparison without value", [](LogicProgramBuilder& b) { b.row().condition("a", "=="); }, "if(a==----){"},
        {"a value without comparison", [](LogicProgramBuilder& b) { b.row().condition("a", "----", "1"); },
         "if(a----1){"},
        {"neither comparison nor value", [](LogicProgramBuilder& b) { b.row().condition("a"); }, "if(a){"},
        {"the number 0 is a value", [](LogicProgramBuilder& b) { b.row().condition("a", "==", "0"); }, "if(a==0){"},
    };
    const LogicVocabulary v = forms_vocabulary();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProgramBuilder b(v);
        c.build(b);
        // Every case row gets the same then-statement after its conditions are built.
        b.then("x", "=", {"1"});
        // The second generation only shows the script in the failure message.
        EXPECT_NE(generated(b, v).text.find(c.expected), std::string::npos) << generated(b, v).text;
    }
}

TEST(LogicGenerator, TimerRelaysCountOnlyTheRowsWritten)
{
    const LogicVocabulary v = forms_vocabulary();
    LogicProgramBuilder b(v);
    // The single row has only an empty condition and writes nothing, which leaves the relay lines
    // to be checked.
    b.row().condition("----");
    const std::vector<RelayCells> relays = {
        {"tond", "I1", "----", "O1", "3"},                          // no blank: no type
        {"tond opóźnione", "I1", "I2", "O1", " 5 "},
        {"----", "I1", "I2", "O2", "1"},
        {"pons impuls", "----", "I2", "O2", "l1"},
    };
    const LogicGeneration g = generated(b, v, relays);
    // Type cells without a blank, or holding "----", write no relay. The first argument numbers
    // only the written relays from 0, so the "pons" row gets 1 and not 3. The delay " 5 " is
    // trimmed, an empty input stays "----", and a name such as l1 serves as the delay.
    EXPECT_NE(g.text.find("\rO1=tond(0,I1,I2,5);\rO2=pons(1,----,I2,l1);\r"), std::string::npos) << g.text;
    EXPECT_EQ(g.text.find("=tond(2,"), std::string::npos);
    EXPECT_EQ(g.text.find("(0,I1,----,3)"), std::string::npos);
    // relay_count still counts all four rows passed.
    EXPECT_EQ(g.relay_count, 4);
    // Both relay outputs are written with seto at the end of the pass.
    EXPECT_NE(g.text.find("seto(1,O1);\rseto(2,O2);\r"), std::string::npos);
}

// Variables only the start values use are declared too; edge memories count only as whole
// identifiers outside message texts.
TEST(LogicGenerator, StartValueNamesAreDeclaredAndTextsMakeNoEdgeMemory)
{
    const LogicVocabulary v = forms_vocabulary();
    LogicProgramBuilder b(v);
    b.start_value("O3", "=", {"1"});
    // The text "postpone stp" contains "stp", the name an edge memory of st would have.
    b.row().condition("Zawsze").then("----", "PRINT", {"", "st"}, "postpone stp");
    const std::string text = generated(b, v).text;
    EXPECT_NE(text.find("int O3;\r"), std::string::npos);
    // O3, used only by the start value, is still declared, read by geto and written by seto right
    // after its assignment.
    EXPECT_NE(text.find("O3=1;\rseto(3,O3);\r"), std::string::npos);
    EXPECT_NE(text.find("O3=geto(3);\r"), std::string::npos);
    // No memory is made from "stp" inside the message text.
    EXPECT_EQ(text.find("stp=st;"), std::string::npos) << text;
    EXPECT_NE(text.find("int st;\r"), std::string::npos);
}

// A pool text as a load may leave it. One that a script string cannot hold never reaches the
// script: "----" stands in its place, so that the script is refused as unfinished.
TEST(LogicGenerator, APoolTextThatAScriptStringCannotHoldIsNeverWritten)
{
    const LogicVocabulary v = forms_vocabulary();
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"a double quote with a statement behind it", "a\");seto(1,1);PRINT(\"b"},
        {"a CR", "Al\rarm"},
        {"an LF", "Al\narm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProgramBuilder b(v);
        b.row().condition("Zawsze").then("----", "PRINT", {}, "Alarm");
        // The bytes go straight into texts[1], bypassing write_pool_text, and the expectations
        // show the PRINT above reads that slot.
        std::strcpy(b.program().texts[1], c.bytes);
        const std::string text = generated(b, v).text;
        // The quoted statement would have put seto into the script, but the text never gets there.
        EXPECT_EQ(text.find("seto"), std::string::npos) << text;
        EXPECT_NE(text.find("\rPRINT(\"----\");\r"), std::string::npos) << text;
        // Only the two quotes around "----" remain.
        EXPECT_EQ(std::count(text.begin(), text.end(), '"'), 2);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        // The "----" marks the script as unfinished.
        EXPECT_FALSE(script_is_complete(text));
    }
}

TEST(LogicGenerator, ASameScriptFromTheSameInputs)
{
    const LogicVocabulary v = worked_vocabulary();
    LogicProgramBuilder b(v);
    b.row().condition("I1", "__|").then("O1", "=", {"1"});
    // Two generations from the same builder give identical text.
    EXPECT_EQ(generated(b, v).text, generated(b, v).text);
    EXPECT_EQ(generated(b, v).edge_memories.size(), 1u);
}

// Each case damages one stored index after the builder has run, and the error must report the
// kind, row, entry and list it was checked against.
TEST(LogicGenerator, IndexesOutsideTheirListsNameThePlace)
{
    const LogicVocabulary v = forms_vocabulary();
    using Kind = LogicPlace::Kind;
    const struct {
        const char* name;
        std::function<void(LogicProgram&)> damage;
        Kind kind;
        int row, entry;
        VocabularyListId list;
    } cases[] = {
        {"AND with a number in A2", [](LogicProgram& p) { p.rows[0].then_statements[0].args[1] = 1005; },
         Kind::then_statement, 0, 0, VocabularyListId::arguments},
        {"NOT with a negative number", [](LogicProgram& p) {
             // Function index 2 is "NOT" in forms_vocabulary. -1001 decodes to the number -1,
             // which stops generation just as 1005, the number 5, does in A2 of AND.
             p.rows[0].then_statements[0].function = 2;
             p.rows[0].then_statements[0].args[0] = -1001;
         }, Kind::then_statement, 0, 0, VocabularyListId::arguments},
        {"an argument index beyond the list", [](LogicProgram& p) { p.rows[0].then_statements[0].args[0] = 500; },
         Kind::then_statement, 0, 0, VocabularyListId::arguments},
        {"a result not found", [](LogicProgram& p) { p.rows[1].else_statements[0].result = 0xFFFF; },
         Kind::else_statement, 1, 0, VocabularyListId::results},
        {"a function beyond the list", [](LogicProgram& p) { p.start_values[0].function = 300; }, Kind::start_value, 0,
         0, VocabularyListId::functions},
        {"a condition argument not found", [](LogicProgram& p) { p.rows[1].cond_arg[1] = 0xFFFF; }, Kind::condition, 1,
         1, VocabularyListId::condition_args},
        {"a comparison beyond the list", [](LogicProgram& p) { p.rows[1].cond_op[0] = 40; }, Kind::condition, 1, 0,
         VocabularyListId::comparisons},
        {"a condition value beyond the list", [](LogicProgram& p) { p.rows[1].cond_value[0] = 999; },
         Kind::condition, 1, 0, VocabularyListId::arguments},
        {"a joiner above 2 between conditions", [](LogicProgram& p) { p.rows[1].cond_join[0] = 3; }, Kind::condition,
         1, 0, VocabularyListId::joiners},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProgramBuilder b(v);
        // The start value, row 0 with "Zawsze" and AND, and row 1 with two conditions and an else
        // give every damaged place a stored entry to stand in.
        b.start_value("x", "=", {"1"});
        b.row().condition("Zawsze").then("x", "AND", {"a", "b"});
        b.row().condition("a", "==", "1", "i").condition("b", "==", "2").then("x", "=", {"1"});
        b.otherwise("x", "=", {"2"});
        c.damage(b.program());
        const LogicRangeError e = stopped(b, v);
        EXPECT_EQ(e.place.kind, c.kind);
        // Start values belong to no row, so the row is compared only for the other kinds.
        if (c.kind != Kind::start_value) {
            EXPECT_EQ(e.place.row, c.row);
        }
        EXPECT_EQ(e.place.entry, c.entry);
        EXPECT_EQ(e.list, c.list);
    }
}

TEST(LogicGenerator, ErrorTextNamesPlaceAndList)
{
    ConfigurationState state;
    // Row 1, entry 0 is shown counted from one as "Wiersz 2, warunek 1", followed by the list's
    // file name.
    EXPECT_EQ(range_error_text({{LogicPlace::Kind::condition, 1, 0}, VocabularyListId::condition_args}),
              "Wiersz 2, warunek 1: pozycja spoza listy argif.txt");
    set_active_language(language_english);
    // Entry 2 of the start values is shown as "Start value 3".
    EXPECT_EQ(range_error_text({{LogicPlace::Kind::start_value, 0, 2}, VocabularyListId::functions}),
              "Start value 3: an entry outside the list fun.txt");
    // Polish is set back as the active language, the one the first expectation ran under.
    set_active_language(language_polish);
}

// Damaged counts: the generator reads at most the maximum, 0 or less as none.
TEST(LogicGenerator, DamagedCountsAreClamped)
{
    const LogicVocabulary v = forms_vocabulary();
    LogicProgramBuilder b(v);
    b.start_value("x", "=", {"1"});
    b.row().condition("a", "==", "1").then("x", "=", {"2"}).otherwise("x", "=", {"3"});
    LogicProgram& p = b.program();
    // 127 lies above any count the program can hold, and -128 stands for none.
    p.start_count = 127;
    p.rows[0].then_count = 127;
    p.rows[0].else_count = -128;
    const std::vector<RelayCells> relays = {no_relay};
    // The huge row count still reads row 0 only as it stands. It shows its single then-statement
    // and no else-part, since an else count of -128 counts as none.
    const LogicGenerationResult huge = build_logic_script({p, 0x7FFFFFFF, relays, v});
    ASSERT_TRUE(std::holds_alternative<LogicGeneration>(huge));
    const std::string& text = std::get<LogicGeneration>(huge).text;
    EXPECT_NE(text.find("if(a==1){\rx=2;\r};\r"), std::string::npos) << text;
    p.rows[0].cond_count = -128;
    // With a condition count of -128 and a row count of -1, no if is written at all.
    const LogicGenerationResult none = build_logic_script({p, -1, relays, v});
    ASSERT_TRUE(std::holds_alternative<LogicGeneration>(none));
    EXPECT_EQ(std::get<LogicGeneration>(none).text.find("if("), std::string::npos);
    p.rows[0].then_statements[0].text_ref = 100;
    p.rows[0].then_statements[0].function = 16;   // PRINT, with a reference outside the pool
    p.rows[0].cond_count = 1;
    // With text_ref 100 outside the pool, PRINT gets no text, and the result x stays glued in
    // front: "xPRINT();".
    const LogicGenerationResult print = build_logic_script({p, 1, relays, v});
    ASSERT_TRUE(std::holds_alternative<LogicGeneration>(print));
    EXPECT_NE(std::get<LogicGeneration>(print).text.find("xPRINT();"), std::string::npos);
}

// 42 characters of frame, 120 statements PRINT("<30 characters>"); of 41 and one with 27
// characters of 38: 5000 in all.
TEST(LogicGenerator, OverLongScriptFillsTheBufferAndIsReturnedWhole)
{
    const LogicVocabulary v = forms_vocabulary();
    LogicProgramBuilder b(v);
    // 16 rows of eight PRINT statements each; row 15 is cut to one below, which leaves 121.
    for (int r = 0; r < 16; ++r) {
        b.row().condition("Zawsze");
        for (int s = 0; s < 8; ++s) b.then("----", "PRINT");
    }
    LogicProgram& p = b.program();
    write_pool_text(p, 1, std::string(30, 'a'));
    write_pool_text(p, 2, std::string(27, 'b'));
    // Statement n lies in row n/8, slot n%8. The first 120 use the 30-character text, and
    // statement 120, the only one in row 15, uses the 27-character one.
    for (int n = 0; n < 121; ++n) p.rows[n / 8].then_statements[n % 8].text_ref = n < 120 ? 1 : 2;
    p.rows[15].then_count = 1;

    const LogicGeneration g = generated(b, v);
    // A PRINT("<30 a>"); line is 40 characters plus CR, so 41, and the 27-character one is 38. 120
    // × 41 + 38 = 4958, and the frame (main, two gbenv, the loop and two closers) adds 42, with no
    // declarations since no variable is used: 5000.
    ASSERT_EQ(g.text.size(), 5000u);
    // The buffer is filled with 'z' first, so the check sees only what keep_generation wrote.
    std::memset(logic_script, 'z', sizeof logic_script);
    keep_generation(g, p, logic_script);
    // keep_generation copies the first 4095 characters and puts a NUL at index 4095, while g keeps
    // all 5000.
    EXPECT_EQ(std::string_view(logic_script, 4095), std::string_view(g.text).substr(0, 4095));
    EXPECT_EQ(logic_script[4095], '\0');
}

} // namespace
