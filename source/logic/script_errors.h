// script_errors.h - the error numbers of the logic script and their texts: 0 to 18 are the
// panel's own (shared with the event log), 19 to 23 the interpreter's limits. What a run's
// first report holds. Engine code, no Qt; any thread.
#pragma once
#include <string>
#include <string_view>

enum class ScriptError : int {
    syntax_error = 0,
    unbalanced_parentheses = 1,
    no_expression = 2,
    equals_sign_expected = 3,
    not_a_variable = 4,
    parameter_error = 5,
    semicolon_expected = 6,
    unbalanced_braces = 7,
    function_undefined = 8,
    type_specifier_expected = 9,
    too_many_nested_calls = 10,
    return_without_call = 11,
    parentheses_expected = 12,
    while_expected = 13,
    closing_quote_expected = 14,
    not_a_string = 15,
    too_many_local_variables = 16,
    quote_expected = 17,
    runtime = 18,
    too_many_global_variables = 19,
    too_many_functions = 20,
    name_too_long = 21,
    token_too_long = 22,
    nesting_too_deep = 23,
};

// "syntax error", ..., "nesting too deep".
std::string_view script_error_text(ScriptError error);

// One report of report_syntax_error.
struct ScriptErrorReport {
    ScriptError error = ScriptError::syntax_error;
    int line = 1;            // 1 + the carriage returns before the error point
    std::string context;     // the text before the error point on its line, UTF-8

    // "<text> in line: <n>", the first of the two log lines.
    std::string message() const;
};
