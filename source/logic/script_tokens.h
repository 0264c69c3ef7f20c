// script_tokens.h - the vocabulary of the logic script: token types, keywords with their codes,
// the one-byte codes of the relational and logical operators, and the delimiter characters.
// Engine code, no Qt; pure data and functions, any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class ScriptTokenType : std::uint8_t {
    delimiter = 0,    // an operator or punctuation character, an operator code, or empty
    identifier = 1,   // a name that is not a keyword, lower-cased
    number = 2,
    string = 4,       // the text between double quotes, without them
    block = 7,        // "{" or "}"
    keyword = 10,
};

enum class ScriptKeyword : std::uint8_t {
    none = 0,
    char_type = 1,
    int_type = 2,
    if_statement = 3,
    else_statement = 4,
    for_loop = 5,
    do_loop = 6,
    while_loop = 7,
    return_statement = 9,
    end_of_text = 11,     // not a word: the token at the end of the text
    end_statement = 12,
};

// Codes that stand in the token's text for "<" ... "||"; a two-character operator is its code
// twice.
enum ScriptOperatorCode : char {
    op_less = 1,
    op_less_equal = 2,
    op_greater = 3,
    op_greater_equal = 4,
    op_equal = 5,
    op_not_equal = 6,
    op_logical_and = 7,
    op_logical_or = 8,
};

inline constexpr std::size_t max_token_length = 79;
inline constexpr std::size_t max_name_length = 7;

// The current token. `start` is where it begins in the text, after the blanks and the line
// end that were skipped before it, so that putting it back re-reads exactly this token.
struct ScriptToken {
    std::string text;
    ScriptTokenType type = ScriptTokenType::delimiter;
    ScriptKeyword keyword = ScriptKeyword::none;
    std::size_t start = 0;

    // A delimiter token that is exactly the character `c` (a string "c" is not).
    bool is(char c) const
    {
        return type == ScriptTokenType::delimiter && text.size() == 1 && text[0] == c;
    }
    // A brace or a parenthesis `c`.
    bool is_bracket(char c) const
    {
        return (type == ScriptTokenType::block || type == ScriptTokenType::delimiter) && text.size() == 1
               && text[0] == c;
    }
    bool is_keyword(ScriptKeyword k) const { return type == ScriptTokenType::keyword && keyword == k; }
    bool is_end_of_text() const
    {
        return type == ScriptTokenType::delimiter && keyword == ScriptKeyword::end_of_text;
    }
    // The operator code of a delimiter token ("<=" gives op_less_equal), or 0.
    char operator_code() const
    {
        return type == ScriptTokenType::delimiter && !text.empty() && text[0] >= op_less
                       && text[0] <= op_logical_or
                   ? text[0]
                   : 0;
    }
};

// The keyword of a lower-case word, or ScriptKeyword::none.
ScriptKeyword find_keyword(std::string_view word);

// Characters that end a number or a name. NUL counts as one; "{", "}" and the double quote do
// not, so "else{" is one name.
bool is_delimiter(char c);
