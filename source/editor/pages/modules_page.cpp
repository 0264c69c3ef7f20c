// modules_page.cpp - ModulesPage: the module page's commands, tree, sheets, pick dialogs and
// tamper-zone combos, and the module routines the panel link calls. Window thread only.
#include "editor/pages/modules_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "editor/dialogs/pick_dialog.h"
#include "editor/parts/option_lists.h"
#include "editor/parts/page_layout.h"
#include "editor/parts/tamper_zone_combo.h"
#include "editor/sheets/intercom_sheet.h"
#include "editor/sheets/io_nodes_sheet.h"
#include "editor/sheets/keypad_sheet.h"
#include "editor/sheets/net_module_sheet.h"
#include "editor/sheets/photo_sheet.h"
#include "editor/sheets/radio_receiver_sheet.h"
#include "editor/sheets/status_grid_sheet.h"
#include "editor/sheets/wireless_hub_sheet.h"
#include "image/module_catalogue.h"
#include "image/program_values.h"
#include "panel/comm_timings.h"
#include "panel/command_queue.h"
#include "panel/panel_commands.h"
#include "panel/panel_status.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/allocation_rows.h"
#include "settings/config_hub.h"
#include "settings/io_totals.h"
#include "settings/keypad_rules.h"
#include "settings/module_lists.h"
#include "settings/module_table_rules.h"
#include "settings/page_hooks.h"
#include "settings/tamper_zones.h"
#include "views/control_texts.h"

namespace {

// The catalogue entry whose name captions each sheet of modulytab; sheet 0 serves all keypads.
constexpr std::array<int, 13> sheet_entries = {1, 5, 6, 8, 10, 16, 7, 9, 13, 14, 11, 12, 15};
// Object names of the sheets; sheet 0 is the keypads' "Qmv", sheet 13 the idle "emptypage".
constexpr std::array<const char*, 14> sheet_names = {
    "Qmv", "rovanpage", "wisppage", "peloqpage", "kv4page", "kemopage", "tovrapage", "zantopage",
    "rovanco1page", "rovanco2page", "rovanci1page", "rovanci2page", "qxnetpage", "emptypage",
};
// Index into stored_module_table.entries whose installed state decides net_module_installed, and
// with it the send-mail option and the net-module form.
constexpr int net_module_slot = 15;
constexpr int expander_caption_width = 120;   // the captions in every language ("Hardware version")

// The sheets that only show their module's status grid.
struct StatusSheet {
    // Index in modulytab that this shape applies to; matched by status_grid_of_sheet.
    int sheet;
    StatusGridShape grid;
};
// Sheets 8 to 11 share one caption width; sheets 9 and 11 reuse the fourth field of sheets 8 and
// 10.
constexpr std::array<StatusSheet, 5> status_sheets = {{
    {ModulesPage::power_supply_sheet, {"tovra", 8, 110, "tovra", -1}},
    {8, {"expo1online", 5, expander_caption_width, "expo1online", 4}},   // row 4 has no caption
    {9, {"expo2online", 5, expander_caption_width, "expo1online", 4}},
    {10, {"expi1online", 5, expander_caption_width, "expi1online", -1}},
    {11, {"expi2online", 5, expander_caption_width, "expi1online", -1}},
}};

// Linear search over status_sheets. nullptr means the sheet is not a status sheet, and make_sheet
// then builds its own class or an empty host.
const StatusGridShape* status_grid_of_sheet(int sheet)
{
    for (const StatusSheet& s : status_sheets)
        if (s.sheet == sheet) return &s.grid;
    return nullptr;
}
constexpr int tree_width = 220;

// Maps a catalogue entry back to its sheet index, or -1 when no sheet shows it. For example, entry
// 7 sits at position 6 of sheet_entries and gives sheet 6, and entry 1 gives sheet 0, the keypads.
int sheet_of_entry(int entry)
{
    for (std::size_t sheet = 0; sheet < sheet_entries.size(); ++sheet)
        if (sheet_entries[sheet] == entry) return static_cast<int>(sheet);
    return -1;
}

// Converts between the Qt list the dialogs use and the ModuleNames the settings rules take,
// keeping the order.
ModuleNames names_of(const QStringList& list)
{
    ModuleNames names;
    for (const QString& s : list) names.push_back(s.toStdString());
    return names;
}

QStringList list_of(const ModuleNames& names)
{
    QStringList list;
    for (const std::string& s : names) list << qstr(s);
    return list;
}

// Reads the stored module table, not the tree, so it reflects the table after an add, delete or
// adoption has updated it.
bool net_module_installed() { return module_is_installed(stored_module_table.entries[net_module_slot]); }

} // namespace

// Made after the other pages: the general options' check box that the I/O-node sheet shows
// exists by then.
ModulesPage::ModulesPage(ConfigHub& hub, QCheckBox* beside_nodes, QWidget* parent) : QWidget(parent)
{
    // Order matters here: build_commands makes commands_bar, which build_tree then extends with
    // the add and delete buttons. The I/O-node sheet only exists after build_sheets.
    build_sheets(hub);
    build_commands();
    if (beside_nodes) io_nodes_sheet_->show_beside_nodes(beside_nodes);
    // The sheets are made before the page's commands: taken off and put back at their places, so
    // that the keyboard reaches them after those commands.
    for (QWidget* sheet : std::initializer_list<QWidget*>{keypad_sheet_, radio_receiver_sheet_, io_nodes_sheet_}) {
        // Each of the three sheets goes back in at the same index, so the sheet constants
        // (keypad_sheet, plc_hub_sheet and so on) still name the same widgets.
        const int index = sheets->indexOf(sheet);
        sheets->removeWidget(sheet);
        sheet->setParent(nullptr);
        sheets->insertWidget(index, sheet);
    }
    build_tree();
    // The add dialog allows one pick and the detected-modules dialog allows several. Clicks in
    // either one only record a name through pick_clicked.
    add_dialog = new PickDialog(this, QStringLiteral("dialog"), PickDialog::Choice::single);
    detected_dialog = new PickDialog(this, QStringLiteral("readedmodules"), PickDialog::Choice::multiple);
    for (PickDialog* pick : {add_dialog, detected_dialog})
        connect(pick, &PickDialog::item_clicked, this, &ModulesPage::pick_clicked);
    // AddModule and pick_detected_modules run their dialogs only through this member. It is true
    // only when the dialog was accepted.
    run_pick_dialog = [](PickDialog& pick) { return pick.exec() == QDialog::Accepted; };
    build_tamper_zone_combos();

    // These slots capture this, so the page must outlive the hub's calls. io_totals takes the free
    // ::update_io_totals, not the member of the same name.
    hub.set_show(ShowSlot::forget_module_caption, [] { shown_module_caption.clear(); });
    hub.set_show(ShowSlot::module_tree, [this] { rebuild_module_tree(); });
    hub.set_show(ShowSlot::io_totals, ::update_io_totals);
    hub.set_defaults(DefaultsSlot::io_records, reset_io_records);
    hub.set_show(ShowSlot::tamper_zones, [this] { show_tamper_zones(); });
    hub.set_store(StoreSlot::tamper_zones, [this] { store_tamper_zones(); });
}

ModulesPage::~ModulesPage()
{
    // Same rule as the I/O hook: clears the global routines only if they are still this page.
    if (&editor_routines() == this) install_editor_routines(nullptr);
}

void ModulesPage::install_hooks()
{
    // The editor routines are installed before the keypad and net-module sheets install their own
    // page hooks.
    install_editor_routines(this);
    keypad_sheet_->install_page_hook();
    net_module_sheet_->install_page_hook();
}

// These members forward to free functions and globals of the same names. The :: prefix is needed
// because the member names hide them.
int ModulesPage::input_count() const { return ::input_count; }
int ModulesPage::output_count() const { return ::output_count; }
int ModulesPage::current_keypad() const { return ::current_keypad; }
std::string ModulesPage::input_display_name(int input) { return ::input_display_name(input); }
std::string ModulesPage::output_display_name(int output) { return ::output_display_name(output); }
void ModulesPage::update_io_totals() { ::update_io_totals(); }

// The general options' binders reach the options that the hub and photo sheets show through
// the shell's pointers, taken from the sheets.
void ModulesPage::build_sheets(ConfigHub& hub)
{
    sheets = new QStackedWidget(this);
    sheets->setObjectName(QStringLiteral("modulytab"));
    // The sheets that are classes of their own, at their index; the others are empty hosts.
    const auto make_sheet = [this, &hub](int index, const QString& name) -> QWidget* {
        // A status sheet wins over the switch. The sheets returned directly get their name through
        // their constructor, while the fall-through cases are named after the switch.
        if (const StatusGridShape* grid = status_grid_of_sheet(index)) return new StatusGridSheet(name, *grid, sheets);
        QWidget* sheet = nullptr;
        switch (index) {
        case keypad_sheet: sheet = keypad_sheet_ = new KeypadSheet(hub, sheets); break;
        case radio_receiver_sheet: sheet = radio_receiver_sheet_ = new RadioReceiverSheet(hub, sheets); break;
        case plc_hub_sheet: sheet = io_nodes_sheet_ = new IoNodesSheet(hub, sheets); break;
        case wireless_hub_sheet: return wireless_hub_sheet_ = new WirelessHubSheet(hub, name, sheets);
        case photo_sheet: return photo_sheet_ = new PhotoSheet(name, sheets);
        case intercom_sheet: return new IntercomSheet(hub, name, sheets);
        case net_module_sheet: return net_module_sheet_ = new NetModuleSheet(hub, name, sheets);
        default: sheet = new QWidget(sheets);
        }
        sheet->setObjectName(name);
        return sheet;
    };
    for (const char* name : sheet_names) {
        // Before each add, sheets->count() equals the position in sheet_names, so sheet 0 is "Qmv"
        // and sheet 13 is "emptypage".
        QWidget* host = make_sheet(sheets->count(), QLatin1String(name));
        page_layout(host);
        sheets->addWidget(host);
    }
    // The idle sheet is a plain host, so page_layout gives it a fresh layout for its label.
    empty_sheet = sheets->widget(idle_sheet);
    page_layout(empty_sheet)->addWidget(named_and_captioned(new QLabel(empty_sheet), "emptylabel"));
    // The page is as tall as the sheet shown, not as the tallest sheet.
    connect(sheets, &QStackedWidget::currentChanged, this, [this](int shown) {
        // Only the shown sheet keeps a Preferred size policy. Every other sheet is Ignored, so the
        // stack sizes to the current sheet alone.
        for (int sheet = 0; sheet < sheets->count(); ++sheet)
            sheets->widget(sheet)->setSizePolicy(sheet == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                                 sheet == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        sheets->updateGeometry();
    });
    // The first addWidget made sheet 0 current. Moving to idle_sheet therefore emits
    // currentChanged, which applies the size policies once at start-up.
    sheets->setCurrentIndex(idle_sheet);
}

void ModulesPage::build_commands()
{
    commands_bar = new QToolBar(this);
    commands_bar->setObjectName(QStringLiteral("bar_moduly"));
    read_devices_button = named_and_captioned(new QToolButton(commands_bar), "readmodules");
    set_tip_key(read_devices_button, QStringLiteral("Tokno.readmodules"));
    // The read and detect buttons only queue panel commands. The answers arrive later through the
    // panel link.
    connect(read_devices_button, &QToolButton::clicked, this, &ModulesPage::queue_device_list_read);
    commands_bar->addWidget(read_devices_button);
    detect_button = named_and_captioned(new QToolButton(commands_bar), "identyfikuj");
    set_tip_key(detect_button, QStringLiteral("Tokno.identyfikuj"));
    connect(detect_button, &QToolButton::clicked, this, &ModulesPage::queue_module_detection);
    commands_bar->addWidget(detect_button);
    // Reuses the page's box layout if it has one; otherwise it makes the column. Inserting at 0
    // keeps the bar above anything page_layout adds later.
    auto* column = qobject_cast<QBoxLayout*>(layout());
    if (!column) column = new QVBoxLayout(this);
    column->insertWidget(0, commands_bar);
}

// The add and delete buttons follow the two panel commands.
void ModulesPage::build_tree()
{
    add_button = named_and_captioned(new QToolButton(commands_bar), "dodajmodul");
    connect(add_button, &QToolButton::clicked, this, &ModulesPage::add_chosen_module);
    commands_bar->addWidget(add_button);
    delete_button = named_and_captioned(new QToolButton(commands_bar), "usunmodul");
    connect(delete_button, &QToolButton::clicked, this, &ModulesPage::delete_current_module);
    commands_bar->addWidget(delete_button);

    tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("listamoduly"));
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setFixedWidth(tree_width);
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // Only top-level items show a page. A null current item, as during clear(), is ignored.
        if (current && !current->parent()) show_module_page(current->text(0).toStdString());
    });
    tree_menu = new QMenu(tree);
    tree_menu->setObjectName(QStringLiteral("menudevices"));
    add_action = tree_menu->addAction(QString());
    add_action->setObjectName(QStringLiteral("Dodaj1"));
    set_text_key(add_action, QStringLiteral("Tokno.Dodaj1"));
    connect(add_action, &QAction::triggered, this, &ModulesPage::add_chosen_module);
    delete_action = tree_menu->addAction(QString());
    delete_action->setObjectName(QStringLiteral("Usu1"));
    set_text_key(delete_action, QStringLiteral("Tokno.Usu1"));
    connect(delete_action, &QAction::triggered, this, &ModulesPage::delete_current_module);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates, so it is mapped to global coordinates
    // before the menu pops up.
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { tree_menu->popup(tree->viewport()->mapToGlobal(at)); });

    // The header shows a module name, which is never a rich text.
    header = new QLabel(this);
    header->setObjectName(QStringLiteral("moduleheader"));
    header->setTextFormat(Qt::PlainText);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);

    auto* row = new QHBoxLayout;
    row->addWidget(tree);
    auto* right = new QVBoxLayout;
    right->addWidget(header);
    right->addWidget(sheets, 1);
    row->addLayout(right, 1);
    // The tree has a fixed width on the left. The header and sheets share the right column, and
    // the sheets take the stretch.
    page_layout(this)->addLayout(row, 1);
}
// One combo per module tab that signals a tamper, with its label: at the top of its sheet, below
// the photo settings on the photo sheet. A sheet that places its combo itself has made it already.
void ModulesPage::build_tamper_zone_combos()
{
    for (const TamperZoneCombo& t : tamper_zone_combos) {
        // The combo goes on the sheet that shows its catalogue entry; sheet_of_entry gives that
        // sheet's index.
        QWidget* sheet = sheets->widget(sheet_of_entry(t.entry));
        const QString name = qstr(std::string(t.name));
        // A combo with this name already on the sheet means the sheet placed it itself, so no
        // second label and combo are made.
        if (sheet->findChild<QComboBox*>(name)) continue;
        auto* line = new QHBoxLayout;
        auto* label = new QLabel(sheet);
        label->setObjectName(name + QStringLiteral("_label"));
        set_text_key(label, QStringLiteral("Tokno.tamperzone.caption"));
        QComboBox* combo = make_tamper_zone_combo(sheet, name, t.no_alarm_item);
        label->setBuddy(combo);
        line->addWidget(label);
        line->addWidget(combo);
        line->addStretch(1);
        // On the photo sheet the line goes at index 1, below the photo settings. Everywhere else
        // it goes at the top.
        page_layout(sheet)->insertLayout(sheet == sheets->widget(photo_sheet) ? 1 : 0, line);
    }
}

void ModulesPage::load_module_names()
{
    fetch_module_names();
    // Window titles carry the module names that show_module_page compares with tree captions to
    // pick a sheet.
    for (std::size_t sheet = 0; sheet < sheet_entries.size(); ++sheet)
        sheets->widget(static_cast<int>(sheet))->setWindowTitle(qstr(module_name(sheet_entries[sheet])));
    // Appends to addable_modules rather than replacing it.
    addable_modules << list_of(addable_module_names());
}

// Step 2 refuses a pick that is not offered (a stale click, a name installed meanwhile), so no
// module is added twice and no name nobody chose.
void ModulesPage::AddModule()
{
    // Cleared first, so a name left from an earlier run cannot be added. During exec, pick_clicked
    // may set it, and a non-empty current item then overrides it.
    picked_module_name.clear();
    add_dialog->set_items(addable_modules);
    if (!run_pick_dialog(*add_dialog)) return;                                      // 1
    if (const QString chosen = add_dialog->current_item(); !chosen.isEmpty()) picked_module_name = chosen.toStdString();
    const std::string name = picked_module_name;
    if (!pick_is_addable(names_of(addable_modules), name)) return;                  // 2
    // add_module_by_name gets show_module_page as its callback and can refuse. On refusal, nothing
    // in the tree or the addable list changes.
    if (!add_module_by_name(name, [this](const std::string& caption) { show_module_page(caption); }))
        return;                                                                     // 3
    {
        // Blocking the tree stops setCurrentItem from calling show_module_page a second time for
        // the new node.
        const QSignalBlocker blocker(tree);                                         // 4
        auto* node = new QTreeWidgetItem(tree, QStringList{qstr(name)});
        tree->setCurrentItem(node);
    }
    // parse_keypad_tag is -1 for names without a keypad tag. A new keypad has its inputs shown and
    // its LCD loaded into the grid.
    if (const int keypad = parse_keypad_tag(name); keypad >= 0) {                   // 5
        show_all_keypad_inputs(keypad_settings[keypad]);
        keypad_page_hook().LCDToGrid(keypad);
    }
    // removeOne drops only the first equal entry, so the name is no longer offered.
    addable_modules.removeOne(qstr(name));
    picked_module_name.clear();                                                     // 6
}

// Deleting the node selects its neighbour, which shows that module's page.
void ModulesPage::DeleteModule()
{
    QTreeWidgetItem* node = tree->currentItem();
    if (!node) return;
    const std::string name = node->text(0).toStdString();
    // Deleting the node moves the current item and fires currentItemChanged before the module
    // record is removed below.
    delete node;
    ModuleNames addable = names_of(addable_modules);
    // offer_name returns the deleted name to the addable list through ModuleNames; the Qt list is
    // then rebuilt from it.
    offer_name(addable, name);
    addable_modules = list_of(addable);
    remove_module_by_name(name);
}

void ModulesPage::refresh_module_pages()
{
    // With no modules left, the idle sheet replaces whatever sheet the last module showed.
    if (tree->topLevelItemCount() == 0) show_idle_module_sheet();
    net_module_page_hook().show_sendmail(net_module_installed());
}

void ModulesPage::show_idle_module_sheet()
{
    header->clear();
    sheets->setCurrentWidget(empty_sheet);
}

void ModulesPage::show_module_page(const std::string& caption)
{
    header->setText(qstr(caption));                                                 // 1
    const int keypad = parse_keypad_tag(caption);                                   // 2
    // shown_module_caption is the caption from the previous call, so shown is the keypad being
    // left, or -1.
    const int shown = parse_keypad_tag(shown_module_caption);
    KeypadPageHook& keypad_page = keypad_page_hook();
    if (keypad < 0) {                                                               // 3
        // Leaving a keypad for another module stores that keypad's grid back to its LCD first. An
        // empty caption skips the sheet search and leaves the current sheet.
        if (shown >= 0) keypad_page.GridToLCD(shown);
        for (int sheet = 0; !caption.empty() && sheet < sheets->count(); ++sheet) {
            if (sheets->widget(sheet)->windowTitle() == qstr(caption)) {
                sheets->setCurrentIndex(sheet);
                break;
            }
        }
    } else {                                                                        // 4
        // Between two different keypads the old one is stored before the new one is loaded.
        // Reselecting the same keypad only reloads it.
        if (shown >= 0 && shown != keypad) keypad_page.GridToLCD(shown);
        keypad_page.LCDToGrid(keypad);
        sheets->setCurrentIndex(keypad_sheet);
        ::current_keypad = keypad;
    }
    shown_module_caption = caption;                                                 // 5
}

void ModulesPage::rebuild_module_tree()
{
    // The plan is computed from the stored table and the current addable names before the tree is
    // touched.
    const ModuleTreePlan plan = plan_module_tree(stored_module_table, names_of(addable_modules));
    {
        const QSignalBlocker blocker(tree);                                         // 1, 2
        tree->clear();
        for (const std::string& name : plan.nodes) new QTreeWidgetItem(tree, QStringList{qstr(name)});
        // With an empty plan topLevelItem(0) is null, so no item becomes current.
        tree->setCurrentItem(tree->topLevelItem(0));
    }
    // current_keypad changes only when the plan names a keypad; otherwise the previous value
    // stays.
    if (plan.keypad >= 0) ::current_keypad = plan.keypad;
    addable_modules = list_of(plan.addable);                                        // 3
    ::update_io_totals();                                                           // 4
    // If the plan has no nodes, the header set here is cleared again by show_idle_module_sheet.
    show_module_page(plan.first);                                                   // 5
    if (plan.nodes.empty()) show_idle_module_sheet();
    NetModulePageHook& net_page = net_module_page_hook();                           // 6
    net_page.show_sendmail(net_module_installed());
    // The form is filled only when the net module is installed; the send-mail option is updated in
    // every case.
    if (net_module_installed()) net_page.net_module_to_form();
}

void ModulesPage::pick_detected_modules()
{
    // An empty list shows a status text instead of the dialog. Only an accepted dialog adopts the
    // detected modules and rebuilds the tree.
    const ModuleNames names = detected_module_names(detected_modules);              // 1, 2
    detected_dialog->set_items(list_of(names));
    if (names.empty()) {
        set_status(text("IDS_476"));                                                // 3
    } else if (run_pick_dialog(*detected_dialog)) {                                 // 4
        adopt_detected_modules(detected_modules);
        rebuild_module_tree();
    }
    // Runs on every path, including the empty list and a cancelled dialog.
    net_module_page_hook().show_sendmail(net_module_installed());                   // 5
}

void ModulesPage::queue_device_list_read()
{
    show_task_status(text("IDS_770"), comm_timings().status_clear);   // cleared like the task's own texts
    // Clears pending commands before queueing, so only this read is pending.
    clear_commands();
    queue_command(cmd_read_devices, 0);
    // Reset here, so the status frame that follows reloads the I/O-node check boxes.
    io_node_view_loaded = false;   // the next status frame sets the I/O-node check boxes again
}

void ModulesPage::queue_module_detection()
{
    clear_commands();
    queue_command(cmd_detect_modules, 0);
}

void ModulesPage::add_chosen_module()
{
    AddModule();
    refresh_module_pages();
}

void ModulesPage::delete_current_module()
{
    DeleteModule();
    refresh_module_pages();
}

// A click chooses, as the dialog's own handler: a later cancel keeps the name.
void ModulesPage::pick_clicked(const QString& item) { picked_module_name = item.toStdString(); }

// A combo whose sheet has none is skipped: its byte stays as it is.
void ModulesPage::show_tamper_zones()
{
    for (const TamperZoneCombo& t : tamper_zone_combos) {
        auto* combo = findChild<QComboBox*>(qstr(std::string(t.name)));
        if (!combo) continue;
        // For example, a stored value of 5 on a combo with 4 items selects -1, no item.
        // store_tamper_zones then skips that combo, so the byte 5 is kept.
        const int index = stored_module_table.entries[t.entry].tamper_zone;
        // Signals are blocked, so showing the stored value does not look like an edit.
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index < combo->count() ? index : -1);
    }
}

void ModulesPage::store_tamper_zones()
{
    for (const TamperZoneCombo& t : tamper_zone_combos) {
        auto* combo = findChild<QComboBox*>(qstr(std::string(t.name)));
        if (!combo || combo->currentIndex() < 0) continue;   // no choice keeps the byte
        // The combo index is written as the byte; only indexes of 0 or more get this far.
        stored_module_table.entries[t.entry].tamper_zone = static_cast<std::uint8_t>(combo->currentIndex());
    }
}
