// io_pages_test.cpp - the pages "Wejścia" and "Wyjścia" in the offscreen program windows with the
// hub wired: defaults and the pinned pack, show -> store of patterned and damaged records, the
// editors, the wiring and reaction choices, moving between records, the immediate rename, the
// notification trios, copy and paste, the live views, and the faults mended (F1-F5).
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstring>
#include <functional>

#include "editor/dialogs/input_allocation_window.h"
#include "editor/parts/notification_grids.h"
#include "editor/dialogs/live_inputs_window.h"
#include "editor/dialogs/live_outputs_window.h"
#include "editor/pages/inputs_page.h"
#include "editor/pages/outputs_page.h"
#include "editor/shell/program_start.h"
#include "editor_fixture.h"
#include "editor/pages/modules_page.h"
#include "image/config_hooks.h"
#include "image/config_image.h"
#include "settings/io_records.h"
#include "settings/io_totals.h"
#include "support/configuration_state.h"
#include "support/field_text.h"
#include "support/qt/layout_check.h"
#include "support/qt/scripted_picker.h"
#include "support/qt/window_tour.h"
#include "support/sha256.h"
#include "views/live_grid.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets into the packed image. Input records are 168 bytes each, starting at 406, so input 3
// starts at 406 + 2*168 = 742. Output records are 224 bytes each, starting at 406 + 8072 = 8478.
constexpr std::size_t data_area = 406;
constexpr std::size_t input_section = data_area;
constexpr std::size_t output_section = data_area + 8072;
// The module whose addition raises the input tree from 8 to 48 nodes.
const QString keypad_1 = QStringLiteral("Panel dotykowy QMV:1");

// Copies `count` bytes from `offset` of config_image. Callers pack first so the image holds the
// current records.
Bytes image_bytes(std::size_t offset, std::size_t count)
{
    const auto image = bytes_of(config_image);
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(offset),
                 image.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

template <class T>
Bytes bytes(const T& record)
{
    const auto span = bytes_of(record);
    return {span.begin(), span.end()};
}

// Collects the texts of top-level nodes only; child nodes are skipped.
QStringList node_texts(const QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(0);
    return texts;
}

// Each test reads the program settings file from the source tree, then builds all program windows.
// It also builds a picker scripted on the main window and replaces the file dialog with
// `file_answer`.
struct IoPages : EditorTestWithData {
    ConfigurationState state;
    std::unique_ptr<ProgramWindows> program;
    std::unique_ptr<ScriptedPicker> picker;
    QString file_answer;

    IoPages()
    {
        install_program_settings(read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings);
        program = std::make_unique<ProgramWindows>();
        picker = std::make_unique<ScriptedPicker>(*main_window_instance);
        main_window_instance->run_file_dialog = [this](const FileDialogRequest&) { return file_answer; };
        main_window_instance->show();
        show_page(&in());
        // Clearing here keeps start-up statuses out of the tests' checks for an empty status list.
        reporter.clear();
    }
    // The program windows are destroyed in the body, before the picker and the remaining members
    // are destroyed.
    ~IoPages() override { program.reset(); }

    // The accessors go through the global main window. page_of aborts the test if a page is
    // missing or duplicated.
    static MainWindow& w() { return *main_window_instance; }
    static InputsPage& in() { return page_of<InputsPage>(*main_window_instance); }
    static OutputsPage& out() { return page_of<OutputsPage>(*main_window_instance); }
    static SettingsGrid* inputs() { return in().grid; }
    static SettingsGrid* outputs() { return out().grid; }

    // Selects the pager row whose page contains `page`. If no page contains it, the selection
    // stays as it was.
    static void show_page(QWidget* page)
    {
        for (int i = 0; i < main_window_instance->pager_pages->count(); ++i)
            if (main_window_instance->pager_pages->widget(i)->isAncestorOf(page)) main_window_instance->pager_list->setCurrentRow(i);
    }

    // Opens the cell's editor with F2 and returns the first visible editor of type Editor among
    // the viewport's direct children, skipping hidden ones. It returns nullptr when the cell opens
    // no editor of that type; the row-0 checks rely on this.
    template <typename Editor> static Editor* open(SettingsGrid* grid, int column, int row)
    {
        show_page(grid);
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid, Qt::Key_F2);
        for (Editor* e : grid->viewport()->findChildren<Editor*>(QString(), Qt::FindDirectChildrenOnly))
            if (e->isVisible()) return e;
        return nullptr;
    }
    static void commit(QWidget* editor)
    {
        // Enter commits, and processEvents then lets queued reactions to the commit run before the
        // test looks at the result.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Types into the text editor of (1, row); Enter commits unless `enter` is false.
    static void type_text(SettingsGrid* grid, int row, const QString& text, bool enter = true)
    {
        auto* line = open<QLineEdit>(grid, 1, row);
        ASSERT_NE(line, nullptr) << "no text editor in row " << row;
        // Selecting everything first makes the typed text replace the old value instead of adding
        // to it.
        line->selectAll();
        QTest::keyClicks(line, text);
        if (enter) commit(line);
    }
    static void type_number(SettingsGrid* grid, int row, int value)
    {
        auto* spin = open<QSpinBox>(grid, 1, row);
        ASSERT_NE(spin, nullptr) << "no spin editor in row " << row;
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value));
        commit(spin);
    }
    // The item chosen with Home and Down in the list editor of (1, row).
    static void choose(SettingsGrid* grid, int row, int item)
    {
        auto* combo = open<QComboBox>(grid, 1, row);
        ASSERT_NE(combo, nullptr) << "no list editor in row " << row;
        // Home and then `item` presses of Down choose by position: an `item` of 5 picks the sixth
        // entry.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int k = 0; k < item; ++k) QTest::keyClick(combo, Qt::Key_Down);
        commit(combo);
    }
    static void tick(SettingsGrid* grid, int column, int row)
    {
        show_page(grid);
        grid->setCurrentCell(row, column);
        // Space on the current cell toggles the check box in that cell.
        QTest::keyClick(grid, Qt::Key_Space);
    }
    // `index` counts from 0, so index 4 is input 5.
    static void click_node(QTreeWidget* tree, int index) { tree->setCurrentItem(tree->topLevelItem(index)); }

    void add_module(const QString& name)
    {
        // The picker answers the modules page's add dialog with OK and `name`.
        picker->ok_with(name);
        page_of<ModulesPage>(w()).add_button->click();
    }
    QString path(const char* name) const { return QString::fromStdString((folder.path() / name).string()); }
    void save_file(const char* name)
    {
        // Saving and reading both go through the replaced file dialog, which answers with a path
        // inside the test folder.
        file_answer = path(name);
        w().save_as_action->trigger();
    }
    void read_file(const char* name)
    {
        file_answer = path(name);
        w().read_file_button->click();
    }
};

// ----------------------------------------------------------------------------------------------
// Defaults

TEST_F(IoPages, NewConfigurationListsTheDefaultsAndPacksThePinnedSections)
{
    // Checks a fresh configuration: the 8 input and 32 output default names, input 1's and output
    // 1's shown cells, current record 0, and a pack size of 52412. The two hashes fix both
    // sections byte for byte.
    const auto shows_defaults = [&](const char* when) {
        SCOPED_TRACE(when);
        QStringList inputs_expected, outputs_expected;
        for (int i = 1; i <= 8; ++i) inputs_expected << QString("%1. Wejscie %1").arg(i);
        for (int i = 1; i <= 32; ++i) outputs_expected << QString("%1. Wyjscie %1").arg(i);
        EXPECT_EQ(node_texts(in().tree), inputs_expected);
        EXPECT_EQ(node_texts(out().tree), outputs_expected);
        EXPECT_EQ(in().caption->text(), "1. Wejscie 1");
        EXPECT_EQ(out().caption->text(), "1. Wyjscie 1");
        EXPECT_EQ(inputs()->cell(1, 0), "Centrala-> I1");
        EXPECT_EQ(inputs()->cell(1, 2), "NO");
        EXPECT_EQ(inputs()->cell(1, 3), QString::fromUtf8("ZWYKŁA"));
        EXPECT_EQ(inputs()->cell(1, 4), "250");
        EXPECT_EQ(inputs()->cell(0, 4), QString::fromUtf8("Czułość [ms]"));
        EXPECT_EQ(inputs()->rowCount(), 18);
        EXPECT_TRUE(inputs()->checked(1, 9));
        EXPECT_FALSE(inputs()->checked(1, 10));
        EXPECT_EQ(outputs()->cell(1, 0), "Centrala-> O1");
        EXPECT_EQ(outputs()->cell(1, 3), "MONO");
        EXPECT_EQ(outputs()->cell(1, 4), "360");
        EXPECT_TRUE(outputs()->checked(1, 7));
        EXPECT_TRUE(outputs()->checked(1, 10));
        EXPECT_EQ(current_input, 0);
        EXPECT_EQ(current_output, 0);
        ASSERT_EQ(pack_config_image(), 52412);
        EXPECT_EQ(sha256_hex(image_bytes(input_section, 8064)),
                  "83812d14108997a30e1d1720e51644d5366206b74dc2160a29165377acff355b");
        EXPECT_EQ(sha256_hex(image_bytes(output_section, 7168)),
                  "0371ef36f522ba61b26ab37d0ce7ddd3ae6e9baa2e285538c04b7081feae4d52");
        // Offsets 428, 430 and 442 are input_section plus 22, 24 and 36: reaction, row-4 value and
        // options in the damage cases below. 0xFA is the 250 shown in row 4.
        EXPECT_EQ(image_bytes(428, 1), Bytes{0x02});
        EXPECT_EQ(image_bytes(430, 1), Bytes{0xFA});
        EXPECT_EQ(image_bytes(442, 1), Bytes{0x01});
        // Read as little-endian, 0x68 0x01 is 360, the value output 1 shows in row 4.
        EXPECT_EQ(image_bytes(8506, 2), (Bytes{0x68, 0x01}));
        EXPECT_EQ(image_bytes(8562, 1), Bytes{0x01});
        EXPECT_EQ(image_bytes(8578, 1), Bytes{0x01});
    };
    shows_defaults("start-up");

    // Edits an input name and an output value. "Nowy" (new) must then bring back exactly the same
    // defaults and the same image.
    click_node(in().tree, 4);
    type_text(inputs(), 1, "Garaz");
    type_number(outputs(), 4, 99);
    w().new_action->trigger();
    shows_defaults("Nowy");

    // Adding the module gives 48 input nodes. The ninth node gains a child naming the module's
    // first input, while the eighth node has no child.
    add_module(keypad_1);
    ASSERT_EQ(in().tree->topLevelItemCount(), 48);
    QTreeWidgetItem* ninth = in().tree->topLevelItem(8);
    EXPECT_EQ(ninth->text(0), "9. Wejscie 9");
    ASSERT_EQ(ninth->childCount(), 1);
    EXPECT_EQ(ninth->child(0)->text(0), "Panel dotykowy QMV:1 I1");
    EXPECT_EQ(in().tree->topLevelItem(7)->childCount(), 0);
}

// ----------------------------------------------------------------------------------------------
// Show -> store

TEST_F(IoPages, ShowThenStoreKeepsAPatternedRecordAndMendsTheDamagedFields)
{
    InputRecord input;
    // Every byte gets i*11+5 (wrapping at 256) before the real fields are set. Bytes that no cell
    // shows therefore hold a pattern, which must survive show and store byte for byte.
    for (std::size_t i = 0; i < sizeof input; ++i) bytes_of(input)[i] = static_cast<std::uint8_t>(i * 11 + 5);
    put_text(input.name, "Okno kuchnia");
    input.reaction = 7;
    input.wiring = 4;
    input.options = 0x0155;
    input.sensitivity = 7000;
    OutputRecord output;
    for (std::size_t i = 0; i < sizeof output; ++i) bytes_of(output)[i] = static_cast<std::uint8_t>(i * 3 + 2);
    put_text(output.name, "Brama");
    put_text(output.sms_on, "otworz");
    put_text(output.sms_off, "zamknij");
    put_text(output.dtmf_on, "11");
    put_text(output.dtmf_off, "22");
    output.kind = 0x55;
    output.sources = 0x15555;
    output.on_time = 16777215;
    output.clip_mask = 0x0101;
    output.value_98 = 0;
    output.zones[0] = 0;
    output.zones[1] = 1;
    output.zones[2] = 0;
    output.zones[3] = 1;
    output.code_required = 0;
    // Blocks as the notification grids store them: the shown fields, nothing past the text's NUL.
    for (NotificationBlock* block : {&input.violation, &input.restore, &output.on_block, &output.off_block}) {
        std::memset(block, 0, sizeof *block);
        block->sms_to = 0x81;
        put_text(block->text, "Alarm!");
    }
    input_records[0] = input;
    output_records[0] = output;
    show_config();
    ASSERT_EQ(pack_config_image(), 52412);
    // The round trip reproduces both records exactly.
    EXPECT_EQ(image_bytes(input_section, 168), bytes(input));
    EXPECT_EQ(image_bytes(output_section, 224), bytes(output));

    struct Case {
        const char* name;
        std::function<void()> damage;
        std::size_t offset;
        Bytes stored;
    };
    // Each case damages one field of record 0, then shows and packs again, and compares the bytes
    // at `offset` with what the store wrote. Earlier damage is not undone between cases.
    const Case cases[] = {
        {"reaction 12", [] { input_records[0].reaction = 12; }, input_section + 22, {0xFF, 0x00}},
        {"options FFFFFFFF, reaction 2",
         [] {
             input_records[0].reaction = 2;
             input_records[0].options = 0xFFFFFFFF;
         },
         input_section + 36, {0xFF, 0x01, 0x00, 0x00}},
        {"options FFFFFFFF, Info",
         [] {
             input_records[0].reaction = 0;
             input_records[0].options = 0xFFFFFFFF;
         },
         input_section + 36, {0xFF, 0x03, 0x00, 0x00}},
        {"wiring 9", [] { input_records[0].wiring = 9; }, input_section + 40, {0xFF}},
        {"output byte 21 F2", [] { output_records[0].kind = 0xF2; }, output_section + 21, {0xF3}},
        {"sources FFFFFFFF", [] { output_records[0].sources = 0xFFFFFFFF; }, output_section + 24,
         {0xFF, 0xFF, 0x03, 0x00}},
        {"96..99 FF FF 12 34",
         [] {
             output_records[0].clip_mask = 0xFFFF;
             output_records[0].value_98 = 0x3412;
         },
         output_section + 96, {0xFF, 0x01, 0x00, 0x00}},
        {"zone byte 7", [] { output_records[0].zones[2] = 7; }, output_section + 86, {0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        show_config();
        ASSERT_EQ(pack_config_image(), 52412);
        EXPECT_EQ(image_bytes(c.offset, c.stored.size()), c.stored);
    }
    EXPECT_TRUE(reporter.statuses().empty());
}

// ----------------------------------------------------------------------------------------------
// Editors and choices

TEST_F(IoPages, EditorsFollowTheWiringRightAfterAChoiceAndRowZeroIsFixed)
{
    // The sensitivity editor of row 4 allows 250 to 100000000 in steps of 250.
    const auto row4 = [] { return in().cell_editor(1, input_row_sensitivity); };
    EXPECT_EQ(row4().minimum, 250);
    EXPECT_EQ(row4().maximum, 100000000);
    EXPECT_EQ(row4().step, 250);

    // Wiring item 5 turns row 4 at once into an output number. Its value becomes 1, its label
    // changes, and its editor allows 1 to 32 in steps of 1.
    choose(inputs(), 2, 5);   // "Wyzwalana wyjściem"
    EXPECT_EQ(inputs()->cell(1, 2), QString::fromUtf8("Wyzwalana wyjściem"));
    EXPECT_EQ(input_records[0].wiring, 5);
    EXPECT_EQ(inputs()->cell(1, 4), "1");
    EXPECT_EQ(inputs()->cell(0, 4), QString::fromUtf8("Numer wyjścia"));
    auto* spin = open<QSpinBox>(inputs(), 1, 4);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 32);
    EXPECT_EQ(spin->singleStep(), 1);
    QTest::keyClick(spin, Qt::Key_Escape);

    // Going back to "NO" restores the sensitivity label, the value 250 and the 250 step.
    choose(inputs(), 2, 0);   // "NO"
    EXPECT_EQ(inputs()->cell(1, 4), "250");
    EXPECT_EQ(inputs()->cell(0, 4), QString::fromUtf8("Czułość [ms]"));
    spin = open<QSpinBox>(inputs(), 1, 4);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 250);
    EXPECT_EQ(spin->singleStep(), 250);
    QTest::keyClick(spin, Qt::Key_Escape);

    type_number(inputs(), 4, 4000);
    choose(inputs(), 2, 1);   // a sensitivity of 250 or more stays
    EXPECT_EQ(inputs()->cell(1, 4), "4000");

    // Row 0 of both grids opens no editor and cannot be selected. Its colours mark the grid: dark
    // green for inputs, white on blue for outputs.
    for (SettingsGrid* grid : {inputs(), outputs()}) {
        EXPECT_EQ(open<QWidget>(grid, 1, 0), nullptr) << grid->objectName().toStdString();
        EXPECT_FALSE(grid->item(0, 1)->flags().testFlag(Qt::ItemIsSelectable));
    }
    EXPECT_FALSE(in().can_edit_cell(1, 0));
    EXPECT_FALSE(out().can_click_cell(1, 0));
    EXPECT_TRUE(out().can_edit_cell(1, 4));
    EXPECT_EQ(inputs()->cell_colours(1, 0)->background, QColor(Qt::darkGreen));
    EXPECT_EQ(outputs()->cell_colours(1, 0)->background, QColor(Qt::blue));
    EXPECT_EQ(outputs()->cell_colours(1, 0)->text, QColor(Qt::white));
    EXPECT_FALSE(inputs()->cell_colours(1, 1));
    // The editor limits of three output rows: an on time of at most 16777215, 4 characters for a
    // DTMF code and 20 for an SMS text.
    EXPECT_EQ(out().cell_editor(1, output_row_time).maximum, 16777215);
    EXPECT_EQ(out().cell_editor(1, output_row_dtmf_off).max_length, 4);
    EXPECT_EQ(out().cell_editor(1, output_row_sms_on).max_length, 20);
}

TEST_F(IoPages, InfoAddsRowEighteenWithTheInputsBitAndAnotherReactionRemovesIt)
{
    // Bit 9 is set, but reaction 7 does not show row 18, so the grid starts at 18 rows.
    input_records[0].options = 0x201;
    show_config();
    EXPECT_EQ(inputs()->rowCount(), 18);
    // Choosing Info adds row 18 and ticks it from the record's bit 9, and storing keeps options
    // 0x201.
    choose(inputs(), 3, 0);   // "Info"
    ASSERT_EQ(inputs()->rowCount(), 19);
    EXPECT_EQ(inputs()->cell(0, 18), QString::fromUtf8("Nie zapisuj do pamięci zdarzeń"));
    EXPECT_TRUE(inputs()->checked(1, 18));
    collect_config();
    EXPECT_EQ(input_records[0].options, 0x201u);
    EXPECT_EQ(input_records[0].reaction, 0);

    // Another reaction removes the row and clears the bit, leaving 0x001. Returning to Info then
    // shows the box unticked until it is ticked again.
    choose(inputs(), 3, 1);   // "24H"
    EXPECT_EQ(inputs()->rowCount(), 18);
    collect_config();
    EXPECT_EQ(input_records[0].options, 0x001u);

    choose(inputs(), 3, 0);
    EXPECT_FALSE(inputs()->checked(1, 18));
    tick(inputs(), 1, 18);
    collect_config();
    EXPECT_EQ(input_records[0].options, 0x201u);
    show_config();
    EXPECT_TRUE(inputs()->checked(1, 18));
}

// ----------------------------------------------------------------------------------------------
// Moving between records

TEST_F(IoPages, MovingAwayStoresTheShownRecordFirst)
{
    // Selecting another node stores the shown record before showing the new one, so the name
    // reaches input 1's record.
    type_text(inputs(), 1, "Drzwi");
    click_node(in().tree, 2);
    EXPECT_STREQ(input_records[0].name, "Drzwi");
    EXPECT_EQ(current_input, 2);
    EXPECT_EQ(in().caption->text(), "3. Wejscie 3");
    type_number(inputs(), 5, 15);
    // The next button stores too: the quiet time typed for input 3 is in its record after the
    // move.
    in().next_button->click();
    EXPECT_EQ(input_records[2].max_quiet_time, 15);
    EXPECT_EQ(current_input, 3);
    EXPECT_EQ(in().tree->currentItem(), in().tree->topLevelItem(3));
    in().previous_button->click();
    EXPECT_EQ(current_input, 2);
    EXPECT_EQ(inputs()->cell(1, 5), "15");

    // At the last input (index 7), next stays put; at input 1, previous stays put.
    click_node(in().tree, 7);
    in().next_button->click();   // input 8 is the last of 8
    EXPECT_EQ(current_input, 7);
    click_node(in().tree, 0);
    in().previous_button->click();
    EXPECT_EQ(current_input, 0);

    add_module(keypad_1);
    show_page(&in());
    QTreeWidgetItem* child = in().tree->topLevelItem(8)->child(0);
    // Selecting the child node that names the module's input leaves the current input unchanged.
    in().tree->setCurrentItem(child);
    EXPECT_EQ(current_input, 0);   // a child node is no input

    type_text(outputs(), 1, "Syrena");
    type_number(outputs(), 4, 1200);
    out().next_button->click();
    EXPECT_EQ(current_output, 1);
    click_node(out().tree, 5);
    // Five presses from output 6 reach output 1, and the sixth does nothing. The edits made before
    // the first move were stored on the way.
    out().previous_button->click();
    out().previous_button->click();
    out().previous_button->click();
    out().previous_button->click();
    out().previous_button->click();
    out().previous_button->click();   // at 0: nothing
    EXPECT_EQ(current_output, 0);
    EXPECT_EQ(outputs()->cell(1, 1), "Syrena");
    EXPECT_EQ(outputs()->cell(1, 4), "1200");
    EXPECT_EQ(node_texts(out().tree)[0], "1. Syrena");
    EXPECT_EQ(output_records[0].on_time, 1200u);
    EXPECT_TRUE(reporter.statuses().empty());
}

TEST_F(IoPages, TypingANameRenamesCaptionTreeAndLiveViewBeforeAnyStore)
{
    click_node(in().tree, 3);
    in().live_view_button->click();
    // Typing without Enter renames the caption, the tree node and the live view at once. The
    // record still holds the default name because nothing has been stored.
    type_text(inputs(), 1, "Drzwi", false);
    EXPECT_EQ(in().caption->text(), "4. Drzwi");
    EXPECT_EQ(in().tree->topLevelItem(3)->text(0), "4. Drzwi");
    EXPECT_EQ(cell_text(online->online_wejscia, 4, 2), "Drzwi");
    EXPECT_STREQ(input_records[3].name, "Wejscie 4");

    show_page(&out());
    out().live_view_button->click();
    type_text(outputs(), 1, "Pompa", false);
    EXPECT_EQ(out().caption->text(), "1. Pompa");
    EXPECT_EQ(out().tree->topLevelItem(0)->text(0), "1. Pompa");
    EXPECT_EQ(cell_text(winouts->online_wyjscia, 1, 2), "Pompa");
}

// ----------------------------------------------------------------------------------------------
// Notification trios

TEST_F(IoPages, EachTrioShowsItsOwnSequenceAndItsBlocksSurviveASaveAndALoad)
{
    // A sequence grid stays hidden until the photos row of its own text grid is ticked. Ticking
    // one trio leaves every other trio's grid hidden.
    EXPECT_TRUE(in().restore_block->sequence->isHidden());
    tick(in().restore_block->text, 1, text_row_photos);
    EXPECT_FALSE(in().restore_block->sequence->isHidden());
    EXPECT_TRUE(in().violation_block->sequence->isHidden());
    tick(out().off_block->text, 1, text_row_photos);
    EXPECT_FALSE(out().off_block->sequence->isHidden());
    EXPECT_TRUE(out().on_block->sequence->isHidden());
    tick(out().on_block->text, 1, text_row_photos);
    EXPECT_FALSE(out().on_block->sequence->isHidden());

    // The recipient ticks and the text reach the records when the file is saved. The raw records
    // are kept for comparison after "Nowy" and the read.
    tick(in().violation_block->recipients, 2, 1);
    type_text(in().violation_block->text, 0, "Wlamanie");
    tick(out().off_block->recipients, 8, 4);
    save_file("trios.tvq");
    const Bytes input = bytes(input_records[0]);
    const Bytes output = bytes(output_records[0]);
    EXPECT_EQ(input_records[0].violation.sms_to, 0x02);
    EXPECT_STREQ(input_records[0].violation.text, "Wlamanie");
    EXPECT_EQ(output_records[0].off_block.email_to, 0x80);

    w().new_action->trigger();
    EXPECT_FALSE(in().violation_block->recipients->checked(2, 1));
    // Reading back restores the ticks, the text and the shown sequence grid, and packs to the same
    // bytes as before.
    read_file("trios.tvq");
    EXPECT_TRUE(in().violation_block->recipients->checked(2, 1));
    EXPECT_EQ(in().violation_block->text->cell(1, 0), "Wlamanie");
    EXPECT_FALSE(in().restore_block->sequence->isHidden());
    EXPECT_TRUE(out().off_block->recipients->checked(8, 4));
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(image_bytes(input_section, 168), input);
    EXPECT_EQ(image_bytes(output_section, 224), output);
}

// ----------------------------------------------------------------------------------------------
// Copy and paste

TEST_F(IoPages, PasteMovesEverythingButTheNameAndKeepsRowEighteenInStep)
{
    // F3: nothing to paste before the first copy.
    EXPECT_FALSE(in().paste_button->isEnabled());
    // Pasting before any copy is a no-op: storing afterwards leaves record 0 as it was.
    in().paste();
    const Bytes before = bytes(input_records[0]);
    collect_config();
    EXPECT_EQ(bytes(input_records[0]), before);

    // A reaction-0 clipboard onto an input without row 18 (F1).
    choose(inputs(), 3, 0);
    type_number(inputs(), 6, 30);
    tick(in().restore_block->recipients, 3, 2);
    in().copy_button->click();
    EXPECT_TRUE(in().paste_button->isEnabled());
    EXPECT_EQ(input_records[0].reaction, 0);   // copying stores the shown record first
    click_node(in().tree, 4);
    // The target input 5 has bit 9 in its record but shows 18 rows, because its reaction is not
    // Info.
    input_records[4].options |= option_not_logged;   // the target's own bit 9
    EXPECT_EQ(inputs()->rowCount(), 18);
    // Pasting brings row 18, ticked, and every field but the name. Storing then gives reaction 0,
    // time 30, options 0x201 and the restore recipient.
    in().paste_button->click();
    ASSERT_EQ(inputs()->rowCount(), 19);
    EXPECT_TRUE(inputs()->checked(1, 18));
    EXPECT_EQ(inputs()->cell(1, 1), "Wejscie 5");
    EXPECT_EQ(inputs()->cell(1, 6), "30");
    collect_config();
    EXPECT_EQ(input_records[4].reaction, 0);
    EXPECT_EQ(input_records[4].max_violation_time, 30);
    EXPECT_EQ(input_records[4].options, 0x201u);
    EXPECT_EQ(input_records[4].restore.call_to, 0x04);
    EXPECT_STREQ(input_records[4].name, "Wejscie 5");

    // A reaction-2 clipboard onto 19 rows.
    click_node(in().tree, 1);
    // Input 2 still has reaction 2 and options 0x001. Pasting it onto input 5's 19 rows removes
    // row 18 and clears bit 9.
    in().copy_button->click();
    click_node(in().tree, 4);
    ASSERT_EQ(inputs()->rowCount(), 19);
    in().paste_button->click();
    EXPECT_EQ(inputs()->rowCount(), 18);
    collect_config();
    EXPECT_EQ(input_records[4].reaction, 2);
    EXPECT_EQ(input_records[4].options, 0x001u);
}

TEST_F(IoPages, PasteMovesTheWiringSoRowFourIsEditedAsAnOutputNumber)
{
    // Input 1 gets wiring 5 and output number 3 in row 4, then is copied onto input 3, which has
    // wiring 0.
    choose(inputs(), 2, 5);
    type_number(inputs(), 4, 3);
    in().copy_button->click();
    click_node(in().tree, 2);
    EXPECT_EQ(input_records[2].wiring, 0);
    in().paste_button->click();
    auto* spin = open<QSpinBox>(inputs(), 1, 4);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->maximum(), 32);
    QTest::keyClick(spin, Qt::Key_Escape);
    collect_config();
    ASSERT_EQ(pack_config_image(), 52412);
    // Input 3's record starts at input_section + 336. The number 3 lands as four little-endian
    // bytes at +24, and the wiring 5 at +40.
    EXPECT_EQ(image_bytes(input_section + 2 * 168 + 24, 4), (Bytes{0x03, 0x00, 0x00, 0x00}));
    EXPECT_EQ(image_bytes(input_section + 2 * 168 + 40, 1), Bytes{0x05});
}

// ----------------------------------------------------------------------------------------------
// Live views

TEST_F(IoPages, LiveViewsListEveryPointWithItsPlaceAndName)
{
    in().live_view_button->click();
    EXPECT_TRUE(online->isVisible());
    // Nine rows for eight inputs; input 8 sits in row 8, with its place and its name.
    ASSERT_EQ(online->online_wejscia->rowCount(), 9);
    EXPECT_EQ(cell_text(online->online_wejscia, 8, 1), "Centrala");
    EXPECT_EQ(cell_text(online->online_wejscia, 8, 2), "Wejscie 8");

    show_page(&out());
    out().live_view_button->click();
    EXPECT_TRUE(winouts->isVisible());
    LiveIoGrid* grid = winouts->online_wyjscia;
    // Thirty-three rows for 32 outputs; each output's row is its number. The outputs view also
    // carries an on button, reached by column.
    ASSERT_EQ(grid->rowCount(), 33);
    EXPECT_EQ(cell_text(grid, 32, 0), "32");
    EXPECT_EQ(cell_text(grid, 32, 2), "Wyjscie 32");
    EXPECT_EQ(cell_text(grid, 3, 1), "Centrala");
    EXPECT_EQ(cell_text(grid, 9, 1), "");
    auto* on = qobject_cast<QPushButton*>(grid->cellWidget(3, LiveOutputsWindow::on_column));
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->text(), QString::fromUtf8("Włącz"));
}

// F4: the input view was sized for 8 inputs; renaming input 30 writes nothing past its rows, and
// the next press shows all 49 with the new name.
TEST_F(IoPages, RenamingPastTheLiveViewsRowsWritesNothing)
{
    in().live_view_button->click();
    // The view has 9 rows. Renaming input 30 after the module is added must leave it at 9, while
    // the tree node still changes.
    ASSERT_EQ(online->online_wejscia->rowCount(), 9);
    add_module(keypad_1);
    show_page(&in());
    click_node(in().tree, 29);
    type_text(inputs(), 1, "Czujka", false);
    EXPECT_EQ(online->online_wejscia->rowCount(), 9);
    EXPECT_EQ(in().tree->topLevelItem(29)->text(0), "30. Czujka");
    // Once the edit has ended, the next press rebuilds the view with 49 rows. Input 30 appears
    // with its new name, and the module's first input sits in row 9.
    inputs()->end_editing();
    in().live_view_button->click();
    ASSERT_EQ(online->online_wejscia->rowCount(), 49);
    EXPECT_EQ(cell_text(online->online_wejscia, 30, 2), "Czujka");
    EXPECT_EQ(cell_text(online->online_wejscia, 9, 1), "Panel dotykowy QMV:1 I1");
}

// F5: a rebuilt list stores the shown edits outside a load and always ends on the first record.
TEST_F(IoPages, RebuildsStoreTheShownEditsOnlyOutsideALoadAndEndOnTheFirstRecord)
{
    click_node(in().tree, 5);
    type_text(inputs(), 1, "Piwnica");
    show_page(&out());
    click_node(out().tree, 5);
    type_text(outputs(), 1, "Lampa");
    // Adding a module rebuilds both lists. The typed names of inputs and outputs 6 are stored
    // first, and both pages return to record 1.
    add_module(keypad_1);
    EXPECT_STREQ(input_records[5].name, "Piwnica");
    EXPECT_STREQ(output_records[5].name, "Lampa");
    EXPECT_EQ(current_input, 0);
    EXPECT_EQ(current_output, 0);
    EXPECT_EQ(in().caption->text(), "1. Wejscie 1");
    EXPECT_EQ(inputs()->cell(1, 0), "Centrala-> I1");
    EXPECT_EQ(in().tree->currentItem(), in().tree->topLevelItem(0));

    show_page(&in());
    type_text(inputs(), 1, "Hol");
    // Queued before the click, so it can only run inside an event loop entered during the click.
    // It presses the allocation window's save button and closes the window; the typed "Hol" must
    // already be stored.
    QTimer::singleShot(0, inp_window, [] {
        inp_window->savedevicesbutton->click();
        inp_window->reject();
    });
    in().allocation_button->click();
    EXPECT_STREQ(input_records[0].name, "Hol");

    save_file("before.tvq");
    const Bytes saved_inputs = bytes(input_records[5]);
    click_node(in().tree, 5);
    type_text(inputs(), 1, "Strych");
    show_page(&out());
    click_node(out().tree, 5);
    type_text(outputs(), 1, "Pompa");
    // Reading a file stores none of the shown edits. Input 6 equals its saved bytes, output 6 is
    // back to "Lampa", and the image holds "Piwnica" with its terminating zero.
    read_file("before.tvq");
    EXPECT_EQ(bytes(input_records[5]), saved_inputs);
    EXPECT_STREQ(output_records[5].name, "Lampa");
    EXPECT_EQ(current_input, 0);
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(image_bytes(input_section + 5 * 168, 8), (Bytes{'P', 'i', 'w', 'n', 'i', 'c', 'a', 0}));

    click_node(in().tree, 5);
    type_text(inputs(), 1, "Strych");
    // "Nowy" drops the typed "Strych", and both sections hash to the defaults again.
    w().new_action->trigger();
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(sha256_hex(image_bytes(input_section, 8064)),
              "83812d14108997a30e1d1720e51644d5366206b74dc2160a29165377acff355b");
    EXPECT_EQ(sha256_hex(image_bytes(output_section, 7168)),
              "0371ef36f522ba61b26ab37d0ce7ddd3ae6e9baa2e285538c04b7081feae4d52");
}

TEST_F(IoPages, ListCellsFollowTheLanguage)
{
    // Choosing item 5 stores reaction 5. The English menu then translates the list cell and the
    // row labels while the record keeps its value.
    choose(inputs(), 3, 5);   // "OPÓŹNIONA"
    w().english_action->trigger();
    EXPECT_EQ(inputs()->cell(1, 3), "DELAYED");
    EXPECT_EQ(inputs()->cell(0, 4), "Sensitivity [ms]");
    EXPECT_EQ(inputs()->cell(0, 1), "Name");
    collect_config();
    EXPECT_EQ(input_records[0].reaction, 5);
    w().polish_action->trigger();
}

// Both pages with 48 inputs, row 18 and every sequence grid shown, and the live views at 49 and
// 33 rows, fit at the opening size and on a 1024x600 screen in both languages.
TEST_F(IoPages, FullPagesAndLiveViewsFitInBothLanguages)
{
    add_module(keypad_1);
    show_page(&in());
    choose(inputs(), 3, 0);
    for (SettingsGrid* text : {in().violation_block->text, in().restore_block->text, out().on_block->text,
                               out().off_block->text})
        tick(text, 1, text_row_photos);
    in().live_view_button->click();
    out().live_view_button->click();
    ASSERT_EQ(online->online_wejscia->rowCount(), 49);
    ASSERT_EQ(winouts->online_wyjscia->rowCount(), 33);
    std::vector<LayoutFault> faults;
    // Each language is checked at two sizes: the opening size, and the opening size bounded to
    // 1024x600. Screenshots are written to a folder named after the language and size.
    for (const bool english : {false, true}) {
        english ? w().choose_english() : w().choose_polish();
        for (const QSize size : {QSize(), QSize(1024, 600)}) {
            const QString folder = QStringLiteral("%1/%2").arg(english ? "en" : "pl", size.isValid() ? "1024x600" : "default");
            for (QWidget* window : std::initializer_list<QWidget*>{main_window_instance, online, winouts}) {
                const QSize opened = window->size();
                if (size.isValid()) window->resize(opened.boundedTo(size));
                // Only the main window is checked once per page. The two live views are checked
                // once and then leave the loop through the break.
                for (QWidget* page : std::initializer_list<QWidget*>{&in(), &out()}) {
                    if (window == main_window_instance) show_page(page);
                    settle_layout(window);
                    for (const LayoutFault& f : check_layout(window)) faults.push_back(f);
                    for (const LayoutFault& f : check_texts(window)) faults.push_back(f);
                    write_screenshots(window, folder, window->objectName() + QStringLiteral("-full-") + page->objectName());
                    if (window != main_window_instance) break;
                }
                // The window gets its opening size back before the next window or size is checked.
                window->resize(opened);
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

} // namespace
