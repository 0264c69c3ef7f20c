// script_interpreter.cpp - ScriptInterpreter's run, pre-scan, calls, variables and error report.
// The statements are in script_statements.cpp, the expressions in script_expressions.cpp and
// the tokenizer in script_tokenizer.cpp.
#include "logic/script_interpreter.h"

#include <algorithm>

#include "logic/script_nesting.h"
#include "platform/code_page.h"

namespace {

constexpr std::string_view run_failed_line = "Błąd lub zakończenie wykonania skryptu.";

// The context line: from at most this far back (not past the start of its line) up to the
// error point, and at most context_length characters.
constexpr std::size_t context_back = 20;
constexpr std::size_t context_length = 29;

} // namespace

ScriptInterpreter::ScriptInterpreter(ScriptHost& host)
    : host_(host),
      global_variables_(max_global_variables),
      local_variables_(max_local_variables),
      function_table_(max_functions),
      call_stack_(max_nested_calls)
{
}

ScriptRunResult ScriptInterpreter::run_script(std::string_view text)
{
    // Step 1.
    script_text_start_ = text.data();
    script_text_length_ = std::min(text.find('\0'), text.size());
    script_cursor_ = 0;
    script_token_ = ScriptToken{};
    script_error_ = false;
    script_return_value_ = 0;
    stopped_ = false;
    first_error_.reset();
    nesting_depth_ = 0;
    // Each run starts with empty tables, so that it never finds a name or a function of the
    // run before.
    std::fill(global_variables_.begin(), global_variables_.end(), ScriptVariable{});
    global_count_ = 0;
    std::fill(function_table_.begin(), function_table_.end(), ScriptFunctionEntry{});
    function_count_ = 0;
    local_top_ = 0;
    call_top_ = 0;

    // Step 2; an error of the pre-scan ends the run before `main` is entered.
    prescan_script();

    // Steps 3 and 4.
    if (!script_error_) {
        if (const ScriptFunctionEntry* main_entry = find_function("main")) {
            script_cursor_ = main_entry->start - 1;   // on its "("
            script_token_.text = "main";
            script_token_.type = ScriptTokenType::identifier;
            call_function(script_token_.text);
        } else {
            script_cursor_ = 0;
            report_syntax_error(ScriptError::function_undefined);
        }
    }

    // Step 5.
    if (script_error_) host_.log(run_failed_line);

    script_text_start_ = nullptr;   // the text may go once the run returns
    script_text_length_ = 0;
    script_cursor_ = 0;
    return ScriptRunResult{stopped_, first_error_};
}

std::span<const ScriptVariable> ScriptInterpreter::declared_globals() const
{
    return {global_variables_.data(), global_count_};
}

void ScriptInterpreter::set_global_value(std::size_t index, std::int32_t value)
{
    if (index < global_count_) global_variables_[index].value = value;
}

// ---- pre-scan ----

void ScriptInterpreter::prescan_script()
{
    script_cursor_ = 0;
    while (!script_error_) {
        get_token();
        if (script_token_.is_end_of_text()) break;
        if (script_token_.is_keyword(ScriptKeyword::char_type) || script_token_.is_keyword(ScriptKeyword::int_type)) {
            declare_global(script_token_.keyword);
        } else if (script_token_.type == ScriptTokenType::identifier) {
            const std::string name = script_token_.text;
            get_token();
            if (script_token_.is('(')) {
                add_function(name, script_cursor_);
                skip_to_closing_parenthesis();
            } else {
                put_back_token();
            }
        } else if (script_token_.is_bracket('{')) {
            skip_to_block_end();   // a function body
        }
    }
    script_cursor_ = 0;
}

void ScriptInterpreter::declare_global(ScriptKeyword type)
{
    do {
        get_token();
        if (script_token_.type != ScriptTokenType::identifier) {
            report_syntax_error(ScriptError::syntax_error);
            return;
        }
        if (global_count_ == max_global_variables) {
            report_syntax_error(ScriptError::too_many_global_variables);
            return;
        }
        ScriptVariable& v = global_variables_[global_count_++];
        v.name = script_token_.text;
        v.type = type;
        v.value = 0;
        const int env = host_.find_env_name(v.name);
        v.env_index = env >= 0 && env < env_entry_count ? static_cast<std::int8_t>(env) : -1;
        get_token();
    } while (script_token_.is(','));
    if (!script_token_.is(';')) report_syntax_error(ScriptError::semicolon_expected);
}

void ScriptInterpreter::add_function(const std::string& name, std::size_t start)
{
    if (function_count_ == max_functions) {
        report_syntax_error(ScriptError::too_many_functions);
        return;
    }
    function_table_[function_count_++] = ScriptFunctionEntry{name, start};
}

const ScriptFunctionEntry* ScriptInterpreter::find_function(std::string_view name) const
{
    for (std::size_t i = 0; i < function_count_; ++i)
        if (function_table_[i].name == name) return &function_table_[i];
    return nullptr;
}

// ---- calls ----

// The current token is the function's name, the cursor before its argument list. A refused
// call (its arguments, its frame or its parameters fail) is not entered and gives 0.
std::int32_t ScriptInterpreter::call_function(const std::string& name)
{
    const NestingGuard nesting(*this);
    if (!nesting) return 0;
    const ScriptFunctionEntry* function = find_function(name);
    if (function == nullptr) {
        report_syntax_error(ScriptError::function_undefined);
        return 0;
    }
    const std::size_t base = local_top_;
    if (!push_arguments()) {
        local_top_ = base;
        return 0;
    }
    const std::size_t behind_call = script_cursor_;
    if (!push_call_frame(base)) {
        local_top_ = base;
        return 0;
    }
    script_cursor_ = function->start;
    if (!bind_parameters(base)) {
        --call_top_;
        local_top_ = base;
        script_cursor_ = behind_call;
        return 0;
    }
    execute_block(true);
    script_cursor_ = behind_call;
    pop_call_frame();
    return script_return_value_;
}

// "(" then expressions separated by "," up to ")", pushed last first so that the first argument
// is on top.
bool ScriptInterpreter::push_arguments()
{
    get_token();
    if (!script_token_.is('(')) {
        report_syntax_error(ScriptError::parentheses_expected);
        put_back_token();
        return false;
    }
    std::int32_t values[max_call_arguments] = {};
    std::size_t count = 0;
    bool too_many = false;
    get_token();
    if (!script_token_.is(')')) {
        put_back_token();
        for (;;) {
            std::int32_t value = 0;
            eval_expression(value);
            if (count < max_call_arguments) {
                values[count++] = value;
            } else if (!too_many) {
                too_many = true;
                report_syntax_error(ScriptError::parameter_error);
            }
            get_token();
            if (script_token_.is(',')) continue;
            if (script_token_.is(')')) break;
            report_syntax_error(ScriptError::parentheses_expected);
            put_back_token();
            return false;
        }
    }
    if (too_many) return false;
    while (count > 0) {
        if (local_top_ == max_local_variables) {
            report_syntax_error(ScriptError::too_many_local_variables);
            return false;
        }
        ScriptVariable& argument = local_variables_[local_top_++];
        argument = ScriptVariable{};
        argument.value = values[--count];
    }
    return true;
}

bool ScriptInterpreter::push_call_frame(std::size_t base)
{
    if (call_top_ == max_nested_calls) {
        report_syntax_error(ScriptError::too_many_nested_calls);
        return false;
    }
    call_stack_[call_top_++] = base;
    return true;
}

// Pairs of a type and a name up to ")"; the names go to the pushed arguments from the top of
// the local stack down. More parameters than arguments refuse the call: they would name the
// caller's variables.
bool ScriptInterpreter::bind_parameters(std::size_t base)
{
    struct Parameter {
        std::string name;
        ScriptKeyword type;
    };
    const std::size_t arguments = local_top_ - base;
    Parameter parameters[max_call_arguments];
    std::size_t count = 0;
    get_token();
    if (!script_token_.is(')')) {
        put_back_token();
        for (;;) {
            get_token();
            if (!script_token_.is_keyword(ScriptKeyword::char_type) && !script_token_.is_keyword(ScriptKeyword::int_type)) {
                report_syntax_error(ScriptError::type_specifier_expected);
                return false;
            }
            const ScriptKeyword type = script_token_.keyword;
            get_token();
            if (script_token_.type != ScriptTokenType::identifier) {
                report_syntax_error(ScriptError::syntax_error);
                return false;
            }
            if (count < arguments) parameters[count] = Parameter{script_token_.text, type};
            ++count;
            get_token();
            if (script_token_.is(',')) continue;
            if (script_token_.is(')')) break;
            report_syntax_error(ScriptError::parentheses_expected);
            return false;
        }
    }
    if (count > arguments) {
        report_syntax_error(ScriptError::parameter_error);
        return false;
    }
    for (std::size_t k = 0; k < count; ++k) {
        ScriptVariable& argument = local_variables_[local_top_ - 1 - k];
        argument.name = parameters[k].name;
        argument.type = parameters[k].type;
    }
    return true;
}

void ScriptInterpreter::pop_call_frame()
{
    if (call_top_ == 0) {
        report_syntax_error(ScriptError::return_without_call);
        return;
    }
    local_top_ = call_stack_[--call_top_];
}

// ---- variables ----

// The current call's locals from the top down to its frame's base, then this run's globals.
ScriptVariable* ScriptInterpreter::find_variable(std::string_view name)
{
    const std::size_t base = call_top_ > 0 ? call_stack_[call_top_ - 1] : 0;
    for (std::size_t i = local_top_; i > base; --i)
        if (local_variables_[i - 1].name == name) return &local_variables_[i - 1];
    for (std::size_t i = 0; i < global_count_; ++i)
        if (global_variables_[i].name == name) return &global_variables_[i];
    return nullptr;
}

bool ScriptInterpreter::is_variable(std::string_view name) { return find_variable(name) != nullptr; }

std::int32_t ScriptInterpreter::variable_value(std::string_view name)
{
    if (const ScriptVariable* v = find_variable(name)) return v->value;
    report_syntax_error(ScriptError::not_a_variable);
    return 0;
}

void ScriptInterpreter::assign_variable(std::string_view name, std::int32_t value)
{
    if (ScriptVariable* v = find_variable(name)) v->value = value;
    else report_syntax_error(ScriptError::not_a_variable);
}

// ---- error report ----

void ScriptInterpreter::report_syntax_error(ScriptError error)
{
    const std::size_t point = std::min(script_cursor_, script_text_length_);
    const std::string_view before(script_text_start_, point);
    ScriptErrorReport report;
    report.error = error;
    report.line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\r'));
    const std::size_t line_end = before.rfind('\r');
    const std::size_t line_start = line_end == std::string_view::npos ? 0 : line_end + 1;
    const std::size_t from = std::max(line_start, point > context_back ? point - context_back : 0);
    const std::size_t to = std::min(point, from + context_length);
    report.context = from_code_page(before.substr(from, to - from)).bytes;

    // Built as text: the script's bytes are never a format.
    host_.log(report.message());
    host_.log(report.context);
    script_error_ = true;
    if (!first_error_) first_error_ = std::move(report);
}
