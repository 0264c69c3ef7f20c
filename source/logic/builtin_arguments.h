// builtin_arguments.h - the reader with which every builtin parses its arguments from the
// interpreter's token stream: "(" (error 12), the arguments with "," between them (error 17),
// ")" (error 12), then a ";" that must follow (error 6) and is left for the calling statement.
// Used on the interpreter's thread, inside the builtin's call.
#pragma once
#include <cstdint>
#include <span>
#include <string>

class ScriptInterpreter;

class BuiltinArguments {
public:
    explicit BuiltinArguments(ScriptInterpreter& interpreter) : interpreter_(interpreter) {}

    // Each step gives ok(). After a missing "(" the other steps read nothing.
    bool open();
    // The next argument as an expression; before every argument but the first a ",".
    bool read_value(std::int32_t& value);
    // The next argument as a string (its code-page bytes, without the quotes); anything else
    // is error 0, and its expression is passed over.
    bool read_string(std::string& text);
    // Peeks: the next argument is a string.
    bool next_is_string();
    // Peeks: another argument follows (anything but ")", ";", a brace or the end of the text).
    bool more();
    bool close();

    // Every step so far succeeded and no error is set: the builtin may act.
    bool ok() const;

private:
    void separator();

    ScriptInterpreter& interpreter_;
    bool opened_ = false;
    int count_ = 0;
};

// The whole list of a builtin that takes values.size() whole numbers. False: act on nothing.
bool read_builtin_arguments(ScriptInterpreter& interpreter, std::span<std::int32_t> values);
