// mms_centres.h - the MMS-centre table read from data/mmscdata.txt: one centre a line, fields
// ended by '#': 0 the name, 1..6 six texts, 7 one character. Engine side, no Qt; pure functions.
// The texts stay the file's bytes (the program's code page) and reach the OPT fields unchanged;
// only the names are decoded, for the combo box. Each item carries the entry it stands for.
#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/section_structures.h"

struct MmsCentre {
    std::string field3, field2, field1, field4, field5, field6;   // file bytes
    char field7 = 0;                                             // 0 when the field is empty
};

struct MmsCentreItem {
    std::string name;   // UTF-8, what the combo shows
    int entry = 0;      // index into MmsCentreTable::entries
};

constexpr std::size_t mms_centre_capacity = 100;   // lines 0..99; later lines are ignored whole

struct MmsCentreTable {
    std::array<MmsCentre, mms_centre_capacity> entries{};
    std::vector<MmsCentreItem> items;
    bool extra_fields = false;   // a stored line had more than eight fields (they were dropped)
};

MmsCentreTable parse_mms_centres(std::string_view bytes);

// Reads and parses the file; nothing when it cannot be read.
std::optional<MmsCentreTable> read_mms_centres(const std::filesystem::path& path);

// The item of the first entry whose field 4, as it would be stored at OPT 191, equals the
// stored text (read up to its NUL within the field). Nothing for an empty text or no match.
std::optional<int> mms_centre_item_for(const MmsCentreTable& table, const GeneralOptions& options);

// Copies the entry behind an item into the seven OPT centre fields, each cut to its capacity.
// An item outside the list copies nothing and gives false.
bool store_mms_centre(const MmsCentreTable& table, int item_index, GeneralOptions& options);
