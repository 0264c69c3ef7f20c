// script_statements.cpp - ScriptInterpreter's statements: blocks, declarations of locals,
// return and end, if, while, do and for, and the skipping of blocks.
// `while` and `do` loop by putting the cursor back on their keyword, so that the enclosing
// block meets them again as its next statement; `for` runs all its passes in one statement.
// Every statement loop and every pass ends once an error is set or the host asks to stop.
#include "logic/script_interpreter.h"

#include "logic/script_nesting.h"

// Checked before every statement and every pass: an error or a stop ends them all.
bool ScriptInterpreter::run_ending()
{
    if (script_error_ || stopped_) return true;
    if (host_.stop_requested()) stopped_ = true;
    return stopped_;
}

bool ScriptInterpreter::yield_after_statement()
{
    if (stopped_) return false;
    if (!host_.yield()) stopped_ = true;
    return !stopped_;
}

// The ";" that ends a statement or a declaration; anything else is error 6 and stays unread.
bool ScriptInterpreter::expect_semicolon()
{
    get_token();
    if (script_token_.is(';')) return true;
    report_syntax_error(ScriptError::semicolon_expected);
    put_back_token();
    return false;
}

// A block in braces, or one statement when the first token is not "{". In a function body
// every statement but the opening "{" is followed by the host's yield().
void ScriptInterpreter::execute_block(bool function_body)
{
    const NestingGuard nesting(*this);
    if (!nesting) return;
    bool braced = false;
    bool first = true;
    do {
        if (run_ending()) return;
        get_token();
        const ScriptToken& token = script_token_;
        if (token.is_end_of_text()) {
            if (braced) report_syntax_error(ScriptError::unbalanced_braces);
            return;
        }
        switch (token.type) {
        case ScriptTokenType::identifier: {
            put_back_token();
            std::int32_t value = 0;
            eval_expression(value);
            expect_semicolon();
            break;
        }
        case ScriptTokenType::block:
            if (token.text == "}") return;
            if (first) {
                braced = true;
                first = false;
                continue;
            }
            put_back_token();   // a block inside the block
            execute_block(false);
            break;
        case ScriptTokenType::keyword:
            switch (token.keyword) {
            case ScriptKeyword::char_type:
            case ScriptKeyword::int_type: declare_local(token.keyword); break;
            case ScriptKeyword::if_statement: execute_if(); break;
            case ScriptKeyword::else_statement: skip_block(); break;
            case ScriptKeyword::for_loop: execute_for(); break;
            case ScriptKeyword::do_loop: execute_do(); break;
            case ScriptKeyword::while_loop: execute_while(); break;
            case ScriptKeyword::return_statement:
                execute_return();
                end_own_block(function_body, braced);
                return;
            case ScriptKeyword::end_statement: end_own_block(function_body, braced); return;
            case ScriptKeyword::none:
            case ScriptKeyword::end_of_text: break;
            }
            break;
        case ScriptTokenType::delimiter:
        case ScriptTokenType::number:
        case ScriptTokenType::string: break;   // passed over
        }
        first = false;
        if (function_body && !yield_after_statement()) return;
    } while (braced);
}

// `return` and `end` leave only the block they stand in: the rest of a braced block is skipped
// up to its "}", so that the statement around it goes on. A function body simply ends, since
// the call puts the cursor back behind itself.
void ScriptInterpreter::end_own_block(bool function_body, bool braced)
{
    if (!function_body && braced) skip_to_block_end();
}

void ScriptInterpreter::declare_local(ScriptKeyword type)
{
    do {
        get_token();
        if (script_token_.type != ScriptTokenType::identifier) {
            report_syntax_error(ScriptError::syntax_error);
            put_back_token();
            return;
        }
        if (local_top_ == max_local_variables) {
            report_syntax_error(ScriptError::too_many_local_variables);
        } else {
            ScriptVariable& v = local_variables_[local_top_++];
            v = ScriptVariable{};
            v.name = script_token_.text;
            v.type = type;
        }
        get_token();
    } while (script_token_.is(','));
    put_back_token();
    expect_semicolon();
}

void ScriptInterpreter::execute_return()
{
    std::int32_t value = 0;
    eval_expression(value);
    script_return_value_ = value;
}

void ScriptInterpreter::execute_if()
{
    std::int32_t condition = 0;
    eval_expression(condition);
    if (condition != 0) {
        execute_block(false);   // an `else` after it is met, and skipped, by the enclosing block
        return;
    }
    skip_block();
    get_token();
    if (script_token_.is_keyword(ScriptKeyword::else_statement)) execute_block(false);
    else put_back_token();
}

void ScriptInterpreter::execute_while()
{
    put_back_token();
    const std::size_t top = script_cursor_;
    get_token();
    std::int32_t condition = 0;
    eval_expression(condition);
    if (condition != 0) {
        execute_block(false);
        script_cursor_ = top;
    } else {
        skip_block();
    }
}

void ScriptInterpreter::execute_do()
{
    put_back_token();
    const std::size_t top = script_cursor_;
    get_token();
    execute_block(false);
    if (run_ending()) return;
    get_token();
    if (!script_token_.is_keyword(ScriptKeyword::while_loop)) {
        report_syntax_error(ScriptError::while_expected);
        put_back_token();
        return;
    }
    std::int32_t condition = 0;
    eval_expression(condition);
    if (condition != 0) script_cursor_ = top;
}

void ScriptInterpreter::execute_for()
{
    get_token();
    if (!script_token_.is('(')) {
        report_syntax_error(ScriptError::parentheses_expected);
        put_back_token();
        return;
    }
    std::int32_t value = 0;
    eval_expression(value);   // the initial expression
    if (!expect_semicolon()) return;
    const std::size_t condition_position = script_cursor_;
    for (;;) {
        if (run_ending()) return;
        script_cursor_ = condition_position;
        std::int32_t condition = 0;
        eval_expression(condition);
        if (!expect_semicolon()) return;
        const std::size_t step_position = script_cursor_;
        if (!skip_to_closing_parenthesis()) return;
        if (condition == 0) {
            skip_block();
            return;
        }
        execute_block(false);
        if (run_ending()) return;
        script_cursor_ = step_position;
        eval_expression(value);
    }
}

// The first token is taken as the opening "{", whatever it is.
void ScriptInterpreter::skip_block()
{
    get_token();
    skip_to_block_end();
}

// Reads up to and including the `close` that ends the nesting the cursor is in, counting `open`
// and `close` on the way; `at_end` when the text ends first.
bool ScriptInterpreter::skip_nested(char open, char close, ScriptError at_end)
{
    int depth = 1;
    while (depth > 0) {
        get_token();
        if (script_token_.is_end_of_text()) {
            report_syntax_error(at_end);
            return false;
        }
        if (script_token_.is_bracket(open)) ++depth;
        else if (script_token_.is_bracket(close)) --depth;
    }
    return true;
}

void ScriptInterpreter::skip_to_block_end() { skip_nested('{', '}', ScriptError::unbalanced_braces); }

bool ScriptInterpreter::skip_to_closing_parenthesis()
{
    return skip_nested('(', ')', ScriptError::parentheses_expected);
}
