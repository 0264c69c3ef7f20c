// builtin_arguments.cpp - the builtins' shared argument reader.
#include "logic/builtin_arguments.h"

#include "logic/script_interpreter.h"

// Reads one token. When it is not "(", the error is reported and the token is pushed back for the
// caller's parser. opened_ then stays false, so every later step returns false without reading
// anything.
bool BuiltinArguments::open()
{
    interpreter_.get_token();
    opened_ = interpreter_.script_token().is('(');
    if (!opened_) {
        interpreter_.report_syntax_error(ScriptError::parentheses_expected);
        interpreter_.put_back_token();
    }
    return ok();
}

// A missing "," is reported and the argument is still read, so that the list stays in step.
void BuiltinArguments::separator()
{
    // count_ counts the arguments asked for so far, so the first argument reads no separator.
    if (count_++ == 0) return;
    interpreter_.get_token();
    if (interpreter_.script_token().is(',')) return;
    interpreter_.report_syntax_error(ScriptError::quote_expected);
    interpreter_.put_back_token();
}

bool BuiltinArguments::read_value(std::int32_t& value)
{
    // value is zeroed first, so a caller that ignores the result acts on 0 when the list was not
    // opened.
    value = 0;
    if (!opened_) return false;
    separator();
    interpreter_.eval_expression(value);
    return ok();
}

bool BuiltinArguments::read_string(std::string& text)
{
    text.clear();
    if (!opened_) return false;
    separator();
    interpreter_.get_token();
    if (interpreter_.script_token().type == ScriptTokenType::string) {
        text = interpreter_.script_token().text;
        return ok();
    }
    // A non-string is put back and evaluated into a discarded value, so that argument's tokens are
    // consumed and the next separator lines up. The result is false even when the expression
    // parsed.
    interpreter_.put_back_token();
    std::int32_t ignored = 0;
    interpreter_.eval_expression(ignored);
    interpreter_.report_syntax_error(ScriptError::syntax_error);
    return false;
}

bool BuiltinArguments::next_is_string()
{
    // The peek puts its token back, so it consumes nothing and does not count as an argument.
    if (!opened_) return false;
    interpreter_.get_token();
    const bool is_string = interpreter_.script_token().type == ScriptTokenType::string;
    interpreter_.put_back_token();
    return is_string;
}

bool BuiltinArguments::more()
{
    if (!opened_) return false;
    interpreter_.get_token();
    const ScriptToken& token = interpreter_.script_token();
    // A brace or the end of the text also ends the list, so a caller looping on more() stops there
    // even when ")" is missing.
    const bool another = !(token.is(')') || token.is(';') || token.type == ScriptTokenType::block
                           || token.is_end_of_text());
    interpreter_.put_back_token();
    return another;
}

bool BuiltinArguments::close()
{
    if (!opened_) return false;
    interpreter_.get_token();
    if (!interpreter_.script_token().is(')')) {
        interpreter_.report_syntax_error(ScriptError::parentheses_expected);
        interpreter_.put_back_token();
        return false;
    }
    // A builtin call ends its statement: the ";" is demanded here and read by the statement.
    interpreter_.get_token();
    if (!interpreter_.script_token().is(';')) interpreter_.report_syntax_error(ScriptError::semicolon_expected);
    interpreter_.put_back_token();
    return ok();
}

bool BuiltinArguments::ok() const { return opened_ && !interpreter_.script_error(); }

bool read_builtin_arguments(ScriptInterpreter& interpreter, std::span<std::int32_t> values)
{
    // Reads all values.size() arguments in order, whatever earlier steps gave, so the token stream
    // is passed over. The result is close()'s, which is false once any error is set.
    BuiltinArguments arguments(interpreter);
    arguments.open();
    for (std::int32_t& value : values) arguments.read_value(value);
    return arguments.close();
}
