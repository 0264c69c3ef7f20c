// fake_script_host.cpp - the test host of the script interpreter and its builtins.
#include "support/fake_script_host.h"

#include "logic/builtin_arguments.h"
#include "logic/script_interpreter.h"

namespace {

// Pops the oldest queued answer; an empty queue yields 0.
std::int32_t take(std::deque<std::int32_t>& answers)
{
    if (answers.empty()) return 0;
    const std::int32_t a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace

FakeScriptHost::FakeScriptHost()
{
    // Each entry forwards to the member function of this object.
    builtins_ = {
        {"geti", [this](ScriptInterpreter& s) { return geti(s); }},
        {"geto", [this](ScriptInterpreter& s) { return geto(s); }},
        {"seto", [this](ScriptInterpreter& s) { return seto(s); }},
        {"gbenv", [this](ScriptInterpreter& s) { return gbenv(s); }},
    };
}

// Only the first stop records the seto count; returning true lets callers fold this into their
// answer.
bool FakeScriptHost::note_stop()
{
    if (!seto_calls_at_stop_) seto_calls_at_stop_ = seto_calls_.size();
    return true;
}

bool FakeScriptHost::yield()
{
    ++yields_;
    // The limit is checked before the predicate; with end_after_yields(2) the first two yields
    // answer true and the third false. Every call counts, also after the run has ended.
    if (yields_allowed_ && yields_ > *yields_allowed_) return !note_stop();
    if (end_when_ && end_when_()) return !note_stop();
    return true;
}

bool FakeScriptHost::stop_requested()
{
    ++stop_checks_;
    // With stop_after_checks(3) checks 1 to 3 answer false and the fourth true; note_stop is
    // reached only once the limit is passed.
    return checks_allowed_ && stop_checks_ > *checks_allowed_ && note_stop();
}

const BuiltinEntry* FakeScriptHost::find_builtin(std::string_view name)
{
    return find_builtin_in(builtins_, name);
}

int FakeScriptHost::find_env_name(std::string_view name)
{
    // With duplicate names the first index wins.
    for (std::size_t i = 0; i < env_names_.size(); ++i)
        if (env_names_[i] == name) return static_cast<int>(i);
    return -1;
}

void FakeScriptHost::log(std::string_view line) { log_lines_.emplace_back(line); }

void FakeScriptHost::set_env_names(std::vector<std::string> names)
{
    env_names_ = std::move(names);
    // Replacing the names resets every flag to 0.
    env_flags_.assign(env_names_.size(), 0);
}

void FakeScriptHost::set_env_flag(int index, std::int32_t value)
{
    // Indices outside the table are ignored.
    if (index >= 0 && static_cast<std::size_t>(index) < env_flags_.size()) env_flags_[index] = value;
}

void FakeScriptHost::add_builtin(std::string name, BuiltinFunction function)
{
    // Inserted at the front, so the latest added builtin comes first in the table.
    builtins_.insert(builtins_.begin(), BuiltinEntry{std::move(name), std::move(function)});
}

std::vector<FakeScriptHost::LoggedError> FakeScriptHost::logged_errors() const
{
    constexpr std::string_view marker = " in line: ";
    std::vector<LoggedError> errors;
    for (std::size_t i = 0; i < log_lines_.size(); ++i) {
        const std::string& line = log_lines_[i];
        const std::size_t at = line.rfind(marker);
        if (at == std::string::npos) continue;
        LoggedError e;
        e.text = line.substr(0, at);
        e.line = std::stoi(line.substr(at + marker.size()));
        // The line after a report is taken as its context and skipped, so it is never parsed as a
        // report; a report on the last line gets an empty context.
        if (i + 1 < log_lines_.size()) e.context = log_lines_[++i];
        errors.push_back(std::move(e));
    }
    return errors;
}

std::int32_t FakeScriptHost::geti(ScriptInterpreter& interpreter)
{
    std::int32_t n = 0;
    // When the arguments cannot be read, no call is recorded and no answer is used up.
    if (!read_builtin_arguments(interpreter, {&n, 1})) return 0;
    geti_calls_.push_back(n);
    return take(geti_answers_);
}

std::int32_t FakeScriptHost::geto(ScriptInterpreter& interpreter)
{
    std::int32_t n = 0;
    if (!read_builtin_arguments(interpreter, {&n, 1})) return 0;
    return take(geto_answers_);
}

std::int32_t FakeScriptHost::seto(ScriptInterpreter& interpreter)
{
    std::int32_t args[2] = {};
    if (!read_builtin_arguments(interpreter, args)) return 0;
    seto_calls_.push_back({args[0], args[1]});
    return 0;
}

std::int32_t FakeScriptHost::gbenv(ScriptInterpreter& interpreter)
{
    // gbenv takes no arguments.
    if (!read_builtin_arguments(interpreter, {})) return 0;
    ++gbenv_calls_;
    const auto globals = interpreter.declared_globals();
    for (std::size_t i = 0; i < globals.size(); ++i) {
        // Globals not bound to an environment name, or bound beyond the flag table, keep their
        // values.
        const int env = globals[i].env_index;
        if (env >= 0 && static_cast<std::size_t>(env) < env_flags_.size())
            interpreter.set_global_value(i, env_flags_[env]);
    }
    return 0;
}

std::string script_text(std::span<const std::string_view> lines)
{
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        // Every line, the last included, ends with '\r'; an empty list gives an empty string.
        text += '\r';
    }
    return text;
}

std::optional<std::int32_t> global_value(const ScriptInterpreter& interpreter, std::string_view name)
{
    // The first declared global of that name wins.
    for (const ScriptVariable& v : interpreter.declared_globals())
        if (v.name == name) return v.value;
    return std::nullopt;
}
