// dialog_filter.h - turns a text of "description|pattern|description|pattern" pairs into file
// dialog filters "description (pattern)"; a description that already names its pattern in
// parentheses is kept as it is. Any thread; no Qt.
#pragma once
#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> dialog_filters(std::string_view pairs);
