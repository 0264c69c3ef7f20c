// number_format.cpp - format_number on std::to_chars, so the process locale never reaches it.
#include "platform/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int most_significant = 17;   // beyond this a double has no more digits to show
constexpr int most_decimals = 17;

struct Rounded {
    double value = 0.0;
    int exponent = 0;   // of the rounded value in scientific form
};

// The value rounded to `significant` digits, and where its point lies.
Rounded round_significant(double value, int significant)
{
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::scientific, significant - 1);
    if (ec != std::errc{}) return {value, 0};
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    Rounded r;
    std::from_chars(text.data(), text.data() + text.size(), r.value);
    if (const std::size_t e = text.find('e'); e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), r.exponent);
    }
    return r;
}

bool shows_zero(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || c == '0' || c == '.'; });
}

} // namespace

std::string format_number(double value, int significant, int decimals)
{
    if (!std::isfinite(value)) return "???";
    significant = std::clamp(significant, 1, most_significant);
    decimals = std::clamp(decimals, 0, most_decimals);

    const Rounded r = round_significant(value, significant);
    if (r.exponent >= 0) decimals = std::min(decimals, std::max(0, significant - (r.exponent + 1)));

    std::array<char, 400> buffer{};   // room for the largest double in fixed form
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), r.value,
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc{}) return "???";
    std::string text(buffer.data(), end);
    if (!text.empty() && text.front() == '-' && shows_zero(text)) text.erase(0, 1);
    return text;
}
