// event_rows.cpp - the event name table and the row rules of the event log.
// Engine code, no Qt; called on the window thread. Every byte of a record may hold any value:
// each lookup by s or code is bounded, and language texts fill their "%i" through fill_text only.
#include "panel/event_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "panel/script_error_texts.h"
#include "platform/text_fill.h"

// Codes 72 and 90 share IDS_320; code 122 has no entry.
const std::array<EventNameEntry, event_name_count> event_names = {{
    {0, "", ""}, {1, "IDS_9", ""}, {2, "IDS_10", ""}, {3, "IDS_11", ""}, {4, "IDS_12", ""},
    {5, "IDS_42", ""}, {6, "IDS_534a", ""}, {7, "IDS_43", ""}, {8, "IDS_44", ""}, {9, "IDS_45", ""},
    {10, "IDS_523", ""}, {11, "IDS_209", ""}, {12, "IDS_210", ""}, {13, "IDS_1", ""}, {14, "IDS_48", ""},
    {15, "IDS_49", ""}, {16, "IDS_167", ""}, {17, "IDS_171", ""}, {18, "IDS_50", ""}, {19, "IDS_51", ""},
    {20, "IDS_13", ""}, {21, "IDS_14", ""}, {22, "IDS_15", ""}, {23, "IDS_16", ""}, {24, "IDS_17", ""},
    {25, "IDS_52", ""}, {26, "IDS_20", ""}, {27, "IDS_21", ""}, {28, "IDS_819", ""}, {29, "IDS_176", ""},
    {30, "IDS_53", ""}, {31, "IDS_25", ""}, {32, "IDS_26", ""}, {33, "IDS_27", ""}, {34, "IDS_28", ""},
    {35, "IDS_54", ""}, {36, "IDS_55", ""}, {37, "IDS_56", ""}, {38, "IDS_57", ""}, {39, "IDS_58", ""},
    {40, "IDS_47", ""}, {41, "IDS_195", ""}, {42, "IDS_59", ""}, {43, "IDS_60", ""}, {44, "IDS_22", ""},
    {45, "IDS_23", ""}, {46, "IDS_30", ""}, {47, "IDS_211", ""}, {48, "IDS_31", ""}, {49, "IDS_32", ""},
    {50, "IDS_904", ""}, {51, "IDS_905", ""}, {52, "IDS_489", ""}, {53, "IDS_390", ""}, {54, "IDS_143", ""},
    {55, "IDS_162", ""}, {56, "IDS_61", ""}, {57, "IDS_24", ""}, {58, "IDS_39", ""}, {59, "IDS_29", ""},
    {60, "IDS_40", ""}, {61, "IDS_33", ""}, {62, "IDS_135", ""}, {63, "IDS_132", ""}, {64, "IDS_118", ""},
    {65, "IDS_119", ""}, {66, "IDS_208", ""}, {67, "IDS_120", ""}, {68, "IDS_18", ""}, {69, "IDS_199", ""},
    {70, "IDS_200", ""}, {71, "IDS_204", ""}, {72, "IDS_320", ""}, {73, "IDS_131", ""}, {74, "IDS_166", ""},
    {75, "IDS_192", ""}, {76, "IDS_46", ""}, {77, "IDS_41", ""}, {78, "IDS_62", ""}, {79, "IDS_63", ""},
    {80, "IDS_142", ""}, {81, "IDS_280", ""}, {82, "IDS_311", ""}, {83, "IDS_126", ""}, {84, "IDS_129", ""},
    {85, "IDS_235", ""}, {86, "IDS_130", ""}, {87, "IDS_163", ""}, {88, "IDS_312", ""}, {89, "IDS_317", ""},
    {90, "IDS_320", ""}, {91, "IDS_321", ""}, {92, "IDS_228", ""}, {93, "IDS_322", ""}, {94, "IDS_906", ""},
    {95, "IDS_907", ""}, {96, "IDS_908", ""}, {97, "IDS_909", ""}, {98, "IDS_337", ""}, {99, "IDS_338", ""},
    {100, "IDS_339", ""}, {101, "IDS_340", ""}, {102, "IDS_324", ""}, {103, "IDS_820", ""}, {104, "IDS_821", ""},
    {105, "IDS_822", ""}, {106, "IDS_326", ""}, {107, "IDS_327", ""}, {108, "IDS_333", ""}, {109, "IDS_334", ""},
    {110, "IDS_335", ""}, {111, "IDS_349", ""}, {112, "IDS_351", ""}, {113, "IDS_356", ""}, {114, "IDS_361", ""},
    {115, "IDS_364", ""}, {116, "IDS_365", ""}, {117, "IDS_369", ""}, {118, "IDS_370", ""}, {119, "IDS_379", ""},
    {120, "IDS_380", ""}, {121, "IDS_383", ""}, {123, "", "Logowanie IP"},
    {124, "", "3 błędne próby logowania"}, {125, "", "IP zalogowano"},
    {126, "", "Naciśnięcie pilota (E)"}, {127, "", "Zagłuszanie systemu Wisp"},
}};

// Each listed code gets its name: the language text of its key, or the built-in text when the key
// is empty. A code that is missing from the list, such as 122, keeps an empty optional, so find
// returns nullptr for it.
EventNames::EventNames(const TextOfKey& text)
{
    for (const EventNameEntry& e : event_names)
        by_code_[static_cast<std::size_t>(e.code)] = e.key.empty() ? std::string(e.built_in) : text(e.key);
}

const std::string* EventNames::find(int code) const
{
    // Checks the range before indexing, so any code byte can be looked up; codes past the table
    // give nullptr.
    if (code < 0 || code >= static_cast<int>(by_code_.size())) return nullptr;
    const std::optional<std::string>& name = by_code_[static_cast<std::size_t>(code)];
    return name ? &*name : nullptr;
}

namespace {

// Compared exactly with the decoded float; only this exact value shows the IDS_433 text instead of
// a number.
constexpr float no_sensor_value = -999.0f;

// The record's date and time as "%04i.%02i.%02i %02i:%02i:%02i"; an out-of-range byte shows
// as the number it is.
std::string date_text(int year, int month, int day, int hour, int minute, int second)
{
    // With byte-sized inputs the longest text is 24 characters (year 2255, the other fields 255),
    // well inside the buffer.
    char out[64];
    std::snprintf(out, sizeof out, "%04i.%02i.%02i %02i:%02i:%02i", year, month, day, hour, minute, second);
    return out;
}

// "%.1f" independent of the C library's locale, correctly rounded; NaN and infinities give
// "???". The separator stands where printf would put the point.
std::string one_decimal(float value, std::string_view separator)
{
    if (!std::isfinite(value)) return "???";
    char digits[64];
    // Formats in fixed notation with one decimal, unaffected by the C library's locale; the float
    // widens to double exactly. For example, 21.5 gives "21.5", and with separator "," the result
    // is "21,5".
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                                         std::chars_format::fixed, 1);
    if (ec != std::errc{}) return "???";
    std::string out(digits, end);
    // The whole separator replaces the single point, so a separator of several characters is
    // inserted as it is.
    if (const std::size_t point = out.find('.'); point != std::string::npos) out.replace(point, 1, separator);
    return out;
}

// Lives for one apply call. It holds references to the texts, the record and the row, and writes
// only the source and details cells, apart from code 38, which rewrites the date.
struct RowRules {
    const EventTexts& texts;
    const EventRecord& r;
    std::string_view separator;
    EventRow& row;

    std::string text(std::string_view key) const { return texts.text(key); }

    // "%s %i": the key's text, one blank, the number.
    std::string text_and_number(std::string_view key, int n) const { return text(key) + " " + std::to_string(n); }
    // "text + n": the key's text directly followed by the number.
    std::string text_then_number(std::string_view key, int n) const { return text(key) + std::to_string(n); }
    // The numbers are handed to fill_text as text that is already formatted, not passed to a
    // printf-style call.
    std::string filled(std::string_view key, int a) const { return fill_text(text(key), {std::to_string(a)}); }
    std::string filled(std::string_view key, int a, int b) const
    {
        return fill_text(text(key), {std::to_string(a), std::to_string(b)});
    }
    // The text of keys[s]; empty when s is past the list or its key is empty.
    std::string by_s(std::initializer_list<std::string_view> keys) const
    {
        // s is a byte, and any value past the list leaves the cell empty: code 13 with s = 5 gets
        // no source.
        if (r.s >= keys.size()) return {};
        const std::string_view key = *(keys.begin() + r.s);
        // An empty key stands for a gap in the list, such as slot 4 of codes 3 and 4 or slot 0 of
        // code 37, and leaves the cell empty.
        return key.empty() ? std::string() : text(key);
    }
    std::string either(bool first, std::string_view first_key, std::string_view other_key) const
    {
        return text(first ? first_key : other_key);
    }

    void source(std::string value) { row[cell_source] = std::move(value); }
    void details(std::string value) { row[cell_details] = std::move(value); }

    void arming_details()
    {
        switch (r.s) {
        // p1 is shown one-based: p1 = 0 fills the text with 1.
        case 0: details(filled("IDS_390", r.p1 + 1)); break;
        case 1:
        case 2: details(filled("IDS_392", r.p2 + 1, r.p1 + 1)); break;
        case 3: details(filled("IDS_394", r.p2, r.p1 + 1)); break;
        case 6: details(filled("IDS_399", r.p2 + 1, r.p1 + 1)); break;
        default: break;
        }
        // Code 3 appends its closing text to whatever the switch left, even an empty cell; p3
        // other than 0 picks IDS_400.
        if (r.code == 3) row[cell_details] += either(r.p3 != 0, "IDS_400", "IDS_401");
    }

    void temperature()
    {
        // The sensor number is shown one-based: s = 0 gives 1.
        source(filled("IDS_432", r.s + 1));
        const float f = event_value(r);
        // A value of 21.5 with separator "," gives "21,5°C".
        details(f == no_sensor_value ? text("IDS_433") : one_decimal(f, separator) + "°C");
    }

    void apply();
};

void RowRules::apply()
{
    // s is held as an int, so s + 1 for s = 255 gives 256 and does not wrap.
    const int s = r.s;
    switch (r.code) {
    case 1: case 2: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 15: case 16: case 17: case 18: case 19:
        // One blank and a one-based number follow the text: s = 0 shows the text, a blank and 1.
        source(text_and_number("IDS_66", s + 1));
        break;
    case 3: case 4:
        source(by_s({"IDS_67", "IDS_66", "IDS_230", "IDS_342", "", "IDS_347", "IDS_405"}));
        arming_details();
        break;
    case 13:
        source(by_s({"IDS_72", "IDS_403", "IDS_404"}));
        break;
    case 20: case 21:
        source(by_s({"IDS_238", "IDS_72", "IDS_402", "IDS_403", "IDS_404", "IDS_405"}));
        details(filled("IDS_409", r.p1 + 1));
        break;
    case 24: case 58: case 60: case 61:
        source(text_and_number("IDS_78", s + 1));
        break;
    case 26:
        source(by_s({"IDS_83", "IDS_84", "IDS_85", "IDS_86", "IDS_135", "IDS_303"}));
        break;
    case 27:
        // A three-way choice: s = 0, s = 1, and every other value.
        source(s == 0 ? text("IDS_76") : either(s == 1, "IDS_273", "IDS_77"));
        break;
    case 28:
        source(by_s({"IDS_902", "IDS_901"}));
        break;
    case 31: case 32:
        // s is filled in unshifted, so s = 0 shows 0.
        source(filled("IDS_430", s));
        break;
    case 35:
        source(either(s != 0, "IDS_102", "IDS_103"));
        break;
    case 36:
        source(either(s == 1, "IDS_823", "IDS_824"));
        break;
    case 37:
        source(by_s({"", "IDS_410", "IDS_411", "IDS_426", "IDS_427", "IDS_428", "IDS_429"}));
        break;
    case 38:
        // Replaces the date that event_row already wrote. s is the year past 2000 and p1..p4 are
        // month, day, hour and minute; the seconds show as 00.
        row[cell_date] = date_text(s + 2000, r.p1, r.p2, r.p3, r.p4, 0);
        break;
    case 39:
        source(either(s == 1, "IDS_87", "IDS_88"));
        break;
    case 41: case 50: case 51:
        source(by_s({"IDS_102", "IDS_186"}));
        break;
    case 43:
        source(either(s == 1, "IDS_438", "IDS_99"));
        break;
    case 54: case 55: case 56: case 57:
        source(either(s != 0, "IDS_901", "IDS_902"));
        break;
    case 63: case 65:
        // The number follows the text with no blank and is not shifted: s = 4 appends 4.
        source(text_then_number("IDS_464", s));
        break;
    case 66: case 68: case 69: case 70: case 71:
        // s = 9 has a text of its own; otherwise the number is one-based, so s = 2 appends 3.
        source(s == 9 ? text("IDS_79") : text_then_number("IDS_78", s + 1));
        break;
    case 67: case 113: case 114: case 115: case 116:
        source(text_then_number("IDS_78", s + 1));
        break;
    case 78: case 79: case 80: case 81: case 82:
        source(either(s == 1, "IDS_105", "IDS_106"));
        break;
    case 83: case 84: case 86:
        source(text_then_number("IDS_302", s + 1));
        break;
    case 87:
        source(either(s != 0, "IDS_102", "IDS_103"));
        details(filled("IDS_431", r.p1 + 1));
        break;
    case 88: case 89: case 90: case 91: case 92: case 93:
        temperature();
        break;
    case 94: case 95: case 96: case 97:
        // Codes 94..97 show the decoded value with no unit.
        source(one_decimal(event_value(r), separator));
        break;
    case 102: case 103: case 104: case 105:
        source(either(s == 1, "IDS_435", "IDS_436"));
        break;
    case 106: case 107: case 108: case 109: case 110: case 111: case 126:
        source(text_then_number("IDS_437", s + 1));
        break;
    case 117: case 118: case 119: case 120:
        source(texts.module_name(s));
        break;
    case 121:
        source(filled("IDS_434", r.p1));
        // s is checked against the script error table; an s past it leaves details empty.
        if (r.s < event_script_error_texts.size()) details(std::string(event_script_error_texts[r.s]));
        break;
    case 123: case 124:
        // s and p1..p3 are shown as four decimals separated by dots.
        source("ip:" + std::to_string(s) + "." + std::to_string(r.p1) + "." + std::to_string(r.p2) + "." +
               std::to_string(r.p3));
        break;
    case 125:
        source(s == 0 ? std::string("kod główny") : "uż.:" + std::to_string(s));
        break;
    case 127:
        // The byte is read as signed: 200 shows "-56 [dbm]".
        source(std::to_string(static_cast<std::int8_t>(r.s)) + " [dbm]");
        break;
    // Codes whose source and details stay empty.
    case 0: case 14: case 22: case 23: case 25: case 29: case 30: case 33: case 34: case 40: case 42:
    case 44: case 45: case 46: case 47: case 48: case 49: case 52: case 53: case 59: case 62: case 64:
    case 72: case 73: case 74: case 75: case 76: case 77: case 85: case 98: case 99: case 100: case 101:
    case 112:
        break;
    default:   // no name: the caller never gets here
        break;
    }
}

} // namespace

EventRow event_row(const EventRecord& record, int index, const EventTexts& texts, std::string_view decimal_separator)
{
    EventRow row;
    const std::string* name = texts.names.find(record.code);
    // An unnamed code gives a row of empty cells, and event_rows still adds it, so the following
    // rows keep their positions.
    if (name == nullptr) return row;
    // The index is 0-based, and the number shown is 1-based.
    row[cell_id] = std::to_string(index + 1);
    // A year byte of 255 marks the start of the log and replaces the whole date; the other date
    // bytes are ignored.
    row[cell_date] = record.year == 255 ? texts.text("IDS_388")
                                        : date_text(record.year + 2000, record.month, record.day, record.hour,
                                                    record.minute, record.second);
    row[cell_name] = *name;
    // Runs after the base cells are filled, so code 38 can overwrite the date.
    RowRules{texts, record, decimal_separator, row}.apply();
    return row;
}

std::vector<EventRow> event_rows(std::span<const EventRecord> log, std::int32_t count, const EventTexts& texts,
                                 std::string_view decimal_separator)
{
    // Never reads past the given span or past the log's capacity, whichever is smaller.
    const std::size_t limit = std::min(log.size(), event_log_capacity);
    // A count of 0 or below gives no rows; a count of 20000 over a full 10100-record log gives
    // 10100 rows.
    const std::size_t shown = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), limit);
    std::vector<EventRow> rows;
    rows.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i)
        rows.push_back(event_row(log[i], static_cast<int>(i), texts, decimal_separator));
    return rows;
}
