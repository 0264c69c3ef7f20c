// hash_fields.h - the line format of the centre files: each field ends with '#', one record a
// line. Text after a line's last '#' (a CR of a CR LF file, trailing words) belongs to no field.
#pragma once
#include <cstddef>
#include <string_view>

// Calls visit(line, field, value) for every field, with line and field counted from 0, and
// returns the number of line feeds read.
template <typename Visit>
std::size_t for_each_hash_field(std::string_view bytes, Visit&& visit)
{
    std::size_t line = 0;
    std::size_t field = 0;
    std::size_t field_start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            field = 0;
            field_start = i + 1;
            continue;
        }
        if (bytes[i] != '#') continue;
        visit(line, field, bytes.substr(field_start, i - field_start));
        field_start = i + 1;
        ++field;
    }
    return line;
}
