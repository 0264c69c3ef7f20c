/*
 * Builds logic-wizard fixtures: vocabularies and their data/ files from plain string lists, and a
 * LogicProgram filled in by LogicProgramBuilder, which turns names into list indexes and cells
 * into argument values. The builder keeps a current row and counters for it. row() must come
 * before condition, then or otherwise, and every append rewrites the matching count in the
 * program. A failed lookup throws invalid_argument.
 */
#include "support/logic_builders.h"

#include <stdexcept>

#include "logic/logic_model.h"
#include "support/numbered_name.h"

LogicVocabulary make_vocabulary(const VocabularyLists& lists)
{
    // joiners_list is not set here, so it keeps what a default LogicVocabulary holds.
    LogicVocabulary v;
    v.results_list = VocabularyList(lists.results);
    v.arguments_list = VocabularyList(lists.arguments);
    v.functions_list = VocabularyList(lists.functions);
    v.comparisons_list = VocabularyList(lists.comparisons);
    v.condition_args_list = VocabularyList(lists.condition_args);
    v.timer_types_list = VocabularyList(lists.timer_types);
    return v;
}

void write_vocabulary_files(const TempProgramFolder& folder, const VocabularyLists& lists)
{
    const auto write = [&](std::string_view name, const std::vector<std::string>& entries) {
        std::string content;
        // Each entry ends with LF, so the last line is terminated too and an empty list gives an
        // empty file.
        for (const std::string& e : entries) content += e + "\n";
        folder.write(std::string("data/") + std::string(name), content);
    };
    write("wynik.txt", lists.results);
    write("arg.txt", lists.arguments);
    write("fun.txt", lists.functions);
    write("war.txt", lists.comparisons);
    write("argif.txt", lists.condition_args);
    write("logictimers.txt", lists.timer_types);
}

std::int32_t argument_value(const LogicVocabulary& vocabulary, std::string_view cell)
{
    if (cell.empty()) return 0;
    // A name is looked up before a number is read, so a list entry spelled like a number yields
    // its index.
    if (const int index = vocabulary.arguments_list.find(cell); index >= 0) return index;
    if (const auto number = cell_number_value(cell)) return *number;
    throw std::invalid_argument("not an argument: " + std::string(cell));
}

LogicProgramBuilder::LogicProgramBuilder(const LogicVocabulary& vocabulary) : vocabulary_(vocabulary)
{
    clear_logic_program(program_);
}

std::uint16_t LogicProgramBuilder::index(const VocabularyList& list, std::string_view name) const
{
    const int i = list.find(name);
    if (i < 0) throw std::invalid_argument("not in the list: " + std::string(name));
    return static_cast<std::uint16_t>(i);
}

std::int32_t LogicProgramBuilder::value(std::string_view cell) const
{
    return argument_value(vocabulary_, cell);
}

LogicStatement LogicProgramBuilder::statement(std::string_view result, std::string_view function,
                                              const std::vector<std::string>& args, std::string_view text)
{
    LogicStatement st{};
    st.result = index(vocabulary_.results_list, result);
    st.function = index(vocabulary_.functions_list, function);
    // Only the first 8 argument cells are used; the rest are ignored.
    for (std::size_t a = 0; a < args.size() && a < 8; ++a) st.args[a] = value(args[a]);
    // A non-empty text takes the next free text reference and is stored in the program's pool;
    // running out throws logic_error.
    if (!text.empty()) {
        const std::optional<int> ref = new_text_reference(program_);
        if (!ref) throw std::logic_error("no text reference left");
        st.text_ref = static_cast<std::int8_t>(*ref);
        write_pool_text(program_, *ref, text);
    }
    return st;
}

LogicProgramBuilder& LogicProgramBuilder::start_value(std::string_view result, std::string_view function,
                                                      std::vector<std::string> args, std::string_view text)
{
    // starts_ is the next free slot, and the count is rewritten after each append.
    program_.start_values[starts_] = statement(result, function, args, text);
    program_.start_count = static_cast<std::int8_t>(++starts_);
    return *this;
}

LogicProgramBuilder& LogicProgramBuilder::row()
{
    // row_ starts at -1, so the first call selects row 0. Each new row restarts its condition,
    // then and else counts at zero.
    ++row_;
    conditions_ = thens_ = elses_ = 0;
    program_.row_count = row_ + 1;
    return *this;
}

LogicProgramBuilder& LogicProgramBuilder::condition(std::string_view arg, std::string_view op, std::string_view value,
                                                    std::string_view joiner)
{
    // This needs a prior row(): with row_ still at -1 it would index rows[-1].
    LogicRow& r = program_.rows[row_];
    LogicCondition c;
    c.arg = index(vocabulary_.condition_args_list, arg);
    c.op = index(vocabulary_.comparisons_list, op);
    c.value = this->value(value);
    // The joiner comes from joiners_list, the one list make_vocabulary does not fill.
    c.join = static_cast<std::uint8_t>(index(vocabulary_.joiners_list, joiner));
    set_condition(r, conditions_, c);
    r.cond_count = static_cast<std::int8_t>(++conditions_);
    return *this;
}

LogicProgramBuilder& LogicProgramBuilder::then(std::string_view result, std::string_view function,
                                               std::vector<std::string> args, std::string_view text)
{
    LogicRow& r = program_.rows[row_];
    r.then_statements[thens_] = statement(result, function, args, text);
    r.then_count = static_cast<std::int8_t>(++thens_);
    return *this;
}

LogicProgramBuilder& LogicProgramBuilder::otherwise(std::string_view result, std::string_view function,
                                                    std::vector<std::string> args, std::string_view text)
{
    LogicRow& r = program_.rows[row_];
    r.else_statements[elses_] = statement(result, function, args, text);
    r.else_count = static_cast<std::int8_t>(++elses_);
    return *this;
}

void add_rules_over_every_input_and_result(LogicProgramBuilder& b, const LogicVocabulary& vocabulary)
{
    // Rule r tests I(4r+1)..I(4r+4), joined by "i", with "----" after the last condition; the 12
    // rules cover I1..I48.
    constexpr int rules = 12;
    constexpr int inputs_per_rule = 4;
    const std::vector<std::string>& results = vocabulary.results_list.entries();
    for (int r = 0; r < rules; ++r) {
        b.row();
        for (int k = 1; k <= inputs_per_rule; ++k)
            b.condition(numbered("I", inputs_per_rule * r + k), "==", "1", k < inputs_per_rule ? "i" : "----");
        // Results are dealt round-robin from index 1, so index 0 is skipped. With 57 entries, rule
        // 0 sets 1, 13, 25, 37 and 49, and rule 11 sets 12, 24, 36 and 48.
        for (std::size_t j = 1 + static_cast<std::size_t>(r); j < results.size(); j += rules)
            b.then(results[j], "=", {"1"});
    }
}
