// numbered_name.h - a name made of a prefix and a number ("I3", "f12"), as many tests build them.
// Header-only. Appended rather than written "I" + std::to_string(n): GCC 12 warns falsely
// (-Wrestrict) on a literal put in front of a temporary string once it is inlined.
#pragma once
#include <string>
#include <string_view>

inline std::string numbered(std::string_view prefix, long long number)
{
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}
