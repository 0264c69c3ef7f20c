// mms_centres.cpp - parser of the MMS-centre file and the centre lookups. Engine side, no Qt.
// A field is the text between the previous '#' (or the line's start) and its '#'; text after a
// line's last '#', a CR of a CR LF file among it, belongs to no field.
#include "settings/mms_centres.h"

#include <algorithm>
#include <cstring>

#include "platform/code_page.h"
#include "settings/hash_fields.h"
#include "platform/whole_file.h"

namespace {

// Fields 1..7 are stored; any higher field only sets extra_fields.
constexpr std::size_t last_stored_field = 7;

// Field 7 keeps only the first byte of its text, or 0 when it is empty. Fields 0 and above 7 fall
// to the default and change nothing.
void store_field(MmsCentre& entry, int field, std::string_view value)
{
    switch (field) {
    case 1: entry.field1 = value; break;
    case 2: entry.field2 = value; break;
    case 3: entry.field3 = value; break;
    case 4: entry.field4 = value; break;
    case 5: entry.field5 = value; break;
    case 6: entry.field6 = value; break;
    case 7: entry.field7 = value.empty() ? '\0' : value.front(); break;
    default: break;
    }
}

// The bytes at the start of a field up to its NUL, never past the field.
std::string_view stored_text(const char* field, std::size_t size)
{
    // A field without a NUL is read whole, so the view never runs past `size` bytes.
    const auto* end = static_cast<const char*>(std::memchr(field, 0, size));
    return {field, end ? static_cast<std::size_t>(end - field) : size};
}

template <std::size_t Size>
void copy_bytes(std::string_view bytes, char (&field)[Size])
{
    // The copy is cut to Size - 1 so the NUL fits. For example, a 40-byte text into a 16-byte
    // field keeps 15 bytes.
    const std::size_t n = std::min(bytes.size(), Size - 1);
    std::memcpy(field, bytes.data(), n);
    field[n] = '\0';
}

} // namespace

MmsCentreTable parse_mms_centres(std::string_view bytes)
{
    MmsCentreTable table;
    for_each_hash_field(bytes, [&table](std::size_t line, std::size_t field, std::string_view value) {
        // Lines from mms_centre_capacity on are skipped whole; they add no item and fill no entry.
        if (line >= mms_centre_capacity) return;
        // Field 0 adds one item that points at its own line, so items follow file order and an
        // item's entry is its line number. Only this name is decoded from the code page.
        if (field == 0)
            table.items.push_back({from_code_page(value).bytes, static_cast<int>(line)});
        else if (field <= last_stored_field)
            store_field(table.entries[line], static_cast<int>(field), value);
        else
            table.extra_fields = true;
    });
    return table;
}

std::optional<MmsCentreTable> read_mms_centres(const std::filesystem::path& path)
{
    const std::optional<std::string> content = read_whole_file(path);
    // An unreadable file gives nothing, unlike an empty file, which gives an empty table.
    if (!content) return std::nullopt;
    return parse_mms_centres(*content);
}

std::optional<int> mms_centre_item_for(const MmsCentreTable& table, const GeneralOptions& options)
{
    const std::string_view stored = stored_text(options.mms_field4, sizeof options.mms_field4);
    if (stored.empty()) return std::nullopt;
    // The file's field 4 is cut to the stored capacity before the comparison, so a longer file
    // text still matches its cut copy in the options.
    constexpr std::size_t capacity = sizeof options.mms_field4 - 1;
    for (std::size_t entry = 0; entry < table.entries.size(); ++entry) {
        const std::string_view field4 = std::string_view(table.entries[entry].field4).substr(0, capacity);
        if (field4 != stored) continue;
        // Only the first matching entry is tried; if no item points at it, nothing is returned
        // even when a later entry also matches.
        for (std::size_t item = 0; item < table.items.size(); ++item)
            if (table.items[item].entry == static_cast<int>(entry)) return static_cast<int>(item);
        return std::nullopt;
    }
    return std::nullopt;
}

bool store_mms_centre(const MmsCentreTable& table, int item_index, GeneralOptions& options)
{
    // Both the item index and its entry index are checked before any write, so a false result
    // leaves the options untouched.
    if (item_index < 0 || static_cast<std::size_t>(item_index) >= table.items.size()) return false;
    const int entry_index = table.items[static_cast<std::size_t>(item_index)].entry;
    if (entry_index < 0 || static_cast<std::size_t>(entry_index) >= table.entries.size()) return false;
    const MmsCentre& entry = table.entries[static_cast<std::size_t>(entry_index)];
    copy_bytes(entry.field1, options.mms_field1);
    copy_bytes(entry.field2, options.mms_field2);
    copy_bytes(entry.field3, options.mms_field3);
    copy_bytes(entry.field4, options.mms_field4);
    copy_bytes(entry.field5, options.mms_field5);
    copy_bytes(entry.field6, options.mms_field6);
    // Field 7 is one character and is copied as it is, with 0 standing for an empty field.
    options.mms_field7 = entry.field7;
    return true;
}
