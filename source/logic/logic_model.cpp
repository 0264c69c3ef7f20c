// logic_model.cpp - argument values, counts and the text pool of the logic wizard's tables.
// Packed multi-byte members are copied, never bound by reference.
#include "logic/logic_model.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <span>

#include "image/text_field.h"
#include "platform/code_page.h"

int current_logic_row = 0;
int script_creation_mode = 0;

namespace {

// Numbers are stored shifted away from zero, which keeps 0 and the index range free: 5 is stored
// as 1005 and -5 as -1005.
constexpr std::int64_t number_offset = 1000;

// The bytes of a fixed field up to its NUL, never more than `limit`.
std::string_view field_bytes(const char* field, std::size_t limit)
{
    // memchr looks at no more than `limit` bytes, so a field filled to its end without a NUL
    // yields all `limit` bytes.
    const char* end = static_cast<const char*>(std::memchr(field, '\0', limit));
    return std::string_view(field, end ? static_cast<std::size_t>(end - field) : limit);
}

bool reference_in_use(const LogicProgram& program, int ref)
{
    // Only the used slots, clamped to their maxima, are checked, and every row of the table is
    // searched, not only the rows in use.
    const auto uses = [ref](const LogicStatement* statements, int count, int maximum) {
        for (int s = 0; s < used_count(count, maximum); ++s)
            if (statements[s].text_ref == ref) return true;
        return false;
    };
    if (uses(program.start_values, program.start_count, max_start_values)) return true;
    for (const LogicRow& row : program.rows) {
        if (uses(row.then_statements, row.then_count, max_then_statements)) return true;
        if (uses(row.else_statements, row.else_count, max_else_statements)) return true;
    }
    return false;
}

} // namespace

std::string_view trimmed_cell(std::string_view text)
{
    // Only spaces and tabs are trimmed.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

int script_mode_of(const GeneralOptions& options)
{
    const std::int32_t mode = options.script_mode;
    // Any stored value other than 1 counts as mode 0.
    return mode == 1 ? 1 : 0;
}

ArgumentValue decode_value(std::int32_t stored)
{
    const std::int64_t v = stored;
    if (v == 0) return {};
    // 0 is the empty value; 1..max_argument_index is a list index.
    if (v >= 1 && v <= max_argument_index) return {ArgumentValue::Kind::index, v};
    // 1000 and above decode as v-1000; any other value, negatives included, as v+1000, so -1005
    // gives -5.
    if (v >= number_offset) return {ArgumentValue::Kind::number, v - number_offset};
    return {ArgumentValue::Kind::number, v + number_offset};
}

std::optional<std::int32_t> encode_number(std::int64_t n)
{
    const std::int64_t stored = n >= 0 ? n + number_offset : n - number_offset;
    // Shifting can push large magnitudes out of int32 range, and such numbers are refused rather
    // than wrapped.
    if (stored > std::numeric_limits<std::int32_t>::max() || stored < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(stored);
}

std::optional<std::int32_t> cell_number_value(std::string_view cell)
{
    std::string_view text = trimmed_cell(cell);
    // An empty cell is the number 0, stored as 1000, not the empty value 0.
    if (text.empty()) return encode_number(0);
    const bool negative = text.front() == '-';
    if (text.front() == '+' || negative) text.remove_prefix(1);
    // After one optional sign only decimal digits may follow: "+", "1 2" and "0x1" are all
    // refused.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;   // too many digits
    // " -42 " gives -42, which is stored as -1042.
    return encode_number(negative ? -magnitude : magnitude);
}

LogicCondition condition_of(const LogicRow& row, int k)
{
    return {row.cond_arg[k], row.cond_value[k], row.cond_op[k], row.cond_join[k]};
}

void set_condition(LogicRow& row, int k, const LogicCondition& condition)
{
    row.cond_arg[k] = condition.arg;
    row.cond_value[k] = condition.value;
    row.cond_op[k] = condition.op;
    row.cond_join[k] = condition.join;
}

int used_count(int count, int maximum)
{
    return std::clamp(count, 0, maximum);
}

std::int8_t shown_count(int count, int maximum)
{
    // Unlike used_count, this keeps at least 1, so a table always shows one slot.
    return static_cast<std::int8_t>(std::clamp(count, 1, maximum));
}

bool is_text_reference(int ref)
{
    return ref >= 1 && ref <= max_text_reference;
}

std::string pool_text_bytes(const LogicProgram& program, int ref)
{
    if (!is_text_reference(ref)) return {};
    return std::string(field_bytes(program.texts[ref], pool_text_length));
}

std::string pool_text(const LogicProgram& program, int ref)
{
    return from_code_page(pool_text_bytes(program, ref)).bytes;
}

bool write_pool_text(LogicProgram& program, int ref, std::string_view utf8)
{
    if (!is_text_reference(ref)) return false;
    return text_to_field(utf8, program.texts[ref], pool_text_length);
}

bool script_can_hold_text(std::string_view text)
{
    // The explicit length puts the NUL into the set. A quote, CR, LF or NUL in a text would end
    // the script string.
    static constexpr std::string_view string_enders("\"\r\n\0", 4);
    return text.find_first_of(string_enders) == std::string_view::npos;
}

int handed_out_texts(const LogicProgram& program)
{
    return std::clamp(static_cast<int>(program.text_count), 0, max_text_reference);
}

std::optional<int> new_text_reference(LogicProgram& program)
{
    // Above text_count first, so references keep being handed out in increasing order.
    for (int ref = handed_out_texts(program) + 1; ref <= max_text_reference; ++ref) {
        if (reference_in_use(program, ref)) continue;
        // text_count follows the highest reference handed out: with count 3 and 4 free, 4 is
        // returned and the count becomes 4.
        program.text_count = static_cast<std::int8_t>(ref);
        return ref;
    }
    // When nothing above the count is free, the search wraps to 1 and sets text_count to the
    // maximum, so later calls go straight to this second search.
    for (int ref = 1; ref <= max_text_reference; ++ref) {
        if (reference_in_use(program, ref)) continue;
        program.text_count = static_cast<std::int8_t>(max_text_reference);
        return ref;
    }
    // Every reference is in use.
    return std::nullopt;
}

std::string row_name(const LogicProgram& program, int row)
{
    // Rows out of range read as an empty name; set_row_name ignores them.
    if (row < 0 || row >= max_logic_rows) return {};
    return from_code_page(field_bytes(program.row_names[row], row_name_length)).bytes;
}

void set_row_name(LogicProgram& program, int row, std::string_view utf8)
{
    if (row < 0 || row >= max_logic_rows) return;
    text_to_field(utf8, program.row_names[row], row_name_length);
}

namespace {

void clear_logic_row(LogicRow& row)
{
    // Every field is reset, then each count is set to 1, the lowest count that shown_count keeps.
    row = LogicRow{};
    row.cond_count = 1;
    row.then_count = 1;
    row.else_count = 1;
}

} // namespace

void insert_logic_row(LogicProgram& program, int index)
{
    if (index < 0 || index >= max_logic_rows) return;
    // Rows shift down one place from the end, so the last row is lost before the inserted row is
    // cleared.
    for (int i = max_logic_rows - 1; i > index; --i) program.rows[i] = program.rows[i - 1];
    clear_logic_row(program.rows[index]);
}

void remove_logic_row(LogicProgram& program, int index)
{
    if (index < 0 || index >= max_logic_rows) return;
    // Rows after index move up one place, and the freed last row is cleared.
    for (int i = index; i < max_logic_rows - 1; ++i) program.rows[i] = program.rows[i + 1];
    clear_logic_row(program.rows[max_logic_rows - 1]);
}

void clear_logic_program(LogicProgram& program)
{
    program = LogicProgram{};
    // Every row gets counts of 1, and the program's start and relay counts also start at 1.
    for (LogicRow& row : program.rows) clear_logic_row(row);
    program.start_count = 1;
    program.relay_count = 1;
}
