// logic_generator.h - turns the wizard's tables into the text of the script the panel runs:
// declarations, main with the reads and start values, and the endless loop over the rules, timer
// relays, edge memories and output writes. Pure text assembly over 8-bit (code-page) text with
// lines ended by a single CR; it shows nothing and asks nothing. Engine code, no Qt.
//
// An index that its list does not hold ends the generation with a LogicRangeError naming the
// place; nothing is thrown to the caller. A "----" that reaches the text is copied unchanged, for
// script_is_complete to refuse; a pool text that a script string cannot hold is written as "----".
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "image/section_structures.h"
#include "logic/logic_cells.h"
#include "logic/logic_range_error.h"
#include "logic/logic_vocabulary.h"

struct LogicGenerationInput {
    const LogicProgram& program;
    int row_count;                        // logiclist rows less the header
    std::span<const RelayCells> relays;   // ltimersgrid's data rows, code-page bytes
    const LogicVocabulary& vocabulary;
};

struct LogicGeneration {
    std::string text;                          // the whole script, however long
    int relay_count = 0;                       // relay rows, emitted or not
    std::vector<std::string> edge_memories;    // "I1p=I1", this generation's
    std::vector<std::string> used_variables;   // sorted, from build_declarations
};

using LogicGenerationResult = std::variant<LogicGeneration, LogicRangeError>;

LogicGenerationResult build_logic_script(const LogicGenerationInput& input);

// T: "" for 0, the entry of `arguments` for 1..999, otherwise the decoded number. Nothing for an
// index the list does not hold.
std::optional<std::string> argument_text(std::int32_t value, const VocabularyList& arguments);
// J: the arguments A1..A8 that are not 0, each taken as a list index, with the separator between
// two that are written. Nothing for a number or an index the list does not hold.
std::optional<std::string> join_statement_args(const LogicStatement& statement, std::string_view separator,
                                               const VocabularyList& arguments);
// Non-overlapping occurrences, each search going on after the previous match; case matters.
int count_occurrences(std::string_view text, std::string_view pattern);
