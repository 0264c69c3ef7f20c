// sms_centres.cpp - parser of the SMS-centre table file. Engine side, no Qt.
// Fields end at '#'; field 0 of a line is the number, every further field an operator name
// (the last one is kept in the entry, each one becomes an item). Text after a line's last '#'
// (a CR of a CR LF file, trailing words) belongs to no field.
#include "sms_centres.h"


#include "code_page.h"
#include "whole_file.h"

SmsCentreTable parse_sms_centres(std::string_view bytes)
{
    SmsCentreTable table;
    int line = 1;
    int field = 0;
    std::size_t field_start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            field = 0;
            field_start = i + 1;
            continue;
        }
        if (bytes[i] != '#') continue;
        const std::string value = from_code_page(bytes.substr(field_start, i - field_start)).bytes;
        field_start = i + 1;
        if (line < static_cast<int>(sms_centre_capacity)) {
            SmsCentre& entry = table.entries[static_cast<std::size_t>(line)];
            if (field == 0) {
                entry.number = value;
            } else {
                entry.operator_name = value;
                table.items.push_back({value, line});
            }
        }
        ++field;
    }
    table.count = line < static_cast<int>(sms_centre_capacity) ? line : static_cast<int>(sms_centre_capacity);
    return table;
}

std::optional<SmsCentreTable> read_sms_centres(const std::filesystem::path& path)
{
    const std::optional<std::string> content = read_whole_file(path);
    if (!content) return std::nullopt;
    return parse_sms_centres(*content);
}

std::string sms_centre_number(const SmsCentreTable& table, int item_index)
{
    if (item_index < 0 || static_cast<std::size_t>(item_index) >= table.items.size()) return table.entries[0].number;
    return table.entries[static_cast<std::size_t>(table.items[static_cast<std::size_t>(item_index)].entry)].number;
}
