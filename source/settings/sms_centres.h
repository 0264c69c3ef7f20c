// sms_centres.h - the SMS-centre table read from data/smscenter.txt: one line per centre,
// "number#operator#", in the panel's 8-bit code page. Engine side, no Qt; pure functions.
// The table holds entries 1..199 (entry 0 stays empty); every operator field of a stored line
// becomes one list item that carries the index of its entry.
#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SmsCentre {
    std::string operator_name;
    std::string number;
};

struct SmsCentreItem {
    std::string name;     // what the combo shows
    int entry = 0;        // index into SmsCentreTable::entries
};

constexpr std::size_t sms_centre_capacity = 200;   // entry 0 plus lines 1..199

struct SmsCentreTable {
    std::array<SmsCentre, sms_centre_capacity> entries{};
    std::vector<SmsCentreItem> items;
    int count = 0;   // 1 + line breaks read, at most sms_centre_capacity; 0: no file
};

// Parses the file's bytes (code page of the program settings); lines past 199 are not stored and
// make no item.
SmsCentreTable parse_sms_centres(std::string_view bytes);

// Reads and parses the file; nothing when it cannot be read.
std::optional<SmsCentreTable> read_sms_centres(const std::filesystem::path& path);

// The number behind a list item; an item index outside the list (no choice) gives entry 0's.
std::string sms_centre_number(const SmsCentreTable& table, int item_index);
