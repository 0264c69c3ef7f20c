// script_tokens.cpp - keyword table and delimiter set of the logic script.
#include "logic/script_tokens.h"

#include <array>
#include <cstring>

namespace {

struct KeywordEntry {
    std::string_view word;
    ScriptKeyword code;
};

constexpr std::array<KeywordEntry, 9> keyword_table = {{
    {"if", ScriptKeyword::if_statement},
    {"else", ScriptKeyword::else_statement},
    {"for", ScriptKeyword::for_loop},
    {"do", ScriptKeyword::do_loop},
    {"while", ScriptKeyword::while_loop},
    {"char", ScriptKeyword::char_type},
    {"int", ScriptKeyword::int_type},
    {"return", ScriptKeyword::return_statement},
    {"end", ScriptKeyword::end_statement},
}};

} // namespace

ScriptKeyword find_keyword(std::string_view word)
{
    for (const KeywordEntry& entry : keyword_table)
        if (entry.word == word) return entry.code;
    return ScriptKeyword::none;
}

bool is_delimiter(char c)
{
    // strchr would also match the terminating NUL; that is tested on its own.
    return c == '\0' || std::strchr(" !;,+-<>'/*%^=()|&~\t\r", c) != nullptr;
}
