// script_fixture.h - one script run on a FakeScriptHost and the reads the script tests share.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "logic/script_interpreter.h"
#include "support/fake_script_host.h"

// A host and an interpreter; set the host up, then run one script (or several in turn).
class ScriptRun {
public:
    FakeScriptHost host;
    ScriptInterpreter interpreter{host};
    ScriptRunResult result;

    const ScriptRunResult& run(std::initializer_list<std::string_view> lines)
    {
        return run_text(script_text(lines));
    }
    const ScriptRunResult& run_lines(const std::vector<std::string_view>& lines)
    {
        return run_text(script_text(lines));
    }
    const ScriptRunResult& run_text(std::string text)
    {
        text_ = std::move(text);
        result = interpreter.run_script(text_);
        return result;
    }

    // The global's value after the run; a missing global fails the test.
    std::int32_t value(std::string_view name) const
    {
        const auto v = global_value(interpreter, name);
        if (!v) ADD_FAILURE() << "no global named " << name;
        return v.value_or(-99999);
    }
    // The number of the run's first report, -1 for none.
    int error() const { return result.first_error ? static_cast<int>(result.first_error->error) : -1; }
    int error_line() const { return result.first_error ? result.first_error->line : 0; }

private:
    std::string text_;
};
