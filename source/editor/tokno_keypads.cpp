// tokno_keypads.cpp - MainWindow, sheet "Qmv" of modulytab: the touch keypads' page with its tabs
// "Ustawienia" and "Opcje wyświetlania", the page's store and show for one keypad
// (MainWindow::GridToLCD, MainWindow::LCDToGrid), its editor query, the two keypad commands and the module
// routines' page hook. Window thread only. The rules live in settings/keypads.h and
// keypad_rules.h; binders set controls with their signals blocked.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <span>

#include "editor/parts/form_binders.h"
#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "panel/command_queue.h"
#include "settings/config_hub.h"
#include "settings/keypad_rules.h"
#include "settings/keypads.h"
#include "settings/page_hooks.h"
#include "settings/tamper_zones.h"
#include "views/control_texts.h"
#include "views/dual_list.h"
#include "views/page_fit.h"

namespace {

// The grid column that holds the editable values; column 0 of LCDoptions holds the row captions
// set from the numbered "Tokno.LCDoptions." keys.
constexpr int value_column = 1;
constexpr int name_row = 1;
constexpr int loud_alarm_row = 2;
// LCDoptions keeps the name and loud-alarm rows above keypad_first_option_row and then one
// check-box row per keypad option, so its height is the first option row plus the option rows.
constexpr int lcdoptions_rows = keypad_first_option_row + keypad_option_rows;   // 19
// One byte of KeypadSettings::name is kept back, so both the text editor's limit and the copies
// into and out of the field stop one short of the field's size.
constexpr std::size_t keypad_name_characters = sizeof(KeypadSettings::name) - 1;
// The spin editor's range 0 to 60000 in steps of 60 gives 1000 steps, and its top still fits the
// std::uint16_t loud_alarm_time that GridToLCD stores.
constexpr int loud_alarm_maximum = 60000;
constexpr int loud_alarm_step = 60;
// Column 0 holds the captions and each keypad_count column after it one tamper zone, keyed
// "Tokno.tamperzone.1" upward.
constexpr int lcdstrefy_columns = 1 + keypad_count;   // captions, zones 1..4
// Row 0 is the heading; rows 1 to 3 are check boxes that map to ticks[r - 1] in GridToLCD and
// LCDToGrid.
constexpr int lcdstrefy_rows = 4;                     // heading, quick arming, times, state
constexpr int lcdoptions_caption_width = 270;
constexpr int lcdoptions_value_width = 150;
constexpr int lcdoptions_row_height = 24;
constexpr int lcdstrefy_caption_width = 180;
constexpr int lcdstrefy_zone_width = 72;
// Column counts of the check lists: outputs in rows of 8, inputs in rows of 12, and the
// temperature list all on one row, since its column count equals its item count.
constexpr int output_mask_columns = 8;
constexpr int input_mask_columns = 12;

// What the module routines ask of the page.
class WindowKeypadPage final : public KeypadPageHook {
public:
    // Holds a reference only; install_keypad_page keeps the object in the window's keypad_page_,
    // so the hook lives as long as the window does.
    explicit WindowKeypadPage(MainWindow& window) : window_(window) {}
    void GridToLCD(int keypad) override { window_.GridToLCD(keypad); }
    void LCDToGrid(int keypad) override { window_.LCDToGrid(keypad); }

private:
    MainWindow& window_;
};

// The keypad indexes 0 to keypad_count - 1; GridToLCD and LCDToGrid do nothing for any other
// index, such as the -1 that parse_keypad_tag gives for a caption that names no keypad.
bool keypad_index_valid(int k) { return k >= 0 && k < keypad_count; }

// Item j ticked for bit j, for every item of the list.
void show_mask(QListWidget* list, std::uint64_t mask)
{
    // The signal blocker keeps the ticking from reaching the list's change handlers, so showing a
    // keypad never reads as an edit.
    const std::vector<bool> ticks = mask_to_checklist(mask, static_cast<std::size_t>(list->count()));
    const QSignalBlocker blocker(list);
    for (int j = 0; j < list->count(); ++j)
        list->item(j)->setCheckState(ticks[static_cast<std::size_t>(j)] ? Qt::Checked : Qt::Unchecked);
}

std::uint64_t mask_of(const QListWidget* list)
{
    // A mask has 64 bits, so at most the first 64 items are read; items 0 and 3 ticked give bits 0
    // and 3, that is 9.
    std::array<bool, 64> ticks{};
    const int items = std::min(list->count(), static_cast<int>(ticks.size()));
    for (int j = 0; j < items; ++j) ticks[static_cast<std::size_t>(j)] = list->item(j)->checkState() == Qt::Checked;
    return checklist_to_mask(std::span<const bool>(ticks.data(), static_cast<std::size_t>(items)));
}

// Widens the stored bytes to the ints DualList takes.
std::vector<int> values_of(const std::vector<std::uint8_t>& entries) { return {entries.begin(), entries.end()}; }

// Each value is cut to its low 8 bits by the cast, so 300 would be stored as 44; the values come
// from the lists that values_of filled.
std::vector<std::uint8_t> entries_of(const std::vector<int>& values)
{
    std::vector<std::uint8_t> entries;
    for (const int v : values) entries.push_back(static_cast<std::uint8_t>(v));
    return entries;
}

// A check list under its caption "Tokno.<name>_label".
QListWidget* captioned_mask(QWidget* parent, QBoxLayout* column, const char* name, int items, int columns)
{
    // The caption label goes above the list and the list stays left-aligned at its own width
    // rather than stretching.
    QListWidget* list = number_check_list(parent, name, items, columns);
    column->addWidget(caption_label(parent, list));
    column->addWidget(list, 0, Qt::AlignLeft);
    return list;
}

} // namespace

// ----------------------------------------------------------------------------------------------
// The sheet

void MainWindow::build_keypad_sheet()
{
    // modulytab and its sheets must already exist, so build_module_sheets has to run before this.
    QWidget* sheet = modulytab->widget(keypad_sheet);
    qmvtabs = named(new QTabWidget(sheet), QStringLiteral("qmvtabs"));
    // Both tabs get empty text here; their captions come from the text keys set on the tab widgets
    // in the two tab builders.
    qmvtabs->addTab(build_keypad_settings_tab(), QString());
    qmvtabs->addTab(build_keypad_display_tab(), QString());
    page_layout(sheet)->addWidget(qmvtabs);
}

QWidget* MainWindow::build_keypad_settings_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("qmvsettingstab"));
    set_text_key(tab, QStringLiteral("Tokno.qmvsettingstab"));
    auto* row = new QHBoxLayout(tab);

    LCDoptions = named(new SettingsGrid(2, lcdoptions_rows, tab), QStringLiteral("LCDoptions"));
    LCDoptions->set_fixed(1, 1);
    LCDoptions->horizontalHeader()->hide();
    set_row_keys(LCDoptions, 0, numbered_keys(QStringLiteral("Tokno.LCDoptions."), 0, lcdoptions_rows));
    // The option rows start unticked and are check boxes only; the name and loud-alarm rows are
    // edited through the editor query instead.
    for (int r = keypad_first_option_row; r < lcdoptions_rows; ++r) LCDoptions->set_check_box(value_column, r, false);
    LCDoptions->setColumnWidth(0, lcdoptions_caption_width);
    LCDoptions->setColumnWidth(value_column, lcdoptions_value_width);
    // The grid asks per cell which editor to open; see LCDoptionsGetEditorType.
    LCDoptions->set_editor_query([this](int c, int r) { return LCDoptionsGetEditorType(c, r); });
    LCDoptions->verticalHeader()->setDefaultSectionSize(lcdoptions_row_height);
    show_all_rows(LCDoptions);
    row->addWidget(LCDoptions, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    lcdstrefy = named(new SettingsGrid(lcdstrefy_columns, lcdstrefy_rows, tab), QStringLiteral("lcdstrefy"));
    lcdstrefy->set_fixed(1, 1);
    lcdstrefy->horizontalHeader()->hide();
    set_row_keys(lcdstrefy, 0, numbered_keys(QStringLiteral("Tokno.lcdstrefy."), 0, lcdstrefy_rows));
    set_column_keys(lcdstrefy, 1, numbered_keys(QStringLiteral("Tokno.tamperzone."), 1, keypad_count));
    lcdstrefy->setColumnWidth(0, lcdstrefy_caption_width);
    for (int z = 1; z < lcdstrefy_columns; ++z) {
        lcdstrefy->setColumnWidth(z, lcdstrefy_zone_width);
        for (int r = 1; r < lcdstrefy_rows; ++r) lcdstrefy->set_check_box(z, r, false);
    }
    // The zone grid opens no editor on any cell; its rows 1 to 3 change only through their check
    // boxes.
    lcdstrefy->set_editor_query([](int, int) { return CellEditor::none(); });
    lcdstrefy->verticalHeader()->setDefaultSectionSize(lcdoptions_row_height);
    show_all_rows(lcdstrefy);
    column->addWidget(lcdstrefy, 0, Qt::AlignLeft);

    // The items are the numbered tamper zones followed by one "none" item; GridToLCD stores the
    // chosen index as the zone number.
    qmv_tamper_strefa = named(new QComboBox(tab), QStringLiteral("qmv_tamper_strefa"));
    set_item_keys(qmv_tamper_strefa, numbered_keys(QStringLiteral("Tokno.tamperzone."), 1, tamper_zone_items)
                                         << QStringLiteral("Tokno.qmv_tamper_strefa.none"));
    qmv_tamper_strefa->setCurrentIndex(0);
    column->addWidget(caption_label(tab, qmv_tamper_strefa));
    column->addWidget(qmv_tamper_strefa, 0, Qt::AlignLeft);

    auto* lower = new QHBoxLayout;
    // lcdonline is made by build_module_status_grids, which therefore has to run before this tab
    // is built.
    lower->addWidget(lcdonline, 0, Qt::AlignTop);   // made with the other module status grids
    qmvoptions = named_and_captioned(new QGroupBox(tab), "qmvoptions");
    auto* buttons = new QVBoxLayout(qmvoptions);
    AdvGlassButton8 = named_and_captioned(new QPushButton(qmvoptions), "AdvGlassButton8");
    connect(AdvGlassButton8, &QPushButton::clicked, this, &MainWindow::AdvGlassButton8Click);
    resetqmv = named_and_captioned(new QPushButton(qmvoptions), "resetqmv");
    connect(resetqmv, &QPushButton::clicked, this, &MainWindow::resetqmvClick);
    buttons->addWidget(AdvGlassButton8);
    buttons->addWidget(resetqmv);
    lower->addWidget(qmvoptions, 0, Qt::AlignTop);
    lower->addStretch(1);
    column->addLayout(lower);
    column->addStretch(1);
    row->addLayout(column, 1);
    return tab;
}

QWidget* MainWindow::build_keypad_display_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("qmvdisplaytab"));
    set_text_key(tab, QStringLiteral("Tokno.qmvdisplaytab"));
    auto* row = new QHBoxLayout(tab);
    auto* column = new QVBoxLayout;
    // outsster_mask holds the keypad's output mask, gong_mask and backlight_mask its input masks
    // and templista_mask its temperature sensors; GridToLCD and LCDToGrid move them in that
    // pairing.
    outsster_mask = captioned_mask(tab, column, "outsster_mask", keypad_output_items, output_mask_columns);
    gong_mask = captioned_mask(tab, column, "gong_mask", keypad_input_items, input_mask_columns);
    backlight_mask = captioned_mask(tab, column, "backlight_mask", keypad_input_items, input_mask_columns);
    templista_mask = captioned_mask(tab, column, "templista_mask", keypad_temp_items, keypad_temp_items);

    inputs_list = new DualList(tab, QStringLiteral("inputs_list"));
    set_text_key(inputs_list, QStringLiteral("Tokno.inputs_list"));
    for (QWidget* part : std::initializer_list<QWidget*>{inputs_list->left_caption(), inputs_list->right_caption(),
                                                         inputs_list->to_right(), inputs_list->to_left()})
        set_text_key(part, QStringLiteral("Tokno.") + part->objectName());
    // Below the check lists, so the page's width is theirs.
    column->addWidget(inputs_list, 0, Qt::AlignLeft);
    column->addStretch(1);
    row->addLayout(column);
    row->addStretch(1);
    return tab;
}

// Through the page hook, as the module routines reach the page, so a test's stand-in page serves
// both alike.
void MainWindow::register_keypad_page(ConfigHub& hub)
{
    // The first routine resets the keypad settings and the second then shows the current keypad,
    // so a new configuration appears on the page at once.
    hub.set_defaults(DefaultsSlot::keypad, [] { default_keypad_settings(true); },
                     [] { keypad_page_hook().LCDToGrid(current_keypad); });
    hub.set_show(ShowSlot::keypad, [] { keypad_page_hook().LCDToGrid(current_keypad); });
    // The shown keypad's page, then every keypad's copies of the names and general options.
    hub.set_store(StoreSlot::keypad, [] {
        keypad_page_hook().GridToLCD(current_keypad);
        refresh_keypad_copies();
    });
}

void MainWindow::install_keypad_page()
{
    // A hook installed before the window, such as a test's, is kept, and the window's own page is
    // then never created.
    if (keypad_page_hook_installed()) return;   // a test's stand-in page stays
    keypad_page_ = std::make_unique<WindowKeypadPage>(*this);
    install_keypad_page_hook(keypad_page_.get());
}

// ----------------------------------------------------------------------------------------------
// Store and show

void MainWindow::GridToLCD(int k)
{
    if (!keypad_index_valid(k)) return;
    KeypadSettings& keypad = keypad_settings[k];
    // Closes any open cell editor first, so text typed but not yet committed is in the grid when
    // the cells are read.
    LCDoptions->end_editing();
    grid_cell_to_field(name_row, value_column, *LCDoptions, keypad.name, keypad_name_characters);   // 1
    keypad.loud_alarm_time = grid_cell_field<std::uint16_t>(loud_alarm_row, value_column, *LCDoptions,
                                                            keypad.loud_alarm_time);
    // Option row r maps to options[r], stored as 1 when ticked and 0 otherwise.
    for (int r = 0; r < keypad_option_rows; ++r)
        keypad.options[r] = LCDoptions->checked(value_column, keypad_first_option_row + r) ? 1 : 0;
    // Both fields are set to keypad_fixed_value on every store, whatever the page shows.
    keypad.fixed_64 = keypad_fixed_value;                                                          // 2
    keypad.fixed_66 = keypad_fixed_value;
    // Cell (column z, row r) goes to ticks[r - 1][z - 1]; the tick in row 2, column 3 lands in
    // ticks[1][2].
    KeypadZoneTicks ticks{};                                                                       // 3
    for (int r = 1; r < lcdstrefy_rows; ++r)
        for (int z = 1; z < lcdstrefy_columns; ++z)
            ticks[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(z - 1)] = lcdstrefy->checked(z, r);
    store_keypad_zone_ticks(ticks, keypad);
    keypad.backlight_mask = mask_of(backlight_mask);                                              // 4
    keypad.gong_mask = mask_of(gong_mask);
    // The casts keep only the low 32 bits of the output mask and the low 8 bits of the temperature
    // mask.
    keypad.output_mask = static_cast<std::uint32_t>(mask_of(outsster_mask));
    keypad.temp_sensor_mask = static_cast<std::uint8_t>(mask_of(templista_mask));
    copy_keypad_names(keypad);                                                                     // 5, 7
    // The left side of the dual list is stored as the shown inputs and the right side as the
    // hidden ones, matching the order LCDToGrid passes to set_items.
    store_keypad_display_list({entries_of(inputs_list->left_items()), entries_of(inputs_list->right_items())},
                              keypad);                                                             // 6
    copy_keypad_general_options(k, keypad);                                                        // 8
    // With no item chosen, chosen_item gives a negative index and the keypad's stored tamper zone
    // stays as it was.
    if (const int zone = chosen_item(qmv_tamper_strefa); zone >= 0)                                // 9
        set_keypad_tamper_zone(k, static_cast<std::uint8_t>(zone));
}

void MainWindow::LCDToGrid(int k)
{
    if (!keypad_index_valid(k)) return;
    KeypadSettings& keypad = keypad_settings[k];
    // Settings that need completion are completed and written back before anything is shown, so
    // the page never shows a half-filled keypad.
    if (keypad_needs_completion(keypad)) complete_keypad_settings(k, keypad);                      // 1
    qmvtabs->setUpdatesEnabled(false);                                                             // 2-5: one update
    LCDoptions->set_cell(value_column, name_row, field_qstring(keypad.name, keypad_name_characters));
    const std::uint16_t loud_alarm = keypad.loud_alarm_time;
    // The time is shown as decimal text, so a stored 600 appears as "600" and is read back through
    // the spin editor's range.
    LCDoptions->set_cell(value_column, loud_alarm_row, QString::number(loud_alarm));
    for (int r = 0; r < keypad_option_rows; ++r)
        LCDoptions->set_check_box(value_column, keypad_first_option_row + r, keypad.options[r] != 0);
    const KeypadZoneTicks ticks = keypad_zone_ticks(keypad);                                       // 3
    for (int r = 1; r < lcdstrefy_rows; ++r)
        for (int z = 1; z < lcdstrefy_columns; ++z)
            lcdstrefy->set_check_box(z, r, ticks[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(z - 1)]);
    show_mask(outsster_mask, keypad.output_mask);                                                  // 4
    show_mask(gong_mask, keypad.gong_mask);
    show_mask(backlight_mask, keypad.backlight_mask);
    show_mask(templista_mask, keypad.temp_sensor_mask);
    const KeypadDisplayList list = keypad_display_list(keypad);                                    // 5
    inputs_list->set_items(values_of(list.shown), values_of(list.hidden));
    // Updates resume before the tamper combo is set, which lies outside qmvtabs.
    qmvtabs->setUpdatesEnabled(true);
    // show_choice selects the combo item whose index is the stored zone, the reverse of step 9 in
    // GridToLCD.
    show_choice(qmv_tamper_strefa, keypad_tamper_zone(k));                                         // 6
}

CellEditor MainWindow::LCDoptionsGetEditorType(int column, int row)
{
    // Only the value column is edited, and there only the name row as text and the loud-alarm row
    // as a spin; every other cell gets no editor, the option rows being check boxes.
    if (column != value_column) return CellEditor::none();
    if (row == name_row) return CellEditor::text(static_cast<int>(keypad_name_characters));
    if (row == loud_alarm_row) return CellEditor::spin(0, loud_alarm_maximum, loud_alarm_step);
    return CellEditor::none();
}

// ----------------------------------------------------------------------------------------------
// Handlers

void MainWindow::resetqmvClick()
{
    // The request is set before it is queued, because queue_command takes keypad_request's value
    // at the time of the call.
    set_keypad_request(keypad_restart);
    queue_command(cmd_keypads, 0, keypad_request);
}

void MainWindow::AdvGlassButton8Click()
{
    // Same order as resetqmvClick: set the request, then queue it with cmd_keypads.
    set_keypad_request(keypad_address_screen);
    queue_command(cmd_keypads, 0, keypad_request);
}
