// text_field.h - texts into and out of the fixed 8-bit text fields of the section structures,
// through the code page of the program settings. A field is read up to its NUL or its size,
// whichever comes first, since unpacked bytes may lack the NUL. Any thread; no Qt.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Converts UTF-8 text into the code page and stores it NUL-terminated in the buffer, cut to
// buffer.size() - 1 bytes. Only the text and its NUL are written. False when a character became
// '?' or when the buffer is empty (then nothing is written).
bool wide_to_ansi(std::string_view text, std::span<char> buffer);

// Stores the text into a field of n + 1 bytes: at most n bytes, then zero bytes to the field's
// end, so a shortened text leaves nothing of the old one. The result is that of wide_to_ansi.
bool text_to_field(std::string_view text, char* field, std::size_t n);
template <std::size_t Size>
bool text_to_field(std::string_view text, char (&field)[Size])
{
    static_assert(Size >= 1);
    return text_to_field(text, field, Size - 1);
}

// Stores the text into a field that a text of the field's whole size fills without a NUL (the
// internet module's SSID and passphrase): at most field.size() bytes, and after a shorter text a
// NUL and zero bytes to the field's end. Nothing past the field is written. The result is that
// of wide_to_ansi.
bool text_to_full_field(std::string_view text, std::span<char> field);

// The field's text as UTF-8, read up to its NUL or its size.
std::string field_text(std::span<const char> field);
