// info_text.h - the free information text of section NAPIS (bytes 0..1023) and the memo that
// edits it. The field holds at most 1023 code-page bytes and a NUL, lines ended by CR LF; the memo
// text is UTF-8 with LF line breaks. Engine code, window thread.
#pragma once
#include <string>
#include <string_view>

#include "image/section_structures.h"

constexpr std::size_t info_text_capacity = 1023;   // bytes after conversion, without the NUL

// The memo text of the field: read up to its NUL or its end, CR LF shown as a line break.
std::string info_text_for_memo(const TextSettings& texts);
// Stores the memo text: LF becomes CR LF, the text is converted to the code page and cut to
// 1023 bytes, never between a CR and its LF. Bytes after the NUL are kept.
void store_info_text(TextSettings& texts, std::string_view memo_text);
