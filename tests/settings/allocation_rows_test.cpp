// allocation_rows_test.cpp - the allocation windows' rows: filled from their tables and sorted,
// shown with the input window's cap, moved with the ranges re-chained, renumbered and stored, and
// the rows that do not fit the panel's 48 inputs or 32 outputs marked and reported on a save.
#include "settings/allocation_rows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "image/module_catalogue.h"
#include "settings/io_totals.h"
#include "settings/module_table_rules.h"
#include "support/configuration_state.h"
#include "support/module_table_builder.h"
#include "support/recording_page_hooks.h"
#include "support/recording_reporter.h"

namespace {

// "name start-end count" of every row, as the grid shows them (capped or not).
std::vector<std::string> shown(const AllocationRows& rows, bool capped)
{
    std::vector<std::string> lines;
    for (int r = 0; r < rows.count; ++r) {
        // allocation_cells turns a row into the grid's text cells. The tests pass true for the
        // input window and false for the output window and for moved rows, so a range past input
        // 48 shows cut at 48 only in the capped view.
        const AllocationCells c = allocation_cells(rows.rows[r], capped);
        lines.push_back(c.module + " " + c.start + "-" + c.end + " " + c.count);
    }
    return lines;
}

// Before each test the module names are fetched and both tables reset to their defaults, so a test
// sees only the modules it installs, at their default ranges.
class Allocation : public ::testing::Test {
protected:
    Allocation()
    {
        // Names come first because the rows take their text from them, and the save looks a slot
        // up by its name (see SaveFindsTheSlotByItsName).
        fetch_module_names();
        module_table_set_defaults();
    }

    // The modules installed in both tables at their defaults.
    static void install(std::initializer_list<int> slots)
    {
        // Both tables are marked because the input window fills from module_table and the output
        // window from stored_module_table (see EachWindowReadsItsOwnTable).
        for (int slot : slots) {
            module_table.entries[slot].flags |= module_installed_bit;
            stored_module_table.entries[slot].flags |= module_installed_bit;
        }
    }

    ConfigurationState state_;
    // Collects the messages a save shows; the fit tests read them through messages().
    RecordingReporter reporter_;
};

// Every module of the catalogue, slots 1 to 17, at its default range.
void install_all_seventeen()
{
    for (int slot = 1; slot < static_cast<int>(module_slot_count); ++slot) {
        module_table.entries[slot].flags |= module_installed_bit;
        stored_module_table.entries[slot].flags |= module_installed_bit;
    }
}

using Lines = std::vector<std::string>;

} // namespace

TEST_F(Allocation, InputWindowRenumbersKeypadsAndExpanderFromInputNine)
{
    // The default zero-based firsts are 8, 10 and 16, and the grid shows each one higher, so the
    // row of slot 5 starts at 17 and inputs 13 to 16 stay unused.
    install({1, 2, 5});
    fill_input_map();
    EXPECT_EQ(shown(input_allocation, true),
              (Lines{"Panel dotykowy QMV:1 9-10 2", "Panel dotykowy QMV:2 11-12 2", "Rovan-A 17-24 8"}));
    // fill_input_map selects row 1. Selections count from 1, and 0 means none (see the move
    // cases).
    EXPECT_EQ(input_allocation.selected, 1);

    // Renumbering sets the rows in slot order, unchanged here, and starts each row one past the
    // end of the row above, from input 9. The row of slot 5 moves from 17-24 to 13-20.
    renumber_input_map();
    EXPECT_EQ(shown(input_allocation, true),
              (Lines{"Panel dotykowy QMV:1 9-10 2", "Panel dotykowy QMV:2 11-12 2", "Rovan-A 13-20 8"}));
    EXPECT_EQ(module_table.entries[5].first_input, 16);   // nothing stored yet
    EXPECT_EQ(stored_module_table.entries[5].first_input, 16);

    // The save writes each row's zero-based first into both tables. The three bytes checked below
    // read 8, 10 and 12, which are the renumbered starts 9, 11 and 13 less one.
    store_input_allocation();
    for (const ModuleTable* table : {&module_table, &stored_module_table}) {
        const auto bytes = bytes_of(*table);
        EXPECT_EQ(bytes[16], 0x08);
        EXPECT_EQ(bytes[27], 0x0A);
        EXPECT_EQ(bytes[60], 0x0C);
    }
    // The save also updates input_count, which reads 48 with these modules.
    EXPECT_EQ(input_count, 48);
}

TEST_F(Allocation, InputWindowCapsTheShownRangeAtInput48)
{
    // Installing only in the working table is enough for the input window; the save below still
    // writes the stored table.
    module_table.entries[6].flags = module_installed_bit;
    module_table.entries[6].first_input = 40;   // 16 inputs from index 40
    fill_input_map();
    // Sixteen inputs from zero-based 40 would span 41 to 56. The cap cuts the shown end at 48,
    // giving a count of 48 - 40 = 8.
    EXPECT_EQ(shown(input_allocation, true), Lines{"QXx-Wisp 41-48 8"});
    store_input_allocation();
    // The cap is display only: the save keeps the real count of 16 and the first of 40, and writes
    // them into the stored table too.
    EXPECT_EQ(module_table.entries[6].input_count, 16);
    EXPECT_EQ(stored_module_table.entries[6].input_count, 16);
    EXPECT_EQ(stored_module_table.entries[6].first_input, 40);
}

TEST_F(Allocation, OutputRenumberWritesTheStoredTableAtOnce)
{
    install({9, 13, 14});
    // At their defaults the rows sort by first: slot 13 at 8, slot 14 at 16 and slot 9 at 24.
    fill_output_map();
    EXPECT_EQ(shown(output_allocation, false),
              (Lines{"Rovan-Bx-W:1 9-16 8", "Rovan-Bx-W:2 17-24 8", "Hub-Zanto 25-32 8"}));
    // Renumbering reorders the rows by slot (9, 13, 14) and chains them from output 9, so the row
    // that was last becomes the first.
    renumber_output_map();
    EXPECT_EQ(shown(output_allocation, false),
              (Lines{"Hub-Zanto 9-16 8", "Rovan-Bx-W:1 17-24 8", "Rovan-Bx-W:2 25-32 8"}));
    // Unlike the input renumber, this one writes the stored table at once. Its bytes now hold 8,
    // 16 and 24, while module_table keeps the defaults 24, 8 and 16.
    const auto stored = bytes_of(stored_module_table);
    EXPECT_EQ(stored[106], 0x08);
    EXPECT_EQ(stored[150], 0x10);
    EXPECT_EQ(stored[161], 0x18);
    const auto working = bytes_of(module_table);   // the window closes without "Zapisz zmiany"
    EXPECT_EQ(working[106], 0x18);
    EXPECT_EQ(working[150], 0x08);
    EXPECT_EQ(working[161], 0x10);
}

TEST_F(Allocation, EachWindowReadsItsOwnTable)
{
    // Each module sits in one table only, so its row appears only in the window that reads that
    // table. Slot 13 has outputs but is in the working table, which the output window does not
    // read.
    module_table.entries[5].flags = module_installed_bit;      // only the working table
    module_table.entries[13].flags = module_installed_bit;
    stored_module_table.entries[14].flags = module_installed_bit;   // only the stored one
    stored_module_table.entries[14].first_output = 30;              // past output 32: no cap
    fill_input_map();
    fill_output_map();
    EXPECT_EQ(shown(input_allocation, true), Lines{"Rovan-A 17-24 8"});
    EXPECT_EQ(shown(output_allocation, false), Lines{"Rovan-Bx-W:2 31-38 8"});
}

TEST_F(Allocation, EqualFirstsKeepSlotOrder)
{
    // The builder's inputs takes slot, first and count. Slots 12 and 3 both start at zero-based 8;
    // the tie goes to the lower slot, so slot 3 comes first.
    module_table = ModuleTableBuilder().install(12).inputs(12, 8, 4).install(3).inputs(3, 8, 2).install(1).inputs(1, 20, 2).table();
    fill_input_map();
    EXPECT_EQ(shown(input_allocation, true),
              (Lines{"Panel dotykowy QMV:3 9-10 2", "Rovan-A-W:2 9-12 4", "Panel dotykowy QMV:1 21-22 2"}));
}

TEST_F(Allocation, MovesExchangeModulesAndReChainTheRanges)
{
    // changed_from is the zero-based index of the upper row of the exchanged pair, or -1 when
    // nothing moved; the selection follows the moved row.
    struct Case { const char* name; int selected; bool up; int changed_from; int selected_after; Lines rows; };
    const Case cases[] = {
        {"row 1 down", 1, false, 0, 2,
         {"Panel dotykowy QMV:2 9-10 2", "Panel dotykowy QMV:1 11-12 2", "Rovan-A 13-20 8"}},
        {"row 3 up", 3, true, 1, 2,
         {"Panel dotykowy QMV:1 9-10 2", "Rovan-A 11-18 8", "Panel dotykowy QMV:2 19-20 2"}},
        {"first row up does nothing", 1, true, -1, 1,
         {"Panel dotykowy QMV:1 9-10 2", "Panel dotykowy QMV:2 11-12 2", "Rovan-A 17-24 8"}},
        {"last row down does nothing", 3, false, -1, 3,
         {"Panel dotykowy QMV:1 9-10 2", "Panel dotykowy QMV:2 11-12 2", "Rovan-A 17-24 8"}},
        {"a selection past the rows moves nothing", 4, true, -1, 4,
         {"Panel dotykowy QMV:1 9-10 2", "Panel dotykowy QMV:2 11-12 2", "Rovan-A 17-24 8"}},
        {"no selection moves nothing", 0, false, -1, 0,
         {"Panel dotykowy QMV:1 9-10 2", "Panel dotykowy QMV:2 11-12 2", "Rovan-A 17-24 8"}},
    };
    install({1, 2, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilling per case works because a move changes only the rows: every case after the
        // first still starts from the default order and ranges.
        fill_input_map();
        input_allocation.selected = c.selected;
        const int changed = c.up ? move_allocation_row_up(input_allocation) : move_allocation_row_down(input_allocation);
        EXPECT_EQ(changed, c.changed_from);
        EXPECT_EQ(input_allocation.selected, c.selected_after);
        // After an exchange the whole list is chained again from the top row's start, 9. In "row 1
        // down", the unmoved row of slot 5 also drops from 17-24 to 13-20.
        EXPECT_EQ(shown(input_allocation, false), c.rows);
    }
}

// Moved ranges are shown as they are; past 255 a first is stored as its low 8 bits.
TEST_F(Allocation, MovedRangesAreNotCappedAndStoreTheirLowBits)
{
    module_table = ModuleTableBuilder().install(1).inputs(1, 8, 250).install(2).inputs(2, 30, 10).install(3).inputs(3, 40, 2).table();
    stored_module_table = module_table;
    fill_input_map();
    EXPECT_EQ(shown(input_allocation, true),
              (Lines{"Panel dotykowy QMV:1 9-48 8", "Panel dotykowy QMV:2 31-40 10", "Panel dotykowy QMV:3 41-42 2"}));
    // Chained from 9, the rows become 9-18, then 19-268 for the 250-input row, then 269-270; only
    // the uncapped view shows ends past 255.
    ASSERT_EQ(move_allocation_row_down(input_allocation), 0);
    EXPECT_EQ(shown(input_allocation, false),
              (Lines{"Panel dotykowy QMV:2 9-18 10", "Panel dotykowy QMV:1 19-268 250", "Panel dotykowy QMV:3 269-270 2"}));
    // Stored firsts are zero-based: 18 for 19-268, and 268 for the third row, which keeps only its
    // low 8 bits, 268 - 256 = 12. The count of 250 is stored as it is.
    store_input_allocation();
    for (const ModuleTable* table : {&module_table, &stored_module_table}) {
        EXPECT_EQ(table->entries[2].first_input, 8);
        EXPECT_EQ(table->entries[1].first_input, 18);
        EXPECT_EQ(table->entries[3].first_input, 268 - 256);
        EXPECT_EQ(table->entries[1].input_count, 250);
    }
}

TEST_F(Allocation, AWindowWithoutRowsOnlyRecountsOnSave)
{
    RecordingIoPage page;
    fill_input_map();
    EXPECT_EQ(input_allocation.count, 0);
    // With no installed module the window has no rows, and both moves return -1.
    EXPECT_EQ(move_allocation_row_up(input_allocation), -1);
    EXPECT_EQ(move_allocation_row_down(input_allocation), -1);
    // A byte copy of the working table, so the save can be checked for leaving every byte as it
    // was.
    const std::string before(reinterpret_cast<const char*>(&module_table), sizeof module_table);
    store_input_allocation();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&module_table), sizeof module_table), before);
    // The save still triggers both tree rebuilds on the page, the output one first.
    EXPECT_EQ(page.calls, (HookCalls{"rebuild_output_tree 32 store", "rebuild_input_tree 8 store"}));
}

TEST_F(Allocation, SaveFindsTheSlotByItsName)
{
    // These texts give two entries the same name once fetch_module_names runs again.
    load_language_text("key\tpl\nIDS_452\tPanel\nIDS_454\tPanel\n");
    fetch_module_names();
    install({2});
    fill_input_map();
    // The only row is slot 2's, and its first is changed before the save.
    input_allocation.rows[0].first = 30;
    store_input_allocation();   // entry 1 bears the same name and is found first
    // The name lookup stops at entry 1, so that entry takes 30 while entry 2 keeps its default of
    // 10.
    EXPECT_EQ(module_table.entries[1].first_input, 30);
    EXPECT_EQ(module_table.entries[2].first_input, 10);
    // Restores the built-in texts so later tests see the usual names.
    reset_texts_to_builtin();
}

// A row fits when first + count is at most the side's last (48 inputs, 32 outputs). It is
// past_the_end when it starts inside but ends beyond, and no_room when its first is at or past the
// last. For example, first 40 with count 16 ends at 56, so the past-the-end text names 49–56.
struct FitCase { const char* name; AllocationSide side; int first, count; AllocationFit fit; const char* text; };
const FitCase fit_cases[] = {
    {"inputs ending at 48", AllocationSide::inputs, 40, 8, AllocationFit::fits, ""},
    {"one input at 48", AllocationSide::inputs, 47, 1, AllocationFit::fits, ""},
    {"inputs 41-56: 49-56 past the end", AllocationSide::inputs, 40, 16, AllocationFit::past_the_end,
     "Wejścia 49–56 leżą za ostatnim wejściem centrali (48) i są nieosiągalne."},
    {"inputs from 49: no room", AllocationSide::inputs, 48, 8, AllocationFit::no_room,
     "Brak miejsca: wszystkie wejścia modułu (49–56) leżą za ostatnim wejściem centrali (48)."},
    {"a moved row past 255: no room", AllocationSide::inputs, 268, 2, AllocationFit::no_room,
     "Brak miejsca: wszystkie wejścia modułu (269–270) leżą za ostatnim wejściem centrali (48)."},
    {"outputs ending at 32", AllocationSide::outputs, 24, 8, AllocationFit::fits, ""},
    {"outputs 31-38: 33-38 past the end", AllocationSide::outputs, 30, 8, AllocationFit::past_the_end,
     "Wyjścia 33–38 leżą za ostatnim wyjściem centrali (32) i są nieosiągalne."},
    {"outputs from 33: no room", AllocationSide::outputs, 32, 8, AllocationFit::no_room,
     "Brak miejsca: wszystkie wyjścia modułu (33–40) leżą za ostatnim wyjściem centrali (32)."},
    {"outputs from 41: no room", AllocationSide::outputs, 40, 8, AllocationFit::no_room,
     "Brak miejsca: wszystkie wyjścia modułu (41–48) leżą za ostatnim wyjściem centrali (32)."},
};

TEST_F(Allocation, ARowFitsWhenItEndsAtTheLastInputOrOutput)
{
    for (const FitCase& c : fit_cases) {
        SCOPED_TRACE(c.name);
        // Only first and count vary between cases; every row uses the same leading value 5.
        const AllocationRow row{5, c.first, c.count};
        EXPECT_EQ(allocation_fit(row, c.side), c.fit);
        EXPECT_EQ(allocation_fit_text(row, c.side), c.text);
    }
}

// Renumbered, the eight modules with inputs need 48 of them from input 9 on: the last input
// expander starts past input 48. It is shown as arranged, stored as arranged, and reported.
TEST_F(Allocation, AllSeventeenModulesLeaveTheLastInputExpanderNoRoom)
{
    install_all_seventeen();
    fill_input_map();
    // Chained from 9, the counts 2, 2, 2, 2, 8, 16, 8 and 8 reach input 56, so the eighth row
    // starts at 49.
    renumber_input_map();
    EXPECT_EQ(shown(input_allocation, true),
              (Lines{"Panel dotykowy QMV:1 9-10 2", "Panel dotykowy QMV:2 11-12 2", "Panel dotykowy QMV:3 13-14 2",
                     "Panel dotykowy QMV:4 15-16 2", "Rovan-A 17-24 8", "QXx-Wisp 25-40 16", "Rovan-A-W:1 41-48 8",
                     "Rovan-A-W:2 49-56 8"}));
    // Only zero-based row 7 should fail, and as no_room rather than past_the_end, because it
    // starts past 48.
    for (int r = 0; r < input_allocation.count; ++r)
        EXPECT_EQ(allocation_fit(input_allocation.rows[r], AllocationSide::inputs),
                  r == 7 ? AllocationFit::no_room : AllocationFit::fits) << "row " << r + 1;

    store_input_allocation();
    // The save keeps the arranged zero-based first, 48, in both tables even though the row does
    // not fit.
    EXPECT_EQ(module_table.entries[12].first_input, 48);   // stored as arranged
    EXPECT_EQ(stored_module_table.entries[12].first_input, 48);
    // One message for the one row that does not fit. Its line is a fixed lead naming the module,
    // followed by that row's allocation_fit_text.
    ASSERT_EQ(reporter_.messages().size(), 1u);
    EXPECT_EQ(reporter_.messages()[0].caption, "Edycja kolejności przypisania wejść");
    EXPECT_EQ(reporter_.messages()[0].line,
              "Zmiany zapisane, ale moduł Rovan-A-W:2 nie mieści się w centrali. Brak miejsca: wszystkie wejścia modułu "
              "(49–56) leżą za ostatnim wejściem centrali (48).");
}

// At their defaults the three modules with outputs end at output 32 exactly; a PLC hub that
// the panel reports with 16 outputs leaves the second output expander no room.
TEST_F(Allocation, AllSeventeenModulesFitTheOutputsUntilTheHubHasSixteen)
{
    install_all_seventeen();
    fill_output_map();
    // Counts of 8, 8 and 8 chained from 9 end at output 32 exactly, so the save reports nothing.
    renumber_output_map();
    EXPECT_EQ(shown(output_allocation, false),
              (Lines{"Hub-Zanto 9-16 8", "Rovan-Bx-W:1 17-24 8", "Rovan-Bx-W:2 25-32 8"}));
    store_output_allocation();
    EXPECT_TRUE(reporter_.messages().empty());

    // Only the stored table changes, since it is the one the output window reads. Refilling and
    // renumbering then push the last row to 33-40.
    stored_module_table.entries[9].output_count = 16;
    fill_output_map();
    renumber_output_map();
    EXPECT_EQ(shown(output_allocation, false),
              (Lines{"Hub-Zanto 9-24 16", "Rovan-Bx-W:1 25-32 8", "Rovan-Bx-W:2 33-40 8"}));
    store_output_allocation();
    // store_output_allocation writes the working table: the last row's zero-based first, 32, lands
    // in slot 14.
    EXPECT_EQ(module_table.entries[14].first_output, 32);
    ASSERT_EQ(reporter_.messages().size(), 1u);
    EXPECT_EQ(reporter_.messages()[0].caption, "Edycja kolejności przypisania wyjść");
    EXPECT_EQ(reporter_.messages()[0].line,
              "Zmiany zapisane, ale moduł Rovan-Bx-W:2 nie mieści się w centrali. Brak miejsca: wszystkie wyjścia modułu "
              "(33–40) leżą za ostatnim wyjściem centrali (32).");
}

TEST_F(Allocation, ASaveReportsEveryRowThatDoesNotFitAndNothingElse)
{
    // One row of each kind, with no renumber. Slot 1 (8, 2) fits, slot 6 (40, 16) ends past 48,
    // and slot 12 (56, 8) starts past it.
    module_table = ModuleTableBuilder().install(1).inputs(1, 8, 2).install(6).inputs(6, 40, 16).install(12).inputs(12, 56, 8).table();
    stored_module_table = module_table;
    fill_input_map();
    store_input_allocation();
    // Two messages in row order, one per row that does not fit; the fitting row adds none.
    ASSERT_EQ(reporter_.messages().size(), 2u);
    EXPECT_EQ(reporter_.messages()[0].line,
              "Zmiany zapisane, ale moduł QXx-Wisp nie mieści się w centrali. Wejścia 49–56 leżą za ostatnim "
              "wejściem centrali (48) i są nieosiągalne.");
    EXPECT_NE(reporter_.messages()[1].line.find("Rovan-A-W:2"), std::string::npos);
    EXPECT_FALSE(reporter_.messages()[1].clear);
}
