// script_tokenizer.cpp - ScriptInterpreter's tokenizer: reads the next token of the text in
// place into script_token_. Every scan stops at the end of the text (its first NUL).
#include "logic/script_interpreter.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_single_delimiter(char c)
{
    for (const char d : std::string_view("+-*^/%=;(),'|&!~"))
        if (c == d) return true;
    return false;
}

} // namespace

char ScriptInterpreter::char_at(std::size_t position) const
{
    return position < script_text_length_ ? script_text_start_[position] : '\0';
}

void ScriptInterpreter::skip_blanks()
{
    while (script_cursor_ < script_text_length_ && is_blank(char_at(script_cursor_))) ++script_cursor_;
}

// After "/*": moves past the next "*/". False at the end of the text, with the cursor there.
bool ScriptInterpreter::skip_comment()
{
    script_cursor_ += 2;
    while (script_cursor_ + 1 < script_text_length_) {
        if (char_at(script_cursor_) == '*' && char_at(script_cursor_ + 1) == '/') {
            script_cursor_ += 2;
            return true;
        }
        ++script_cursor_;
    }
    script_cursor_ = script_text_length_;
    return false;
}

// "<=" ">=" "==" "!=" "&&" "||" as their code twice, "<" and ">" as their code, "&" and "|"
// alone as themselves. False when no token was made ("=" and "!" alone are single delimiters).
bool ScriptInterpreter::read_operator()
{
    const char c = char_at(script_cursor_);
    const char next = char_at(script_cursor_ + 1);
    char code = 0;
    switch (c) {
    case '<': code = next == '=' ? op_less_equal : op_less; break;
    case '>': code = next == '=' ? op_greater_equal : op_greater; break;
    case '=': code = next == '=' ? op_equal : 0; break;
    case '!': code = next == '=' ? op_not_equal : 0; break;
    case '&': code = next == '&' ? op_logical_and : 0; break;
    case '|': code = next == '|' ? op_logical_or : 0; break;
    default: return false;
    }
    const bool pair = next == '=' || (next == c && (c == '&' || c == '|'));
    if (pair && code != 0) {
        script_token_.text.assign(2, code);
        script_cursor_ += 2;
        return true;
    }
    if (code == op_less || code == op_greater) {
        script_token_.text.assign(1, code);
        script_cursor_ += 1;
        return true;
    }
    if (c == '&' || c == '|') {
        script_token_.text.assign(1, c);
        script_cursor_ += 1;
        return true;
    }
    return false;
}

// The characters up to the closing double quote. A carriage return ends the string with error 0
// and is consumed; the end of the text ends it with error 0.
void ScriptInterpreter::read_string_token()
{
    ++script_cursor_;
    bool too_long = false;
    for (;;) {
        if (script_cursor_ >= script_text_length_) {
            report_syntax_error(ScriptError::syntax_error);
            break;
        }
        const char c = char_at(script_cursor_);
        if (c == '"') {
            ++script_cursor_;
            break;
        }
        if (c == '\r') {
            report_syntax_error(ScriptError::syntax_error);
            ++script_cursor_;
            break;
        }
        if (script_token_.text.size() < max_token_length) script_token_.text += c;
        else too_long = true;
        ++script_cursor_;
    }
    script_token_.type = ScriptTokenType::string;
    if (too_long) report_syntax_error(ScriptError::token_too_long);
}

// A number or a name: the characters up to the next delimiter, cut to `limit`; the cursor
// moves past all of them, so a long token is reported once, after it.
void ScriptInterpreter::read_word(ScriptTokenType type, std::size_t limit, ScriptError too_long)
{
    std::size_t length = 0;
    while (!is_delimiter(char_at(script_cursor_))) {
        char c = char_at(script_cursor_);
        if (type == ScriptTokenType::identifier) c = ascii_lower(c);
        if (length < limit) script_token_.text += c;
        ++length;
        ++script_cursor_;
    }
    script_token_.type = type;
    if (type == ScriptTokenType::identifier) {
        script_token_.keyword = find_keyword(script_token_.text);
        if (script_token_.keyword != ScriptKeyword::none) script_token_.type = ScriptTokenType::keyword;
    }
    if (length > limit) report_syntax_error(too_long);
}

ScriptTokenType ScriptInterpreter::get_token()
{
    ScriptToken& token = script_token_;
    token.text.clear();
    token.type = ScriptTokenType::delimiter;
    token.keyword = ScriptKeyword::none;

    // One line end per call: a second one gives an empty token, and the next call goes on.
    skip_blanks();
    if (char_at(script_cursor_) == '\r' && script_cursor_ < script_text_length_) {
        ++script_cursor_;
        skip_blanks();
    }
    token.start = script_cursor_;

    if (script_cursor_ >= script_text_length_) {
        token.keyword = ScriptKeyword::end_of_text;
        return token.type;
    }
    char c = char_at(script_cursor_);
    if (c == '{' || c == '}') {
        token.text.assign(1, c);
        token.type = ScriptTokenType::block;
        ++script_cursor_;
        return token.type;
    }
    if (c == '/' && char_at(script_cursor_ + 1) == '*') {
        // The scan goes on right after the comment, without skipping blanks.
        if (!skip_comment()) report_syntax_error(ScriptError::syntax_error);
        token.start = script_cursor_;
        c = char_at(script_cursor_);
    }
    if (read_operator()) return token.type;
    if (is_single_delimiter(c)) {
        token.text.assign(1, c);
        ++script_cursor_;
        return token.type;
    }
    if (c == '"') {
        read_string_token();
        return token.type;
    }
    if (is_ascii_digit(c)) {
        read_word(ScriptTokenType::number, max_token_length, ScriptError::token_too_long);
        return token.type;
    }
    if (is_ascii_letter(c)) {
        read_word(ScriptTokenType::identifier, max_name_length, ScriptError::name_too_long);
        return token.type;
    }

    // Nothing made. Right after a comment, a blank, a line end, a brace or the end of the text
    // gives an empty token and the next call reads it; any other character starts no token.
    if (script_cursor_ >= script_text_length_) {
        token.keyword = ScriptKeyword::end_of_text;
    } else if (!(is_blank(c) || c == '\r' || c == '{' || c == '}')) {
        ++script_cursor_;
        token.start = script_cursor_;
        report_syntax_error(ScriptError::syntax_error);
    }
    return token.type;
}

void ScriptInterpreter::put_back_token() { script_cursor_ = script_token_.start; }
