// logic_builders.h - test builders for the logic wizard: a vocabulary from lists given in the
// test, a LogicProgram written field by field from names (not through the store rules), the
// vocabulary files in a program folder. Expected script texts: script_text (fake_script_host.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/section_structures.h"
#include "logic/logic_vocabulary.h"
#include "support/temp_program_folder.h"

// The lists as the test gives them, index 0 first; the joiners are the built-in ones.
struct VocabularyLists {
    std::vector<std::string> results{"----"};
    std::vector<std::string> arguments{"----"};
    std::vector<std::string> functions{"----"};
    std::vector<std::string> comparisons{"----"};
    std::vector<std::string> condition_args{"----"};
    std::vector<std::string> timer_types{"----"};
};
LogicVocabulary make_vocabulary(const VocabularyLists& lists);

// The vocabulary files as the lists give them, one entry a line, LF ends.
void write_vocabulary_files(const TempProgramFolder& folder, const VocabularyLists& lists);


// A LogicProgram built from names of a vocabulary. Argument cells are written as a user types
// them: a name of arguments_list, a whole number ("5", "-1"), "" for nothing. Conditions and
// statements are appended to the current row; counts follow.
class LogicProgramBuilder {
public:
    explicit LogicProgramBuilder(const LogicVocabulary& vocabulary);

    LogicProgramBuilder& start_value(std::string_view result, std::string_view function,
                                     std::vector<std::string> args = {}, std::string_view text = {});
    LogicProgramBuilder& row();   // begins the next row (the first call begins row 0)
    LogicProgramBuilder& condition(std::string_view arg, std::string_view op = "----", std::string_view value = "",
                                   std::string_view joiner = "----");
    LogicProgramBuilder& then(std::string_view result, std::string_view function, std::vector<std::string> args = {},
                              std::string_view text = {});
    LogicProgramBuilder& otherwise(std::string_view result, std::string_view function,
                                   std::vector<std::string> args = {}, std::string_view text = {});

    const LogicProgram& program() const { return program_; }
    LogicProgram& program() { return program_; }
    int rows() const { return row_ + 1; }

private:
    LogicStatement statement(std::string_view result, std::string_view function, const std::vector<std::string>& args,
                             std::string_view text);
    std::int32_t value(std::string_view cell) const;
    std::uint16_t index(const VocabularyList& list, std::string_view name) const;

    const LogicVocabulary& vocabulary_;
    LogicProgram program_{};
    int row_ = -1;
    int conditions_ = 0, thens_ = 0, elses_ = 0, starts_ = 0;
};

// Argument value of a cell: a name's index, an encoded number, 0 for "".
std::int32_t argument_value(const LogicVocabulary& vocabulary, std::string_view cell);

// The shipped vocabulary's widest wizard: 12 rules, rule r testing I(4r+1)..I(4r+4) == 1 joined
// by "i", that set the 56 results of wynik.txt to 1 between them (result j in rule j % 12):
// 48 inputs and 56 results, 104 variables.
void add_rules_over_every_input_and_result(LogicProgramBuilder& b, const LogicVocabulary& vocabulary);
