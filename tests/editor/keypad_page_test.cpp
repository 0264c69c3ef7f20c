// keypad_page_test.cpp - the touch keypads' sheet "Qmv" on the offscreen main window with the
// configuration hub wired: the defaults of a new configuration, the pinned bytes of a store,
// the tamper zone through a file (F1), the bounded copies (F2), the clamped count (F3), the
// copies of the keypads not shown (F4), the loaded records over a shown page, the round trip of
// the fixture and its hostile records, the dual list and the cell editors. Controls are found
// by name or taken from the sheet; files go through the dialogs answered by script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>

#include "editor/pages/inputs_page.h"
#include "editor_fixture.h"
#include "editor/pages/modules_page.h"
#include "editor/sheets/keypad_sheet.h"
#include "editor/sheets/radio_receiver_sheet.h"
#include "image/config_hooks.h"
#include "image/config_image.h"
#include "image/settings_file.h"
#include "panel/command_queue.h"
#include "settings/io_records.h"
#include "settings/keypad_rules.h"
#include "settings/keypads.h"
#include "support/configuration_state.h"
#include "support/image_builder.h"
#include "support/module_record_fixtures.h"
#include "support/qt/grid_typing.h"
#include "support/record_bytes.h"
#include "support/qt/scripted_picker.h"
#include "support/settings_file_builder.h"
#include "views/dual_list.h"

namespace {

const QString keypad_1 = QStringLiteral("Panel dotykowy QMV:1");
const QString keypad_2 = QStringLiteral("Panel dotykowy QMV:2");
const QString keypad_3 = QStringLiteral("Panel dotykowy QMV:3");
constexpr std::size_t dev_byte_24 = 19321;   // image offset: slot 2 of the stored table, byte 2

std::vector<int> numbers(int first, int last)
{
    std::vector<int> n;
    for (int i = first; i <= last; ++i) n.push_back(i);
    return n;
}

Bytes keypad_section(int k) { return image_section("M_QMV" + std::to_string(k + 1)); }

// The offsets at which two byte strings differ, the first ten, for a readable failure.
std::vector<std::size_t> differences(const Bytes& a, const Bytes& b)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) && at.size() < 10; ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) at.push_back(i);
    return at;
}

struct KeypadPage : EditorTestWithData {
    ConfigurationState state;
    WindowsWithRecordedBoxes boxes{reporter};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ScriptedPicker> picker;
    QString file_answer;

    KeypadPage() { start(); }
    ~KeypadPage() override { window.reset(); }
    KeypadSheet& sheet() const { return page_of<KeypadSheet>(*window); }

    void start()
    {
        window = start_main_window();
        picker = std::make_unique<ScriptedPicker>(*window);
        window->run_file_dialog = [this](const FileDialogRequest&) { return file_answer; };
        window->show();
        reveal(sheet().options_grid);
    }
    // Makes every stack around the control show it: the pager's page, the sheet, the tab.
    static void reveal(QWidget* control)
    {
        for (QWidget *child = control, *parent = control->parentWidget(); parent; child = parent, parent = parent->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(parent)) stack->setCurrentWidget(child);
    }

    void add(const QString& name)
    {
        picker->ok_with(name);
        page_of<ModulesPage>(*window).add_button->click();
    }
    void select_node(const QString& text)
    {
        const auto found = page_of<ModulesPage>(*window).tree->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        page_of<ModulesPage>(*window).tree->setCurrentItem(found.front());
    }
    QString path(const char* name) const { return QString::fromStdString((folder.path() / name).string()); }
    void save_file(const char* name)
    {
        file_answer = path(name);
        window->save_as_action->trigger();
    }
    void read_file(const char* name)
    {
        file_answer = path(name);
        window->read_file_button->click();
    }
    static Bytes packed(int k)
    {
        EXPECT_EQ(pack_config_image(), 52412);
        return keypad_section(k);
    }
    std::vector<int> shown_inputs() const { return sheet().display_list->left_items(); }
    std::vector<int> other_inputs() const { return sheet().display_list->right_items(); }
    bool option_ticked(int row) const { return sheet().options_grid->checked(1, row); }
    bool zone_ticked(int zone, int row) const { return sheet().zone_grid->checked(zone, row); }
    // Selects the left items of these values and presses "Ukryj >>".
    void move_right(std::initializer_list<int> values)
    {
        reveal(sheet().display_list);
        QListWidget* left = sheet().display_list->left();
        left->clearSelection();
        for (int row = 0; row < left->count(); ++row)
            if (std::find(values.begin(), values.end(), left->item(row)->data(Qt::UserRole).toInt()) != values.end())
                left->item(row)->setSelected(true);
        QTest::mouseClick(sheet().display_list->to_right(), Qt::LeftButton);
    }
};

} // namespace

// ----------------------------------------------------------------------------------------------
// Defaults

TEST_F(KeypadPage, NewConfigurationShowsKeypadThreeAsSpecifiedOnThePageAndInThePack)
{
    add(keypad_3);
    ASSERT_EQ(page_of<ModulesPage>(*window).sheets->currentWidget()->objectName(), "Qmv");
    EXPECT_EQ(current_keypad, 2);
    EXPECT_EQ(shown_inputs(), numbers(1, 48));
    EXPECT_TRUE(other_inputs().empty());
    for (int row = 1; row <= 3; ++row)
        for (int zone = 1; zone <= 4; ++zone)
            EXPECT_EQ(zone_ticked(zone, row), zone == 3 && row != 1) << zone << "," << row;
    for (int row = 3; row <= 18; ++row) EXPECT_EQ(option_ticked(row), row == 3 || row == 4 || row == 5 || row == 7) << row;
    EXPECT_EQ(sheet().options_grid->cell(1, 1), "");
    EXPECT_EQ(sheet().options_grid->cell(1, 2), "0");

    const Bytes third = packed(2);
    EXPECT_EQ(at(third, 24, 16), (Bytes{1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(third[60], 0x00);
    EXPECT_EQ(third[61], 0x04);
    EXPECT_EQ(third[62], 0x04);
    EXPECT_EQ(at(third, 64, 4), (Bytes{0xFA, 0x00, 0xFA, 0x00}));   // every store
    EXPECT_EQ(at(third, 72, 48), one_to(48));
    EXPECT_EQ(third[120], 0x30);
}

TEST_F(KeypadPage, NowyAfterALoadShowsTheShownKeypadsDefaults)
{
    fill_valid_module_records();
    show_config();
    ASSERT_EQ(current_keypad, 0);
    ASSERT_EQ(sheet().options_grid->cell(1, 1), "Hol");
    window->new_action->trigger();
    EXPECT_EQ(sheet().options_grid->cell(1, 1), "");
    EXPECT_EQ(sheet().options_grid->cell(1, 2), "0");
    EXPECT_EQ(shown_inputs(), numbers(1, 48));
    for (int zone = 1; zone <= 4; ++zone) {
        EXPECT_EQ(zone_ticked(zone, 2), zone == 1);
        EXPECT_EQ(zone_ticked(zone, 3), zone == 1);
        EXPECT_FALSE(zone_ticked(zone, 1));
    }
    for (int row = 3; row <= 18; ++row) EXPECT_EQ(option_ticked(row), row == 3 || row == 4 || row == 5 || row == 7) << row;
    for (QListWidget* mask : {sheet().output_mask, sheet().gong_mask, sheet().backlight_mask, sheet().temp_sensor_mask})
        for (int j = 0; j < mask->count(); ++j) EXPECT_EQ(mask->item(j)->checkState(), Qt::Unchecked) << j;
}

// ----------------------------------------------------------------------------------------------
// The store's bytes

TEST_F(KeypadPage, AStoreWritesThePinnedBytes)
{
    add(keypad_1);
    reveal(sheet().options_grid);
    ASSERT_TRUE(type_into_cell(*sheet().options_grid, 1, 2, QStringLiteral("60000")));
    ASSERT_TRUE(type_into_cell(*sheet().options_grid, 1, 1, QStringLiteral("Korytarz")));
    sheet().zone_grid->set_check_box(1, 1, true);    // "Szybkie uzbrojenie stref", zone 1
    sheet().zone_grid->set_check_box(4, 3, true);    // "Pokaż status stref", zone 4
    move_right({9, 5});
    EXPECT_EQ(other_inputs(), (std::vector<int>{5, 9}));   // in the left list's order
    sheet().gong_mask->item(47)->setCheckState(Qt::Checked);
    sheet().output_mask->item(31)->setCheckState(Qt::Checked);
    sheet().temp_sensor_mask->item(3)->setCheckState(Qt::Checked);

    const Bytes first = packed(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.data())), "Korytarz");
    EXPECT_EQ(at(first, 22, 2), (Bytes{0x60, 0xEA}));
    EXPECT_EQ(first[60], 0x01);
    EXPECT_EQ(first[61], 0x09);   // its own zone 1 and zone 4
    EXPECT_EQ(first[62], 0x01);
    EXPECT_EQ(at(first, 64, 4), (Bytes{0xFA, 0x00, 0xFA, 0x00}));
    Bytes list = {1, 2, 3, 4, 6, 7, 8};
    for (int i = 10; i <= 48; ++i) list.push_back(static_cast<std::uint8_t>(i));
    list.push_back(5);
    list.push_back(9);
    EXPECT_EQ(at(first, 72, 48), list);
    EXPECT_EQ(first[120], 0x2E);
    EXPECT_EQ(at(first, 40, 4), (Bytes{0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(at(first, 44, 8), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00}));
    EXPECT_EQ(first[2914], 0x08);
}

TEST_F(KeypadPage, CellEditorsFollowTheRows)
{
    EXPECT_EQ(sheet().options_editor(1, 1).kind, CellEditor::Kind::text);
    EXPECT_EQ(sheet().options_editor(1, 1).max_length, 20);
    const CellEditor alarm = sheet().options_editor(1, 2);
    EXPECT_EQ(alarm.kind, CellEditor::Kind::spin);
    EXPECT_EQ(alarm.minimum, 0);
    EXPECT_EQ(alarm.maximum, 60000);
    EXPECT_EQ(alarm.step, 60);
    for (int row : {0, 3, 18}) EXPECT_EQ(sheet().options_editor(1, row).kind, CellEditor::Kind::none) << row;
    EXPECT_EQ(sheet().options_editor(0, 1).kind, CellEditor::Kind::none);
    for (int row = 3; row <= 18; ++row) EXPECT_TRUE(sheet().options_grid->is_check_box(1, row)) << row;
    EXPECT_TRUE(sheet().options_grid->is_fixed(0, 5));
    EXPECT_TRUE(sheet().zone_grid->is_fixed(2, 0));
}

// A typed name longer than the keypad's 20 characters is cut by the editor; a loud-alarm time the
// spin cannot show (above 60000, not a multiple of 60) stays as stored until the user edits it.
TEST_F(KeypadPage, StoredValuesOutsideTheEditorsTravelUnchanged)
{
    keypad_settings[0].loud_alarm_time = 65001;
    show_config();
    EXPECT_EQ(sheet().options_grid->cell(1, 2), "65001");
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(at(keypad_section(0), 22, 2), (Bytes{0xE9, 0xFD}));
    reveal(sheet().options_grid);
    ASSERT_TRUE(type_into_cell(*sheet().options_grid, 1, 1, QString(25, QLatin1Char('x'))));
    EXPECT_EQ(sheet().options_grid->cell(1, 1), QString(20, QLatin1Char('x')));
}

// ----------------------------------------------------------------------------------------------
// Faults mended

// F1: the keypad's tamper zone goes into the stored table, so a file keeps it.
TEST_F(KeypadPage, TheTamperZoneSurvivesASaveNowyAndALoad)
{
    add(keypad_2);
    sheet().tamper_zone->setCurrentIndex(2);   // "Strefa 3"
    save_file("tamper.tvq");
    EXPECT_EQ(bytes_of(config_image)[dev_byte_24], 0x02);
    window->new_action->trigger();
    read_file("tamper.tvq");
    select_node(keypad_2);
    EXPECT_EQ(sheet().tamper_zone->currentText(), "Strefa 3");
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(bytes_of(config_image)[dev_byte_24], 0x02);

    // "Brak sygnalizacji" is item 4; a stored byte outside the items shows no choice and is kept.
    sheet().tamper_zone->setCurrentIndex(4);
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(bytes_of(config_image)[dev_byte_24], 0x04);
    stored_module_table.entries[2].tamper_zone = 9;
    show_config();
    select_node(keypad_2);
    EXPECT_EQ(sheet().tamper_zone->currentIndex(), -1);
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(bytes_of(config_image)[dev_byte_24], 0x09);
}

// F2: copies from unterminated or longer fields stay inside their slots.
TEST_F(KeypadPage, APageSwitchCopiesHostileNamesBounded)
{
    window.reset();
    fill_hostile_module_records();
    ASSERT_EQ(pack_config_image(), 52412);   // no window: nothing is collected
    folder.write("hostile.tvq", build_settings_file({.image = config_image}));
    const std::uint8_t mask = keypad_settings[0].temp_sensor_mask;
    start();
    read_file("hostile.tvq");
    ASSERT_EQ(page_of<ModulesPage>(*window).tree->currentItem()->text(0), keypad_1);
    EXPECT_EQ(sheet().options_grid->cell(1, 1), QString(20, QLatin1Char('N')));
    select_node(keypad_2);

    const Bytes first = bytes(keypad_settings[0]);
    Bytes zone(20, 'Z');
    zone.push_back(0);
    EXPECT_EQ(at(first, 1864, 21), zone);
    EXPECT_EQ(first[1885], fixture_reserved_byte);
    EXPECT_EQ(at(first, 2909, 5), (Bytes{0x41, 0x42, 0x43, 0x44, 0x00}));
    EXPECT_EQ(first[2914], mask);
    Bytes input(20, 'I');
    input.push_back(0);
    EXPECT_EQ(at(first, 121 + 6 * 21, 21), input);
    Bytes name(20, 'N');
    name.push_back(0);
    EXPECT_EQ(at(first, 0, 21), name);
}

// F3: a count outside 0..48 is clamped when shown, and the next store writes what the list shows.
TEST_F(KeypadPage, TheCountOfShownInputsIsClamped)
{
    struct Case {
        std::int8_t count;
        int shown;
    };
    add(keypad_1);
    for (const Case c : {Case{60, 48}, Case{48, 48}, Case{0, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(int(c.count));
        keypad_settings[0].shown_input_count = c.count;
        sheet().LCDToGrid(0);
        EXPECT_EQ(static_cast<int>(shown_inputs().size()), c.shown);
        EXPECT_EQ(shown_inputs().size() + other_inputs().size(), 48u);
        sheet().GridToLCD(0);
        EXPECT_EQ(keypad_settings[0].shown_input_count, c.shown);
        EXPECT_EQ(Bytes(keypad_settings[0].shown_inputs, keypad_settings[0].shown_inputs + 48), one_to(48));
    }
}

// F4: every collect refreshes the copies of all four keypads, not only of the one shown.
TEST_F(KeypadPage, CopiesOfTheKeypadsNotShownAreFresh)
{
    window->new_action->trigger();
    ASSERT_EQ(pack_config_image(), 52412);
    const Bytes options = image_section("OPT");
    for (std::size_t at : {74, 86, 98, 110}) EXPECT_EQ(options[at], 0x01) << at;

    add(keypad_1);
    page_of<InputsPage>(*window).select(4);   // input 5
    ASSERT_EQ(current_input, 4);
    reveal(page_of<InputsPage>(*window).grid);
    ASSERT_TRUE(type_into_cell(*page_of<InputsPage>(*window).grid, 1, input_row_name, QStringLiteral("Taras")));
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(keypad_section(2).data()) + 205), "Taras");
}

// ----------------------------------------------------------------------------------------------
// Loads and round trips

// A load replaces what the page showed: both loaded keypads survive a pack byte for byte.
TEST_F(KeypadPage, ALoadedFileKeepsBothKeypadsOverAnotherShownPage)
{
    window.reset();
    fill_valid_module_records();
    ASSERT_EQ(pack_config_image(), 52412);
    folder.write("keypads.tvq", build_settings_file({.image = config_image}));
    const Bytes loaded[] = {bytes(keypad_settings[0]), bytes(keypad_settings[1])};
    reset_configuration_globals();
    start();
    add(keypad_1);
    add(keypad_2);
    ASSERT_EQ(current_keypad, 1);
    reveal(sheet().options_grid);
    ASSERT_TRUE(type_into_cell(*sheet().options_grid, 1, 1, QStringLiteral("Inny")));
    move_right({1, 2, 3});

    read_file("keypads.tvq");
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(keypad_section(0), loaded[0]);
    EXPECT_EQ(keypad_section(1), loaded[1]);
}

// Show, collect and pack twice: the fixture's valid records come back as they were loaded.
TEST_F(KeypadPage, ValidRecordsRoundTripUnchanged)
{
    fill_valid_module_records();
    const Bytes keypads = bytes(keypad_settings);
    const Bytes kv4 = bytes(radio_receiver_settings);
    const ModuleTable modules = stored_module_table;
    show_config();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(pack_config_image(), 52412);
        show_config();
    }
    select_node(keypad_2);
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(differences(bytes(keypad_settings), keypads), std::vector<std::size_t>{});
    EXPECT_EQ(differences(bytes(radio_receiver_settings), kv4), std::vector<std::size_t>{});
    for (int slot : {1, 2, 10}) EXPECT_EQ(stored_module_table.entries[slot].tamper_zone, modules.entries[slot].tamper_zone) << slot;
}

// The hostile records: mended as decided, the rest of every record kept, nothing written past them.
TEST_F(KeypadPage, HostileRecordsEndAsDecided)
{
    fill_hostile_module_records();
    const KeypadSettings loaded[] = {keypad_settings[0], keypad_settings[1], keypad_settings[2], keypad_settings[3]};
    show_config();
    ASSERT_EQ(pack_config_image(), 52412);
    select_node(keypad_2);
    ASSERT_EQ(pack_config_image(), 52412);
    select_node(keypad_1);
    ASSERT_EQ(pack_config_image(), 52412);

    struct Case {
        const char* name;
        int keypad;
        std::size_t offset;
        Bytes expected;
    };
    Bytes twenty_n(20, 'N');
    twenty_n.push_back(0);
    const Case cases[] = {
        {"unterminated name: 20 characters and a NUL", 0, 0, twenty_n},
        {"count 60 shows and stores 48", 0, 120, {48}},
        {"count -3 shows and stores 0", 1, 120, {0}},
        {"the list entries are kept", 1, 72, at(bytes(loaded[1]), 72, 48)},
        {"keypad 3 is not shown: its byte 72 stays 0", 2, 72, {0}},
        {"reserved bytes travel", 0, 1885, Bytes(672, fixture_reserved_byte)},
        {"reserved 2915..2919", 1, 2915, Bytes(5, fixture_reserved_byte)},
        {"analog unit copy cut to 4 and a NUL", 3, 2909, {'A', 'B', 'C', 'D', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(at(bytes(keypad_settings[c.keypad]), c.offset, c.expected.size()), c.expected);
    }
    // A function or zone outside the receiver's lists shows no choice and comes back as 15.
    EXPECT_EQ(radio_receiver_settings.buttons[0].function_zone, 0x2F);   // function 7, zone 3
    EXPECT_EQ(radio_receiver_settings.buttons[1].function_zone, 0xF6);   // function 6, zone 9
    EXPECT_EQ(page_of<RadioReceiverSheet>(*window).buttons[0].function->currentIndex(), -1);
    EXPECT_EQ(page_of<RadioReceiverSheet>(*window).buttons[1].zone->currentIndex(), -1);
    EXPECT_EQ(stored_module_table.entries[10].tamper_zone, 7);           // no choice keeps the byte
}

// ----------------------------------------------------------------------------------------------
// The dual list

// A double click as the window system delivers it: press, release, double click, release.
void double_click(QListWidget* list, QPoint at)
{
    QWidget* target = list->viewport();
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                        std::pair{QEvent::MouseButtonRelease, Qt::NoButton},
                                        std::pair{QEvent::MouseButtonDblClick, Qt::LeftButton},
                                        std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

TEST_F(KeypadPage, InputsMoveByButtonsDoubleClickAndEnterAndAreNeverLost)
{
    add(keypad_1);
    reveal(sheet().display_list);
    QListWidget* left = sheet().display_list->left();
    QListWidget* right = sheet().display_list->right();
    move_right({7, 3});
    EXPECT_EQ(other_inputs(), (std::vector<int>{3, 7}));

    right->clearSelection();
    right->item(1)->setSelected(true);                             // 7
    QTest::mouseClick(sheet().display_list->to_left(), Qt::LeftButton);
    EXPECT_EQ(shown_inputs().back(), 7);                           // to the end of the other list

    left->scrollToItem(left->item(0));
    QCoreApplication::processEvents();
    const QRect first = left->visualItemRect(left->item(0));       // 1
    double_click(left, first.center());
    EXPECT_EQ(other_inputs(), (std::vector<int>{3, 1}));

    right->setFocus();
    right->clearSelection();
    right->item(0)->setSelected(true);                             // 3
    QTest::keyClick(right, Qt::Key_Return);
    EXPECT_EQ(other_inputs(), (std::vector<int>{1}));
    EXPECT_EQ(shown_inputs().back(), 3);

    std::vector<int> all = shown_inputs();
    const std::vector<int> others = other_inputs();
    all.insert(all.end(), others.begin(), others.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, numbers(1, 48));
}

TEST_F(KeypadPage, KeypadCommandsQueueTheirRequestsWithoutClearingTheQueue)
{
    struct Case {
        const char* name;
        QPushButton* button;
        std::uint8_t kind;
    };
    const Case cases[] = {{"Restart  paneli", sheet().restart_button, 0x01},
                          {"Pokaż ekran wybóru adresu", sheet().address_screen_button, 0x02}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.button->text().toStdString(), c.name);
        clear_commands();
        queue_command(cmd_status, 0);
        c.button->click();
        CommandRequestBytes request;
        ASSERT_EQ(take_command(), cmd_status);
        ASSERT_EQ(take_command(nullptr, &request), cmd_keypads);
        Bytes expected(32, 0);
        expected[0] = c.kind;
        EXPECT_EQ(Bytes(request.view().begin(), request.view().end()), expected);
    }
    clear_commands();
}
