// text_fill.h - fills the placeholders of a text by key without printf: each conversion such as
// "%s", "%d", "%1.1f" or "%02X" is replaced, in order, by the next value, which the caller has
// already formatted (numbers in the C locale). "%%" gives "%". A stray '%' or a placeholder
// without a value stays as it stands, so a translation can never crash the program.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

std::string fill_text(std::string_view pattern, std::initializer_list<std::string_view> values);

// The conversions of a pattern that fill_text replaces, in order ("%%" is none).
std::vector<std::string_view> text_placeholders(std::string_view pattern);
