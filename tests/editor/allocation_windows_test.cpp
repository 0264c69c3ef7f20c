// allocation_windows_test.cpp - the two allocation windows as the user meets them: opened
// modally from the input and output pages, the rows shown, moved with the arrows, renumbered and
// stored, the rows that do not fit marked and reported, and the rows dropped when the window
// closes. Each test acts inside the window's own modal loop.
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "editor/dialogs/input_allocation_window.h"
#include "editor/dialogs/output_allocation_window.h"
#include "editor/pages/inputs_page.h"
#include "editor/pages/outputs_page.h"
#include "editor/shell/program_start.h"
#include "editor_fixture.h"
#include "settings/allocation_rows.h"
#include "settings/io_totals.h"
#include "settings/module_table_rules.h"
#include "support/configuration_state.h"
#include "support/recording_page_hooks.h"
#include "views/settings_grid.h"

namespace {

using Lines = std::vector<std::string>;

// "name start-end count" of every grid row below the headings.
Lines grid_rows(const SettingsGrid& grid)
{
    Lines lines;
    // Row 0 holds the headings, so data rows start at 1. cell() takes the column first, and the
    // five columns are joined as "%1 %2 %3-%4 %5", which gives lines such as "3 Rovan-A 17-24 8".
    for (int row = 1; row < grid.rowCount(); ++row)
        lines.push_back(QStringLiteral("%1 %2 %3-%4 %5")
                            .arg(grid.cell(0, row), grid.cell(1, row), grid.cell(2, row), grid.cell(3, row), grid.cell(4, row))
                            .toStdString());
    return lines;
}

// Runs `actions` once the window's modal loop runs; a window the actions leave open fails the
// test and is closed, so no test hangs.
void act_in_window(QDialog& window, std::function<void()> actions)
{
    // A zero-delay single shot fires only once an event loop runs, so the actions run inside the
    // modal loop that the allocation button's click starts. With the window as context, the call
    // is dropped if the window is destroyed first. The window is captured by reference, so it must
    // outlive the timer.
    QTimer::singleShot(0, &window, [&window, actions = std::move(actions)] {
        actions();
        // Rejecting a window left open ends its modal loop, so the click that opened it returns
        // and the test can finish.
        if (window.isVisible()) {
            ADD_FAILURE() << window.objectName().toStdString() << " left open";
            window.reject();
        }
    });
}

// Grid rows, 1-based, whose module cell has colours of its own, and the tool tip of each row.
struct Marking {
    // Grid row numbers are 1-based, the same numbering that click_row and grid_rows use.
    std::vector<int> coloured;
    // Indexed from 0, so tips[k] belongs to grid row k + 1; tips[7] is row 8.
    Lines tips;
};
Marking marking(const SettingsGrid& grid)
{
    Marking m;
    for (int row = 1; row < grid.rowCount(); ++row) {
        // cell() and cell_colours() take the column first, while item() takes the row first; both
        // calls address column 1, the module name.
        if (grid.cell_colours(1, row)) m.coloured.push_back(row);
        m.tips.push_back(grid.item(row, 1)->toolTip().toStdString());
    }
    return m;
}

void click_row(SettingsGrid& grid, int row)
{
    // Clicks the centre of the row's name cell through the viewport, so the selection changes as
    // it would for a user and the arrows act on that row.
    const QRect cell = grid.visualRect(grid.model()->index(row, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

struct AllocationWindows : EditorTestWithData {
    ConfigurationState state;
    RecordingIoPage io_page;
    std::unique_ptr<ProgramWindows> program;

    AllocationWindows()
    {
        // The program settings from the shipped ini are installed before the windows are built, so
        // the windows read them.
        install_program_settings(read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings);
        program = std::make_unique<ProgramWindows>();
        // Drops the hook calls made while the windows were built, so only calls caused by the test
        // are checked.
        io_page.calls.clear();
    }
    // The windows are destroyed in the body, before the members and the base fixture are torn
    // down.
    ~AllocationWindows() override { program.reset(); }

    static void install_all_seventeen()
    {
        // Installs slots 1 to 17; slot 0 is left as it is.
        for (int slot = 1; slot <= 17; ++slot) install({slot});
    }

    static void install(std::initializer_list<int> installed)
    {
        for (int slot : installed) {
            // Both tables get the bit. The input save writes both tables, and the output window
            // renumbers in the stored one (see OutputRenumberStaysInTheStoredTableWhenClosed).
            module_table.entries[slot].flags |= module_installed_bit;
            stored_module_table.entries[slot].flags |= module_installed_bit;
        }
    }
};

} // namespace

TEST_F(AllocationWindows, InputWindowShowsRenumbersAndStoresTheRanges)
{
    install({1, 2, 5});
    Lines shown, renumbered;
    // The actions are queued before the allocation button's click below, which opens the window
    // and returns only once it closes. Results are copied to locals and checked afterwards,
    // because closing drops the rows.
    act_in_window(*inp_window, [&] {
        EXPECT_TRUE(inp_window->isModal());
        EXPECT_EQ(inp_window->windowTitle(), QString::fromUtf8("Edycja kolejności przypisania wejść"));
        EXPECT_EQ(inp_window->grid->cell(4, 0), QString::fromUtf8("Ilość wejść"));
        shown = grid_rows(*inp_window->grid);
        // Renumbering packs the ranges one after another from the first start, so the Rovan-A row
        // moves from 17-24 to 13-20, straight after 11-12.
        inp_window->Renumbutton->click();
        renumbered = grid_rows(*inp_window->grid);
        // Shown ranges are 1-based and stored starts are 0-based, so slot 5's 16 is the shown 17.
        EXPECT_EQ(module_table.entries[5].first_input, 16);   // nothing stored before "Zapisz zmiany"
        inp_window->savedevicesbutton->click();
        // Saving leaves the window open, and reject then closes it without a second save.
        EXPECT_TRUE(inp_window->isVisible());                 // the window stays open
        inp_window->reject();
    });
    page_of<InputsPage>(*main_window_instance).allocation_button->click();
    EXPECT_EQ(shown, (Lines{"1 Panel dotykowy QMV:1 9-10 2", "2 Panel dotykowy QMV:2 11-12 2", "3 Rovan-A 17-24 8"}));
    EXPECT_EQ(renumbered, (Lines{"1 Panel dotykowy QMV:1 9-10 2", "2 Panel dotykowy QMV:2 11-12 2", "3 Rovan-A 13-20 8"}));
    // After the save, both tables hold the renumbered starts 8, 10 and 12, which are the shown 9,
    // 11 and 13 less one.
    for (const ModuleTable* table : {&module_table, &stored_module_table}) {
        const auto bytes = bytes_of(*table);
        EXPECT_EQ(bytes[16], 0x08);
        EXPECT_EQ(bytes[27], 0x0A);
        EXPECT_EQ(bytes[60], 0x0C);
    }
    // The save runs the output hook before the input hook, even from the input window, and passes
    // "store" to each.
    EXPECT_EQ(io_page.calls, (HookCalls{"rebuild_output_tree 32 store", "rebuild_input_tree 48 store"}));
    EXPECT_EQ(input_allocation.count, 0);   // closing drops the rows
}

TEST_F(AllocationWindows, ArrowsMoveTheSelectedRowAndKeepItSelected)
{
    install({1, 2, 5});
    Lines after_down, after_up;
    int selected_after_down = 0;
    act_in_window(*inp_window, [&] {
        click_row(*inp_window->grid, 1);
        // Moving a row swaps it with its neighbour and recomputes every start. The two panels
        // trade places but keep 9-10 and 11-12, and the Rovan-A row is renumbered to 13-20.
        inp_window->downlistbutton->click();
        after_down = grid_rows(*inp_window->grid);
        // The selection follows the moved row to row 2.
        selected_after_down = inp_window->grid->currentRow();
        inp_window->downlistbutton->click();   // on to the last row
        inp_window->downlistbutton->click();   // the last row: nothing moves
        click_row(*inp_window->grid, 1);
        inp_window->uplistbutton->click();     // the first row: nothing moves
        // Only the second down moved QMV:1, taking it to the end, and the Rovan-A row rose to row
        // 2. All starts were recomputed to 9-10, 11-18 and 19-20.
        after_up = grid_rows(*inp_window->grid);
        inp_window->reject();
    });
    page_of<InputsPage>(*main_window_instance).allocation_button->click();
    EXPECT_EQ(after_down, (Lines{"1 Panel dotykowy QMV:2 9-10 2", "2 Panel dotykowy QMV:1 11-12 2", "3 Rovan-A 13-20 8"}));
    EXPECT_EQ(selected_after_down, 2);
    EXPECT_EQ(after_up, (Lines{"1 Panel dotykowy QMV:2 9-10 2", "2 Rovan-A 11-18 8", "3 Panel dotykowy QMV:1 19-20 2"}));
    EXPECT_EQ(module_table.entries[5].first_input, 16);   // closed without "Zapisz zmiany"
}

TEST_F(AllocationWindows, InputWindowCapsARangePastInput48UntilMoved)
{
    // The flags are assigned rather than or-ed in, and only the working table is set up here.
    module_table.entries[6].flags = module_installed_bit;   // 16 inputs from index 40
    module_table.entries[6].first_input = 40;
    module_table.entries[1].flags = module_installed_bit;
    module_table.entries[1].first_input = 45;
    Lines shown, moved;
    Marking shown_marks, moved_marks;
    act_in_window(*inp_window, [&] {
        shown = grid_rows(*inp_window->grid);
        shown_marks = marking(*inp_window->grid);
        click_row(*inp_window->grid, 2);
        // Before the move, the 16-input row is shown cut off at 48, as 41-48 with a count of 8,
        // ahead of the panel at 46-47. Once the panel is moved above it, the row is shown in full
        // as 43-58 with a count of 16.
        inp_window->uplistbutton->click();
        moved = grid_rows(*inp_window->grid);
        moved_marks = marking(*inp_window->grid);
        inp_window->reject();
    });
    page_of<InputsPage>(*main_window_instance).allocation_button->click();
    EXPECT_EQ(shown, (Lines{"1 QXx-Wisp 41-48 8", "2 Panel dotykowy QMV:1 46-47 2"}));
    EXPECT_EQ(moved, (Lines{"1 Panel dotykowy QMV:1 41-42 2", "2 QXx-Wisp 43-58 16"}));
    // The capped row is still marked: its inputs 49-56 do not exist.
    EXPECT_EQ(shown_marks.coloured, std::vector<int>{1});
    EXPECT_EQ(shown_marks.tips[0], "Wejścia 49–56 leżą za ostatnim wejściem centrali (48) i są nieosiągalne.");
    // The mark moves with the module to row 2, and the panel's row now has an empty tip.
    EXPECT_EQ(moved_marks.coloured, std::vector<int>{2});
    EXPECT_EQ(moved_marks.tips, (Lines{"", "Wejścia 49–58 leżą za ostatnim wejściem centrali (48) i są nieosiągalne."}));
}

TEST_F(AllocationWindows, OutputRenumberStaysInTheStoredTableWhenClosed)
{
    install({9, 13, 14});
    Lines shown;
    act_in_window(*out_window, [&] {
        EXPECT_EQ(out_window->windowTitle(), QString::fromUtf8("Edycja kolejności przypisania wyjść"));
        EXPECT_EQ(out_window->grid->cell(4, 0), QString::fromUtf8("Ilość wyjść"));
        // Renumbering lays the three modules out as 9-16, 17-24 and 25-32.
        out_window->Renumbuttono->click();
        shown = grid_rows(*out_window->grid);
        out_window->reject();
    });
    page_of<OutputsPage>(*main_window_instance).allocation_button->click();
    EXPECT_EQ(shown, (Lines{"1 Hub-Zanto 9-16 8", "2 Rovan-Bx-W:1 17-24 8", "3 Rovan-Bx-W:2 25-32 8"}));
    // Closing without a save leaves the renumbered starts 8, 16 and 24 in the stored table. The
    // working table keeps its own starts, and no page hook runs.
    const auto stored = bytes_of(stored_module_table);
    EXPECT_EQ(stored[106], 0x08);
    EXPECT_EQ(stored[150], 0x10);
    EXPECT_EQ(stored[161], 0x18);
    const auto working = bytes_of(module_table);
    EXPECT_EQ(working[106], 0x18);
    EXPECT_EQ(working[150], 0x08);
    EXPECT_EQ(working[161], 0x10);
    EXPECT_TRUE(io_page.calls.empty());
}

TEST_F(AllocationWindows, AWindowWithoutRowsOnlyRecounts)
{
    act_in_window(*out_window, [&] {
        // Only the heading row is present, so the arrows find no row to move and must do nothing.
        EXPECT_EQ(out_window->grid->rowCount(), 1);
        out_window->uplistbutton->click();
        out_window->downlistbutton->click();
        out_window->savedevicesbuttono->click();
        out_window->reject();
    });
    page_of<OutputsPage>(*main_window_instance).allocation_button->click();
    // Saving with no rows still runs both hooks. The input count is 8 here, against 48 with the
    // three modules of the first test, so each save passes freshly counted totals.
    EXPECT_EQ(io_page.calls, (HookCalls{"rebuild_output_tree 32 store", "rebuild_input_tree 8 store"}));
}

// Renumbered, the last input expander starts at input 49: its row is shown as it lies, marked,
// stored as arranged, and the save says that it does not fit.
TEST_F(AllocationWindows, InputWindowMarksAndReportsAModuleWithNoRoomLeft)
{
    install_all_seventeen();
    Lines renumbered;
    Marking shown_marks, renumbered_marks;
    std::size_t messages_before_save = 0;
    act_in_window(*inp_window, [&] {
        shown_marks = marking(*inp_window->grid);
        inp_window->Renumbutton->click();
        renumbered = grid_rows(*inp_window->grid);
        renumbered_marks = marking(*inp_window->grid);
        // Taken inside the window, so messages raised while opening and renumbering do not count
        // against the save.
        messages_before_save = reporter.messages().size();
        inp_window->savedevicesbutton->click();
        inp_window->reject();
    });
    page_of<InputsPage>(*main_window_instance).allocation_button->click();
    EXPECT_TRUE(shown_marks.coloured.empty());   // at their defaults the ranges lie within 48
    ASSERT_EQ(renumbered.size(), 8u);
    EXPECT_EQ(renumbered[6], "7 Rovan-A-W:1 41-48 8");
    // Row 7 ends exactly at 48, so row 8 starts past it. Unlike the capped row in
    // InputWindowCapsARangePastInput48UntilMoved, it is shown in full, with the "no room" tip,
    // since none of its inputs lie within 48.
    EXPECT_EQ(renumbered[7], "8 Rovan-A-W:2 49-56 8");
    EXPECT_EQ(renumbered_marks.coloured, std::vector<int>{8});
    EXPECT_EQ(renumbered_marks.tips[6], "");
    EXPECT_EQ(renumbered_marks.tips[7], "Brak miejsca: wszystkie wejścia modułu (49–56) leżą za ostatnim wejściem centrali (48).");
    // Stored as arranged: slot 12's 0-based 48 is the shown 49, in both tables.
    EXPECT_EQ(module_table.entries[12].first_input, 48);
    EXPECT_EQ(stored_module_table.entries[12].first_input, 48);
    const auto messages = reporter.messages();
    // The save adds exactly one message, which names the module and repeats its tip.
    ASSERT_EQ(messages.size(), messages_before_save + 1);
    EXPECT_EQ(messages.back().caption, "Edycja kolejności przypisania wejść");
    EXPECT_EQ(messages.back().line, "Zmiany zapisane, ale moduł Rovan-A-W:2 nie mieści się w centrali. Brak miejsca: "
                                    "wszystkie wejścia modułu (49–56) leżą za ostatnim wejściem centrali (48).");
}

// All seventeen modules at their defaults end at output 32 exactly: nothing is marked or said.
// A PLC hub with 16 outputs pushes the second output expander past output 32.
TEST_F(AllocationWindows, OutputWindowMarksOnlyARowPastOutput32)
{
    struct Case { const char* name; int hub_outputs; std::vector<int> coloured; std::size_t messages; };
    const Case cases[] = {
        {"defaults end at 32", 8, {}, 0},
        {"a hub of 16 outputs", 16, {3}, 1},
    };
    // The cases run one after another on the same fixture, and each opens the window anew after
    // setting slot 9's output count in the stored table.
    install_all_seventeen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A count of 8 keeps the defaults, which end at 32; a count of 16 pushes row 3 to 33-40.
        stored_module_table.entries[9].output_count = static_cast<std::uint8_t>(c.hub_outputs);
        Marking marks;
        std::size_t messages_before_save = 0;
        act_in_window(*out_window, [&] {
            out_window->Renumbuttono->click();
            marks = marking(*out_window->grid);
            messages_before_save = reporter.messages().size();
            out_window->savedevicesbuttono->click();
            out_window->reject();
        });
        page_of<OutputsPage>(*main_window_instance).allocation_button->click();
        EXPECT_EQ(marks.coloured, c.coloured);
        const auto messages = reporter.messages();
        ASSERT_EQ(messages.size(), messages_before_save + c.messages);
        // With no message there is no tip or stored start to check.
        if (c.messages == 0) continue;
        EXPECT_EQ(marks.tips[2], "Brak miejsca: wszystkie wyjścia modułu (33–40) leżą za ostatnim wyjściem centrali (32).");
        EXPECT_EQ(messages.back().caption, "Edycja kolejności przypisania wyjść");
        // Row 3's start is stored even though it lies past 32: the 0-based 32 is the shown 33.
        EXPECT_EQ(stored_module_table.entries[14].first_output, 32);
    }
}
