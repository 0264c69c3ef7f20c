// Vocabulary files: the shipped ones pass and keep their indexes (stored format), every check
// refuses its damaged file and names file, line and rule, and the current folder is never read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "logic/vocabulary_loader.h"
#include "platform/program_folder.h"
#include "support/configuration_state.h"
#include "support/logic_builders.h"
#include "support/numbered_name.h"
#include "support/temp_program_folder.h"

namespace {

// The shipped vocabulary files are copied into a temporary program folder, so the loader reads
// them as the program would.
TEST(VocabularyLoader, ShippedFilesPassAndKeepTheirIndexes)
{
    TempProgramFolder folder;
    folder.copy_shipped_data();
    const VocabularyLoad load = load_logic_vocabulary();
    // The streamed message is evaluated only when the assertion fails, which is exactly when
    // failure holds a value to dereference.
    ASSERT_FALSE(load.failure) << load.failure->file << " " << load.failure->line << " "
                               << static_cast<int>(load.failure->rule);
    const LogicVocabulary& v = load.vocabulary;
    // Each count includes the "----" placeholder at index 0.
    EXPECT_EQ(v.arguments_list.size(), 157u);
    EXPECT_EQ(v.results_list.size(), 57u);
    EXPECT_EQ(v.functions_list.size(), 21u);
    EXPECT_EQ(v.comparisons_list.size(), 9u);
    EXPECT_EQ(v.condition_args_list.size(), 158u);
    EXPECT_EQ(v.timer_types_list.size(), 7u);

    // LOGBIN holds these indexes: entries are only ever appended.
    const struct {
        const VocabularyList& list;
        const char* name;
        int index;
    } pinned[] = {
        {v.arguments_list, "I1", 1},     {v.arguments_list, "O1", 49},    {v.arguments_list, "m1", 81},
        {v.arguments_list, "l1", 97},    {v.arguments_list, "aiv", 105},  {v.arguments_list, "t1v", 106},
        {v.arguments_list, "tk1", 110},  {v.arguments_list, "sf", 156},   {v.results_list, "O1", 1},
        {v.results_list, "m1", 33},      {v.results_list, "l1", 49},      {v.functions_list, "=", 1},
        {v.functions_list, "AND", 3},    {v.functions_list, "+", 8},      {v.functions_list, "PRINT", 17},
        {v.comparisons_list, "==", 1},   {v.comparisons_list, "__|", 7},  {v.condition_args_list, "Zawsze", 1},
        {v.condition_args_list, "I1", 2}, {v.timer_types_list, "tond opóźnione załączenie", 1},
    };
    for (const auto& p : pinned) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.list.find(p.name), p.index);
    }
    for (const VocabularyList* list : {&v.arguments_list, &v.results_list, &v.functions_list, &v.comparisons_list,
                                       &v.condition_args_list, &v.timer_types_list})
        EXPECT_EQ(list->at(0), "----");
    EXPECT_EQ(v.joiners_list.entries(), (std::vector<std::string>{"----", "lub", "i"}));
}

TEST(VocabularyList, LookupIgnoresAsciiCaseAndGivesTheFirstMatch)
{
    // "Ab" and "aB" differ only in ASCII case, so "AB" finds the first of them, index 1; "Ł" and
    // "ł" differ outside ASCII and do not match.
    const VocabularyList list({"----", "Ab", "aB", "ł"});
    EXPECT_EQ(list.find("AB"), 1);
    EXPECT_EQ(list.find("Ł"), -1);
    EXPECT_EQ(list.find("ł"), 3);
    EXPECT_EQ(list.at(3), "ł");
    // at() past the end, or on an empty list, gives no value instead of throwing.
    EXPECT_FALSE(list.at(4));
    EXPECT_FALSE(VocabularyList().at(0));
}

// A small set of valid files that each case damages in one place.
VocabularyLists valid_lists()
{
    // Each list starts with the placeholder, and "x" appears in arguments as well as in results
    // and condition arguments, so both pass the check that their entries are arguments.
    return {.results = {"----", "O1", "x"},
            .arguments = {"----", "I1", "O1", "x"},
            .functions = {"----", "=", "AND", "PRINT", "calc"},
            .comparisons = {"----", "==", "__|"},
            .condition_args = {"----", "Zawsze", "I1", "x"},
            .timer_types = {"----", "tond opóźnione"}};
}

// One damage applied to the valid files, and the failure the loader must then report.
struct DamageCase {
    const char* name;
    std::function<void(const TempProgramFolder&)> damage;
    const char* file;
    int line;
    VocabularyRule rule;
    int lists_loaded;   // of logictimers, wynik, arg, fun, war, argif in that order
};

// Counts the non-empty lists in the order the loader fills them, so a failure reveals how far
// loading had got.
int lists_loaded(const LogicVocabulary& v)
{
    const VocabularyList* order[] = {&v.timer_types_list, &v.results_list, &v.arguments_list, &v.functions_list,
                                     &v.comparisons_list, &v.condition_args_list};
    int n = 0;
    for (const VocabularyList* list : order) n += list->empty() ? 0 : 1;
    return n;
}

std::function<void(const TempProgramFolder&)> write(const char* file, std::string content)
{
    // The lambda keeps the file pointer, which points to a string literal, and its own copy of the
    // content, so it outlives the call that made it.
    return [file, content](const TempProgramFolder& f) { f.write(std::string("data/") + file, content); };
}

std::function<void(const TempProgramFolder&)> remove(const char* file)
{
    return [file](const TempProgramFolder& f) { std::filesystem::remove(f.data() / file); };
}

TEST(VocabularyLoader, RefusesEachDamagedFile)
{
    using R = VocabularyRule;
    const DamageCase cases[] = {
        {"logictimers.txt missing", remove("logictimers.txt"), "data/logictimers.txt", 0, R::unreadable, 0},
        {"wynik.txt missing", remove("wynik.txt"), "data/wynik.txt", 0, R::unreadable, 1},
        {"arg.txt missing, found first by wynik.txt", remove("arg.txt"), "data/arg.txt", 0, R::unreadable, 1},
        {"fun.txt missing, found first by wynik.txt", remove("fun.txt"), "data/fun.txt", 0, R::unreadable, 1},
        {"war.txt missing", remove("war.txt"), "data/war.txt", 0, R::unreadable, 4},
        {"argif.txt missing", remove("argif.txt"), "data/argif.txt", 0, R::unreadable, 5},
        {"a folder in place of a file",
         [](const TempProgramFolder& f) {
             // A directory named war.txt is reported as unreadable, not as any content rule.
             std::filesystem::remove(f.data() / "war.txt");
             std::filesystem::create_directory(f.data() / "war.txt");
         },
         "data/war.txt", 0, R::unreadable, 4},
        {"too large", write("war.txt", "----\n" + std::string(64 * 1024, '=') + "\n"), "data/war.txt", 0, R::too_large, 4},
        {"not UTF-8", write("logictimers.txt", "----\ntond op\xF3\xBFnione\n"), "data/logictimers.txt", 0, R::not_utf8, 0},
        {"an overlong UTF-8 form", write("logictimers.txt", "----\ntond \xC0\xAF\n"), "data/logictimers.txt", 0,
         R::not_utf8, 0},
        {"a gap", write("war.txt", "----\n==\n\n__|\n"), "data/war.txt", 3, R::gap, 4},
        {"no placeholder", write("fun.txt", "=\nAND\n"), "data/fun.txt", 1, R::no_placeholder, 1},
        {"an empty file", write("argif.txt", ""), "data/argif.txt", 1, R::no_placeholder, 5},
        {"a BOM before the placeholder", write("war.txt", "\xEF\xBB\xBF----\n==\n"), "data/war.txt", 1,
         R::no_placeholder, 4},
        {"a name with a blank", write("arg.txt", "----\nI1\nx;seto\n"), "data/arg.txt", 3, R::bad_name, 1},
        {"a name of seven characters", write("arg.txt", "----\nabcdefg\n"), "data/arg.txt", 2, R::bad_name, 1},
        {"a name beginning with a digit", write("arg.txt", "----\n1x\n"), "data/arg.txt", 2, R::bad_name, 1},
        {"a keyword", write("arg.txt", "----\nI1\nWhile\n"), "data/arg.txt", 3, R::reserved_name, 1},
        {"a builtin", write("arg.txt", "----\nseto\n"), "data/arg.txt", 2, R::reserved_name, 1},
        {"main", write("arg.txt", "----\nmain\n"), "data/arg.txt", 2, R::reserved_name, 1},
        {"a function name", write("arg.txt", "----\nCALC\n"), "data/arg.txt", 2, R::reserved_name, 1},
        {"I49", write("arg.txt", "----\nI49\n"), "data/arg.txt", 2, R::io_name, 1},
        {"O05", write("arg.txt", "----\nO05\n"), "data/arg.txt", 2, R::io_name, 1},
        {"Input", write("arg.txt", "----\nInput\n"), "data/arg.txt", 2, R::io_name, 1},
        {"an edge memory name", write("arg.txt", "----\nxp\nx\n"), "data/arg.txt", 2, R::edge_name, 1},
        {"a duplicate ignoring case", write("arg.txt", "----\nx\nX\n"), "data/arg.txt", 3, R::duplicate, 1},
        {"more than 1000 arguments",
         [](const TempProgramFolder& f) {
             std::string content = "----\nO1\nx\nI1\n";
             for (int i = 0; i < 997; ++i) content += numbered("n", i) + "\n";
             f.write("data/arg.txt", content);
         },
         "data/arg.txt", 1001, R::too_many, 1},
        {"a result not in arg.txt", write("wynik.txt", "----\nO1\ny\n"), "data/wynik.txt", 3, R::not_an_argument, 1},
        {"a result spelt otherwise", write("wynik.txt", "----\no1\n"), "data/wynik.txt", 2, R::not_an_argument, 1},
        {"a condition argument not in arg.txt", write("argif.txt", "----\nZawsze\nI2\n"), "data/argif.txt", 3,
         R::not_an_argument, 5},
        {"a function form with a blank", write("fun.txt", "----\nAND x\n"), "data/fun.txt", 2, R::bad_function, 1},
        {"a call name that is a keyword", write("fun.txt", "----\nwhile\n"), "data/fun.txt", 2, R::bad_function, 1},
        {"a call name of eight characters", write("fun.txt", "----\nabcdefgh\n"), "data/fun.txt", 2, R::bad_function,
         1},
        {"=< is no comparison", write("war.txt", "----\n=<\n"), "data/war.txt", 2, R::bad_comparison, 4},
        {"a timer without description", write("logictimers.txt", "----\ntond\n"), "data/logictimers.txt", 2,
         R::bad_timer, 0},
        {"an unknown timer", write("logictimers.txt", "----\nwait chwila\n"), "data/logictimers.txt", 2, R::bad_timer,
         0},
        {"a timer with a control character", write("logictimers.txt", "----\ntond a\tb\n"), "data/logictimers.txt", 2,
         R::bad_timer, 0},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        write_vocabulary_files(folder, valid_lists());
        // Each case starts from a fresh folder of valid files and damages exactly one place.
        c.damage(folder);
        const VocabularyLoad load = load_logic_vocabulary();
        ASSERT_TRUE(load.failure);
        EXPECT_EQ(load.failure->file, c.file);
        EXPECT_EQ(load.failure->line, c.line);
        EXPECT_EQ(load.failure->rule, c.rule);
        // Even on failure, the vocabulary keeps the lists loaded before the refused file.
        EXPECT_EQ(lists_loaded(load.vocabulary), c.lists_loaded);
    }
}

TEST(VocabularyLoader, AcceptsLineEndsAndTrailingEmptyLines)
{
    TempProgramFolder folder;
    write_vocabulary_files(folder, valid_lists());
    // CR LF and LF line ends, trailing empty lines and a last line without a line end are all
    // accepted.
    folder.write("data/war.txt", "----\r\n==\r\n__|\n\n\n");
    folder.write("data/fun.txt", "----\n=\nAND\nPRINT\ncalc");
    const VocabularyLoad load = load_logic_vocabulary();
    ASSERT_FALSE(load.failure);
    EXPECT_EQ(load.vocabulary.comparisons_list.entries(), (std::vector<std::string>{"----", "==", "__|"}));
    EXPECT_EQ(load.vocabulary.functions_list.size(), 5u);
    // list() with a VocabularyListId gives the same list as the named member.
    EXPECT_EQ(load.vocabulary.list(VocabularyListId::timer_types).at(1), "tond opóźnione");
}

TEST(VocabularyLoader, NeverReadsTheCurrentFolder)
{
    TempProgramFolder program;           // no vocabulary files in the program's data/
    TempProgramFolder current;
    write_vocabulary_files(current, valid_lists());
    set_program_folder(program.path());
    const std::filesystem::path before = std::filesystem::current_path();
    // The loader runs with the current folder pointing at valid files, which it must ignore in
    // favour of the program folder.
    std::filesystem::current_path(current.path());
    const VocabularyLoad load = load_logic_vocabulary();
    // The current folder is restored before any assertion, so a failed assertion cannot leave
    // later tests in the wrong folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(load.failure);
    EXPECT_EQ(load.failure->file, "data/logictimers.txt");
    EXPECT_EQ(load.failure->rule, VocabularyRule::unreadable);
}

TEST(VocabularyLoader, FailureTextNamesFileLineAndRule)
{
    ConfigurationState state;
    // The active language at this point is Polish; the text names the file, the line and the rule.
    EXPECT_EQ(failure_text({"data/arg.txt", 3, VocabularyRule::duplicate}),
              "data/arg.txt, wiersz 3: nazwa powtarza się (wielkość liter nie ma znaczenia)");
    set_active_language(language_english);
    EXPECT_EQ(failure_text({"data/war.txt", 0, VocabularyRule::unreadable}), "data/war.txt: the file cannot be read");
    set_active_language(language_polish);
}

} // namespace
