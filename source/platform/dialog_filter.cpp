// dialog_filter.cpp - "description|pattern" pairs into file dialog filters.
#include "platform/dialog_filter.h"

std::vector<std::string> dialog_filters(std::string_view pairs)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = pairs.find('|', start);
        // Empty parts are kept, so "a||b" gives three parts and descriptions stay at even
        // positions.
        parts.push_back(pairs.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    std::vector<std::string> filters;
    // An unpaired last description is dropped: "Text|*.txt|All" gives only "Text (*.txt)".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string pattern(parts[i + 1]);
        std::string filter(parts[i]);
        // "Text (*.txt)|*.txt" is kept as it is, while "Text|*.txt" becomes "Text (*.txt)".
        if (filter.find("(" + pattern + ")") == std::string::npos) filter += " (" + pattern + ")";
        filters.push_back(filter);
    }
    return filters;
}
