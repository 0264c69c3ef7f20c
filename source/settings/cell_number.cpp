// cell_number.cpp - the number in a grid cell. Engine code, no Qt.
#include "settings/cell_number.h"

#include <algorithm>

namespace {

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }   // blank, tab, line ends

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

bool cell_blank(std::string_view text) { return trimmed(text).empty(); }

std::optional<std::int64_t> cell_number(std::string_view text, NumberRange range)
{
    const auto clamp = [range](std::int64_t value) { return std::clamp(value, range.minimum, range.maximum); };
    text = trimmed(text);
    if (text.empty()) return clamp(0);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Digits past what any field holds only saturate, so a long text never overflows.
    constexpr std::int64_t saturated = std::int64_t{1} << 40;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        if (value < saturated) value = value * 10 + (c - '0');
    }
    return clamp(negative ? -value : value);
}
