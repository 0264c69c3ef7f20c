// sms_commands.cpp - the SMS console's command words and macros. Engine side, no Qt.
#include "settings/sms_commands.h"

// Ordered as the console's list shows them, so a list row indexes straight into this array; the
// size is fixed by sms_command_count, so a new word needs that count raised as well.
const std::array<std::string_view, sms_command_count> sms_command_words = {
    "zal",       "wyl",     "blokuj", "odblokuj", "stan",       "wejscia",     "resettest",
    "dodajtel",  "usuntel", "restart", "czas",    "kod",        "doladuj",     "ontp",
    "offtp",     "tempmonit", "centrum", "echo",  "ussd",       "downloading", "email",
    "odeslijsms", "outs",   "tempa",  "tempb",    "ailo",       "aihi",        "blokujbin",
    "rygiel",    "onr",     "offr",   "historia", "grzanie",
};

// Each entry pairs a button's object name and caption key with the text macro() puts after the
// user code, so the first button sends the code, a blank and "zal 1,2,3,4".
const std::array<SmsMacro, sms_macro_count> sms_macros = {{
    {"arm_all_button", "Tvirtualsms.arm_all_button", "zal 1,2,3,4"},
    {"disarm_all_button", "Tvirtualsms.disarm_all_button", "wyl 1,2,3,4"},
    {"AdvGlassButton1", "Tvirtualsms.AdvGlassButton1", "zal 1"},
    {"AdvGlassButton2", "Tvirtualsms.AdvGlassButton2", "zal 2"},
    {"AdvGlassButton3", "Tvirtualsms.AdvGlassButton3", "zal 3"},
    {"AdvGlassButton4", "Tvirtualsms.AdvGlassButton4", "zal 4"},
    {"AdvGlassButton5", "Tvirtualsms.AdvGlassButton5", "wyl 1"},
    {"AdvGlassButton6", "Tvirtualsms.AdvGlassButton6", "wyl 2"},
    {"AdvGlassButton7", "Tvirtualsms.AdvGlassButton7", "wyl 3"},
    {"AdvGlassButton8", "Tvirtualsms.AdvGlassButton8", "wyl 4"},
}};

// The trailing blank leaves the cursor ready for the command's parameters: code "1234" and word
// "stan" give "1234 stan ".
std::string compose(std::string_view code, std::string_view word)
{
    std::string composed(code);
    composed += ' ';
    composed += word;
    composed += ' ';
    return composed;
}

// No trailing blank, since a macro's text is already a whole command: code "1234" and text "zal 1"
// give "1234 zal 1".
std::string macro(std::string_view code, std::string_view text)
{
    std::string composed(code);
    composed += ' ';
    composed += text;
    return composed;
}
