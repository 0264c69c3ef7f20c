// script_error_texts.cpp - the one table of the script's error texts, index = error number.
#include "panel/script_error_texts.h"

// Each error number is its index, so the order must stay as the trailing numbers show. The array's
// size is script_error_text_count (19): an extra text fails to compile until that count is raised.
// Leaving one out would leave the last entry an empty string_view.
const std::array<std::string_view, script_error_text_count> event_script_error_texts = {
    "syntax error",                     //  0
    "unbalanced parentheses",           //  1
    "no expression present",            //  2
    "equals sign expected",             //  3
    "not a variable",                   //  4
    "parameter error",                  //  5
    "semicolon expected",               //  6
    "unbalanced braces",                //  7
    "function undefined",               //  8
    "type specifier expected",          //  9
    "too many nested function calls",   // 10
    "return without call",              // 11
    "parentheses expected",             // 12
    "while expected",                   // 13
    "closing quote expected",           // 14
    "not a string",                     // 15
    "too many local variables",         // 16
    "quote expected",                   // 17
    "runtime",                          // 18
};
