// event_rows.h - the texts of the event log's rows: the event names, and the rules that turn one
// EventRecord into its five cells (number, date and time, name, source, details).
// Engine code, no Qt. The window thread calls it while the communication task waits.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "panel/event_log.h"

inline constexpr int event_cell_count = 5;
enum EventCell : int { cell_id, cell_date, cell_name, cell_source, cell_details };
using EventRow = std::array<std::string, event_cell_count>;

// One entry of the name table: a text key, or for a key-less entry a name no language changes.
struct EventNameEntry {
    int code;
    std::string_view key;        // empty: `built_in` is the name
    std::string_view built_in;
};
inline constexpr std::size_t event_name_count = 127;
extern const std::array<EventNameEntry, event_name_count> event_names;

using TextOfKey = std::function<std::string(std::string_view key)>;

// The names of event_names fetched in one language; the window fetches them once per run.
class EventNames {
public:
    explicit EventNames(const TextOfKey& text);
    // nullptr for a code that has no entry (122, and everything above 127).
    const std::string* find(int code) const;

private:
    std::array<std::optional<std::string>, 128> by_code_;
};

struct EventTexts {
    TextOfKey text;                                   // a key's text in the active language
    const EventNames& names;
    std::function<std::string(int index)> module_name;   // the module catalogue's names
};

// The five cells of record number `index` (0-based). A code without a name gives five empty
// cells. Values of "%.1f" take `decimal_separator` in place of the point.
EventRow event_row(const EventRecord& record, int index, const EventTexts& texts,
                   std::string_view decimal_separator);

// The rows of records 0 .. min(count, log size) - 1; a negative count gives none.
std::vector<EventRow> event_rows(std::span<const EventRecord> log, std::int32_t count, const EventTexts& texts,
                                 std::string_view decimal_separator);
