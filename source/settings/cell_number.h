// cell_number.h - the one rule for the number in a grid cell, used by every settings grid.
// Engine code, no Qt; pure functions.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// The values a field may hold.
struct NumberRange {
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;

    constexpr NumberRange(std::int64_t lowest, std::int64_t highest) : minimum(lowest), maximum(highest) {}
    // 0 to `highest`.
    constexpr NumberRange(std::uint32_t highest) : maximum(highest) {}   // NOLINT: a maximum is a range

    // Every value of an integer field of type Field.
    template <class Field>
    static constexpr NumberRange of()
    {
        return {static_cast<std::int64_t>(std::numeric_limits<Field>::min()),
                static_cast<std::int64_t>(std::numeric_limits<Field>::max())};
    }
};

// The number in a cell text: blanks trimmed, an optional sign and decimal digits, clamped to the
// range (however many digits there are). An empty text is 0, clamped. nullopt for any other
// text: the field keeps its value and the user is told.
std::optional<std::int64_t> cell_number(std::string_view text, NumberRange range);

// True when the text holds nothing but blanks.
bool cell_blank(std::string_view text);
