// keypad_sheet.cpp - KeypadSheet: the keypads' two tabs, the page's store and show for one keypad,
// its editor query and the two keypad commands.
#include "editor/sheets/keypad_sheet.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <span>

#include "editor/parts/form_binders.h"
#include "editor/parts/page_layout.h"
#include "editor/parts/live_grid_captions.h"
#include "panel/command_queue.h"
#include "settings/config_hub.h"
#include "settings/keypad_rules.h"
#include "settings/keypads.h"
#include "settings/tamper_zones.h"
#include "views/control_texts.h"
#include "views/dual_list.h"
#include "views/page_fit.h"

namespace {

constexpr int value_column = 1;
constexpr int name_row = 1;
constexpr int loud_alarm_row = 2;
constexpr int lcdoptions_rows = keypad_first_option_row + keypad_option_rows;   // 19
constexpr std::size_t keypad_name_characters = sizeof(KeypadSettings::name) - 1;
constexpr int loud_alarm_maximum = 60000;
constexpr int loud_alarm_step = 60;
constexpr int lcdstrefy_columns = 1 + keypad_count;   // captions, zones 1..4
constexpr int lcdstrefy_rows = 4;                     // heading, quick arming, times, state
constexpr int lcdoptions_caption_width = 270;
constexpr int lcdoptions_value_width = 150;
constexpr int lcdoptions_row_height = 24;
constexpr int lcdstrefy_caption_width = 180;
constexpr int lcdstrefy_zone_width = 72;
constexpr int output_mask_columns = 8;
constexpr int input_mask_columns = 8;   // 48 inputs in six rows: twelve to a row outgrow the sheet
constexpr int status_rows = 7;

// Both store and show return at once for an index outside 0..keypad_count-1, so a current_keypad
// of -1 or keypad_count leaves the settings and the page untouched.
bool keypad_index_valid(int k) { return k >= 0 && k < keypad_count; }

// Item j ticked for bit j, for every item of the list.
void show_mask(QListWidget* list, std::uint64_t mask)
{
    // mask_to_checklist gives one tick per list item, so bits above the list's item count are not
    // shown; the blocker keeps the ticking from emitting the list's change signals while a keypad
    // is being shown.
    const std::vector<bool> ticks = mask_to_checklist(mask, static_cast<std::size_t>(list->count()));
    const QSignalBlocker blocker(list);
    for (int j = 0; j < list->count(); ++j)
        list->item(j)->setCheckState(ticks[static_cast<std::size_t>(j)] ? Qt::Checked : Qt::Unchecked);
}

// The reverse of show_mask: item j ticked sets bit j, and at most the first 64 items count, since
// the mask is 64 bits; for a 48-item input list bits 48..63 come back clear.
std::uint64_t mask_of(const QListWidget* list)
{
    std::array<bool, 64> ticks{};
    const int items = std::min(list->count(), static_cast<int>(ticks.size()));
    for (int j = 0; j < items; ++j) ticks[static_cast<std::size_t>(j)] = list->item(j)->checkState() == Qt::Checked;
    return checklist_to_mask(std::span<const bool>(ticks.data(), static_cast<std::size_t>(items)));
}

// Widens the stored byte entries to the ints that DualList takes.
std::vector<int> values_of(const std::vector<std::uint8_t>& entries) { return {entries.begin(), entries.end()}; }

std::vector<std::uint8_t> entries_of(const std::vector<int>& values)
{
    std::vector<std::uint8_t> entries;
    // Each value is cast to a byte, so only its low eight bits are kept.
    for (const int v : values) entries.push_back(static_cast<std::uint8_t>(v));
    return entries;
}

// A check list under its caption "Tokno.<name>_label".
QListWidget* captioned_mask(QWidget* parent, QBoxLayout* column, const char* name, int items, int columns)
{
    // The caption goes above its list, and the list is left-aligned so it keeps its own width
    // instead of the column's.
    QListWidget* list = number_check_list(parent, name, items, columns);
    column->addWidget(caption_label(parent, list));
    column->addWidget(list, 0, Qt::AlignLeft);
    return list;
}

} // namespace

KeypadSheet::KeypadSheet(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Qmv"));
    // Made on the sheet, as the other module status grids are, then placed on the settings tab.
    status_grid = caption_value_grid(this, "lcdonline", status_rows);
    caption_rows(status_grid, "lcdonline");
    show_all_rows(status_grid);
    // The settings tab is added first and the display tab second, so they sit at tab indexes 0 and
    // 1.
    tabs_ = named(new QTabWidget(this), QStringLiteral("qmvtabs"));
    tabs_->addTab(build_settings_tab(), QString());
    tabs_->addTab(build_display_tab(), QString());
    page_layout(this)->addWidget(tabs_);
    // Through the page hook, as the module routines reach the page, so a test's stand-in page
    // serves both alike.
    hub.set_defaults(DefaultsSlot::keypad, [] { default_keypad_settings(true); },
                     [] { keypad_page_hook().LCDToGrid(current_keypad); });
    hub.set_show(ShowSlot::keypad, [] { keypad_page_hook().LCDToGrid(current_keypad); });
    // The shown keypad's page, then every keypad's copies of the names and general options.
    hub.set_store(StoreSlot::keypad, [] {
        keypad_page_hook().GridToLCD(current_keypad);
        refresh_keypad_copies();
    });
}

KeypadSheet::~KeypadSheet()
{
    if (keypad_page_hook_installed() && &keypad_page_hook() == this) install_keypad_page_hook(nullptr);
}

void KeypadSheet::install_page_hook()
{
    if (keypad_page_hook_installed()) return;   // a test's stand-in page stays
    install_keypad_page_hook(this);
}

QWidget* KeypadSheet::build_settings_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("qmvsettingstab"));
    set_text_key(tab, QStringLiteral("Tokno.qmvsettingstab"));
    // One column: the two grids side by side outgrow a sheet beside the module tree of a 1024-px
    // screen, and the commands with them.
    auto* column = new QVBoxLayout(tab);

    // Two columns, captions in column 0 and values in column 1; the rows above
    // keypad_first_option_row hold the heading, name and loud alarm time, and every row from it on
    // is a check box.
    options_grid = named(new SettingsGrid(2, lcdoptions_rows, tab), QStringLiteral("LCDoptions"));
    options_grid->set_fixed(1, 1);
    options_grid->horizontalHeader()->hide();
    set_row_keys(options_grid, 0, numbered_keys(QStringLiteral("Tokno.LCDoptions."), 0, lcdoptions_rows));
    // Option rows start unticked until LCDToGrid shows a keypad.
    for (int r = keypad_first_option_row; r < lcdoptions_rows; ++r) options_grid->set_check_box(value_column, r, false);
    options_grid->setColumnWidth(0, lcdoptions_caption_width);
    options_grid->setColumnWidth(value_column, lcdoptions_value_width);
    // Cells are edited only where options_editor offers an editor; everything else is a check box
    // or fixed text.
    options_grid->set_editor_query([this](int c, int r) { return options_editor(c, r); });
    options_grid->verticalHeader()->setDefaultSectionSize(lcdoptions_row_height);
    show_all_rows(options_grid);
    column->addWidget(options_grid, 0, Qt::AlignLeft);

    // Column 0 holds the row captions and columns 1..keypad_count one zone each; row 0 is the
    // heading, rows 1..3 the ticked settings.
    zone_grid = named(new SettingsGrid(lcdstrefy_columns, lcdstrefy_rows, tab), QStringLiteral("lcdstrefy"));
    zone_grid->set_fixed(1, 1);
    zone_grid->horizontalHeader()->hide();
    set_row_keys(zone_grid, 0, numbered_keys(QStringLiteral("Tokno.lcdstrefy."), 0, lcdstrefy_rows));
    // Column keys start at column 1 and number from 1, so zone z is captioned under the key
    // numbered z.
    set_column_keys(zone_grid, 1, numbered_keys(QStringLiteral("Tokno.tamperzone."), 1, keypad_count));
    zone_grid->setColumnWidth(0, lcdstrefy_caption_width);
    for (int z = 1; z < lcdstrefy_columns; ++z) {
        zone_grid->setColumnWidth(z, lcdstrefy_zone_width);
        // Every data cell is a check box, which is why the editor query below offers no editor
        // anywhere.
        for (int r = 1; r < lcdstrefy_rows; ++r) zone_grid->set_check_box(z, r, false);
    }
    zone_grid->set_editor_query([](int, int) { return CellEditor::none(); });
    zone_grid->verticalHeader()->setDefaultSectionSize(lcdoptions_row_height);
    show_all_rows(zone_grid);
    column->addWidget(zone_grid, 0, Qt::AlignLeft);

    tamper_zone = named(new QComboBox(tab), QStringLiteral("qmv_tamper_strefa"));
    // The items are tamper zones 1..tamper_zone_items followed by one last "none" item; index 0,
    // zone 1, is chosen until a keypad is shown.
    set_item_keys(tamper_zone, numbered_keys(QStringLiteral("Tokno.tamperzone."), 1, tamper_zone_items)
                                         << QStringLiteral("Tokno.qmv_tamper_strefa.none"));
    tamper_zone->setCurrentIndex(0);
    column->addWidget(caption_label(tab, tamper_zone));
    column->addWidget(tamper_zone, 0, Qt::AlignLeft);

    auto* lower = new QHBoxLayout;
    // The status grid made in the constructor is placed here, beside the command buttons, so
    // adding it to this layout moves it onto the settings tab.
    lower->addWidget(status_grid, 0, Qt::AlignTop);
    commands_group_ = named_and_captioned(new QGroupBox(tab), "qmvoptions");
    auto* buttons = new QVBoxLayout(commands_group_);
    address_screen_button = named_and_captioned(new QPushButton(commands_group_), "AdvGlassButton8");
    // Both command buttons queue the same keypad command and differ only in the request set before
    // it.
    connect(address_screen_button, &QPushButton::clicked, this, &KeypadSheet::show_address_screen);
    restart_button = named_and_captioned(new QPushButton(commands_group_), "resetqmv");
    connect(restart_button, &QPushButton::clicked, this, &KeypadSheet::restart_keypads);
    buttons->addWidget(address_screen_button);
    buttons->addWidget(restart_button);
    lower->addWidget(commands_group_, 0, Qt::AlignTop);
    lower->addStretch(1);
    column->addLayout(lower);
    column->addStretch(1);
    return tab;
}

QWidget* KeypadSheet::build_display_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("qmvdisplaytab"));
    set_text_key(tab, QStringLiteral("Tokno.qmvdisplaytab"));
    auto* row = new QHBoxLayout(tab);
    auto* column = new QVBoxLayout;
    // The output and input masks wrap into rows of eight items.
    output_mask = captioned_mask(tab, column, "outsster_mask", keypad_output_items, output_mask_columns);
    gong_mask = captioned_mask(tab, column, "gong_mask", keypad_input_items, input_mask_columns);
    backlight_mask = captioned_mask(tab, column, "backlight_mask", keypad_input_items, input_mask_columns);
    // Its column count equals its item count, so the temperature sensors sit in one row.
    temp_sensor_mask = captioned_mask(tab, column, "templista_mask", keypad_temp_items, keypad_temp_items);

    display_list = new DualList(tab, QStringLiteral("inputs_list"));
    set_text_key(display_list, QStringLiteral("Tokno.inputs_list"));
    // Each part of the dual list is keyed by its own object name, under the "Tokno." prefix.
    for (QWidget* part : std::initializer_list<QWidget*>{display_list->left_caption(), display_list->right_caption(),
                                                         display_list->to_right(), display_list->to_left()})
        set_text_key(part, QStringLiteral("Tokno.") + part->objectName());
    // Below the check lists, so the page's width is theirs.
    column->addWidget(display_list, 0, Qt::AlignLeft);
    column->addStretch(1);
    row->addLayout(column);
    row->addStretch(1);
    return tab;
}

// ----------------------------------------------------------------------------------------------
// Store and show

void KeypadSheet::GridToLCD(int k)
{
    if (!keypad_index_valid(k)) return;
    KeypadSettings& keypad = keypad_settings[k];
    // Closes any open cell editor first so the text being typed reaches the cell before it is
    // read.
    options_grid->end_editing();
    grid_cell_to_field(name_row, value_column, *options_grid, keypad.name, keypad_name_characters);   // 1
    keypad.loud_alarm_time = grid_cell_field<std::uint16_t>(loud_alarm_row, value_column, *options_grid,
                                                            keypad.loud_alarm_time);
    // Each option row is stored as a byte, 1 for ticked and 0 for not.
    for (int r = 0; r < keypad_option_rows; ++r)
        keypad.options[r] = options_grid->checked(value_column, keypad_first_option_row + r) ? 1 : 0;
    keypad.fixed_64 = keypad_fixed_value;                                                          // 2
    keypad.fixed_66 = keypad_fixed_value;
    KeypadZoneTicks ticks{};                                                                       // 3
    // Zone ticks go in row-major order from row 1 and column 1, so the cell at zone column 2, row
    // 3 lands in ticks[2][1].
    for (int r = 1; r < lcdstrefy_rows; ++r)
        for (int z = 1; z < lcdstrefy_columns; ++z)
            ticks[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(z - 1)] = zone_grid->checked(z, r);
    store_keypad_zone_ticks(ticks, keypad);
    keypad.backlight_mask = mask_of(backlight_mask);                                              // 4
    keypad.gong_mask = mask_of(gong_mask);
    // The 64-bit masks are cut down to the field widths: 32 bits for the outputs, 8 for the
    // temperature sensors.
    keypad.output_mask = static_cast<std::uint32_t>(mask_of(output_mask));
    keypad.temp_sensor_mask = static_cast<std::uint8_t>(mask_of(temp_sensor_mask));
    copy_keypad_names(keypad);                                                                     // 5, 7
    // The left list's entries are passed first and the right list's second, the reverse of
    // LCDToGrid's shown and hidden lists.
    store_keypad_display_list({entries_of(display_list->left_items()), entries_of(display_list->right_items())},
                              keypad);                                                             // 6
    copy_keypad_general_options(k, keypad);                                                        // 8
    // chosen_item is negative when nothing is chosen, and then the keypad's tamper zone is left as
    // it was.
    if (const int zone = chosen_item(tamper_zone); zone >= 0)                                // 9
        set_keypad_tamper_zone(k, static_cast<std::uint8_t>(zone));
}

void KeypadSheet::LCDToGrid(int k)
{
    if (!keypad_index_valid(k)) return;
    KeypadSettings& keypad = keypad_settings[k];
    // An incomplete keypad is completed before any field is read for the page.
    if (keypad_needs_completion(keypad)) complete_keypad_settings(k, keypad);                      // 1
    // Redraws stay off while the grids, masks and list are filled and come back on before the
    // tamper zone is shown.
    tabs_->setUpdatesEnabled(false);                                                             // 2-5: one update
    options_grid->set_cell(value_column, name_row, field_qstring(keypad.name, keypad_name_characters));
    const std::uint16_t loud_alarm = keypad.loud_alarm_time;
    options_grid->set_cell(value_column, loud_alarm_row, QString::number(loud_alarm));
    for (int r = 0; r < keypad_option_rows; ++r)
        options_grid->set_check_box(value_column, keypad_first_option_row + r, keypad.options[r] != 0);
    const KeypadZoneTicks ticks = keypad_zone_ticks(keypad);                                       // 3
    for (int r = 1; r < lcdstrefy_rows; ++r)
        for (int z = 1; z < lcdstrefy_columns; ++z)
            zone_grid->set_check_box(z, r, ticks[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(z - 1)]);
    show_mask(output_mask, keypad.output_mask);                                                  // 4
    show_mask(gong_mask, keypad.gong_mask);
    show_mask(backlight_mask, keypad.backlight_mask);
    show_mask(temp_sensor_mask, keypad.temp_sensor_mask);
    const KeypadDisplayList list = keypad_display_list(keypad);                                    // 5
    // Shown entries go to the left list and hidden ones to the right.
    display_list->set_items(values_of(list.shown), values_of(list.hidden));
    tabs_->setUpdatesEnabled(true);
    show_choice(tamper_zone, keypad_tamper_zone(k));                                         // 6
}

CellEditor KeypadSheet::options_editor(int column, int row)
{
    // Only the value column is ever edited: the name as text up to keypad_name_characters long,
    // the loud alarm time as a spin from 0 to 60000 in steps of 60; every other cell gets no
    // editor.
    if (column != value_column) return CellEditor::none();
    if (row == name_row) return CellEditor::text(static_cast<int>(keypad_name_characters));
    if (row == loud_alarm_row) return CellEditor::spin(0, loud_alarm_maximum, loud_alarm_step);
    return CellEditor::none();
}

// ----------------------------------------------------------------------------------------------
// Handlers

void KeypadSheet::restart_keypads()
{
    // The request is set first because queue_command takes keypad_request as its data, with 0 as
    // its second argument.
    set_keypad_request(keypad_restart);
    queue_command(cmd_keypads, 0, keypad_request);
}

void KeypadSheet::show_address_screen()
{
    set_keypad_request(keypad_address_screen);
    queue_command(cmd_keypads, 0, keypad_request);
}
