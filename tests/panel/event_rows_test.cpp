// The rows of the event log: the record's fields, the name table, every row rule over the Polish
// texts, numbering and bounds, hostile texts, and the shipped language file's texts for the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "panel/event_rows.h"
#include "support/event_fixtures.h"
#include "support/temp_program_folder.h"

namespace {

// Names come from a table built over the Polish fixture texts, and module names from the same
// texts, so every expected cell below is a Polish string.
struct EventRowsFixture : testing::Test {
    TableTexts polish{polish_event_texts()};
    EventNames names{polish};
    EventTexts texts{polish, names, module_names_from(polish)};

    // Index 0 makes each ID cell "1", since IDs are the index plus one (index 6 gives "7" further
    // down); the separator defaults to a point.
    EventRow row(const EventRecord& r, std::string_view separator = ".") const
    {
        return event_row(r, 0, texts, separator);
    }
};

using EventRows = EventRowsFixture;

// Brackets each cell so a failure shows empty cells and trailing spaces, which matter in cells
// such as "czujnik 1 ".
std::string describe(const EventRow& row)
{
    std::string out;
    for (const std::string& cell : row) out += "[" + cell + "]";
    return out;
}

TEST(EventRecordFields, ValueIsTheLittleEndianFloatOfBytes9To12)
{
    struct Case { std::uint8_t b[4]; float f; };
    const Case cases[] = {
        {{0x14, 0xAE, 0xAB, 0x41}, 21.46f},
        {{0x00, 0xC0, 0x79, 0xC4}, -999.0f},
        {{0xD7, 0xA3, 0x50, 0xC0}, -3.26f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        // The code sits in byte 6 and the float in bytes 9 to 12, low byte first; exact float
        // equality holds because the value is taken from the bytes, not computed.
        const EventRecord r = event_from_bytes({0, 0, 0, 0, 0, 0, 88, 0, 0, c.b[0], c.b[1], c.b[2], c.b[3]});
        EXPECT_EQ(r.code, 88);
        EXPECT_EQ(event_value(r), c.f);
    }
}

TEST(EventNameTable, EveryCodeButOneHasOneEntryInOrder)
{
    std::set<int> codes;
    int previous = -1;
    for (const EventNameEntry& e : event_names) {
        // Entries must be strictly increasing, so a code listed twice also fails here.
        EXPECT_GT(e.code, previous) << "order at code " << e.code;
        previous = e.code;
        codes.insert(e.code);
        if (e.code == 0) {
            EXPECT_TRUE(e.key.empty() && e.built_in.empty());   // listed, with an empty name
        } else {
            // Exactly one of key and built-in name is set: unequal empty() flags mean one is empty
            // and the other is not.
            EXPECT_NE(e.key.empty(), e.built_in.empty()) << "code " << e.code;
        }
    }
    // Codes 0 to 127 make 128; with 122 left out the table holds 127 distinct codes and ends at
    // 127.
    EXPECT_EQ(codes.size(), 127u);
    EXPECT_EQ(codes.count(122), 0u);
    EXPECT_EQ(*codes.rbegin(), 127);
}

TEST(EventNameTable, NamesAreFetchedOnceInTheLanguageOfThatCall)
{
    int asked = 0;
    // Counts calls and prefixes each key, so the checks show which key each code used and that the
    // lookup ran while the table was built.
    const EventNames names([&asked](std::string_view key) {
        ++asked;
        return "en:" + std::string(key);
    });
    EXPECT_EQ(asked, 121);   // 127 entries less code 0 and the five built-in names
    EXPECT_EQ(*names.find(1), "en:IDS_9");
    EXPECT_EQ(*names.find(90), "en:IDS_320");
    // Codes 90 and 72 share the key IDS_320: one key may name several codes.
    EXPECT_EQ(*names.find(72), "en:IDS_320");
    EXPECT_EQ(*names.find(127), "Zagłuszanie systemu Wisp");   // the same in every language
    EXPECT_EQ(*names.find(0), "");
    // Codes without an entry, negative or past 127 included, give a null pointer; code 0 instead
    // gives a real, empty name.
    for (const int none : {122, 128, 255, -1}) EXPECT_EQ(names.find(none), nullptr) << none;
}

struct GoldenRow { const char* name; EventRecord record; const char* separator; EventRow cells; };

// Without .date, event_of gives 2024.03.05 14:07:09. A year byte of 255 puts the start-of-log text
// in place of the whole date. Code 38 shows the date it carries in bytes 8 to 12 instead, seconds
// fixed at 0: 0x18, 3, 5, 0x0E, 7 give 2024.03.05 14:07:00, the year being 2000 plus the byte.
TEST_F(EventRows, GoldenRows)
{
    // The float -999 means no sensor for temperatures (code 90) but is printed as a number for
    // code 97 further down. Values get one decimal with the separator given (21.46 gives "21.5" or
    // "21,5"). The level byte 0xB5 is read signed, 181 - 256 = -75. An error number or module past
    // its table leaves its cell empty; codes 122 and 200 give an empty row.
    const GoldenRow cases[] = {
        {"code 3: arming by line, night", event_from_bytes({0x18, 3, 5, 0x0E, 7, 9, 3, 0, 1, 0, 4, 1, 0}), ".",
         {"1", "2024.03.05 14:07:09", "Zakończenie wykonywania skryptu!", "Linia numer:", "nr:5 strefa:1 nocne"}},
        {"year byte 255: start of the log", event_from_bytes({0xFF, 3, 5, 0x0E, 7, 9, 1, 0, 4, 0, 0, 0, 0}), ".",
         {"1", "Początek zdarzeń", "Alarm z linii", "Linia numer: 5", ""}},
        {"code 38: the date it carries, 0 seconds",
         event_from_bytes({0x18, 3, 5, 0x0E, 7, 9, 0x26, 0, 0x18, 3, 5, 0x0E, 7}), ".",
         {"1", "2024.03.05 14:07:00", "Całkowita utrata zasilania", "", ""}},
        {"code 88: 21.46", event_of(88).s(0).f(21.46f), ".",
         {"1", "2024.03.05 14:07:09", "Przekroczenie progu temp. HiA", "czujnik 1 ", "21.5°C"}},
        {"code 88: comma separator", event_of(88).s(0).f(21.46f), ",",
         {"1", "2024.03.05 14:07:09", "Przekroczenie progu temp. HiA", "czujnik 1 ", "21,5°C"}},
        {"code 90: no sensor", event_of(90).s(2).f(-999.0f), ".",
         {"1", "2024.03.05 14:07:09", "Przekroczenie progu temp. HiB", "czujnik 3 ", "brak czujnika"}},
        {"code 94: the value is the source", event_of(94).f(-3.26f), ".",
         {"1", "2024.03.05 14:07:09", "Zdarzenie nr 94", "-3.3", ""}},
        {"code 125: user 3", event_of(125).s(3), ".",
         {"1", "2024.03.05 14:07:09", "IP zalogowano", "uż.:3", ""}},
        {"code 125: master code", event_of(125).s(0), ".",
         {"1", "2024.03.05 14:07:09", "IP zalogowano", "kod główny", ""}},
        {"code 127: signed level", event_of(127).s(0xB5), ".",
         {"1", "2024.03.05 14:07:09", "Zagłuszanie systemu Wisp", "-75 [dbm]", ""}},
        {"code 20: by CLIP, output 5", event_of(20).s(0).p(4), ".",
         {"1", "2024.03.05 14:07:09", "Zdalne załączenie wyjścia", " sygnałem CLIP", "wyjście nr:5"}},
        {"code 66: number 3", event_of(66).s(2), ".",
         {"1", "2024.03.05 14:07:09", "Odebranie połączenia alarmowego", "numer:3", ""}},
        {"code 66: number not listed", event_of(66).s(9), ".",
         {"1", "2024.03.05 14:07:09", "Odebranie połączenia alarmowego", "numer spoza listy", ""}},
        {"code 121: parameter error", event_of(121).s(5).p(12), ".",
         {"1", "2024.03.05 14:07:09", "Błąd skryptu LP", "linia:12", "parameter error"}},
        {"code 121: error number past the table", event_of(121).s(19).p(12), ".",
         {"1", "2024.03.05 14:07:09", "Błąd skryptu LP", "linia:12", ""}},
        {"code 123: address", event_of(123).s(192).p(168, 1, 20), ".",
         {"1", "2024.03.05 14:07:09", "Logowanie IP", "ip:192.168.1.20", ""}},
        {"code 117: module 6", event_of(117).s(6), ".",
         {"1", "2024.03.05 14:07:09", "Utrata połączenia z modułem", "QXx-Wisp", ""}},
        {"code 117: module past the catalogue", event_of(117).s(19), ".",
         {"1", "2024.03.05 14:07:09", "Utrata połączenia z modułem", "", ""}},
        {"code 122: no entry", event_of(122).s(1).p(1, 1, 1, 1), ".", {}},
        {"code 200: no entry", event_of(200), ".", {}},
    };
    for (const GoldenRow& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the row a second time only to print its cells bracketed when the comparison
        // fails.
        EXPECT_EQ(row(c.record, c.separator), c.cells) << describe(row(c.record, c.separator));
    }
}

struct RuleCase { const char* name; EventRecord record; const char* source; const char* details; };

TEST_F(EventRows, SourceAndDetailsByRule)
{
    const RuleCase cases[] = {
        {"line 1", event_of(5).s(0), "Linia numer: 1", ""},
        {"line number from an unsigned byte", event_of(19).s(255), "Linia numer: 256", ""},
        {"disarm by SMS, zone", event_of(4).s(0).p(2), "Zdalnie SMS-em", "strefa:3 "},
        {"disarm by DTMF", event_of(4).s(2).p(0, 9), "Zdalnie kodem DTMF", "nr:10 strefa:1 "},
        {"disarm by user code: code as sent", event_of(4).s(3).p(1, 7), "kodem użytkownika", "kod:7 strefa:2 "},
        {"disarm, s 4 names nothing", event_of(4).s(4).p(1, 1, 1), "", ""},
        {"disarm, quick", event_of(4).s(5), "szybkie", ""},
        {"arm by timer, full", event_of(3).s(6).p(0, 1, 0), "timerem", "timer:2 strefa:1 pełne"},
        {"arm, unknown s keeps the mode", event_of(3).s(7).p(5, 5, 0), "", "pełne"},
        {"inputs blocked from the IP panel", event_of(13).s(2), "z panela IP", ""},
        {"inputs blocked, unknown s", event_of(13).s(3), "", ""},
        {"output off by timer", event_of(21).s(5).p(0), "timerem", "wyjście nr:1"},
        {"output off, unknown s", event_of(21).s(6).p(0), "", "wyjście nr:1"},
        {"notification number", event_of(24).s(0), "numer: 1", ""},
        {"transmission test, MMS failed", event_of(26).s(5), "MMS nieudany", ""},
        {"transmission test, unknown s", event_of(26).s(6), "", ""},
        {"programming, local", event_of(27).s(0), "lokalne", ""},
        {"programming by SMS", event_of(27).s(1), "zdalnie poprzez SMS", ""},
        {"programming, remote", event_of(27).s(2), "zdalne", ""},
        {"code 28, s 1", event_of(28).s(1), "wystąpienie", ""},
        {"code 28, s 0", event_of(28).s(0), "koniec", ""},
        {"code 28, s 2", event_of(28).s(2), "", ""},
        {"network level", event_of(31).s(15), "poziom 15 dbm", ""},
        {"GPRS lost", event_of(35).s(0), "utrata", ""},
        {"GPRS back", event_of(35).s(3), "powrót", ""},
        {"jamming start", event_of(36).s(1), "początek", ""},
        {"jamming end", event_of(36).s(0), "koniec", ""},
        {"restart, s 0", event_of(37).s(0), "", ""},
        {"restart, brown out", event_of(37).s(6), "Brown out reset", ""},
        {"restart, s 7", event_of(37).s(7), "", ""},
        {"clock lost", event_of(39).s(1), "utrata czasu", ""},
        {"clock set", event_of(39).s(0), "ustawiony", ""},
        {"AC missing", event_of(41).s(1), "Brak", ""},
        {"AC back", event_of(41).s(0), "powrót", ""},
        {"AC, s 2", event_of(41).s(2), "", ""},
        {"battery fault", event_of(43).s(1), "niedoładowany/awaria", ""},
        {"battery fine", event_of(43).s(2), "sprawny", ""},
        {"overload occurred", event_of(54).s(2), "wystąpienie", ""},
        {"overload ended", event_of(57).s(0), "koniec", ""},
        {"MMS error: module and s", event_of(63).s(4), "Tovra-xx4", ""},
        {"incoming call, number 1", event_of(70).s(0), "numer:1", ""},
        {"Wisp lost: s 9 is a number", event_of(113).s(9), "numer:10", ""},
        {"sending blocked, server answer", event_of(80).s(1), "Odpowiedź serwera: ", ""},
        {"sending blocked, attempt", event_of(80).s(0), " próba połączenia: (", ""},
        {"video channel", event_of(84).s(1), "kanał 2", ""},
        {"sensor lost", event_of(87).s(0).p(3), "utrata", "czujnik 4"},
        {"temperature zero", event_of(92).s(255).f(0.0f), "czujnik 256 ", "0.0°C"},
        {"temperature below zero", event_of(89).s(0).f(-12.34f), "czujnik 1 ", "-12.3°C"},
        {"temperature NaN", event_of(89).s(0).f(std::numeric_limits<float>::quiet_NaN()), "czujnik 1 ", "???°C"},
        {"value infinite", event_of(96).f(std::numeric_limits<float>::infinity()), "???", ""},
        {"value -999 is a value", event_of(97).f(-999.0f), "-999.0", ""},
        {"value rounded as printf: 1234.56", event_of(95).f(1234.56f), "1234.6", ""},
        {"value rounded as printf: 0.25", event_of(95).f(0.25f), "0.2", ""},
        {"value rounded as printf: 0.35", event_of(95).f(0.35f), "0.3", ""},
        {"value large", event_of(95).f(1e10f), "10000000000.0", ""},
        {"server main", event_of(103).s(1), "głowny", ""},
        {"server backup", event_of(103).s(0), "zapasowy", ""},
        {"remote control E", event_of(126).s(0), "pilot 1", ""},
        {"failed logins, address", event_of(124), "ip:0.0.0.0", ""},
        {"user 255", event_of(125).s(255), "uż.:255", ""},
        {"level 127", event_of(127).s(0x7F), "127 [dbm]", ""},
        {"level 0", event_of(127).s(0), "0 [dbm]", ""},
        {"script runtime, line 0", event_of(121).s(18).p(0), "linia:0", "runtime"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EventRow r = row(c.record);
        // Only the source and details cells are checked here; ID, date and name are covered by the
        // golden rows.
        EXPECT_EQ(r[cell_source], c.source);
        EXPECT_EQ(r[cell_details], c.details);
    }
}

TEST_F(EventRows, NamesAreShownUnfilled)
{
    const EventRow r = row(event_of(53).s(1).p(2));
    // A name holding a format mark is shown as stored, never filled; code 53 is also among the
    // codes with no source rule.
    EXPECT_EQ(r[cell_name], "strefa:%i ");
    EXPECT_EQ(r[cell_source], "");
}

TEST_F(EventRows, DateBytesOutOfRangeShowAsNumbers)
{
    // Date bytes are printed without range checks: 254 shows as year 2254, and month 0, minute 60
    // and second 255 appear as is. In the code 38 case a year of 255 in the carried date prints
    // 2255 rather than the start-of-log text.
    EXPECT_EQ(row(event_of(1).date(254, 0, 255, 99, 60, 255))[cell_date], "2254.00.255 99:60:255");
    EXPECT_EQ(row(event_of(38).date(255, 1, 1, 1, 1, 1).s(255).p(0, 255, 24, 61))[cell_date],
              "2255.00.255 24:61:00");
}

// With s = p1 = ... = p4 = 1 every rule that reads s names something; the codes listed as
// having no rule give empty source and details, and 122 gives an empty row.
TEST_F(EventRows, EveryCodeFallsUnderItsRule)
{
    // Codes whose rule gives neither source nor details; code 38 joins them in the loop because
    // its bytes hold a date.
    const std::set<int> no_rule = {0,  14, 22, 23, 25, 29, 30, 33, 34, 40, 42, 44, 45, 46, 47, 48, 49, 52, 53,
                                   59, 62, 64, 72, 73, 74, 75, 76, 77, 85, 98, 99, 100, 101, 112};
    for (int code = 0; code < 128; ++code) {
        SCOPED_TRACE(code);
        const EventRow r = row(event_of(code).s(1).p(1, 1, 1, 1));
        if (code == 122) {
            EXPECT_EQ(r, EventRow{});
            continue;
        }
        EXPECT_EQ(r[cell_id], "1");
        // Only code 0 has an empty name; every other listed code names something.
        EXPECT_EQ(r[cell_name].empty(), code == 0);
        if (no_rule.count(code) != 0 || code == 38) {
            EXPECT_EQ(r[cell_source], "");
            EXPECT_EQ(r[cell_details], "");
        } else {
            EXPECT_NE(r[cell_source], "") << describe(r);
        }
        // With all values 1, code 38's carried date reads 2001.01.01 01:01:00, seconds fixed at 0.
        EXPECT_EQ(r[cell_date], code == 38 ? "2001.01.01 01:01:00" : "2024.03.05 14:07:09");
    }
}

TEST_F(EventRows, SourceAndDetailsFollowTheTextsNamesKeepTheirs)
{
    TableTexts english{{{"IDS_66", "Line number"}, {"IDS_390", "zone:%i "}, {"IDS_67", "Remotely by SMS"},
                        {"IDS_388", "Start of events"}}};
    const EventTexts later{english, names, module_names_from(english)};
    // Names come from the Polish table built in the fixture, while source, details and the
    // start-of-log date text come from the texts passed in, so English texts change only those
    // cells. Index 6 gives ID 7, and the zone value 1 shows as 2.
    const EventRow r = event_row(event_of(4).s(0).p(1).date(255, 0, 0, 0, 0, 0), 6, later, ".");
    EXPECT_EQ(r, (EventRow{"7", "Start of events", "Wyłączenie czuwania /skasowanie alarmu", "Remotely by SMS",
                           "zone:2 "}));
}

TEST_F(EventRows, HostileTextsFillOnlyWhatTheRuleGives)
{
    const TableTexts hostile{hostile_event_texts()};
    const EventNames hostile_names(hostile);
    const EventTexts t{hostile, hostile_names, module_names_from(hostile)};
    // Hostile names are copied verbatim into the cell; guarding them is left to the CSV writer.
    EXPECT_EQ(event_row(event_of(1).s(2), 0, t, ".")[cell_name], "=HYPERLINK(\"http://x\",\"y\")");
    EXPECT_EQ(event_row(event_of(1).s(2), 0, t, ".")[cell_source], "linia, \"nr\"\n%s 3");
    // Format marks in a text come out as literal characters; only the number the rule works out
    // (here 4 + 1) is added.
    EXPECT_EQ(event_row(event_of(4).s(0).p(4), 0, t, ".")[cell_details], "5%s%i%n%");
    EXPECT_EQ(event_row(event_of(4).s(1).p(0, 8), 0, t, ".")[cell_details], "<b>9</b>");
    EXPECT_EQ(event_row(event_of(88).s(0).f(1.0f), 0, t, ".")[cell_source], "@1 %x %s");
}

TEST_F(EventRows, NumberingAndBounds)
{
    // Every record is code 1 and the vector holds five more than event_log_capacity, so the clamp
    // can be seen below the vector's size.
    std::vector<EventRecord> log(event_log_capacity + 5, EventRecord(event_of(1)));
    // Record 1 gets code 122, which has no entry, so its row is empty.
    log[1] = event_of(122);
    struct Case { const char* name; std::int32_t count; std::size_t rows; };
    const Case cases[] = {
        {"none", 0, 0},
        {"negative", -1, 0},
        {"most negative", std::numeric_limits<std::int32_t>::min(), 0},
        {"three", 3, 3},
        {"full log", 10100, 10100},
        {"past the log: clamped", 10101, 10100},
        {"largest count", std::numeric_limits<std::int32_t>::max(), 10100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<EventRow> rows = event_rows(log, c.count, texts, ".");
        ASSERT_EQ(rows.size(), c.rows);
        // Cases below three rows have no third row to check numbering against.
        if (c.rows < 3) continue;
        EXPECT_EQ(rows[0][cell_id], "1");
        EXPECT_EQ(rows[1], EventRow{});
        // IDs follow position, not the rows printed: the empty row keeps number 2, so the next is
        // "3" and the last equals the row count.
        EXPECT_EQ(rows[2][cell_id], "3");
        EXPECT_EQ(rows.back()[cell_id], std::to_string(c.rows));
    }
    EXPECT_EQ(event_rows(std::span(log).first(2), 5, texts, ".").size(), 2u);   // never past the records given
}

// Every key that the names and rules ask for has a Polish and an English text in the shipped file.
TEST(EventTexts, ShippedFileHasPolishAndEnglishForEveryKey)
{
    std::set<std::string> keys = {"IDS_705", "IDS_707", "IDS_events_save"};
    // Keeps every key asked for and returns the same text whatever the key.
    const TextOfKey recording = [&keys](std::string_view key) {
        keys.insert(std::string(key));
        return std::string("%i");
    };
    const EventNames names(recording);
    const EventTexts texts{recording, names, [](int) { return std::string(); }};
    // Every code, every value of s, and p3 of 0 and 1, each with year byte 255 so the start-of-log
    // text is asked for too; the rows themselves are thrown away.
    for (int code = 0; code < 128; ++code)
        for (int s = 0; s < 256; ++s)
            for (const int p3 : {0, 1}) event_row(event_of(code).s(s).p(0, 0, p3).date(255, 0, 0, 0, 0, 0), 0, texts, ".");
    // More than 170 keys shows the loop really reached the rules' texts rather than the names
    // alone.
    EXPECT_GT(keys.size(), 170u);

    std::ifstream file(source_dir() / "data" / "lang_strings.sil");
    ASSERT_TRUE(file.good());
    std::map<std::string, std::pair<std::string, std::string>> shipped;
    // Each line is key, Polish and English separated by tabs; a missing field reads as empty and
    // fails below, and a repeated key keeps its last line.
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string key, pl, en;
        std::getline(fields, key, '\t');
        std::getline(fields, pl, '\t');
        std::getline(fields, en, '\t');
        shipped[key] = {pl, en};
    }
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        // Also fails for a key only the fixture or the rules know but the file lacks.
        ASSERT_EQ(shipped.count(key), 1u);
        EXPECT_FALSE(shipped[key].first.empty());
        EXPECT_FALSE(shipped[key].second.empty());
        // The fixture's Polish is the file's, so the golden rows hold for the shipped texts too.
        if (const auto it = polish_event_texts().find(key); it != polish_event_texts().end()) {
            EXPECT_EQ(shipped[key].first, it->second);
        }
    }
}

} // namespace
