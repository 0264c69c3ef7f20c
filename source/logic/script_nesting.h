// script_nesting.h - the guard that bounds the recursion of ScriptInterpreter; used only by the
// interpreter's own files. Beyond max_nesting_depth it reports error 23 and the step is not made.
#pragma once
#include "logic/script_interpreter.h"

class ScriptInterpreter::NestingGuard {
public:
    explicit NestingGuard(ScriptInterpreter& interpreter) : interpreter_(interpreter)
    {
        entered_ = ++interpreter_.nesting_depth_ <= max_nesting_depth;
        if (!entered_) interpreter_.report_syntax_error(ScriptError::nesting_too_deep);
    }
    ~NestingGuard() { --interpreter_.nesting_depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

    explicit operator bool() const { return entered_; }

private:
    ScriptInterpreter& interpreter_;
    bool entered_ = false;
};
