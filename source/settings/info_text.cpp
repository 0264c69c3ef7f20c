// info_text.cpp - the information text between its field and the memo.
#include "settings/info_text.h"

#include <cstring>

#include "platform/code_page.h"

static_assert(sizeof(TextSettings::info_text) == info_text_capacity + 1);

std::string info_text_for_memo(const TextSettings& texts)
{
    // A field from a file or the panel may lack its NUL: never more than the capacity is read.
    const std::string_view field(texts.info_text, info_text_capacity);
    const std::string bytes(field.substr(0, field.find('\0')));
    const std::string utf8 = from_code_page(bytes).bytes;
    std::string memo;
    memo.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        memo.push_back(utf8[i]);
    }
    return memo;
}

void store_info_text(TextSettings& texts, std::string_view memo_text)
{
    std::string with_crlf;
    with_crlf.reserve(memo_text.size() + memo_text.size() / 8);
    for (char c : memo_text) {
        if (c == '\n' && (with_crlf.empty() || with_crlf.back() != '\r')) with_crlf.push_back('\r');
        with_crlf.push_back(c);
    }
    std::string bytes = to_code_page(with_crlf).bytes;
    if (bytes.size() > info_text_capacity) {
        const bool splits_line_end = bytes[info_text_capacity - 1] == '\r' && bytes[info_text_capacity] == '\n';
        bytes.resize(splits_line_end ? info_text_capacity - 1 : info_text_capacity);
    }
    std::memcpy(texts.info_text, bytes.data(), bytes.size());
    texts.info_text[bytes.size()] = '\0';
}
