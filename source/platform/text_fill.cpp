// text_fill.cpp - placeholder substitution for texts by key. Engine-side platform; any thread.
#include "platform/text_fill.h"

#include <cstring>

namespace {

// Length of the conversion that starts at pattern[at] == '%', or 0 when none starts there.
std::size_t conversion_length(std::string_view pattern, std::size_t at)
{
    // Steps past the '%', then any flags, width, precision and length letters in printf order;
    // only a final conversion letter makes it a conversion. Example: for "%1.1f" at 0 it skips
    // '1', '.', '1', stops on 'f' and gives length 5.
    std::size_t i = at + 1;
    // No blank flag: "50% off" in a translation is text, not a conversion.
    while (i < pattern.size() && std::strchr("-+#0", pattern[i]) != nullptr) ++i;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
    if (i < pattern.size() && pattern[i] == '.') {
        ++i;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
    }
    while (i < pattern.size() && std::strchr("hlLqjzt", pattern[i]) != nullptr) ++i;
    if (i < pattern.size() && std::strchr("diouxXeEfFgGaAcsp", pattern[i]) != nullptr) return i + 1 - at;
    return 0;
}

} // namespace

std::string fill_text(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string out;
    auto next = values.begin();
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != '%') {
            out += pattern[i++];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        const std::size_t length = conversion_length(pattern, i);
        // A '%' that starts no conversion, or a conversion after the values ran out, is copied one
        // character at a time, so "%d" with no values stays "%d".
        if (length == 0 || next == values.end()) {
            out += pattern[i++];
            continue;
        }
        // The value replaces the whole conversion; its flags, width and precision are dropped
        // because the caller formatted the value already.
        out += *next++;
        i += length;
    }
    return out;
}

std::vector<std::string_view> text_placeholders(std::string_view pattern)
{
    std::vector<std::string_view> found;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        if (const std::size_t length = conversion_length(pattern, i); length > 0) {
            found.push_back(pattern.substr(i, length));
            // Minus one because the loop's own ++i finishes the step past the conversion.
            i += length - 1;
        }
    }
    return found;
}
