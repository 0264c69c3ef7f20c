// script_interpreter.h - the interpreter of the logic script: a tokenizer over the text in place,
// a pre-scan for functions and globals, statements and expressions over signed 32-bit integers,
// calls of script functions and of the host's builtins, and the error report.
// Runs on its caller's thread (the simulator thread), one run at a time per object; it touches
// no window and reaches the outside only through its ScriptHost.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/script_errors.h"
#include "logic/script_host.h"
#include "logic/script_tokens.h"

inline constexpr std::size_t max_global_variables = 100;
inline constexpr std::size_t max_local_variables = 10;   // arguments included, all calls together
inline constexpr std::size_t max_functions = 16;
inline constexpr std::size_t max_nested_calls = 16;      // `main` is the first
inline constexpr std::size_t max_call_arguments = 8;
inline constexpr int env_entry_count = 47;
// Parenthesised expressions, unary operands, assignments in a chain, blocks and calls, all
// together: room for 16 nested calls of 32 levels each (the call and its body included), so
// that what the call and local limits allow runs. It bounds the C++ stack, since a
// 4095-character text holds 2000 parentheses and each call reads its body again. Parentheses
// cost the most, 1.8 KB a level in the AddressSanitizer build: a script at the limit measured
// 0.92 MB, inside the 2 MB a thread gets when the stack rlimit is unlimited (8 MB by default).
inline constexpr int nesting_per_call = 32;
inline constexpr int max_nesting_depth = static_cast<int>(max_nested_calls) * nesting_per_call;

struct ScriptVariable {
    std::string name;      // at most 7 characters, lower case; empty for an unnamed argument
    ScriptKeyword type = ScriptKeyword::int_type;   // of its declaration; not otherwise used
    std::int32_t value = 0;
    std::int8_t env_index = -1;   // -1, or the environment entry of the same name
};

struct ScriptFunctionEntry {
    std::string name;
    std::size_t start = 0;   // just after the "(" that follows the name in its definition
};

struct ScriptRunResult {
    bool stopped = false;                           // a stop of the host ended the run
    std::optional<ScriptErrorReport> first_error;   // the run's first report
};

class ScriptInterpreter {
public:
    explicit ScriptInterpreter(ScriptHost& host);
    ScriptInterpreter(const ScriptInterpreter&) = delete;
    ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

    // Runs `main` of the script to its end, an error or a stop. The text ends at its first NUL
    // or at the end of the view, and must stay unchanged until the run returns.
    ScriptRunResult run_script(std::string_view text);

    // For builtins, while the run is inside them.
    ScriptTokenType get_token();
    // Moves the cursor back to the start of the current token, which stays current.
    void put_back_token();
    // An expression from the next token on; the token that ends it stays unread. A lone ";"
    // gives 0.
    void eval_expression(std::int32_t& value);
    // Logs "<text> in line: <n>" and the text before the error point, and sets script_error.
    // Nothing is unwound: the statement in hand goes on, and the run ends after it.
    void report_syntax_error(ScriptError error);
    const ScriptToken& script_token() const { return script_token_; }
    bool script_error() const { return script_error_; }
    ScriptHost& host() { return host_; }

    // This run's globals in declaration order, for builtins and for the view while the run
    // waits in yield(); after the run, until the next.
    std::span<const ScriptVariable> declared_globals() const;
    void set_global_value(std::size_t index, std::int32_t value);

private:
    class NestingGuard;

    char char_at(std::size_t position) const;
    void skip_blanks();
    bool skip_comment();
    bool read_operator();
    void read_string_token();
    void read_word(ScriptTokenType type, std::size_t limit, ScriptError too_long);

    void prescan_script();
    void declare_global(ScriptKeyword type);
    void add_function(const std::string& name, std::size_t start);
    const ScriptFunctionEntry* find_function(std::string_view name) const;

    std::int32_t call_function(const std::string& name);
    bool push_arguments();
    bool push_call_frame(std::size_t base);
    bool bind_parameters(std::size_t base);
    void pop_call_frame();

    void execute_block(bool function_body);
    void end_own_block(bool function_body, bool braced);
    void declare_local(ScriptKeyword type);
    void execute_return();
    void execute_if();
    void execute_while();
    void execute_do();
    void execute_for();
    void skip_block();
    bool skip_nested(char open, char close, ScriptError at_end);
    void skip_to_block_end();
    bool skip_to_closing_parenthesis();
    bool expect_semicolon();
    bool run_ending();
    bool yield_after_statement();

    void eval_assignment(std::int32_t& value);
    void eval_logical(std::int32_t& value);
    void eval_bitwise(std::int32_t& value);
    void eval_relational(std::int32_t& value);
    void eval_additive(std::int32_t& value);
    void eval_multiplicative(std::int32_t& value);
    void eval_unary(std::int32_t& value);
    void eval_parenthesized(std::int32_t& value);
    void eval_atom(std::int32_t& value);
    void eval_character_constant(std::int32_t& value);

    ScriptVariable* find_variable(std::string_view name);
    bool is_variable(std::string_view name);
    std::int32_t variable_value(std::string_view name);
    void assign_variable(std::string_view name, std::int32_t value);

    ScriptHost& host_;

    // The text: script_cursor_ and every position are offsets from script_text_start_.
    const char* script_text_start_ = nullptr;
    std::size_t script_text_length_ = 0;   // up to the first NUL
    std::size_t script_cursor_ = 0;
    ScriptToken script_token_;
    bool script_error_ = false;
    std::int32_t script_return_value_ = 0;

    // Heap tables of fixed size, so that a sanitizer sees any index past their end.
    std::vector<ScriptVariable> global_variables_;
    std::size_t global_count_ = 0;
    std::vector<ScriptVariable> local_variables_;
    std::size_t local_top_ = 0;
    std::vector<ScriptFunctionEntry> function_table_;
    std::size_t function_count_ = 0;
    std::vector<std::size_t> call_stack_;   // frame bases: the local top at each call
    std::size_t call_top_ = 0;

    int nesting_depth_ = 0;
    bool stopped_ = false;
    std::optional<ScriptErrorReport> first_error_;
};
