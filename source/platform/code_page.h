// code_page.h - conversion between UTF-8 and the panel's 8-bit code page (glibc iconv).
// The code page comes from the program settings (default CP1250). A character the code page
// lacks becomes '?', and the result says so. Thread-safe.
#pragma once
#include <string>
#include <string_view>

struct CodePageText {
    std::string bytes;
    bool lossless = true;     // false: at least one character became '?'
};

CodePageText to_code_page(std::string_view utf8);
CodePageText from_code_page(std::string_view bytes);   // to UTF-8

void set_code_page(const std::string& name);   // an iconv name such as "CP1250"
std::string code_page();
