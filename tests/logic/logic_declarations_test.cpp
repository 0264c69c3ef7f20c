// Declarations and reads of generated script text: the order of names, what is declared, which
// reads each variable gets.
#include <gtest/gtest.h>

#include <algorithm>

#include "logic/logic_declarations.h"
#include "support/logic_builders.h"

namespace {

// Only names in this list are ever declared or read. Entry 0 is the placeholder.
const VocabularyList arguments({"----", "I1", "I2", "I12", "I05", "I123", "O1", "O3", "O12", "x", "aiv",
                                "t1v", "t2v", "tk1", "st"});

TEST(NameOrder, OtherCharactersThenDigitsThenLettersWithoutCase)
{
    std::vector<std::string> names = {"x", "I2", "I1p", "O1", "I10", "I1", "i3", "I1=x", "a"};
    // A stable sort keeps equal names in their input order, so the case-blind ties below stay as
    // given.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return name_order_less(a, b);
    });
    // "I1=x" sorts before "I10" because "=" comes before a digit. "I10" sorts before "I1p" because
    // a digit comes before a letter. "i3" falls between "I2" and "O1" since case is ignored.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "I1", "I1=x", "I10", "I1p", "I2", "i3", "O1", "x"}));
    // Neither is less than the other, so names that differ only in case tie.
    EXPECT_FALSE(name_order_less("X1", "x1"));
    EXPECT_FALSE(name_order_less("x1", "X1"));
}

TEST(BuildDeclarations, DeclaresTheVocabularyNamesTheTextUses)
{
    const struct {
        const char* name;
        const char* text;
        const char* declarations;
    } cases[] = {
        {"the worked example's loop",
         "#if((I1p==0&&I1==1)){\rO1=1;\rx=x+1;\r} else {\rO1=0;\r};\rI1p=I1;\rseto(1,O1);\r};\r};\r",
         "int I1;\rint I1p;\rint O1;\rint x;\r"},
        {"once, with the letters of the first occurrence", "X=1;x=2;I1=i1;", "int I1;\rint X;\r"},
        {"an edge memory of a listed name", "I1p=I1;", "int I1;\rint I1p;\r"},
        {"no edge memory without a listed base", "Temp=1;xp=2;", "int xp;\r"},
        {"script words and relay types only when listed", "if(x){seto(1,O1);O3=tond(0,I1,st,5);}",
         "int I1;\rint O1;\rint O3;\rint st;\rint x;\r"},
        {"words of message texts count", "PRINT(\"st x\");", "int st;\rint x;\r"},
        {"identifiers begin at a letter", "5x=1;_I2=2;", "int I2;\rint x;\r"},
        {"no names", "main(){};", ""},
    };
    // Each case gives the script text and the expected "int name;\r" lines. They are in name
    // order, each appears once, and each uses the letters of its first occurrence.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Prefilled with "stale" so the check can show that the call replaces the list of used
        // names rather than appending to it.
        std::vector<std::string> used = {"stale"};
        EXPECT_EQ(build_declarations(c.text, arguments, used), c.declarations);
        EXPECT_EQ(std::count(used.begin(), used.end(), "stale"), 0);
    }
}

TEST(BuildInputReads, ReadsInputsTheTextHoldsEveryOutputAndComparedSensors)
{
    const struct {
        const char* name;
        std::vector<std::string> used;
        const char* text;
        const char* reads;
    } cases[] = {
        {"the worked example's loop", {"I1", "I1p", "O1", "x"}, "if((I1p==0&&I1==1)){\rO1=1;\r",
         "I1=geti(1);\rO1=geto(1);\r"},
        {"the worked example's start text", {"I1", "I1p", "O1", "x"}, "x=0;\r", "O1=geto(1);\r"},
        {"a leading zero and a third digit", {"I05", "I123"}, "I05+I123", "I05=geti(5);\rI123=geti(12);\r"},
        {"an input inside another name still counts", {"I1", "I12"}, "x=I12;", "I1=geti(1);\rI12=geti(12);\r"},
        {"edge memories of inputs and outputs are not read", {"I1p", "O12p"}, "I1p=1;O12p=2;", ""},
        {"an output only assigned is read once", {"O3"}, "O3=1;O3=2;", "O3=geto(3);\r"},
        {"an output the text does not hold is read", {"O12"}, "x=1;", "O12=geto(12);\r"},
        {"aiv as an argument only", {"aiv", "x"}, "x=aiv;", ""},
        {"aiv compared", {"aiv"}, "if(aiv>100){", "aiv=getai(1);\r"},
        {"aiv compared from the right", {"aiv"}, "if(100=<aiv){", "aiv=getai(1);\r"},
        {"a temperature compared", {"t2v"}, "if(t2v!=5){", "t2v=gett(2);\r"},
        {"a temperature only assigned", {"t2v"}, "t2v=5;", ""},
        {"schedule timer states are not read", {"tk1", "Tk1"}, "if(tk1==1){PRINT(\"Tk1\");", ""},
        {"no variables", {}, "I1==1", ""},
    };
    // Inputs are read only when the text holds them, outputs always. Names ending in p are not
    // read. aiv and temperatures are read only where compared. tk timer states never are.
    // io_number takes at most two digits, so I123 reads input 12.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(build_input_reads(c.text, c.used), c.reads);
    }
}

TEST(NamePatterns, InputsAndOutputsByTheirFirstCharacters)
{
    // An input name is "I" followed by digits. A trailing p after the digits makes it an edge
    // memory, not an input.
    EXPECT_TRUE(is_input_name("I1"));
    EXPECT_TRUE(is_input_name("I1x"));
    EXPECT_FALSE(is_input_name("I1p"));
    EXPECT_FALSE(is_input_name("I12p"));
    EXPECT_FALSE(is_input_name("i1"));
    EXPECT_FALSE(is_input_name("Ix"));
    EXPECT_TRUE(is_output_name("O32"));
    EXPECT_FALSE(is_output_name("I3"));
    EXPECT_EQ(io_number("I05"), 5);
    EXPECT_EQ(io_number("O123"), 12);
}

} // namespace
