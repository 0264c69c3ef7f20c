// event_csv.cpp - CSV export of the event grid's texts.
#include "panel/event_csv.h"

#include <string>

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view line_end = "\r\n";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number as the rules print it: optional "-", digits, optionally the separator and one digit,
// optionally " [dbm]" or "°C". Such a field keeps its minus sign; it cannot run as a formula.
bool is_plain_number(std::string_view field, std::string_view separator)
{
    if (field.starts_with('-')) field.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < field.size() && is_digit(field[digits])) ++digits;
    if (digits == 0) return false;
    field.remove_prefix(digits);
    if (!separator.empty() && field.starts_with(separator) && field.size() > separator.size() &&
        is_digit(field[separator.size()])) {
        field.remove_prefix(separator.size() + 1);
    }
    return field.empty() || field == " [dbm]" || field == "°C";
}

bool may_run_as_formula(std::string_view field, std::string_view separator)
{
    if (field.empty()) return false;
    const char first = field.front();
    if (first != '=' && first != '+' && first != '-' && first != '@') return false;
    return !is_plain_number(field, separator);
}

void append_field(std::string& out, std::string_view cell, std::string_view separator)
{
    std::string field;
    if (may_run_as_formula(cell, separator)) field += '\'';
    field += cell;
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

std::vector<std::uint8_t> event_csv(std::span<const EventRow> rows, std::string_view decimal_separator)
{
    std::string out(byte_order_mark);
    for (const EventRow& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) out += ',';
            append_field(out, row[c], decimal_separator);
        }
        out += line_end;
    }
    return {out.begin(), out.end()};
}
