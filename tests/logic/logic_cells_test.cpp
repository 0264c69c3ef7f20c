// Show and store rules of the wizard grids: cells into argument values, indexes and texts and
// back, text references in all three statement grids, relays, and damaged sections shown with
// clamped counts.
#include <gtest/gtest.h>

#include <cstring>

#include "logic/logic_cells.h"
#include "logic/logic_model.h"
#include "support/configuration_state.h"
#include "support/logic_builders.h"
#include "support/numbered_name.h"
#include "support/recording_reporter.h"

namespace {

// Every number the tests expect comes from a position in these lists, with entry 0 as the "----"
// placeholder. In arguments, "I1" is 1, "O1" 2, "x" 3 and "42" 4. In results, "x" is 1 and "O1" 2.
// In functions, "PRINT" is 2. In comparisons, "==" is 1 and "__|" 2. In condition_args, "x" is 3.
// In timer_types, "pons impuls" is 2.
LogicVocabulary cell_vocabulary()
{
    return make_vocabulary({.results = {"----", "x", "O1"},
                            .arguments = {"----", "I1", "O1", "x", "42"},
                            .functions = {"----", "=", "PRINT", "+"},
                            .comparisons = {"----", "==", "__|"},
                            .condition_args = {"----", "Zawsze", "I1", "x"},
                            .timer_types = {"----", "tond opóźnione", "pons impuls"}});
}

// Builds one statement row: the result goes to cell 0, the function to cell 1, and the arguments
// from cell 2 onward, so args[a] lands in cell 2 + a. Cells not given keep what
// empty_statement_cells holds.
StatementCells statement(std::string result, std::string function, std::vector<std::string> args = {})
{
    StatementCells cells = empty_statement_cells();
    cells[0] = std::move(result);
    cells[1] = std::move(function);
    for (std::size_t a = 0; a < args.size(); ++a) cells[2 + a] = args[a];
    return cells;
}

class LogicCells : public ::testing::Test {
protected:
    // Each test starts from a cleared program, so counts, references and the text pool start empty
    // unless the test sets them.
    LogicCells() { clear_logic_program(program); }

    // Stores one statement grid (the others keep one empty row) into row 0.
    void store(std::vector<ConditionCells> conditions, std::vector<StatementCells> thens,
               std::vector<StatementCells> elses = {empty_statement_cells()},
               std::vector<StatementCells> starts = {empty_statement_cells()})
    {
        // The four grids are passed in the order conditions, then, else, start values. Start
        // values belong to the whole program, not to row 0, yet they are stored by this same
        // per-row call.
        store_logic_row_cells(program, 0, {conditions, thens, elses, starts}, v);
    }
    // Conditions and the else and start grids get one placeholder row each, so only the then grid
    // carries data.
    void store_then(std::vector<StatementCells> thens) { store({empty_condition_cells()}, std::move(thens)); }

    ConfigurationState state;
    RecordingReporter reporter;
    // Built once per test; the tests' expected indexes depend on the positions in cell_vocabulary.
    LogicVocabulary v = cell_vocabulary();
    // Zero-initialised here and cleared again by the constructor.
    LogicProgram program{};
};

TEST_F(LogicCells, ArgumentCellsAreStoredAndShownAgain)
{
    // One case: the cell's text, the value stored for it, and the text shown when the row is read
    // back.
    const struct {
        const char* cell;
        std::int32_t stored;
        const char* shown;
    } cases[] = {
        {"0", 1000, "0"},   {"-1", -1001, "-1"}, {"12", 1012, "12"}, {"", 1000, "0"},
        {" x ", 3, "x"},    {"X", 3, "x"},       {"----", 0, "----"}, {"42", 4, "42"},   // a name that looks like a number
    };
    // Numbers are stored 1000 away from zero, keeping their sign: "12" becomes 1012 and "-1"
    // becomes -1001. An empty cell is stored as the number 0 (1000). Names are trimmed and matched
    // without case, so " x " and "X" both give index 3. "----" gives 0. "42" is stored as index 4,
    // because a listed name wins over a number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        store_then({statement("x", "=", {c.cell})});
        EXPECT_EQ(program.rows[0].then_statements[0].args[0], c.stored);
        EXPECT_EQ(logic_row_cells(program, 0, v).then_statements[0][2], c.shown);
    }
}

TEST_F(LogicCells, ConditionCells)
{
    // The three conditions are: a found argument with text that is neither a name nor a number; a
    // padded name with an empty value; and an unknown argument with unknown operator and join
    // words.
    store({{"x", "==", "abc", "lub"}, {" I1", "__|", "", "i"}, {"nic", "?", "-5", "?"}}, {empty_statement_cells()});
    const LogicRow& row = program.rows[0];
    EXPECT_EQ(row.cond_count, 3);
    EXPECT_EQ(condition_of(row, 0).arg, 3);
    EXPECT_EQ(condition_of(row, 0).op, 1);
    // "lub" is join 1 and "i" is join 2.
    EXPECT_EQ(condition_of(row, 0).value, 0);   // neither a name nor a number: 0, as the format keeps it
    EXPECT_EQ(condition_of(row, 0).join, 1);
    EXPECT_EQ(condition_of(row, 1).value, 1000);
    EXPECT_EQ(condition_of(row, 1).join, 2);
    // Words not in their list are stored as all-ones markers: 0xFFFF for argument and operator,
    // 0xFF for the join. The value "-5" still stores as -1005.
    EXPECT_EQ(condition_of(row, 2).arg, 0xFFFF);
    EXPECT_EQ(condition_of(row, 2).op, 0xFFFF);
    EXPECT_EQ(condition_of(row, 2).value, -1005);
    EXPECT_EQ(condition_of(row, 2).join, 0xFF);

    const LogicRowCells shown = logic_row_cells(program, 0, v);
    ASSERT_EQ(shown.conditions.size(), 3u);
    // A stored value of 0 is shown as the "----" placeholder, while 1000 is shown as "0".
    EXPECT_EQ(shown.conditions[0], (ConditionCells{"x", "==", "----", "lub"}));
    EXPECT_EQ(shown.conditions[1], (ConditionCells{"I1", "__|", "0", "i"}));
    EXPECT_EQ(shown.conditions[2], empty_condition_cells());   // not found: the grid stops here
    // One error only, at entry 2, naming the condition_args list in which the argument was not
    // found.
    ASSERT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(shown.errors[0].place.kind, LogicPlace::Kind::condition);
    EXPECT_EQ(shown.errors[0].place.entry, 2);
    EXPECT_EQ(shown.errors[0].list, VocabularyListId::condition_args);
}

TEST_F(LogicCells, TextsTakeReferencesAndStartValuesKeepTheirArgument)
{
    // With three texts in the pool, the next new text gets reference 4.
    program.text_count = 3;
    // Preset so the check below can show that a text in the first argument cell leaves args[0] as
    // it was.
    program.start_values[0].args[0] = 1007;
    store({empty_condition_cells()}, {empty_statement_cells()}, {empty_statement_cells()},
          {statement("----", "PRINT", {"Alarm", "x"})});
    const LogicStatement st = program.start_values[0];
    EXPECT_EQ(st.text_ref, 4);
    EXPECT_EQ(st.args[0], 1007);
    // The second cell "x" is a name, stored as index 3 beside the text.
    EXPECT_EQ(st.args[1], 3);
    // Reads the text straight from the byte image: 124 is four 31-byte pool entries past the base
    // offset used here, so it finds entry 4.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes_of(program).data()) + 10728 + 124), "Alarm");

    // The same statement now holds a different text. It keeps its reference 4 and adds no new
    // entry, so text_count stays 4.
    store({empty_condition_cells()}, {empty_statement_cells()}, {empty_statement_cells()},
          {statement("----", "PRINT", {"Pożar"})});
    EXPECT_EQ(program.start_values[0].text_ref, 4);
    EXPECT_EQ(program.text_count, 4);
    EXPECT_EQ(logic_row_cells(program, 0, v).start_values[0][2], "Pożar");
    EXPECT_TRUE(reporter.boxes().empty());
}

// A statement has a text exactly when one of its argument cells holds one, in every grid.
TEST_F(LogicCells, TextReferencesFollowTheCellsInAllThreeGrids)
{
    // The same three steps run in each grid, on a program cleared every round.
    for (const char* grid : {"then", "else", "start"}) {
        SCOPED_TRACE(grid);
        clear_logic_program(program);
        // Stores the cells into the chosen grid and returns the stored statement, so one check
        // serves all three grids.
        const auto put = [&](const StatementCells& cells) -> const LogicStatement& {
            const std::string g = grid;
            if (g == "then") {
                store_then({cells});
                return program.rows[0].then_statements[0];
            }
            if (g == "else") {
                store({empty_condition_cells()}, {empty_statement_cells()}, {cells});
                return program.rows[0].else_statements[0];
            }
            store({empty_condition_cells()}, {empty_statement_cells()}, {empty_statement_cells()}, {cells});
            return program.start_values[0];
        };
        // The first text in an empty pool gets reference 1.
        EXPECT_EQ(put(statement("----", "PRINT", {"Alarm", "5"})).text_ref, 1);
        // Only the grid under test holds "5" (1005); the other grids' args[1] come from
        // placeholder rows stored as 0, so the sum is 1005.
        EXPECT_EQ(program.rows[0].then_statements[0].args[1] + program.rows[0].else_statements[0].args[1]
                      + program.start_values[0].args[1],
                  1005);
        EXPECT_EQ(pool_text(program, 1), "Alarm");
        // "x" is a listed name, so the statement keeps no text and its reference becomes 0.
        EXPECT_EQ(put(statement("----", "PRINT", {"x", "5"})).text_ref, 0);
        // A new text after that takes reference 2, not the freed 1.
        EXPECT_EQ(put(statement("----", "PRINT", {"Nowy", "5"})).text_ref, 2);
    }
}

TEST_F(LogicCells, TheTextLimitAppliesOnlyToNewReferences)
{
    // Eighteen texts exist, and row 0 already holds reference 7 in its first statement.
    program.text_count = 18;
    program.rows[0].then_count = 2;
    program.rows[0].then_statements[0].text_ref = 7;
    // The first statement keeps 7 with its new text. The second is new and gets 19.
    store_then({statement("----", "PRINT", {"siedem"}), statement("----", "PRINT", {"dziewiętnaście"})});
    EXPECT_EQ(program.rows[0].then_statements[1].text_ref, 19);   // the 19th text
    EXPECT_TRUE(reporter.boxes().empty());

    // Every reference in use: a twentieth text is refused, an existing one still changes.
    const std::int8_t start_refs[] = {1, 2, 3, 4, 5, 6, 8};
    // Start values hold 1 to 6 and 8. Row 3 holds 9 to 16. Row 0 holds 17 and 19. Row 4 holds 18
    // in its else grid and 7 in its first then statement. So every reference from 1 to 19 is
    // taken.
    for (int s = 0; s < 7; ++s) program.start_values[s].text_ref = start_refs[s];
    program.start_count = 7;
    for (int s = 0; s < 8; ++s) program.rows[3].then_statements[s].text_ref = static_cast<std::int8_t>(s + 9);
    program.rows[3].then_count = 8;
    program.rows[0].then_statements[0].text_ref = 17;
    program.rows[4].else_statements[0].text_ref = 18;
    program.rows[4].then_statements[0].text_ref = 7;
    // Preset so args[0] of the first statement can be told apart from the stored "3" in args[1].
    program.rows[4].then_statements[0].args[0] = 1003;
    program.rows[4].then_count = 2;
    // Row 4 is stored with two then statements (an existing text and a new one), one else text,
    // and seven start texts that each reuse their own reference.
    store_logic_row_cells(program, 4, {{{empty_condition_cells()}},
                                       std::vector<StatementCells>{statement("----", "PRINT", {"nowe siedem", "3"}),
                                                                   statement("----", "PRINT", {"dwudziesty", "3"})},
                                       std::vector<StatementCells>{statement("----", "PRINT", {"osiemnaście"})},
                                       std::vector<StatementCells>(7, statement("----", "PRINT", {"start"}))},
                          v);
    const LogicRow& row = program.rows[4];
    EXPECT_EQ(row.then_statements[0].text_ref, 7);
    EXPECT_EQ(pool_text(program, 7), "nowe siedem");
    // The new text is refused: its reference stays 0, but its other cells are still stored.
    EXPECT_EQ(row.then_statements[1].text_ref, 0);
    EXPECT_EQ(row.then_statements[1].args[1], 1003);   // the rest of the row is stored
    EXPECT_EQ(row.else_statements[0].text_ref, 18);
    // Only one box appears for the refused text. Changing existing references raises none.
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, "Przekroczony limit liczby napisów max 20");
    EXPECT_EQ(reporter.boxes()[0].caption, "Błąd");
}

// Each character that ends a script string, or the script's line, early.
const struct {
    // A label for the trace and a text holding one of the characters a script string cannot carry.
    const char* name;
    const char* text;
} unscriptable_texts[] = {
    {"a double quote ends the string", "a\");seto(1,1);PRINT(\"b"},
    {"a CR ends the string and its line", "Al\rarm"},
    {"an LF splits the line in the editor", "Al\narm"},
};

// Each round first stores "Alarm" as reference 1, then tries to replace it with a text a script
// string cannot hold.
TEST_F(LogicCells, ATextThatAScriptStringCannotHoldIsNotStored)
{
    for (const auto& c : unscriptable_texts) {
        SCOPED_TRACE(c.name);
        clear_logic_program(program);
        reporter.clear();
        store_then({statement("----", "PRINT", {"Alarm"})});
        store_then({statement("x", "PRINT", {c.text, "x"})});
        const LogicStatement st = program.rows[0].then_statements[0];
        // The refused text leaves reference 1 and its "Alarm" in place. The result "x" (1) and the
        // name argument (3) of the same statement are still stored.
        EXPECT_EQ(st.text_ref, 1);
        EXPECT_EQ(pool_text(program, 1), "Alarm");
        EXPECT_EQ(st.result, 1);
        EXPECT_EQ(st.args[1], 3);
        ASSERT_EQ(reporter.boxes().size(), 1u);
        EXPECT_EQ(reporter.boxes()[0].text, "Napis nie może zawierać cudzysłowu (\") ani końca linii: nie zapisano go");
        EXPECT_EQ(reporter.boxes()[0].caption, "Błąd");
    }
}

// A LOGBIN from a file or the panel holds whatever bytes its writer put there. Written here
// straight into the pool, as a load leaves them.
TEST_F(LogicCells, LoadedTextsThatAScriptStringCannotHoldAreDroppedAndNamed)
{
    // Zero-fills the 31-byte entry and then copies the raw bytes, just as a loaded file could
    // leave them.
    const auto put_text = [&](int ref, std::string_view bytes) {
        std::memset(program.texts[ref], 0, sizeof program.texts[ref]);
        std::memcpy(program.texts[ref], bytes.data(), bytes.size());
    };
    // References 1 to 3 hold the three texts a script string cannot carry, one per case. Reference
    // 4 holds a text that can be carried.
    for (int ref = 1; ref <= 3; ++ref) put_text(ref, unscriptable_texts[ref - 1].text);
    put_text(4, "Alarm");
    program.row_count = 2;
    program.text_count = 4;
    program.start_values[0].text_ref = 3;
    program.rows[0].then_count = 2;
    program.rows[0].then_statements[1].text_ref = 1;
    program.rows[0].then_statements[5].text_ref = 1;   // beyond then_count: not shown, not named
    program.rows[0].then_statements[0].text_ref = 4;
    program.rows[1].else_statements[0].text_ref = 2;
    program.rows[2].then_statements[0].text_ref = 2;   // beyond row_count

    // Only places inside the row and statement counts are returned, named with 1-based numbers.
    // Every reference to a dropped text is cleared, hidden ones too, and the dropped entries are
    // zeroed.
    const std::vector<LogicPlace> places = drop_unscriptable_texts(program);
    std::vector<std::string> named;
    for (const LogicPlace& place : places) named.push_back(logic_place_text(place));
    EXPECT_EQ(named, (std::vector<std::string>{"Wartość startowa 1", "Wiersz 1, instrukcja 2 „To wykonaj”",
                                               "Wiersz 2, instrukcja 1 „W przeciwnym razie wykonaj:”"}));
    for (int ref = 1; ref <= 3; ++ref) {
        SCOPED_TRACE(ref);
        EXPECT_EQ(std::string(program.texts[ref], sizeof program.texts[ref]), std::string(31, '\0'));
    }
    EXPECT_EQ(program.start_values[0].text_ref, 0);
    EXPECT_EQ(program.rows[0].then_statements[1].text_ref, 0);
    EXPECT_EQ(program.rows[0].then_statements[5].text_ref, 0);
    EXPECT_EQ(program.rows[1].else_statements[0].text_ref, 0);
    EXPECT_EQ(program.rows[2].then_statements[0].text_ref, 0);
    EXPECT_EQ(program.rows[0].then_statements[0].text_ref, 4);
    EXPECT_EQ(pool_text(program, 4), "Alarm");
    // A second call finds nothing left, so dropping twice changes nothing more.
    EXPECT_TRUE(drop_unscriptable_texts(program).empty());

    // Each place gives one message with the place name in front, but all of them together sound
    // one beep.
    report_dropped_texts(places);
    ASSERT_EQ(reporter.messages().size(), 3u);
    EXPECT_EQ(reporter.messages()[0].caption, "Błąd edytora logiki ");
    EXPECT_EQ(reporter.messages()[0].line,
              "Wartość startowa 1: napis zawierał cudzysłów (\") lub koniec linii, których skrypt nie może zapisać "
              "w napisie; usunięto go");
    EXPECT_EQ(reporter.error_beeps(), 1);
}

TEST_F(LogicCells, TextsAreCutAndConverted)
{
    // The text is cut to its first 30 characters. Each Polish letter counts as one character and
    // is read back unchanged.
    store_then({statement("----", "PRINT", {"Zażółć gęślą jaźń i coś jeszcze dłuższego"})});
    EXPECT_EQ(pool_text(program, 1), "Zażółć gęślą jaźń i coś jeszcz");
    // Characters the pool cannot hold become one "?" each.
    store_then({statement("----", "PRINT", {"日本"})});
    EXPECT_EQ(pool_text(program, 1), "??");
}

TEST_F(LogicCells, CountsFollowTheGridsAndShowWritesThemBackClamped)
{
    // Grid sizes become counts. The nine else rows are stored as 4, so the else grid holds at most
    // four statements.
    store({empty_condition_cells(), empty_condition_cells()}, std::vector<StatementCells>(3, empty_statement_cells()),
          std::vector<StatementCells>(9, empty_statement_cells()));
    EXPECT_EQ(program.rows[0].cond_count, 2);
    EXPECT_EQ(program.rows[0].then_count, 3);
    EXPECT_EQ(program.rows[0].else_count, 4);

    LogicRow& row = program.rows[2];
    // Damaged counts, far out of range, are set directly on row 2 and on the start values.
    row.cond_count = 127;
    row.then_count = -128;
    row.else_count = 0;
    program.start_count = 100;
    // Showing the row writes clamped counts back into the program. Above the top, cond gives 4 and
    // start gives 8. Zero or negative gives 1, so one placeholder row is shown.
    const LogicRowCells shown = logic_row_cells(program, 2, v);
    EXPECT_EQ(row.cond_count, 4);
    EXPECT_EQ(row.then_count, 1);
    EXPECT_EQ(row.else_count, 1);
    EXPECT_EQ(program.start_count, 8);
    EXPECT_EQ(shown.conditions.size(), 4u);
    EXPECT_EQ(shown.then_statements.size(), 1u);
    EXPECT_EQ(shown.start_values.size(), 8u);
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(LogicCells, DamagedIndexesAndReferencesAreShownSafely)
{
    // Reference 100 and reference -5 point outside the pool. Function 0xFFFF and argument index
    // 998 are beyond their lists.
    LogicRow& row = program.rows[0];
    row.then_count = 3;
    row.then_statements[0].text_ref = 100;
    row.then_statements[1].text_ref = -5;
    row.then_statements[2].function = 0xFFFF;
    row.else_statements[0].args[5] = 998;   // an index beyond the list
    // The pool is filled with 'q' bytes and no terminator. The out-of-range references must still
    // show as "----" without reading it.
    std::memset(program.texts, 'q', sizeof program.texts);
    const LogicRowCells shown = logic_row_cells(program, 0, v);
    EXPECT_EQ(shown.then_statements[0][2], "----");
    EXPECT_EQ(shown.then_statements[1][2], "----");
    // A statement with an unknown index is shown as a placeholder row, and its grid reports one
    // error naming the list. That gives one error each for then and else.
    EXPECT_EQ(shown.then_statements[2], empty_statement_cells());
    EXPECT_EQ(shown.else_statements[0], empty_statement_cells());
    ASSERT_EQ(shown.errors.size(), 2u);
    EXPECT_EQ(shown.errors[0].place.kind, LogicPlace::Kind::then_statement);
    EXPECT_EQ(shown.errors[0].list, VocabularyListId::functions);
    EXPECT_EQ(shown.errors[1].place.kind, LogicPlace::Kind::else_statement);
    EXPECT_EQ(shown.errors[1].list, VocabularyListId::arguments);

    // Storing the shown cells drops the damaged references.
    store({empty_condition_cells()}, shown.then_statements);
    EXPECT_EQ(row.then_statements[0].text_ref, 0);
    EXPECT_EQ(row.then_statements[1].text_ref, 0);
}

TEST_F(LogicCells, FreshRowShowsThePlaceholderEverywhere)
{
    // A cleared program shows one placeholder row in each grid and in the relay grid, with no
    // errors.
    const LogicRowCells shown = logic_row_cells(program, 0, v);
    EXPECT_EQ(shown.conditions, std::vector<ConditionCells>{empty_condition_cells()});
    EXPECT_EQ(shown.then_statements, std::vector<StatementCells>{empty_statement_cells()});
    EXPECT_EQ(shown.else_statements, std::vector<StatementCells>{empty_statement_cells()});
    EXPECT_EQ(shown.start_values, std::vector<StatementCells>{empty_statement_cells()});
    EXPECT_TRUE(shown.errors.empty());
    const TimerRelayCells relays = logic_timer_cells(program, v);
    EXPECT_EQ(relays.rows, std::vector<RelayCells>{empty_relay_cells()});
    EXPECT_FALSE(relays.error);

    // Empty lists (the files could not be loaded): every grid reports, nothing crashes.
    const LogicVocabulary none;
    const LogicRowCells empty = logic_row_cells(program, 0, none);
    EXPECT_EQ(empty.errors.size(), 4u);
    EXPECT_EQ(empty.conditions, std::vector<ConditionCells>{empty_condition_cells()});
    EXPECT_TRUE(logic_timer_cells(program, none).error);
}

TEST_F(LogicCells, TimerRelays)
{
    LogicTimerRelay& relay = program.relays[0];
    // Type "pons impuls" is 2 and input "I1" is 1 in arguments. Reset "nic" is stored as 0xFF.
    // Result "O1" is 2, from the results list, not arguments.
    store_timer_relay(relay, {"pons impuls", "I1", "nic", "O1", "5"}, v);
    EXPECT_EQ(relay.type, 2);
    EXPECT_EQ(relay.input, 1);
    EXPECT_EQ(relay.reset, 0xFF);
    EXPECT_EQ(relay.result, 2);
    relay.time = 5;
    program.relay_count = 3;
    // Relay 1's result is 0x7F, beyond the three results. Relay 2 is all zero.
    program.relays[1] = {0x7F, 0, 0, 0, 0};   // a result index beyond the list
    TimerRelayCells shown = logic_timer_cells(program, v);
    ASSERT_EQ(shown.rows.size(), 3u);
    EXPECT_EQ(shown.rows[0], (RelayCells{"pons impuls", "I1", "----", "O1", "5"}));
    // The unknown index makes row 1 a placeholder, with one error at entry 1 naming results. The
    // zeroed relay 2 shows as placeholders with no error of its own.
    EXPECT_EQ(shown.rows[1], empty_relay_cells());
    EXPECT_EQ(shown.rows[2], empty_relay_cells());
    ASSERT_TRUE(shown.error);
    EXPECT_EQ(shown.error->place.entry, 1);
    EXPECT_EQ(shown.error->list, VocabularyListId::results);

    // Bit 7 reads as none unless the list holds the index: 0x83 is beyond these lists.
    program.relays[1] = {0x83, 0x80, 0x84, 0xFF, -7};
    // A damaged relay count is clamped to 20 when shown, and written back.
    program.relay_count = 127;
    shown = logic_timer_cells(program, v);
    EXPECT_EQ(program.relay_count, 20);
    EXPECT_EQ(shown.rows[1], (RelayCells{"----", "----", "----", "----", "-7"}));
    EXPECT_FALSE(shown.error);
}

// An index above 127 survives: bit 7 means none only where the list has no such entry.
TEST_F(LogicCells, RelayIndexesAbove127Survive)
{
    // 157 argument entries, so indexes 130 and 156 exist and have bit 7 set.
    VocabularyLists lists{.results = {"----", "x"}, .arguments = {"----"}, .timer_types = {"----", "tond a"}};
    for (int i = 1; i <= 156; ++i) lists.arguments.push_back(numbered("n", i));
    const LogicVocabulary big = make_vocabulary(lists);
    LogicTimerRelay& relay = program.relays[0];
    // Stored as the plain indexes, not as the none marker.
    store_timer_relay(relay, {"tond a", "n130", "n156", "x", "1"}, big);
    EXPECT_EQ(relay.input, 130);
    EXPECT_EQ(relay.reset, 156);
    const TimerRelayCells shown = logic_timer_cells(program, big);
    // Read back by name, since the list holds those indexes.
    EXPECT_EQ(shown.rows[0][1], "n130");
    EXPECT_EQ(shown.rows[0][2], "n156");
}

TEST_F(LogicCells, LogicListNamesAndRowCount)
{
    // The 25-character name is cut to 20. The placeholder "----" still counts as a row.
    const std::vector<std::string> names = {"Brama", std::string(25, 'd'), "----"};
    store_logic_list(program, names);
    EXPECT_EQ(program.row_count, 3);
    EXPECT_EQ(row_name(program, 0), "Brama");
    EXPECT_EQ(row_name(program, 1), std::string(20, 'd'));
    // An empty list still leaves one row.
    store_logic_list(program, {});
    EXPECT_EQ(program.row_count, 1);
}

} // namespace
