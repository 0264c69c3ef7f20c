// The CSV export of the event grid: the golden file, the formula guard and its number exception,
// quoting, and hostile rows read back by a separate RFC 4180 reader.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "panel/event_csv.h"
#include "support/event_fixtures.h"
#include "support/sha256.h"

namespace {

// Copies the writer's bytes one for one into a string, so EXPECT_EQ can print a readable
// difference and the byte order mark and Polish letters pass through unchanged.
std::string as_text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The five column titles; used as the first row in the golden file and in the hostile round trip,
// so every row compared has five cells.
const EventRow header = {"ID", "Data i czas", "Zdarzenie", "Źródło", "Dodatkowe informacje"};

TEST(EventCsv, GoldenFile)
{
    // Covers plain cells, a comma inside a value (quoted), formula starts (apostrophe added), an
    // empty row (written as four separators, so absent cells come out empty), and a quote, a comma
    // and a newline in one row (each quoted, inner quotes doubled).
    const std::vector<EventRow> rows = {
        header,
        {"1", "2024.03.05 14:07:09", "Zagłuszanie systemu Wisp", "-75 [dbm]", ""},
        {"2", "Początek zdarzeń", "Przekroczenie progu temp. HiA", "czujnik 1 ", "21,5°C"},
        {"3", "2024.03.05 14:07:09", "=1+2", "@SUM(A1)", "-x"},
        {},
        {"5", "2024.03.05 14:07:09", "a \"b\"", "x,y", "a\nb"},
    };
    // The second argument is the decimal separator the formula guard spares, not the field
    // delimiter: fields are delimited by commas with either separator, as the ",,,," endings in
    // the guard cases show.
    const std::vector<std::uint8_t> bytes = event_csv(rows, ",");
    // The UTF-8 byte order mark, then every row ended with CR LF, the last one too; a newline
    // inside a quoted cell stays a bare LF.
    const std::string expected = "\xEF\xBB\xBF"
                                 "ID,Data i czas,Zdarzenie,Źródło,Dodatkowe informacje\r\n"
                                 "1,2024.03.05 14:07:09,Zagłuszanie systemu Wisp,-75 [dbm],\r\n"
                                 "2,Początek zdarzeń,Przekroczenie progu temp. HiA,czujnik 1 ,\"21,5°C\"\r\n"
                                 "3,2024.03.05 14:07:09,'=1+2,'@SUM(A1),'-x\r\n"
                                 ",,,,\r\n"
                                 "5,2024.03.05 14:07:09,\"a \"\"b\"\"\",\"x,y\",\"a\nb\"\r\n";
    EXPECT_EQ(as_text(bytes), expected);
    // The length and the SHA-256 pin the exact bytes, so a change in how the mark or the Polish
    // letters are encoded fails here too.
    EXPECT_EQ(bytes.size(), 287u);
    EXPECT_EQ(sha256_hex(bytes), "75c783bd952681db05a09f6566fa3c5492a49ad01de4fa5f444660b1d1bd903e");
}

TEST(EventCsv, NoRowsIsTheMarkAlone)
{
    // With no rows the output is the three-byte mark alone: no header is added and no line ending
    // is written, whatever the separator.
    EXPECT_EQ(as_text(event_csv({}, ".")), "\xEF\xBB\xBF");
}

TEST(EventCsv, FormulaGuardSparesTheRulesNumbers)
{
    struct Case { const char* cell; const char* separator; const char* field; };
    // Each cell stands alone in the first column, so the expected field is followed by four empty
    // cells. A cell starting with =, +, - or @ gets an apostrophe, unless it is a minus, digits,
    // at most one digit after the separator in use, then optionally " [dbm]" or "°C". So "-12.34",
    // "-1." and "-3.3" with a comma are prefixed, while " =x" and "x=1" stay.
    const Case cases[] = {
        {"=1+2", ".", "'=1+2"},
        {"+x", ".", "'+x"},
        {"-x", ".", "'-x"},
        {"@x", ".", "'@x"},
        {"-", ".", "'-"},
        {"-75 [dbm]", ".", "-75 [dbm]"},
        {"-3.3", ".", "-3.3"},
        {"-999.0", ".", "-999.0"},
        {"-12.3°C", ".", "-12.3°C"},
        {"-0.0", ".", "-0.0"},
        {"-5", ".", "-5"},
        {"-3,3", ",", "\"-3,3\""},      // the separator in use: kept, quoted for its comma
        {"-3,3", ".", "\"'-3,3\""},
        {"-3.3", ",", "'-3.3"},           // a point is not the separator in use
        {"-12.34", ".", "'-12.34"},
        {"-1.", ".", "'-1."},
        {"-1+2", ".", "'-1+2"},
        {"-5 [dbm]x", ".", "'-5 [dbm]x"},
        {"-5°Cx", ".", "'-5°Cx"},
        {"=a,b", ".", "\"'=a,b\""},
        {" =x", ".", " =x"},
        {"x=1", ".", "x=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " with " + c.separator);
        const std::vector<EventRow> rows = {{c.cell, "", "", "", ""}};
        // The apostrophe goes inside the quotes, as "-3,3" with a point shows: the guard's prefix
        // is added before the field is quoted for its comma.
        EXPECT_EQ(as_text(event_csv(rows, c.separator)), "\xEF\xBB\xBF" + std::string(c.field) + ",,,,\r\n");
    }
}

// An RFC 4180 reader written apart from the writer: fields and lines, quotes doubled inside.
std::vector<std::vector<std::string>> read_csv(std::string_view text)
{
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> line;
    std::string field;
    // True from an opening quote to its closing one; commas and CR LF met meanwhile are kept as
    // field text.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes is one literal quote; the bound check keeps a closing
            // quote at the very end from reading past the text.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            line.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            line.push_back(field);
            field.clear();
            lines.push_back(line);
            line.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // An unclosed quote, or text left after the last CR LF, fails the test, so a truncated file is
    // not read back as if it were whole.
    EXPECT_FALSE(quoted);
    EXPECT_TRUE(line.empty() && field.empty()) << "the last line has no CR LF";
    return lines;
}

TEST(EventCsv, HostileRowsReadBackCellForCell)
{
    const TableTexts hostile{hostile_event_texts()};
    const EventNames names(hostile);
    const EventTexts texts{hostile, names, module_names_from(hostile)};
    std::vector<EventRecord> log;
    // Codes 128 and 129 have no name entry, so their rows are empty and must come back as five
    // empty cells.
    for (int code = 0; code < 130; ++code) log.push_back(event_of(code).s(code % 9).p(code % 3, 1, code % 2));
    std::vector<EventRow> rows = {header};
    // The full count is passed, so every record gives a row, and the comma is the same separator
    // handed to the writer below.
    for (EventRow& r : event_rows(log, static_cast<std::int32_t>(log.size()), texts, ",")) rows.push_back(r);

    const std::string text = as_text(event_csv(rows, ","));
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    // The only minus-led cells the guard spares with a comma separator: minus, digits, optionally
    // a comma and one digit, then optionally " [dbm]" or "°C".
    const std::regex plain_number("-[0-9]+(,[0-9])?( \\[dbm\\]|°C)?");
    // Skips the three-byte mark checked just above; the reader takes bare CSV.
    const std::vector<std::vector<std::string>> back = read_csv(std::string_view(text).substr(3));
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(back[i].size(), 5u) << "line " << i;
        for (std::size_t c = 0; c < 5; ++c) {
            SCOPED_TRACE("line " + std::to_string(i) + " field " + std::to_string(c));
            const std::string& field = back[i][c];
            // Nothing read back can start a formula, save a number as the rules print it.
            EXPECT_FALSE(field.starts_with("=") || field.starts_with("+") || field.starts_with("@"));
            if (field.starts_with("-")) {
                EXPECT_TRUE(std::regex_match(field, plain_number)) << field;
            }
            // Removing one leading apostrophe must give back the original cell, so quoting and
            // doubling survive the round trip and the guard adds nothing else.
            EXPECT_EQ(field.starts_with("'") ? field.substr(1) : field, rows[i][c]);
        }
    }
    // At least one hostile text must have met the guard, so the checks above cannot pass just
    // because no formula-like text reached a cell.
    EXPECT_NE(text.find("'=HYPERLINK("), std::string::npos);
}

} // namespace
