// module_page_test.cpp - the page "Moduły,panele QMV" on the main window: start-up, adding and
// deleting modules through the pick dialog (answered by script), the page switch between
// keypads and modules, the tree after a loaded file, a detection's take-over, the sheets with
// their status grids and tamper combos, and the store-first flag of every list rebuild.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>

#include "editor/parts/option_lists.h"
#include "editor/dialogs/pick_dialog.h"
#include "editor_fixture.h"
#include "editor/pages/modules_page.h"
#include "editor/sheets/keypad_sheet.h"
#include "image/config_image.h"
#include "image/module_catalogue.h"
#include "image/program_values.h"
#include "panel/editor_routines.h"
#include "panel/panel_commands.h"
#include "platform/qt/qt_platform.h"
#include "settings/io_totals.h"
#include "settings/keypad_rules.h"
#include "settings/keypads.h"
#include "settings/module_lists.h"
#include "settings/module_table_rules.h"
#include "settings/tamper_zones.h"
#include "support/configuration_state.h"
#include "support/module_table_builder.h"
#include "support/qt/scripted_picker.h"
#include "support/recording_page_hooks.h"
#include "support/sha256.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The captions the module tree shows for these modules; the tests find tree nodes, picker items
// and the addable list by exact match against them.
const QString keypad_1 = QStringLiteral("Panel dotykowy QMV:1");
const QString keypad_2 = QStringLiteral("Panel dotykowy QMV:2");
const QString rovan = QStringLiteral("Rovan-A");
const QString tovra = QStringLiteral("Tovra-xx");
const QString voice = QStringLiteral("Syntezer mowy Halvo-2");

// Copies count bytes starting at offset out of the packed image, so pack_config_image must run
// first and offset + count must lie inside the image.
Bytes image_bytes(std::size_t offset, std::size_t count)
{
    const auto image = bytes_of(config_image);
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(offset),
                 image.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// Builds the bytes 1, 2, …, n in order; n of zero or less gives an empty vector.
Bytes one_to(int n)
{
    Bytes b;
    for (int i = 1; i <= n; ++i) b.push_back(static_cast<std::uint8_t>(i));
    return b;
}

// Collects catalogue names for entries first through last inclusive, so (1, 17) yields the
// seventeen names the add dialog offers at start-up.
QStringList catalogue_names(int first, int last)
{
    QStringList names;
    for (int e = first; e <= last; ++e) names << qstr(module_name(e));
    return names;
}

// The main window with recording pages around it; every configuration global at program start.
struct ModulePageTest : EditorTestWithData {
    // Every configuration global starts at its program-start value for each test; the recording
    // pages log the hook calls the window makes into them.
    ConfigurationState state;
    RecordingIoPage io_page;
    StandInKeypadPage keypad_page;
    RecordingNetModulePage net_page;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ScriptedPicker> picker;

    // Program settings are installed from the data folder's ini before the window starts, so
    // start-up builds its lists from them.
    ModulePageTest()
    {
        install_program_settings(read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings);
        window = start_main_window();
        picker = std::make_unique<ScriptedPicker>(*window);
        // Each file dialog returns whatever path save_file or read_file stored last, so saving and
        // loading run without user input.
        window->run_file_dialog = [this](const FileDialogRequest&) { return file_answer; };
        // Start-up's own hook calls and reports are dropped, so each test sees only the calls its
        // actions cause.
        clear_calls();
    }
    // Resetting here destroys the window before the picker, which is built on it, and before the
    // recording pages.
    ~ModulePageTest() override { window.reset(); }

    ModulesPage& modules() const { return page_of<ModulesPage>(*window); }

    // All three pages' call logs and the reporter are emptied together, so expectations compare
    // only what came after this point.
    void clear_calls()
    {
        io_page.calls.clear();
        keypad_page.calls.clear();
        net_page.calls.clear();
        reporter.clear();
    }
    // Only top-level node texts in column 0 are read; the tree's order is kept, so tests can check
    // where a node stands.
    QStringList nodes() const
    {
        QStringList texts;
        for (int i = 0; i < modules().tree->topLevelItemCount(); ++i) texts << modules().tree->topLevelItem(i)->text(0);
        return texts;
    }
    // The caption must match exactly one node; a failed ASSERT returns from this helper only, and
    // the test then goes on without changing the selection.
    void select_node(const QString& text)
    {
        const auto found = modules().tree->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        modules().tree->setCurrentItem(found.front());
    }
    // The answer is queued before the click because clicking opens the pick dialog, and the
    // scripted picker answers it.
    void add(const QString& name)
    {
        picker->ok_with(name);
        modules().add_button->click();
    }
    // Selecting first matters: the delete button acts on the current tree item.
    void remove(const QString& name)
    {
        select_node(name);
        modules().delete_button->click();
    }
    QWidget* shown_sheet() const { return modules().sheets->currentWidget(); }
    QString path(const char* name) const { return QString::fromStdString((folder.path() / name).string()); }
    // Saves the configuration as it stands and reads it back: the structures become the file's.
    void save_file(const char* name)
    {
        file_answer = path(name);
        window->save_as_action->trigger();   // "Zapisz jako" always asks for the name
    }
    void read_file(const char* name)
    {
        file_answer = path(name);
        window->read_file_button->click();
    }

    QString file_answer;
};

} // namespace

TEST_F(ModulePageTest, StartsWithNoModuleTheIdleSheetAndSeventeenNames)
{
    // The working table's digest pins its start-up bytes, and the stored copy must match it byte
    // for byte.
    EXPECT_EQ(sha256_hex(bytes_of(module_table)), "e5db7cb2672b7e1a5ea8ca4a7630ea78fffde9d2f2bb19431e53e5144af00e56");
    EXPECT_EQ(sha256_hex(bytes_of(stored_module_table)), sha256_hex(bytes_of(module_table)));
    EXPECT_TRUE(nodes().isEmpty());
    EXPECT_EQ(shown_sheet(), modules().empty_sheet);
    EXPECT_EQ(modules().empty_sheet->findChild<QLabel*>("emptylabel")->text(), QString::fromUtf8("Brak modułów"));
    EXPECT_EQ(modules().header->text(), "");
    EXPECT_EQ(addable_modules, catalogue_names(1, 17));
    EXPECT_EQ(input_count, 8);
    // While the window lives, editor_routines() is the modules page; once the window is destroyed
    // it no longer is.
    EXPECT_NE(dynamic_cast<ModulesPage*>(&editor_routines()), nullptr);

    // Sheets 0..12 bear the names of entries 1, 5, 6, 8, 10, 16, 7, 9, 13, 14, 11, 12, 15.
    const int entries[] = {1, 5, 6, 8, 10, 16, 7, 9, 13, 14, 11, 12, 15};
    // Sheets are checked by index against catalogue entries in the listed order, e.g. sheet 2
    // carries entry 6's name.
    for (int sheet = 0; sheet < 13; ++sheet)
        EXPECT_EQ(modules().sheets->widget(sheet)->windowTitle(), qstr(module_name(entries[sheet]))) << sheet;
    EXPECT_EQ(modules().sheets->widget(0)->objectName(), "Qmv");
    // One more widget than the thirteen named sheets.
    EXPECT_EQ(modules().sheets->count(), 14);

    window.reset();
    EXPECT_EQ(dynamic_cast<ModulesPage*>(&editor_routines()), nullptr);
}

// Section DEV (200 bytes at 19297) is the default table; OPT bytes 68 and 69 carry 8 inputs
// and 32 outputs.
TEST_F(ModulePageTest, APackAfterStartUpCarriesTheDefaultTableAndTheCounts)
{
    // The byte reads below are only meaningful after packing reports this value.
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(sha256_hex(image_bytes(19297, 200)), "ced933469c2300cdd064a37b6de0f4084e5fc719d3418885305d18a2c97a42ca");
    // Counts at start-up: 0x08 = 8 inputs and 0x20 = 32 outputs.
    EXPECT_EQ(image_bytes(16237, 2), (Bytes{0x08, 0x20}));
}

// The keypads' tamper zones live in the module tables, and the stored one is what travels.
TEST_F(ModulePageTest, TheKeypadTamperZoneTravelsInThePack)
{
    // Keypad 0 lives in slot 1, and each entry spans 11 bytes, so its tamper byte is 11 × 1 + 2 =
    // 13 and lands at 19297 + 13 = 19310.
    set_keypad_tamper_zone(0, 2);
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(image_bytes(19310, 1), Bytes{0x02});   // DEV byte 13: slot 1, byte 2
    EXPECT_EQ(bytes_of(module_table)[13], 0x02);
    // The two tables get different values for slot 1, so the read shows which one it uses: it
    // returns the stored 3, not the working 1.
    stored_module_table.entries[1].tamper_zone = 3;
    module_table.entries[1].tamper_zone = 1;
    EXPECT_EQ(keypad_tamper_zone(0), 3);
}

TEST_F(ModulePageTest, AddingKeypadTwoShowsItsSheetAndFortyEightInputs)
{
    // Keypad 2 is entry 2; adding it sets its flag byte at 11 × 2 + 1 = 23 in both tables, as
    // checked below.
    add(keypad_2);
    ASSERT_EQ(picker->questions().size(), 1u);
    EXPECT_EQ(picker->questions()[0].name, "dialog");
    EXPECT_EQ(picker->questions()[0].caption, QString::fromUtf8("Dodaj moduł"));
    EXPECT_EQ(picker->questions()[0].items, catalogue_names(1, 17));

    EXPECT_EQ(nodes(), QStringList{keypad_2});
    EXPECT_EQ(modules().tree->currentItem()->text(0), keypad_2);
    EXPECT_EQ(modules().header->text(), keypad_2);
    EXPECT_EQ(shown_sheet()->objectName(), "Qmv");
    EXPECT_TRUE(page_of<KeypadSheet>(*window).status_grid->isVisibleTo(modules().sheets));
    EXPECT_EQ(current_keypad, 1);
    // The keypad adds 40 inputs to the base 8, and 0x30 = 48 is what OPT byte 68 then carries.
    EXPECT_EQ(input_count, 48);
    EXPECT_EQ(bytes_of(module_table)[23], 0x01);
    EXPECT_EQ(bytes_of(stored_module_table)[23], 0x01);
    EXPECT_FALSE(addable_modules.contains(keypad_2));
    EXPECT_EQ(picked_module_name, "");
    // Loading keypad 1 happens twice: once for the page switch and once for the rebuilt list.
    EXPECT_EQ(keypad_page.calls, (HookCalls{"LCDToGrid 1", "LCDToGrid 1"}));   // the page, then the new list

    ASSERT_EQ(pack_config_image(), 52412);
    // 39873 + 72 = 39945: the 48 shown inputs are numbered 1..48, and their count 0x30 follows at
    // 39945 + 48 = 39993.
    EXPECT_EQ(image_bytes(39945, 48), one_to(48));   // M_QMV2 at 39873: shown inputs at 72
    EXPECT_EQ(image_bytes(39993, 1), Bytes{0x30});
    EXPECT_EQ(image_bytes(16237, 1), Bytes{0x30});   // OPT byte 68

    remove(keypad_2);
    EXPECT_TRUE(nodes().isEmpty());
    EXPECT_EQ(shown_sheet(), modules().empty_sheet);
    // A removed module goes back at the end of the addable list, which is full again at 17.
    EXPECT_EQ(addable_modules.back(), keypad_2);
    EXPECT_EQ(addable_modules.size(), 17);
    EXPECT_EQ(input_count, 8);
    // Removal clears every flag of entry 2 in both the working and the stored table, not just bit
    // 0.
    EXPECT_EQ(module_table.entries[2].flags, 0);
    EXPECT_EQ(stored_module_table.entries[2].flags, 0);
}

TEST_F(ModulePageTest, PopupMenuAddsAndDeletesToo)
{
    // The popup menu holds exactly these two actions, and they do what the buttons do.
    EXPECT_EQ(modules().tree_menu->actions(), (QList<QAction*>{modules().add_action, modules().delete_action}));
    EXPECT_EQ(modules().add_action->text(), "Dodaj");
    EXPECT_EQ(modules().delete_action->text(), QString::fromUtf8("Usuń"));
    picker->ok_with(tovra);
    modules().add_action->trigger();
    EXPECT_EQ(nodes(), QStringList{tovra});
    EXPECT_EQ(shown_sheet()->objectName(), "tovrapage");
    EXPECT_EQ(input_count, 8);   // the power supply occupies no input
    modules().delete_action->trigger();
    EXPECT_TRUE(nodes().isEmpty());
    EXPECT_EQ(shown_sheet(), modules().empty_sheet);
    // With no node left there is no current item, so the delete does nothing and the addable list
    // stays at 17.
    modules().delete_action->trigger();     // nothing selected: nothing happens
    EXPECT_EQ(addable_modules.size(), 17);
}

TEST_F(ModulePageTest, DeletingANodeShowsItsNeighbour)
{
    add(rovan);
    add(tovra);
    add(keypad_1);
    select_node(rovan);
    ASSERT_EQ(shown_sheet()->objectName(), "rovanpage");
    // After the delete, a neighbour becomes current; the header and the sheet title both follow
    // whichever node that is.
    modules().delete_button->click();
    EXPECT_EQ(nodes(), (QStringList{tovra, keypad_1}));
    EXPECT_EQ(modules().header->text(), modules().tree->currentItem()->text(0));
    EXPECT_EQ(shown_sheet()->windowTitle(), modules().tree->currentItem()->text(0));
    EXPECT_EQ(addable_modules.back(), rovan);
    // Entry 5 belongs to the Rovan sheet; bit 0 of its flags follows whether it is installed.
    EXPECT_EQ(module_table.entries[5].flags & 1, 0);
}

// A pick names a module only when it was made in this dialog and is still offered.
TEST_F(ModulePageTest, OnlyAPickMadeAndAcceptedInTheDialogIsAdded)
{
    // Click "Tovra-xx", Cancel; then OK with nothing chosen.
    picker->cancel_after_click(tovra).ok_with_none();
    // The first click is cancelled after a click on Tovra; the name is set by that click, but
    // cancelling adds nothing.
    modules().add_button->click();
    EXPECT_EQ(picked_module_name, tovra.toStdString());   // the click sets it, as the dialog's own handler
    // The queued OK with nothing chosen must not fall back on the name left from the cancelled
    // dialog.
    modules().add_button->click();
    EXPECT_TRUE(nodes().isEmpty());
    // Entry 7 is the power supply's, per the sheet map further down.
    EXPECT_EQ(module_table.entries[7].flags & 1, 0);

    // A keyboard choice and OK adds.
    picker->add({{}, 2, true});
    modules().add_button->click();
    // The picker records which item the keyboard choice landed on, so the test need not know the
    // dialog's order.
    const QString chosen = picker->questions().back().chosen;
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(nodes(), QStringList{chosen});
}

// The real dialog in its own modal loop: a double click accepts, the close box cancels.
TEST_F(ModulePageTest, TheAddDialogAcceptsADoubleClickAndItsCloseBoxCancels)
{
    // The real exec replaces the scripted answer, and the dialog runs its own modal loop.
    modules().run_pick_dialog = [](PickDialog& pick) { return pick.exec() == QDialog::Accepted; };
    // Zero-delay timers tied to the dialog fire inside that modal loop, once the dialog is up.
    QTimer::singleShot(0, modules().add_dialog, [this] { modules().add_dialog->close(); });
    modules().add_button->click();
    EXPECT_TRUE(nodes().isEmpty());

    QTimer::singleShot(0, modules().add_dialog, [this] {
        QListWidget* list = modules().add_dialog->list;
        const QList<QListWidgetItem*> found = list->findItems(rovan, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QPoint at = list->visualItemRect(found.front()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // If the double click did not accept, this reject ends the loop, so the test fails on the
        // check below instead of hanging.
        if (modules().add_dialog->isVisible()) modules().add_dialog->reject();
    });
    modules().add_button->click();
    EXPECT_EQ(nodes(), QStringList{rovan});
}

TEST_F(ModulePageTest, AStaleClickInTheDetectionDialogAddsNoSecondNode)
{
    // Detection reports only entry 7; accepting it leaves picked_module_name set to Tovra.
    detected_modules = ModuleTableBuilder().detect(7).device_list();
    picker->add({{tovra}, 0, true});   // "Przepisz" after clicking "Tovra-xx"
    editor_routines().pick_detected_modules();
    ASSERT_EQ(nodes(), QStringList{tovra});
    EXPECT_EQ(picked_module_name, tovra.toStdString());

    // OK with nothing chosen must ignore that stale name, or a second Tovra node would appear; a
    // fresh pick still adds.
    picker->ok_with_none();
    modules().add_button->click();
    EXPECT_EQ(nodes(), QStringList{tovra});
    picker->ok_with(rovan);
    modules().add_button->click();
    EXPECT_EQ(nodes(), (QStringList{tovra, rovan}));
}

TEST_F(ModulePageTest, ShowingAPageStoresTheKeypadShownBeforeOnlyWhenItChanges)
{
    struct Case {
        const char* name;
        QString last, caption;
        HookCalls calls;
        const char* sheet;   // nullptr: the sheet shown before stays
        int keypad;
    };
    // Each case sets the last shown caption and current_keypad = 3, then shows a caption. Keypad N
    // is stored or loaded as index N − 1, e.g. leaving keypad 2 logs "GridToLCD 1". Nothing is
    // stored after a module or when the same keypad is shown again, and a caption with no sheet
    // leaves both the sheet and current_keypad as they were.
    const Case cases[] = {
        {"keypad to keypad", keypad_1, keypad_2, {"GridToLCD 0", "LCDToGrid 1"}, "Qmv", 1},
        {"keypad to module", keypad_2, rovan, {"GridToLCD 1"}, "rovanpage", 3},
        {"module to keypad", rovan, QStringLiteral("Panel dotykowy QMV:3"), {"LCDToGrid 2"}, "Qmv", 2},
        {"the same keypad again", keypad_2, keypad_2, {"LCDToGrid 1"}, "Qmv", 1},
        {"the voice module has no sheet", tovra, voice, {}, nullptr, 3},
        {"the empty caption matches no sheet", keypad_1, QString(), {"GridToLCD 0"}, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The power-supply sheet is shown first, so the cases whose sheet stays must still show
        // "tovrapage".
        modules().sheets->setCurrentIndex(ModulesPage::power_supply_sheet);
        shown_module_caption = c.last.toStdString();
        current_keypad = 3;
        keypad_page.calls.clear();
        modules().show_module_page(c.caption.toStdString());
        EXPECT_EQ(keypad_page.calls, c.calls);
        EXPECT_EQ(shown_sheet()->objectName(), c.sheet ? QString::fromLatin1(c.sheet) : QStringLiteral("tovrapage"));
        EXPECT_EQ(modules().header->text(), c.caption);
        EXPECT_EQ(current_keypad, c.keypad);
        EXPECT_EQ(shown_module_caption, c.caption.toStdString());
    }
}

TEST_F(ModulePageTest, ATreeNodeChosenByTheUserShowsItsPage)
{
    add(rovan);
    add(keypad_1);
    keypad_page.calls.clear();
    select_node(rovan);
    EXPECT_EQ(shown_sheet()->objectName(), "rovanpage");
    // Leaving keypad 1 for the Rovan node stores the page into keypad index 0.
    EXPECT_EQ(keypad_page.calls, HookCalls{"GridToLCD 0"});
    select_node(keypad_1);
    EXPECT_EQ(shown_sheet()->objectName(), "Qmv");
    EXPECT_EQ(modules().header->text(), keypad_1);
}

// "Nowy" resets the ranges but keeps what is installed, and does not rebuild the tree.
TEST_F(ModulePageTest, NowyKeepsInstalledModulesAndTheTree)
{
    add(keypad_1);
    // A changed range in both tables shows that Nowy resets it to 8 while bit 0 stays set and the
    // tree keeps its node.
    module_table.entries[1].first_input = 30;
    stored_module_table.entries[1].first_input = 30;
    window->new_action->trigger();
    EXPECT_EQ(module_table.entries[1].first_input, 8);
    EXPECT_EQ(stored_module_table.entries[1].first_input, 8);
    EXPECT_EQ(stored_module_table.entries[1].flags & 1, 1);
    EXPECT_EQ(nodes(), QStringList{keypad_1});
}

TEST_F(ModulePageTest, ALoadedFileDecidesTreeAddListAndSheets)
{
    add(rovan);
    save_file("rovan.tvq");
    remove(rovan);
    add(keypad_1);
    // The second file holds keypad 1 and the net module, but not Rovan.
    add(QStringLiteral("QX-NET moduł internetowy"));
    save_file("keypad.tvq");

    read_file("rovan.tvq");
    EXPECT_EQ(nodes(), QStringList{rovan});
    EXPECT_EQ(shown_sheet()->objectName(), "rovanpage");
    EXPECT_EQ(modules().header->text(), rovan);
    EXPECT_FALSE(addable_modules.contains(rovan));
    EXPECT_TRUE(addable_modules.contains(keypad_1));   // installed before, not in the file: offered again
    // 17 entries minus Rovan leave 16 offered.
    EXPECT_EQ(addable_modules.size(), 16);
    // Without a net module in the file, the net page is told 0; with one it is told 1 and then
    // fills its form.
    EXPECT_EQ(net_page.calls.back(), "show_sendmail 0");

    net_page.calls.clear();
    read_file("keypad.tvq");
    EXPECT_EQ(nodes(), (QStringList{keypad_1, QStringLiteral("QX-NET moduł internetowy")}));
    EXPECT_EQ(shown_sheet()->objectName(), "Qmv");
    // The shown keypad sheet belongs to keypad 1, so index 0 is current.
    EXPECT_EQ(current_keypad, 0);
    EXPECT_TRUE(addable_modules.contains(rovan));
    EXPECT_EQ(net_page.calls, (HookCalls{"show_sendmail 1", "net_module_to_form"}));

    // A file without modules: empty tree, idle sheet.
    for (int slot = 0; slot < 18; ++slot) stored_module_table.entries[slot].flags = 0;
    module_table = stored_module_table;
    save_file("none.tvq");
    add(tovra);
    read_file("none.tvq");
    EXPECT_TRUE(nodes().isEmpty());
    EXPECT_EQ(shown_sheet(), modules().empty_sheet);
    EXPECT_EQ(addable_modules.size(), 17);
}

// The page a load replaces is not stored into the keypad shown before: the loaded keypads stay
// as the file has them.
TEST_F(ModulePageTest, ALoadedFileKeepsItsKeypadsOverTheShownPage)
{
    add(keypad_1);
    add(keypad_2);
    // Each keypad record is filled with its own byte pattern, so the packed image shows whose data
    // landed where.
    std::memset(&keypad_settings[0], 0x11, sizeof(KeypadSettings));
    std::memset(&keypad_settings[1], 0x22, sizeof(KeypadSettings));
    show_config();   // the records on the pages, as a load leaves them; the save collects them
    save_file("keypads.tvq");
    select_node(keypad_2);                                // the page shows keypad 2
    // This edit on keypad 2's page must be lost: the load stores no page, so no GridToLCD may
    // appear.
    std::memset(&keypad_page.page, 0x77, sizeof(KeypadSettings));   // and the user edits it

    keypad_page.calls.clear();
    read_file("keypads.tvq");
    EXPECT_TRUE(std::none_of(keypad_page.calls.begin(), keypad_page.calls.end(),
                             [](const std::string& c) { return c.rfind("GridToLCD", 0) == 0; }));
    ASSERT_EQ(pack_config_image(), 52412);
    // Every collect refreshes the name copies of all keypads and writes the thermostats' heads
    // into their bytes 2578..2641.
    const auto loaded_keypad = [](std::uint8_t fill) {
        KeypadSettings record;
        std::memset(&record, fill, sizeof record);
        copy_keypad_names(record);
        Bytes keypad(2920);
        std::memcpy(keypad.data(), &record, keypad.size());
        const auto* heads = reinterpret_cast<const std::uint8_t*>(thermostats);
        std::copy(heads, heads + 32, keypad.begin() + 2578);
        std::copy(heads + 144, heads + 176, keypad.begin() + 2610);
        return keypad;
    };
    EXPECT_EQ(image_bytes(36539 + 406, 2920), loaded_keypad(0x11));
    // 39467 + 406 = 39873, the same start as M_QMV2 above.
    EXPECT_EQ(image_bytes(39467 + 406, 2920), loaded_keypad(0x22));

    // Switching keypads afterwards stores the page as usual.
    select_node(keypad_2);
    EXPECT_EQ(keypad_page.calls.back(), "LCDToGrid 1");
    EXPECT_NE(std::find(keypad_page.calls.begin(), keypad_page.calls.end(), "GridToLCD 0"), keypad_page.calls.end());
}

TEST_F(ModulePageTest, EveryRebuildByTheUserStoresTheShownRecordFirst)
{
    // A user rebuild does the output tree (32) before the input tree (48), each storing the shown
    // record first.
    const HookCalls store = {"rebuild_output_tree 32 store", "rebuild_input_tree 48 store"};
    add(keypad_1);
    EXPECT_EQ(io_page.calls, store);

    io_page.calls.clear();
    add(rovan);
    remove(rovan);
    // Add and remove each cause one full output-then-input pair.
    EXPECT_EQ(io_page.calls, (HookCalls{store[0], store[1], store[0], store[1]}));

    io_page.calls.clear();
    // Detecting entry 2 with its input range, and accepting it, counts as a user rebuild.
    detected_modules = ModuleTableBuilder().detect(2).inputs(2, 10, 2).device_list();
    picker->add({{}, 0, true});
    editor_routines().pick_detected_modules();
    EXPECT_EQ(io_page.calls, store);

    io_page.calls.clear();
    editor_routines().update_io_totals();   // the device list's recount
    EXPECT_EQ(io_page.calls, store);
}

TEST_F(ModulePageTest, ShowingAConfigurationNeverStoresTheShownRecord)
{
    add(keypad_1);
    save_file("one.tvq");
    io_page.calls.clear();
    read_file("one.tvq");
    ASSERT_FALSE(io_page.calls.empty());
    for (const std::string& call : io_page.calls) EXPECT_EQ(call.find("store"), std::string::npos) << call;

    io_page.calls.clear();
    window->new_action->trigger();
    // Nowy resets the records, rebuilds input before output with keep, and then shows the first
    // records.
    EXPECT_EQ(io_page.calls, (HookCalls{"set_record_defaults", "rebuild_input_tree 48 keep", "rebuild_output_tree 32 keep",
                                        "show_first_records"}));
}

TEST_F(ModulePageTest, DetectionOffersTheReportedModulesAndInstallsExactlyThem)
{
    add(tovra);
    // Bit 2 of the hub's flags must survive the take-over; adding bit 0 gives 0x05.
    module_table.entries[9].flags = 0x04;   // a tamper bit the take-over keeps
    detected_modules = ModuleTableBuilder().detect(1).inputs(1, 20, 2).detect(9).outputs(9, 12, 8).device_list();
    picker->add({{}, 0, true});   // "Przepisz" with nothing selected
    editor_routines().pick_detected_modules();
    // Question 0 was the add dialog for Tovra; question 1 is the detection dialog.
    ASSERT_EQ(picker->questions().size(), 2u);
    EXPECT_EQ(picker->questions()[1].name, "readedmodules");
    EXPECT_EQ(picker->questions()[1].caption, QString::fromUtf8("Moduły wykryte przez centralę"));
    // Only the reported entries are offered, in entry order: 1 (keypad 1), then 9.
    EXPECT_EQ(picker->questions()[1].items, (QStringList{keypad_1, QStringLiteral("Hub-Zanto")}));
    EXPECT_EQ(nodes(), (QStringList{keypad_1, QStringLiteral("Hub-Zanto")}));
    // The reported ranges, inputs from 20 and outputs from 12, go into both tables, and the
    // unreported power supply is uninstalled.
    for (const ModuleTable* table : {&module_table, &stored_module_table}) {
        EXPECT_EQ(table->entries[1].first_input, 20);
        EXPECT_EQ(table->entries[7].flags & 1, 0);   // the power supply was not reported
        EXPECT_EQ(table->entries[9].first_output, 12);
    }
    EXPECT_EQ(module_table.entries[9].flags, 0x05);
    EXPECT_TRUE(addable_modules.contains(tovra));
    EXPECT_EQ(shown_sheet()->objectName(), "Qmv");
}

TEST_F(ModulePageTest, DiscardedOrEmptyDetectionChangesNothing)
{
    add(tovra);
    // The digest is taken before the discarded detection, and the table must hash the same
    // afterwards.
    const std::string before = sha256_hex(bytes_of(module_table));
    detected_modules = ModuleTableBuilder().detect(5).device_list();
    picker->add({{rovan}, 0, false});   // "Porzuć"
    editor_routines().pick_detected_modules();
    EXPECT_EQ(sha256_hex(bytes_of(module_table)), before);
    EXPECT_EQ(nodes(), QStringList{tovra});

    // An empty report opens no dialog (the question count stays), sets the status line and leaves
    // the table alone.
    detected_modules = {};
    const std::size_t asked = picker->questions().size();
    editor_routines().pick_detected_modules();
    EXPECT_EQ(picker->questions().size(), asked);
    EXPECT_EQ(reporter.last_status(), QString::fromUtf8("Nie wykryto żadnego modułu !").toStdString());
    EXPECT_EQ(sha256_hex(bytes_of(module_table)), before);
}

// The status grids sit on their module's sheet and show with it; no hidden host is left.
// The keyboard goes from the page's commands to the sheet shown, then to the module tree's buttons.
TEST_F(ModulePageTest, TheKeyboardReachesEachSheetBetweenThePageCommandsAndTheTreeButtons)
{
    QList<QWidget*> order;   // the controls the keyboard reaches, in its order
    // Walks the focus chain once around, from the window back to it, keeping only widgets that
    // take focus, in tab order.
    for (QWidget* w = window->nextInFocusChain(); w != window.get(); w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus) order << w;
    const auto place_of = [&](const QString& name) {
        for (int i = 0; i < order.size(); ++i)
            if (order[i]->objectName() == name) return i;
        return -1;
    };
    // Every control on each sheet must fall after the page commands and before the tree's add
    // button.
    const int commands = place_of(QStringLiteral("identyfikuj"));
    const int tree_buttons = place_of(QStringLiteral("dodajmodul"));
    ASSERT_GE(commands, 0);
    for (const char* name : {"Qmv", "kv4page", "zantopage"}) {
        SCOPED_TRACE(name);
        const QWidget* sheet = modules().sheets->findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(sheet);
        QList<int> places;
        for (int i = 0; i < order.size(); ++i)
            if (sheet->isAncestorOf(order[i])) places << i;
        ASSERT_FALSE(places.isEmpty());
        EXPECT_GT(places.front(), commands);
        EXPECT_LT(places.back(), tree_buttons);
    }
}

TEST_F(ModulePageTest, StatusGridsLiveOnTheirSheets)
{
    struct Place { const char* control; const char* sheet; };
    const Place places[] = {
        {"lcdonline", "Qmv"},          {"peloqstat", "peloqpage"},      {"mms_status", "peloqpage"},
        {"kv4stat", "kv4page"},        {"guzika", "kv4page"},           {"guzikd", "kv4page"},
        {"tovra", "tovrapage"},        {"expo1online", "rovanco1page"}, {"expo2online", "rovanco2page"},
        {"expi1online", "rovanci1page"}, {"expi2online", "rovanci2page"},
    };
    // The window must be shown for isVisible to hold; pager row 2 opens the modules page.
    window->show();
    window->pager_list->setCurrentRow(2);
    for (const Place& p : places) {
        SCOPED_TRACE(p.control);
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(p.control));
        ASSERT_NE(control, nullptr);
        auto* sheet = modules().sheets->findChild<QWidget*>(QString::fromLatin1(p.sheet), Qt::FindDirectChildrenOnly);
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isAncestorOf(control));
        // The sheet is made current, and the tab holding the control is selected, before its
        // visibility is checked.
        modules().sheets->setCurrentWidget(sheet);
        // A control on a tab of its sheet shows with its tab.
        for (auto* tabs : sheet->findChildren<QTabWidget*>())
            for (int t = 0; t < tabs->count(); ++t)
                if (tabs->widget(t)->isAncestorOf(control)) tabs->setCurrentIndex(t);
        EXPECT_TRUE(control->isVisible());
    }
    EXPECT_EQ(window->findChild<QWidget*>("module_status_host"), nullptr);
}

TEST_F(ModulePageTest, TamperCombosAreStoredAndShownByTheHub)
{
    // Maps the catalogue entry named by each tamper combo to the sheet it must sit on.
    const std::map<int, const char*> sheet_of_entry = {
        {5, "rovanpage"}, {6, "wisppage"}, {7, "tovrapage"}, {8, "peloqpage"}, {9, "zantopage"}, {10, "kv4page"},
        {11, "rovanci1page"}, {12, "rovanci2page"}, {13, "rovanco1page"}, {14, "rovanco2page"}, {15, "qxnetpage"},
    };
    for (const TamperZoneCombo& t : tamper_zone_combos) {
        SCOPED_TRACE(std::string(t.name));
        auto* combo = window->findChild<QComboBox*>(qstr(std::string(t.name)));
        ASSERT_NE(combo, nullptr);
        // On its module's sheet; the hub's sheet shows it in its status panel.
        const auto* sheet = modules().sheets->findChild<QWidget*>(sheet_of_entry.at(t.entry), Qt::FindDirectChildrenOnly);
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isAncestorOf(combo));
        // Combos with a no-alarm item have 5 items and the others 4; the last index, 4 or 3, is
        // what gets stored.
        EXPECT_EQ(combo->count(), t.no_alarm_item ? 5 : 4);
        EXPECT_EQ(combo->itemText(combo->count() - 1), t.no_alarm_item ? "Brak alarmu" : "Strefa 4");
        auto* label = window->findChild<QLabel*>(combo->objectName() + "_label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8("Sabotaż w strefie"));
        // Picking the last item makes the expected byte depend only on no_alarm_item.
        combo->setCurrentIndex(combo->count() - 1);
    }
    save_file("zones.tvq");
    // Entry e's tamper byte is DEV byte 11 × e + 2, e.g. entry 5 at 19297 + 57 = 19354.
    for (const TamperZoneCombo& t : tamper_zone_combos)
        EXPECT_EQ(image_bytes(19297 + 11 * t.entry + 2, 1), Bytes{static_cast<std::uint8_t>(t.no_alarm_item ? 4 : 3)})
            << t.name;

    // Resetting every combo to 0 shows that the indices come back from the file, not from before.
    for (const TamperZoneCombo& t : tamper_zone_combos)
        window->findChild<QComboBox*>(qstr(std::string(t.name)))->setCurrentIndex(0);
    read_file("zones.tvq");
    for (const TamperZoneCombo& t : tamper_zone_combos)
        EXPECT_EQ(window->findChild<QComboBox*>(qstr(std::string(t.name)))->currentIndex(), t.no_alarm_item ? 4 : 3)
            << t.name;
}
