// event_fixtures.h - records and texts for the tests of the event log's rows and export: a record
// builder, the Polish texts of the event names and rules as a fixed table (independent of the
// shipped language file), and a table of hostile texts.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "panel/event_log.h"

// A record with the date 2024.03.05 14:07:09 unless the caller sets another.
struct EventRecordBuilder {
    EventRecord record{24, 3, 5, 14, 7, 9, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0}};

    EventRecordBuilder& code(int c);
    EventRecordBuilder& s(int value);
    EventRecordBuilder& p(int p1, int p2 = 0, int p3 = 0, int p4 = 0);
    EventRecordBuilder& f(float value);                          // bytes 9..12
    EventRecordBuilder& date(int year_byte, int month, int day, int hour, int minute, int second);
    operator EventRecord() const { return record; }
};
EventRecordBuilder event_of(int code);
// A record from its bytes 0 .. n - 1 (the rest zero).
EventRecord event_from_bytes(std::initializer_list<std::uint8_t> bytes);

using TextTable = std::map<std::string, std::string, std::less<>>;

// A key's text from a table; a key the table lacks gives the key itself, as the text layer does.
struct TableTexts {
    TextTable table;
    std::string operator()(std::string_view key) const;
};

const TextTable& polish_event_texts();    // the names, rule texts and module names in Polish
TextTable hostile_event_texts();          // polish_event_texts with formula, quote and format traps
// The module catalogue's names from a table (entry 0 and indexes outside 0..18 empty).
std::function<std::string(int)> module_names_from(const TableTexts& texts);
