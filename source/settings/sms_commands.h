// sms_commands.h - what the SMS console composes: the panel's command words, the macro buttons
// and the two rules that put a user code in front of them. Engine side, no Qt; pure data and
// functions. The words and macro texts are what the panel understands: never translated.
#pragma once
#include <array>
#include <string>
#include <string_view>

inline constexpr std::size_t sms_command_count = 33;
// In the order the console's list shows them.
extern const std::array<std::string_view, sms_command_count> sms_command_words;

struct SmsMacro {
    std::string_view button;        // the button's object name
    std::string_view caption_key;   // its caption's key
    std::string_view text;          // what follows the user code
};
inline constexpr std::size_t sms_macro_count = 10;
extern const std::array<SmsMacro, sms_macro_count> sms_macros;

// code, a blank, the word and a blank, so the command's parameters can be typed behind it.
std::string compose(std::string_view code, std::string_view word);
// code, a blank and the macro's text.
std::string macro(std::string_view code, std::string_view text);
