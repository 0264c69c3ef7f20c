// script_expressions.cpp - ScriptInterpreter's expressions, from the loosest level to the
// tightest: assignment, logical, bitwise, relational, additive, multiplicative, unary,
// parentheses, atoms. Every binary level is left-associative; each level starts with its
// first token current and leaves the token that ends it current.
// All arithmetic is 32-bit two's complement without undefined behaviour: + - * and unary -
// wrap, and INT32_MIN / -1 gives INT32_MIN.
#include "logic/script_interpreter.h"


#include "logic/script_nesting.h"

namespace {

std::int32_t wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t bits(std::int32_t v) { return static_cast<std::uint32_t>(v); }

// The leading decimal digits, modulo 2^32.
std::int32_t number_value(std::string_view text)
{
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return wrap(value);
}

} // namespace

void ScriptInterpreter::eval_expression(std::int32_t& value)
{
    value = 0;
    get_token();
    if (script_token_.type == ScriptTokenType::delimiter && script_token_.text.empty()) {
        report_syntax_error(ScriptError::no_expression);
        return;
    }
    if (!script_token_.is(';')) eval_assignment(value);
    put_back_token();
}

// A name is the target of an assignment only when it is a variable and "=" follows it.
void ScriptInterpreter::eval_assignment(std::int32_t& value)
{
    if (script_token_.type == ScriptTokenType::identifier && is_variable(script_token_.text)) {
        ScriptToken target = script_token_;
        get_token();
        if (script_token_.is('=')) {
            const NestingGuard nesting(*this);
            if (!nesting) return;
            get_token();
            eval_assignment(value);
            assign_variable(target.text, value);
            return;
        }
        put_back_token();
        script_token_ = std::move(target);
    }
    eval_logical(value);
}

// "&&" and "||" share one level, and both sides are always evaluated.
void ScriptInterpreter::eval_logical(std::int32_t& value)
{
    eval_bitwise(value);
    for (;;) {
        const char op = script_token_.operator_code();
        if (op != op_logical_and && op != op_logical_or) return;
        get_token();
        std::int32_t right = 0;
        eval_bitwise(right);
        value = op == op_logical_and ? (value != 0 && right != 0) : (value != 0 || right != 0);
    }
}

// "&", "^" and "|" share one level.
void ScriptInterpreter::eval_bitwise(std::int32_t& value)
{
    eval_relational(value);
    while (script_token_.is('&') || script_token_.is('^') || script_token_.is('|')) {
        const char op = script_token_.text[0];
        get_token();
        std::int32_t right = 0;
        eval_relational(right);
        if (op == '&') value &= right;
        else if (op == '^') value ^= right;
        else value |= right;
    }
}

// Comparisons chain: a < b < c compares the 0 or 1 of a < b with c.
void ScriptInterpreter::eval_relational(std::int32_t& value)
{
    eval_additive(value);
    for (;;) {
        const char op = script_token_.operator_code();
        if (op < op_less || op > op_not_equal) return;
        get_token();
        std::int32_t right = 0;
        eval_additive(right);
        switch (op) {
        case op_less: value = value < right; break;
        case op_less_equal: value = value <= right; break;
        case op_greater: value = value > right; break;
        case op_greater_equal: value = value >= right; break;
        case op_equal: value = value == right; break;
        default: value = value != right; break;
        }
    }
}

void ScriptInterpreter::eval_additive(std::int32_t& value)
{
    eval_multiplicative(value);
    while (script_token_.is('+') || script_token_.is('-')) {
        const char op = script_token_.text[0];
        get_token();
        std::int32_t right = 0;
        eval_multiplicative(right);
        value = op == '+' ? wrap(bits(value) + bits(right)) : wrap(bits(value) - bits(right));
    }
}

// "/" truncates towards 0 and "%" is a - (a / b) * b. By zero: error 18 and the value 0.
void ScriptInterpreter::eval_multiplicative(std::int32_t& value)
{
    eval_unary(value);
    while (script_token_.is('*') || script_token_.is('/') || script_token_.is('%')) {
        const char op = script_token_.text[0];
        get_token();
        std::int32_t right = 0;
        eval_unary(right);
        if (op == '*') {
            value = wrap(bits(value) * bits(right));
        } else if (right == 0) {
            report_syntax_error(ScriptError::runtime);
            value = 0;
        } else if (right == -1) {
            value = op == '/' ? wrap(0u - bits(value)) : 0;   // INT32_MIN / -1 wraps to itself
        } else {
            value = op == '/' ? value / right : value % right;
        }
    }
}

// One of + - ! ~ takes a parenthesised expression or an atom as its operand, so "--x" lacks one.
void ScriptInterpreter::eval_unary(std::int32_t& value)
{
    if (!(script_token_.is('+') || script_token_.is('-') || script_token_.is('!') || script_token_.is('~'))) {
        eval_parenthesized(value);
        return;
    }
    const char op = script_token_.text[0];
    const NestingGuard nesting(*this);
    if (!nesting) return;
    get_token();
    eval_parenthesized(value);
    switch (op) {
    case '-': value = wrap(0u - bits(value)); break;
    case '!': value = value == 0; break;
    case '~': value = wrap(~bits(value)); break;
    default: break;
    }
}

void ScriptInterpreter::eval_parenthesized(std::int32_t& value)
{
    if (!script_token_.is('(')) {
        eval_atom(value);
        return;
    }
    const NestingGuard nesting(*this);
    if (!nesting) return;
    get_token();
    eval_assignment(value);
    if (!script_token_.is(')')) {
        report_syntax_error(ScriptError::parentheses_expected);
        return;
    }
    get_token();
}

// A builtin, a script function or a variable; a number; a character constant. ")" gives 0 and
// stays current (an empty argument list); another delimiter is a missing operand (error 2) and
// anything else error 0, with the value 0 and the token left current.
void ScriptInterpreter::eval_atom(std::int32_t& value)
{
    value = 0;
    switch (script_token_.type) {
    case ScriptTokenType::identifier:
        if (const BuiltinEntry* builtin = host_.find_builtin(script_token_.text)) {
            if (builtin->function) value = builtin->function(*this);
        } else if (find_function(script_token_.text) != nullptr) {
            const std::string name = script_token_.text;
            value = call_function(name);
        } else {
            value = variable_value(script_token_.text);
        }
        get_token();
        return;
    case ScriptTokenType::number:
        value = number_value(script_token_.text);
        get_token();
        return;
    case ScriptTokenType::delimiter:
        if (script_token_.is('\'')) {
            eval_character_constant(value);
            get_token();
            return;
        }
        if (script_token_.is(')')) return;
        report_syntax_error(ScriptError::no_expression);
        return;
    case ScriptTokenType::string:
    case ScriptTokenType::block:
    case ScriptTokenType::keyword: report_syntax_error(ScriptError::syntax_error); return;
    }
}

// The character right after "'" as a signed 8-bit code; the next one must be "'" (error 14).
void ScriptInterpreter::eval_character_constant(std::int32_t& value)
{
    if (script_cursor_ >= script_text_length_) {
        report_syntax_error(ScriptError::closing_quote_expected);
        return;
    }
    value = static_cast<std::int8_t>(char_at(script_cursor_));
    ++script_cursor_;
    if (script_cursor_ < script_text_length_ && char_at(script_cursor_) == '\'') {
        ++script_cursor_;
        return;
    }
    report_syntax_error(ScriptError::closing_quote_expected);
}
