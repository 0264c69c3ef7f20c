// text_field.cpp - fixed text fields over the code-page layer. The code page is single-byte, so
// cutting the converted bytes never splits a character.
#include "image/text_field.h"

#include <algorithm>
#include <cstring>

#include "platform/code_page.h"

bool wide_to_ansi(std::string_view text, std::span<char> buffer)
{
    if (buffer.empty()) return false;
    const CodePageText converted = to_code_page(text);
    const std::size_t n = std::min(converted.bytes.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), converted.bytes.data(), n);
    buffer[n] = '\0';
    return converted.lossless;
}

bool text_to_field(std::string_view text, char* field, std::size_t n)
{
    // The panel reads up to the NUL, but the whole field travels: no old tail may follow it.
    std::memset(field, 0, n + 1);
    return wide_to_ansi(text, std::span<char>(field, n + 1));
}

bool text_to_full_field(std::string_view text, std::span<char> field)
{
    if (field.empty()) return false;
    const CodePageText converted = to_code_page(text);
    const std::size_t n = std::min(converted.bytes.size(), field.size());
    std::memset(field.data(), 0, field.size());
    std::memcpy(field.data(), converted.bytes.data(), n);
    return converted.lossless;
}

std::string field_text(std::span<const char> field)
{
    const auto end = std::find(field.begin(), field.end(), '\0');
    return from_code_page(std::string_view(field.data(), static_cast<std::size_t>(end - field.begin()))).bytes;
}
