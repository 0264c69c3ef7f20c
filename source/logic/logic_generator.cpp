// logic_generator.cpp - script text from the wizard's tables, step by step.
// A failed list lookup unwinds to build_logic_script as a private exception and becomes its
// result; the generation keeps no state beyond one call.
#include "logic/logic_generator.h"

#include <algorithm>
#include <set>

#include "image/program_values.h"
#include "logic/logic_declarations.h"
#include "logic/logic_model.h"

namespace {

// Carries the range error from the failed lookup up to build_logic_script, which catches it and
// returns the error as its result.
struct GenerationStopped {
    LogicRangeError error;
};

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The identifiers of a text outside its double-quoted message texts.
std::set<std::string, std::less<>> identifiers_outside_texts(std::string_view text)
{
    std::set<std::string, std::less<>> names;
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        // The quote flips the state before the check, so both quote characters and everything
        // between them are skipped. Pool texts that could hold a quote are written as the
        // placeholder.
        if (text[i] == '"') quoted = !quoted;
        if (quoted || !is_letter(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && (is_letter(text[i]) || is_digit(text[i]))) ++i;
        names.emplace(text.substr(start, i - start));
    }
    return names;
}

// "seto(n,On);" for every output of the list that the text assigns (a "=" that is not "==").
std::string output_writes(std::string_view text, const VocabularyList& arguments)
{
    std::string writes;
    for (const std::string& n : arguments.entries()) {
        // n+"=" also matches inside n+"==", so the counts differ only when at least one "=" is an
        // assignment: "O1=1;if(O1==0)" counts 2 and 1 and gets a write.
        const int assigned = count_occurrences(text, n + "=");
        // Up to three characters after 'O' form the channel: "O12" gives "seto(12,O12);\r".
        if (assigned != 0 && assigned != count_occurrences(text, n + "==") && n.starts_with('O'))
            writes += "seto(" + n.substr(1, 3) + "," + n + ");\r";
    }
    return writes;
}

// Holds the input for one call of build_logic_script. in_ and v_ are references, so a Generation
// must not outlive its input. condition_term fills edge_memories_ while rows are written;
// edge_memory_line and run read it afterwards.
class Generation {
public:
    explicit Generation(const LogicGenerationInput& input) : in_(input), v_(input.vocabulary) {}
    LogicGeneration run();

private:
    std::string entry(VocabularyListId id, std::int64_t index, const LogicPlace& place) const;
    std::string name_of(std::int32_t value, const LogicPlace& place) const;
    std::string arg_text(std::int32_t value, const LogicPlace& place) const;
    std::string joined(const LogicStatement& st, std::string_view separator, const LogicPlace& place) const;
    std::string statement_text(const LogicStatement& st, const LogicPlace& place) const;
    std::string statements(const LogicStatement* slots, int count, LogicPlace::Kind kind, int row) const;
    std::string condition_term(const LogicCondition& c, const std::string& a, const LogicPlace& place);
    std::string row_text(int r);
    std::string relay_lines(int& relay_count) const;
    std::string edge_memory_line();
    std::string edge_memory_initialisations(std::string_view loop) const;

    const LogicGenerationInput& in_;
    const LogicVocabulary& v_;
    std::vector<std::string> edge_memories_;
};

std::string Generation::entry(VocabularyListId id, std::int64_t index, const LogicPlace& place) const
{
    // A negative index never reaches the list. It and an index the list does not hold both stop
    // the generation, naming the place and the list.
    const std::optional<std::string_view> e =
        index < 0 ? std::nullopt : v_.list(id).at(static_cast<std::size_t>(index));
    if (!e) throw GenerationStopped{{place, id}};
    return std::string(*e);
}

// N: the value taken as an index of arguments_list, without decoding a number.
std::string Generation::name_of(std::int32_t value, const LogicPlace& place) const
{
    // Values above max_argument_index, which decode_value would read as numbers, become -1 and so
    // a range error. Negative values fail the same way, so only list names are accepted here.
    const std::int64_t index = value > max_argument_index ? -1 : value;
    return entry(VocabularyListId::arguments, index, place);
}

std::string Generation::arg_text(std::int32_t value, const LogicPlace& place) const
{
    const std::optional<std::string> t = argument_text(value, v_.arguments_list);
    if (!t) throw GenerationStopped{{place, VocabularyListId::arguments}};
    return *t;
}

std::string Generation::joined(const LogicStatement& st, std::string_view separator, const LogicPlace& place) const
{
    const std::optional<std::string> j = join_statement_args(st, separator, v_.arguments_list);
    if (!j) throw GenerationStopped{{place, VocabularyListId::arguments}};
    return *j;
}

std::string Generation::statement_text(const LogicStatement& st, const LogicPlace& place) const
{
    // A result of 0 means no result, and the text then starts with the function itself.
    const std::string r = st.result == 0 ? std::string() : entry(VocabularyListId::results, st.result, place);
    const std::string f = entry(VocabularyListId::functions, st.function, place);
    const std::int32_t a1 = st.args[0];
    // A text that a script string cannot hold would end the string early and be read as script:
    // it is never copied; "----" in its place gets the script refused as unfinished.
    const auto q = [&] {
        if (!is_text_reference(st.text_ref)) return std::string();
        const std::string t = pool_text_bytes(in_.program, st.text_ref);
        return "\"" + (script_can_hold_text(t) ? t : placeholder_text) + "\"";
    };
    const auto b = [&] {
        const std::string a2 = arg_text(st.args[1], place);
        // A second argument that is not empty follows the first part after a comma, as in
        // PRINT("Hi",M1).
        return a2.empty() ? a2 : "," + a2;
    };
    // With result "M1" and a first argument naming "I1" this writes "M1=!I1;\r".
    if (f == "NOT") return a1 != 0 ? r + "=!" + name_of(a1, place) + ";\r" : r;
    // Gates join every non-zero argument with their operator: AND over I1 and I2 gives
    // "M1=I1&I2;\r". NOR and NAND negate the whole group in parentheses.
    if (f == "AND") return r + "=" + joined(st, "&", place) + ";\r";
    if (f == "OR") return r + "=" + joined(st, "|", place) + ";\r";
    if (f == "NOR") return r + "=!(" + joined(st, "|", place) + ");\r";
    if (f == "NAND") return r + "=!(" + joined(st, "&", place) + ");\r";
    if (f == "XOR") return r + "=" + joined(st, "^", place) + ";\r";
    if (f == "=") return a1 != 0 ? r + "=" + arg_text(a1, place) + ";\r" : r;
    if (f == "WAIT" || f == "ARMF" || f == "ARMN" || f == "DISARM") return r + f + "(" + arg_text(a1, place) + ");\r";
    if (f == "PRINT" || f == "HINT" || f == "SMS") return r + f + "(" + q() + b() + ");\r";
    if (f == "IBOX") return r + "=" + f + "(" + q() + b() + ");\r";
    // Arithmetic works on the result itself: result M1 and a first argument encoding 5 give
    // "M1=M1+5;\r".
    if (f == "+" || f == "-" || f == "*" || f == "/" || f == "%")
        return r + "=" + entry(VocabularyListId::results, st.result, place) + f + arg_text(a1, place) + ";\r";
    // Any other function becomes a call with its arguments joined by commas.
    return r + f + "(" + joined(st, ",", place) + ");\r";
}

std::string Generation::statements(const LogicStatement* slots, int count, LogicPlace::Kind kind, int row) const
{
    std::string text;
    for (int s = 0; s < count; ++s) {
        const LogicStatement st = slots[s];
        // A slot with neither result nor function is empty and skipped. The place passed on
        // carries the slot index s for any error.
        if (st.result == 0 && st.function == 0) continue;
        text += statement_text(st, {kind, row, s});
    }
    return text;
}

// One contributing condition. An edge adds its memory; a comparison without a value or a value
// without a comparison writes "----", so that the unfinished rule is refused.
std::string Generation::condition_term(const LogicCondition& c, const std::string& a, const LogicPlace& place)
{
    const std::string op = c.op == 0 ? std::string() : entry(VocabularyListId::comparisons, c.op, place);
    const std::string p = a + "p";
    // An edge uses the name with "p" appended as its memory of the previous pass and ignores the
    // condition's value. Rising on I1 gives "(I1p==0&&I1==1)" and records "I1p=I1" for the memory
    // line.
    if (op == rising_edge || op == falling_edge) {
        edge_memories_.push_back(p + "=" + a);
        return op == rising_edge ? "(" + p + "==0&&" + a + "==1)" : "(" + p + "==1&&" + a + "==0)";
    }
    const std::string value = arg_text(c.value, place);
    // With neither operator nor value, the bare name stands as the condition.
    if (op.empty() && value.empty()) return a;
    // A missing half becomes the placeholder: operator "==" with no value gives "I1==" followed by
    // the placeholder.
    return a + (op.empty() ? placeholder_text : op) + (value.empty() ? placeholder_text : value);
}

std::string Generation::row_text(int r)
{
    const LogicRow& row = in_.program.rows[r];
    std::string text;
    bool has_condition = false;
    bool always = false;
    std::optional<LogicPlace> previous;   // the last contributing condition; its joiner comes next
    std::uint8_t previous_join = 0;
    // Conditions whose argument is 0 are skipped, so filled slots may have gaps between them.
    for (int k = 0; k < used_count(row.cond_count, max_conditions); ++k) {
        const LogicCondition c = condition_of(row, k);
        if (c.arg == 0) continue;
        const LogicPlace place{LogicPlace::Kind::condition, r, k};
        const std::string a = entry(VocabularyListId::condition_args, c.arg, place);
        has_condition = true;
        // The always-condition in the first contributing slot drops the if: the then statements
        // run on every pass, and later conditions and the else part are ignored. Further into the
        // row it becomes the term "1".
        if (a == always_condition && !previous) {
            always = true;
            break;
        }
        if (previous) {
            // The joiner stored with the previous contributing condition links it to this one, and
            // its place is the one named on error. Anything other than and/or writes the
            // placeholder.
            const std::string joiner = entry(VocabularyListId::joiners, previous_join, *previous);
            text += joiner == joiner_and ? "&&" : joiner == joiner_or ? "||" : placeholder_text;
        } else {
            text += "if(";
        }
        text += a == always_condition ? std::string("1") : condition_term(c, a, place);
        previous = place;
        previous_join = c.join;
    }
    // A row with no contributing condition writes nothing, not even its statements.
    if (!has_condition) return {};
    if (!always) text += "){\r";
    text += statements(row.then_statements, used_count(row.then_count, max_then_statements),
                       LogicPlace::Kind::then_statement, r);
    if (always) return text;
    const int else_count = used_count(row.else_count, max_else_statements);
    const LogicStatement first_else = row.else_statements[0];
    // The else block depends only on the first else slot: if that slot is empty, no else is
    // written even when later slots are filled.
    if (else_count > 0 && (first_else.result != 0 || first_else.function != 0))
        text += "} else {\r"
                + statements(row.else_statements, else_count, LogicPlace::Kind::else_statement, r) + "};\r";
    else
        text += "};\r";
    return text;
}

// Relay rows with a timer type; k, the timer slot, counts only the rows written.
std::string Generation::relay_lines(int& relay_count) const
{
    std::string text;
    // Rows beyond max_timer_relays are ignored. relay_count reports the rows considered, skipped
    // ones included.
    const std::size_t rows = std::min(in_.relays.size(), static_cast<std::size_t>(max_timer_relays));
    int k = 0;
    for (std::size_t j = 0; j < rows; ++j) {
        const RelayCells& cells = in_.relays[j];
        const std::size_t blank = cells[0].find(' ');
        // The type is the first cell's text up to its first blank. A cell with no blank has no
        // type, and that row is skipped, as is a row whose type is the placeholder.
        const std::string type = blank == std::string::npos ? std::string() : cells[0].substr(0, blank);
        if (type.empty() || type == placeholder_text) continue;
        const auto cell = [&](int column) { return std::string(trimmed_cell(cells[static_cast<std::size_t>(column)])); };
        // Cells 1 to 4 are trimmed. For cells {"TON x","5","1","M1","0"} as the first timer this
        // writes "M1=TON(0,5,1,0);\r".
        text += cell(3) + "=" + type + "(" + std::to_string(k) + "," + cell(1) + "," + cell(2) + "," + cell(4) + ");\r";
        // k counts only the rows written, so skipped rows leave no gap in the timer slots.
        ++k;
    }
    relay_count = static_cast<int>(rows);
    return text;
}

std::string Generation::edge_memory_line()
{
    if (edge_memories_.empty()) return {};
    // After sorting, an entry equal to the one before it is dropped, so a memory used by several
    // edges is written once. All entries share one line, each ending in ";", then one CR.
    std::stable_sort(edge_memories_.begin(), edge_memories_.end(),
                     [](const std::string& a, const std::string& b) { return name_order_less(a, b); });
    std::string line;
    for (std::size_t i = 0; i < edge_memories_.size(); ++i)
        if (i == 0 || edge_memories_[i] != edge_memories_[i - 1]) line += edge_memories_[i] + ";";
    return line + "\r";
}

// Edge memories start from the current state: an input or output is read, another name copied.
// Only names the loop uses as a whole identifier outside message texts count.
std::string Generation::edge_memory_initialisations(std::string_view loop) const
{
    const auto identifiers = identifiers_outside_texts(loop);
    std::string text;
    for (const std::string& n : v_.arguments_list.entries()) {
        // Empty names and names starting with a digit are skipped. The test uses whole
        // identifiers, so "I1p" inside a message text or inside "I1p2" does not count.
        if (n.empty() || is_digit(n.front()) || !identifiers.contains(n + "p")) continue;
        const std::string number = n.substr(1, 3);
        // For "I1" this writes "I1p=geti(1);\r". Other names are copied, ending in ";" with no CR.
        if (n.front() == 'I') text += n + "p=geti(" + number + ");\r";
        else if (n.front() == 'O') text += n + "p=geto(" + number + ");\r";
        else text += n + "p=" + n + ";";
    }
    return text;
}

LogicGeneration Generation::run()
{
    const LogicProgram& p = in_.program;
    LogicGeneration result;

    std::string start = statements(p.start_values, used_count(p.start_count, max_start_values),
                                   LogicPlace::Kind::start_value, 0);                            // 2
    // Outputs assigned by the start values get their seto directly after those values.
    start += output_writes(start, v_.arguments_list);                                             // 3
    // The leading "#" is removed again by loop.substr(1) when the text is assembled.
    std::string loop = "#";                                                                        // 4
    // Rows come before relays and the memory line, so every edge memory is recorded before
    // edge_memory_line sorts it, and each pass updates its memories after all rules.
    for (int r = 0; r < used_count(in_.row_count, max_logic_rows); ++r) loop += row_text(r);      // 5
    loop += relay_lines(result.relay_count);                                                      // 6
    loop += edge_memory_line();                                                                    // 7
    // The whole loop is scanned, relay lines included, so an output assigned by a relay also gets
    // its seto.
    loop += output_writes(loop, v_.arguments_list);                                               // 8
    // Closes the while loop, then main.
    loop += "};\r};\r";                                                                            // 9

    // Declarations cover the start values too, so that a name only they use is declared.
    std::string head = build_declarations(start + loop, v_.arguments_list, result.used_variables); // 10
    head += "main(){\rgbenv();\r";
    // Memory initialisations follow the first gbenv call and come before the start reads and start
    // values.
    head += edge_memory_initialisations(loop);
    const std::string loop_reads = build_input_reads(loop, result.used_variables);               // 11
    // Start values get their own reads, placed before them; the loop reads repeat at the top of
    // every pass, after gbenv.
    const std::string start_reads = build_input_reads(start, result.used_variables);
    const std::string start_block = start_reads + start + "while(1){\rgbenv();\r" + loop_reads;  // 12
    result.text = head + start_block + loop.substr(1);
    result.edge_memories = edge_memories_;
    return result;
}

} // namespace

LogicGenerationResult build_logic_script(const LogicGenerationInput& input)
{
    // Only GenerationStopped is caught; any other exception reaches the caller.
    try {
        return Generation(input).run();
    } catch (const GenerationStopped& stopped) {
        return stopped.error;
    }
}

std::optional<std::string> argument_text(std::int32_t value, const VocabularyList& arguments)
{
    // 1005 gives "5", -1005 gives "-5", 0 gives "", and an index gives its list entry.
    const ArgumentValue decoded = decode_value(value);
    switch (decoded.kind) {
    case ArgumentValue::Kind::nothing: return std::string();
    case ArgumentValue::Kind::number: return std::to_string(decoded.value);
    case ArgumentValue::Kind::index: {
        const auto e = arguments.at(static_cast<std::size_t>(decoded.value));
        if (!e) return std::nullopt;
        return std::string(*e);
    }
    }
    return std::nullopt;
}

std::optional<std::string> join_statement_args(const LogicStatement& statement, std::string_view separator,
                                               const VocabularyList& arguments)
{
    std::string text;
    bool written = false;
    // Zero arguments are skipped, and the separator appears only between names actually written:
    // arguments {3,0,7} with "&" give entry 3, "&", entry 7.
    for (int k = 0; k < max_statement_args; ++k) {
        const std::int32_t a = statement.args[k];
        if (a == 0) continue;
        // Number-encoded values lie outside 1..max_argument_index and fail here, so a gate over a
        // number is a range error.
        const auto e = a < 0 || a > max_argument_index ? std::nullopt : arguments.at(static_cast<std::size_t>(a));
        if (!e) return std::nullopt;
        if (written) text += separator;
        text += *e;
        written = true;
    }
    return text;
}

int count_occurrences(std::string_view text, std::string_view pattern)
{
    // An empty pattern would never advance the search, so it counts as 0.
    if (pattern.empty()) return 0;
    int count = 0;
    // Each new search starts after the whole previous match: "aa" occurs twice in "aaaa" and once
    // in "aaa".
    for (std::size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + pattern.size()))
        ++count;
    return count;
}
