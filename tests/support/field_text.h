// field_text.h - a record's text field as the program writes it: the text, then zero bytes to
// the field's end.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>

template <std::size_t Size>
void put_text(char (&field)[Size], const char* text)
{
    std::memset(field, 0, Size);
    std::memcpy(field, text, std::min(std::strlen(text), Size - 1));
}
