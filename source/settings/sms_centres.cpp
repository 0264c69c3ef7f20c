// sms_centres.cpp - parser of the SMS-centre table file. Engine side, no Qt.
// Fields end at '#'; field 0 of a line is the number, every further field an operator name
// (the last one is kept in the entry, each one becomes an item). Text after a line's last '#'
// (a CR of a CR LF file, trailing words) belongs to no field.
#include "settings/sms_centres.h"

#include <algorithm>

#include "platform/code_page.h"
#include "settings/hash_fields.h"
#include "platform/whole_file.h"

SmsCentreTable parse_sms_centres(std::string_view bytes)
{
    SmsCentreTable table;
    // Entry 0 stays empty: the file's first line is entry 1.
    const std::size_t line_feeds = for_each_hash_field(bytes, [&table](std::size_t line, std::size_t field,
                                                                       std::string_view raw) {
        const std::size_t entry_index = line + 1;
        if (entry_index >= sms_centre_capacity) return;
        const std::string value = from_code_page(raw).bytes;
        SmsCentre& entry = table.entries[entry_index];
        if (field == 0) {
            entry.number = value;
        } else {
            entry.operator_name = value;
            table.items.push_back({value, static_cast<int>(entry_index)});
        }
    });
    table.count = static_cast<int>(std::min(line_feeds + 1, sms_centre_capacity));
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
