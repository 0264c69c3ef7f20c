// script_errors.cpp - texts of the script's error numbers.
#include "logic/script_errors.h"

#include <array>

#include "panel/script_error_texts.h"

namespace {

// The limits that the panel's table has no number for; never shown as event texts.
constexpr std::array<std::string_view, 5> interpreter_error_texts = {
    "too many global variables",   // 19
    "too many functions",          // 20
    "name too long",               // 21
    "token too long",              // 22
    "nesting too deep",            // 23
};

} // namespace

std::string_view script_error_text(ScriptError error)
{
    const auto n = static_cast<std::size_t>(error);
    if (n < event_script_error_texts.size()) return event_script_error_texts[n];
    const std::size_t own = n - event_script_error_texts.size();
    if (own < interpreter_error_texts.size()) return interpreter_error_texts[own];
    return event_script_error_texts[0];
}

std::string ScriptErrorReport::message() const
{
    std::string line_text(script_error_text(error));
    line_text += " in line: ";
    line_text += std::to_string(line);
    return line_text;
}
