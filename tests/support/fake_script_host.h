// fake_script_host.h - a ScriptHost for tests: no thread, no sleep, no window. Counts yields and
// stop checks and ends the run when told; captures the log and reads the error reports back;
// an environment-name table and the test builtins geti, geto, seto and gbenv over arrays, written
// with the shared argument reader. Single-threaded, like the interpreter it serves.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/script_host.h"

class ScriptInterpreter;

class FakeScriptHost final : public ScriptHost {
public:
    FakeScriptHost();

    bool yield() override;
    bool stop_requested() override;
    const BuiltinEntry* find_builtin(std::string_view name) override;
    int find_env_name(std::string_view name) override;
    void log(std::string_view line) override;

    // yield() answers true n times, then false.
    void end_after_yields(int n) { yields_allowed_ = n; }
    // yield() answers false once the predicate holds.
    void end_when(std::function<bool()> predicate) { end_when_ = std::move(predicate); }
    // stop_requested() answers false n times, then true.
    void stop_after_checks(int n) { checks_allowed_ = n; }

    // Entry i of the table has the index i; gbenv copies flag i into the globals bound to it.
    void set_env_names(std::vector<std::string> names);
    void set_env_flag(int index, std::int32_t value);

    // Answers of the next calls, in order; 0 once they are used up.
    void queue_geti(std::initializer_list<std::int32_t> answers) { geti_answers_.insert(geti_answers_.end(), answers); }
    void queue_geto(std::initializer_list<std::int32_t> answers) { geto_answers_.insert(geto_answers_.end(), answers); }

    // A further builtin, found before the test builtins of the same name.
    void add_builtin(std::string name, BuiltinFunction function);

    int yields() const { return yields_; }
    int stop_checks() const { return stop_checks_; }
    struct SetoCall {
        std::int32_t output;
        std::int32_t value;
    };
    const std::vector<std::int32_t>& geti_calls() const { return geti_calls_; }
    const std::vector<SetoCall>& seto_calls() const { return seto_calls_; }
    int gbenv_calls() const { return gbenv_calls_; }
    // The seto calls made when yield() or stop_requested() first ended the run.
    std::optional<std::size_t> seto_calls_at_stop() const { return seto_calls_at_stop_; }
    const std::vector<std::string>& log_lines() const { return log_lines_; }

    // The reports read back from the log: "<text> in line: <n>" and the context line after it.
    struct LoggedError {
        std::string text;
        int line = 0;
        std::string context;
    };
    std::vector<LoggedError> logged_errors() const;

private:
    bool note_stop();
    std::int32_t geti(ScriptInterpreter& interpreter);
    std::int32_t geto(ScriptInterpreter& interpreter);
    std::int32_t seto(ScriptInterpreter& interpreter);
    std::int32_t gbenv(ScriptInterpreter& interpreter);

    std::vector<BuiltinEntry> builtins_;
    std::vector<std::string> env_names_;
    std::vector<std::int32_t> env_flags_;
    std::optional<int> yields_allowed_;
    std::function<bool()> end_when_;
    std::optional<int> checks_allowed_;
    std::deque<std::int32_t> geti_answers_;
    std::deque<std::int32_t> geto_answers_;

    int yields_ = 0;
    int stop_checks_ = 0;
    int gbenv_calls_ = 0;
    std::vector<std::int32_t> geti_calls_;
    std::vector<SetoCall> seto_calls_;
    std::optional<std::size_t> seto_calls_at_stop_;
    std::vector<std::string> log_lines_;
};

// Script lines, each ended by a carriage return, as the generator writes them.
std::string script_text(std::span<const std::string_view> lines);
inline std::string script_text(std::initializer_list<std::string_view> lines)
{
    return script_text(std::span<const std::string_view>(lines.begin(), lines.size()));
}

// The value of this run's global of that name, if it was declared.
std::optional<std::int32_t> global_value(const ScriptInterpreter& interpreter, std::string_view name);
