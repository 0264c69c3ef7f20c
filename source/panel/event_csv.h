// event_csv.h - the event grid as the bytes of a CSV file: RFC 4180 (comma, CR LF after every line,
// quotes only around a field that holds a comma, a quote, CR or LF), UTF-8 behind a byte-order mark.
// A field that a spreadsheet would take for a formula gets a leading apostrophe, except the plain
// numbers that the event rows make. Engine code, no Qt; any thread.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "panel/event_rows.h"

// `rows` in grid order, the header first. `decimal_separator` is the one the rows were made with.
std::vector<std::uint8_t> event_csv(std::span<const EventRow> rows, std::string_view decimal_separator);
