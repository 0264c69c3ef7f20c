// tokno_modules.cpp - the main window's module page "Moduły,panele QMV": the module tree with
// its add and delete commands, the sheets of modulytab with their captions and tamper-zone
// combos, the pick dialogs and the detection's take-over. Window thread only; the rules live in
// settings/module_*.h and allocation_rows.h.
#include <QAction>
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

#include "editor/shell/main_window.h"
#include "editor/parts/option_lists.h"
#include "editor/parts/page_layout.h"
#include "editor/dialogs/pick_dialog.h"
#include "editor/sheets/io_nodes_sheet.h"
#include "editor/sheets/keypad_sheet.h"
#include "editor/sheets/radio_receiver_sheet.h"
#include "editor/sheets/intercom_sheet.h"
#include "editor/sheets/net_module_sheet.h"
#include "editor/sheets/photo_sheet.h"
#include "editor/sheets/status_grid_sheet.h"
#include "editor/sheets/wireless_hub_sheet.h"
#include "editor/shell/window_editor_routines.h"
#include "image/module_catalogue.h"
#include "image/program_values.h"
#include "panel/panel_commands.h"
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
// The entry of stored_module_table that net_module_installed checks.
constexpr int net_module_slot = 15;
// One caption width shared by the four expander grids, wide enough for the longest caption in any
// language.
constexpr int expander_caption_width = 120;   // the captions in every language ("Hardware version")

// The sheets that only show their module's status grid.
struct StatusSheet {
    // The index in modulytab of the sheet this grid fills.
    int sheet;
    StatusGridShape grid;
};
// make_sheet builds a StatusGridSheet for each index listed here; sheets 9 and 11 repeat the
// fourth field of sheets 8 and 10.
constexpr std::array<StatusSheet, 5> status_sheets = {{
    {MainWindow::power_supply_sheet, {"tovra", 8, 110, "tovra", -1}},
    {8, {"expo1online", 5, expander_caption_width, "expo1online", 4}},   // row 4 has no caption
    {9, {"expo2online", 5, expander_caption_width, "expo1online", 4}},
    {10, {"expi1online", 5, expander_caption_width, "expi1online", -1}},
    {11, {"expi2online", 5, expander_caption_width, "expi1online", -1}},
}};

// A linear search; nullptr means the sheet is not one of the status-only sheets, so make_sheet
// goes on to its switch.
const StatusGridShape* status_grid_of_sheet(int sheet)
{
    for (const StatusSheet& s : status_sheets)
        if (s.sheet == sheet) return &s.grid;
    return nullptr;
}
constexpr int tree_width = 220;

// Gives the index in sheet_entries of an entry, so entry 10 gives sheet 4, and -1 for an entry
// that is not listed; build_tamper_zone_combos uses the result as a sheet index, so each combo's
// entry has to be listed here.
int sheet_of_entry(int entry)
{
    for (std::size_t sheet = 0; sheet < sheet_entries.size(); ++sheet)
        if (sheet_entries[sheet] == entry) return static_cast<int>(sheet);
    return -1;
}

// Converts the Qt string list into the ModuleNames that the settings routines take; list_of below
// converts back.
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

// Decides whether the net module is installed from the table as last stored.
bool net_module_installed() { return module_is_installed(stored_module_table.entries[net_module_slot]); }

} // namespace

// The sheets come first, so that the settings panels of the module pages can take their places.
void MainWindow::build_module_sheets()
{
    // Made with modulypage as parent; build_module_tree later places it in the page's layout
    // beside the module tree.
    modulytab = new QStackedWidget(modulypage);
    modulytab->setObjectName(QStringLiteral("modulytab"));
    // The sheets that are classes of their own, at their index; the others are empty hosts. The
    // general options' binders reach the options that the hub and photo sheets show through the
    // window's pointers.
    const auto make_sheet = [this](int index, const QString& name) -> QWidget* {
        if (const StatusGridShape* grid = status_grid_of_sheet(index)) return new StatusGridSheet(name, *grid, modulytab);
        QWidget* sheet = nullptr;
        switch (index) {
        case keypad_sheet: sheet = keypad_sheet_ = new KeypadSheet(*config_hub, modulytab); break;
        case radio_receiver_sheet: sheet = radio_receiver_sheet_ = new RadioReceiverSheet(*config_hub, modulytab); break;
        case plc_hub_sheet: sheet = io_nodes_sheet_ = new IoNodesSheet(*config_hub, modulytab); break;
        case wireless_hub_sheet:
            wireless_hub_sheet_ = new WirelessHubSheet(*config_hub, name, modulytab);
            // The comm-loss controls are copied into window pointers, so the general options'
            // binders reach them without knowing the sheet class.
            pircommlost = wireless_hub_sheet_->comm_loss;
            pircommlost_buttons = wireless_hub_sheet_->comm_loss_buttons;
            return wireless_hub_sheet_;
        case photo_sheet:
            photo_sheet_ = new PhotoSheet(name, modulytab);
            pic_q = photo_sheet_->picture_quality;
            det_level = photo_sheet_->motion_level;
            peloqwrite_channels_buttons = photo_sheet_->recorded_channels_buttons;
            return photo_sheet_;
        case intercom_sheet: return new IntercomSheet(*config_hub, name, modulytab);
        case net_module_sheet: return net_module_sheet_ = new NetModuleSheet(*config_hub, name, modulytab);
        default: sheet = new QWidget(modulytab);
        }
        sheet->setObjectName(name);
        return sheet;
    };
    // Each sheet's index is the stack's count before it is added, so sheet_names must follow the
    // order of the sheet index constants used in make_sheet.
    for (const char* name : sheet_names) {
        QWidget* host = make_sheet(modulytab->count(), QLatin1String(name));
        // Makes each sheet's layout now, so later builders such as build_tamper_zone_combos can
        // insert into it.
        page_layout(host);
        modulytab->addWidget(host);
    }
    emptypage = modulytab->widget(idle_sheet);
    page_layout(emptypage)->addWidget(named_and_captioned(new QLabel(emptypage), "emptylabel"));
    // The page is as tall as the sheet shown, not as the tallest sheet.
    connect(modulytab, &QStackedWidget::currentChanged, this, [this](int shown) {
        for (int sheet = 0; sheet < modulytab->count(); ++sheet)
            modulytab->widget(sheet)->setSizePolicy(sheet == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                                    sheet == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        modulytab->updateGeometry();
    });
    // The page starts on the idle sheet until a module is chosen.
    modulytab->setCurrentIndex(idle_sheet);
}

// Valid only after build_module_sheets has created the wireless hub sheet.
void MainWindow::send_hub_settings() { wireless_hub_sheet_->send_hub_settings(); }

// After the page's commands: the add and delete buttons follow the two panel commands.
void MainWindow::build_module_page()
{
    build_module_tree();
    // A single-choice dialog for adding one module and a multiple-choice dialog for the detected
    // modules; a click in either records picked_module_name through dialogClickItem.
    dialog = new PickDialog(this, QStringLiteral("dialog"), PickDialog::Choice::single);
    readedmodules = new PickDialog(this, QStringLiteral("readedmodules"), PickDialog::Choice::multiple);
    for (PickDialog* pick : {dialog, readedmodules})
        connect(pick, &PickDialog::item_clicked, this, &MainWindow::dialogClickItem);
    // AddModule and pick_detected_modules open the dialogs only through run_pick_dialog; here it
    // runs the dialog modally and counts only an accepted one.
    run_pick_dialog = [](PickDialog& pick) { return pick.exec() == QDialog::Accepted; };
    // Must come after build_module_sheets, because the combos are placed on the sheets.
    build_tamper_zone_combos();
}

void MainWindow::build_module_tree()
{
    dodajmodul = named_and_captioned(new QToolButton(bar_moduly), "dodajmodul");
    connect(dodajmodul, &QToolButton::clicked, this, &MainWindow::dodajmodulClick);
    bar_moduly->addWidget(dodajmodul);
    usunmodul = named_and_captioned(new QToolButton(bar_moduly), "usunmodul");
    connect(usunmodul, &QToolButton::clicked, this, &MainWindow::usunmodulClick);
    bar_moduly->addWidget(usunmodul);

    listamoduly = new QTreeWidget(modulypage);
    listamoduly->setObjectName(QStringLiteral("listamoduly"));
    // A flat, read-only list of module names in one column without a header.
    listamoduly->setColumnCount(1);
    listamoduly->setHeaderHidden(true);
    listamoduly->setRootIsDecorated(false);
    listamoduly->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listamoduly->setFixedWidth(tree_width);
    // Each change of the current item shows that module's page through listamodulyChange; code
    // that changes the item without showing a page blocks the tree's signals first.
    connect(listamoduly, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) { listamodulyChange(current); });
    menudevices = new QMenu(listamoduly);
    menudevices->setObjectName(QStringLiteral("menudevices"));
    Dodaj1 = menudevices->addAction(QString());
    Dodaj1->setObjectName(QStringLiteral("Dodaj1"));
    set_text_key(Dodaj1, QStringLiteral("Tokno.Dodaj1"));
    connect(Dodaj1, &QAction::triggered, this, &MainWindow::Dodaj1Click);
    Usu1 = menudevices->addAction(QString());
    Usu1->setObjectName(QStringLiteral("Usu1"));
    set_text_key(Usu1, QStringLiteral("Tokno.Usu1"));
    connect(Usu1, &QAction::triggered, this, &MainWindow::Usu1Click);
    // The menu pops up where the click was, mapped from the viewport to screen coordinates.
    listamoduly->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listamoduly, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menudevices->popup(listamoduly->viewport()->mapToGlobal(at)); });

    // The header shows a module name, which is never a rich text.
    moduleheader = new QLabel(modulypage);
    moduleheader->setObjectName(QStringLiteral("moduleheader"));
    moduleheader->setTextFormat(Qt::PlainText);
    QFont bold = moduleheader->font();
    bold.setBold(true);
    moduleheader->setFont(bold);

    auto* row = new QHBoxLayout;
    row->addWidget(listamoduly);
    auto* right = new QVBoxLayout;
    right->addWidget(moduleheader);
    right->addWidget(modulytab, 1);
    row->addLayout(right, 1);
    // modulytab, made in build_module_sheets, is taken into this page's layout here, beside the
    // tree and below the header.
    page_layout(modulypage)->addLayout(row, 1);
}

// One combo per module tab that signals a tamper, with its label: at the top of its sheet, below
// the photo settings on the photo sheet. A sheet that places its combo itself has made it already.
void MainWindow::build_tamper_zone_combos()
{
    // One pass per listed combo; each entry's sheet comes from sheet_of_entry.
    for (const TamperZoneCombo& t : tamper_zone_combos) {
        QWidget* sheet = modulytab->widget(sheet_of_entry(t.entry));
        const QString name = qstr(std::string(t.name));
        // A sheet that already has a combo of this name keeps it and gets no second one.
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
        // Index 1 on the photo sheet puts the line below the photo settings; on every other sheet
        // index 0 puts it at the top.
        page_layout(sheet)->insertLayout(sheet == modulytab->widget(photo_sheet) ? 1 : 0, line);
    }
}

void MainWindow::register_module_routines(ConfigHub& hub)
{
    // Clearing the remembered caption means the next show_module_page stores no keypad page before
    // showing its own.
    hub.set_show(ShowSlot::forget_module_caption, [] { shown_module_caption.clear(); });
    hub.set_show(ShowSlot::module_tree, [this] { rebuild_module_tree(); });
    hub.set_show(ShowSlot::io_totals, update_io_totals);
    hub.set_defaults(DefaultsSlot::io_records, reset_io_records);
}

void MainWindow::install_module_routines()
{
    // The window owns the routines object; install_editor_routines receives only a raw pointer to
    // it.
    editor_routines_ = std::make_unique<WindowEditorRoutines>(*this);
    install_editor_routines(editor_routines_.get());
}

void MainWindow::load_module_names()
{
    // Each of the 13 captioned sheets takes its entry's module name as window title, which
    // show_module_page compares with captions; the idle sheet gets no title.
    fetch_module_names();
    for (std::size_t sheet = 0; sheet < sheet_entries.size(); ++sheet)
        modulytab->widget(static_cast<int>(sheet))->setWindowTitle(qstr(module_name(sheet_entries[sheet])));
    // The names are appended, so this is meant to run once on an empty list.
    addable_modules << list_of(addable_module_names());
}

// Step 2 refuses a pick that is not offered (a stale click, a name installed meanwhile), so no
// module is added twice and no name nobody chose.
void MainWindow::AddModule()
{
    // Cleared first, so a click left over from an earlier dialog cannot count as this pick.
    picked_module_name.clear();
    dialog->set_items(addable_modules);
    if (!run_pick_dialog(*dialog)) return;                                          // 1
    // The dialog's current item, when there is one, overrides the clicked name.
    if (const QString chosen = dialog->current_item(); !chosen.isEmpty()) picked_module_name = chosen.toStdString();
    const std::string name = picked_module_name;
    if (!pick_is_addable(names_of(addable_modules), name)) return;                   // 2
    // add_module_by_name shows the new module's page through the callback; a failed add leaves the
    // tree and the addable list unchanged.
    if (!add_module_by_name(name, [this](const std::string& caption) { show_module_page(caption); }))
        return;                                                                      // 3
    {
        // With the tree's signals blocked, selecting the new node does not show its page a second
        // time.
        const QSignalBlocker blocker(listamoduly);                                   // 4
        auto* node = new QTreeWidgetItem(listamoduly, QStringList{qstr(name)});
        listamoduly->setCurrentItem(node);
    }
    // A new keypad shows all its inputs and its page is filled at once from its settings.
    if (const int keypad = parse_keypad_tag(name); keypad >= 0) {                    // 5
        show_all_keypad_inputs(keypad_settings[keypad]);
        keypad_page_hook().LCDToGrid(keypad);
    }
    addable_modules.removeOne(qstr(name));
    picked_module_name.clear();                                                      // 6
}

// Deleting the node selects its neighbour, which shows that module's page.
void MainWindow::DeleteModule()
{
    // With no current node nothing happens.
    QTreeWidgetItem* node = listamoduly->currentItem();
    if (!node) return;
    // The name is taken before the node is deleted; the deletion moves the current item and so
    // shows a neighbour's page before the module itself is removed.
    const std::string name = node->text(0).toStdString();
    delete node;
    ModuleNames addable = names_of(addable_modules);
    // The deleted name is offered again, so it can be added later.
    offer_name(addable, name);
    addable_modules = list_of(addable);
    remove_module_by_name(name);
}

void MainWindow::refresh_module_pages()
{
    // An empty tree leaves no page to show, so the idle sheet is shown; the send-mail controls
    // follow whether the net module is installed.
    if (listamoduly->topLevelItemCount() == 0) show_idle_module_sheet();
    net_module_page_hook().show_sendmail(net_module_installed());
}

void MainWindow::show_idle_module_sheet()
{
    moduleheader->clear();
    modulytab->setCurrentWidget(emptypage);
}

void MainWindow::show_module_page(const std::string& caption)
{
    // The header shows the caption as given, even when no sheet matches it.
    moduleheader->setText(qstr(caption));                                            // 1
    const int keypad = parse_keypad_tag(caption);                                    // 2
    const int shown = parse_keypad_tag(shown_module_caption);
    KeypadPageHook& keypad_page = keypad_page_hook();
    if (keypad < 0) {                                                                // 3
        // Leaving a keypad for another module stores the keypad's page first, so its edits are
        // kept.
        if (shown >= 0) keypad_page.GridToLCD(shown);
        // An empty caption changes no sheet; otherwise the first sheet whose window title equals
        // the caption is shown.
        for (int sheet = 0; !caption.empty() && sheet < modulytab->count(); ++sheet) {
            if (modulytab->widget(sheet)->windowTitle() == qstr(caption)) {
                modulytab->setCurrentIndex(sheet);
                break;
            }
        }
    } else {                                                                         // 4
        // Moving from keypad 0 to keypad 2 stores keypad 0 and then shows keypad 2; choosing the
        // shown keypad again stores nothing and refills its page from its settings.
        if (shown >= 0 && shown != keypad) keypad_page.GridToLCD(shown);
        keypad_page.LCDToGrid(keypad);
        modulytab->setCurrentIndex(keypad_sheet);
        // Set after the grid is filled, so the store slot in tokno_keypads.cpp stores this keypad
        // from now on.
        current_keypad = keypad;
    }
    // Remembered so the next call knows which keypad, if any, is on the page.
    shown_module_caption = caption;                                                  // 5
}

void MainWindow::rebuild_module_tree()
{
    // The plan gives the tree's nodes, the names still addable, the first caption to show and a
    // keypad index, -1 when there is none.
    const ModuleTreePlan plan = plan_module_tree(stored_module_table, names_of(addable_modules));
    {
        const QSignalBlocker blocker(listamoduly);                                   // 1, 2
        listamoduly->clear();
        for (const std::string& name : plan.nodes) new QTreeWidgetItem(listamoduly, QStringList{qstr(name)});
        // With no nodes, topLevelItem(0) is null and the tree is left with no current item.
        listamoduly->setCurrentItem(listamoduly->topLevelItem(0));
    }
    // A plan without a keypad keeps the current keypad as it was.
    if (plan.keypad >= 0) current_keypad = plan.keypad;
    addable_modules = list_of(plan.addable);                                         // 3
    update_io_totals();                                                              // 4
    // Called directly because the tree's signals were blocked while its nodes were made.
    show_module_page(plan.first);                                                    // 5
    // show_module_page with no module leaves the header empty but switches no sheet, so the idle
    // sheet is shown here.
    if (plan.nodes.empty()) show_idle_module_sheet();
    NetModulePageHook& net_page = net_module_page_hook();                            // 6
    net_page.show_sendmail(net_module_installed());
    // The net module's form is filled only when the module is installed.
    if (net_module_installed()) net_page.net_module_to_form();
}

void MainWindow::pick_detected_modules()
{
    const ModuleNames names = detected_module_names(detected_modules);               // 1, 2
    readedmodules->set_items(list_of(names));
    // With no modules detected the dialog is not opened and a status text is shown instead.
    if (names.empty()) {
        set_status(text("IDS_476"));                                                 // 3
    } else if (run_pick_dialog(*readedmodules)) {                                    // 4
        // The detected modules are taken over only when the dialog is accepted, and the tree is
        // then rebuilt from the new table.
        adopt_detected_modules(detected_modules);
        rebuild_module_tree();
    }
    net_module_page_hook().show_sendmail(net_module_installed());                    // 5
}

void MainWindow::Dodaj1Click()
{
    AddModule();
    refresh_module_pages();
}

// The toolbar button does exactly what the menu action does.
void MainWindow::dodajmodulClick() { Dodaj1Click(); }

void MainWindow::Usu1Click()
{
    DeleteModule();
    refresh_module_pages();
}

// The toolbar button does exactly what the menu action does.
void MainWindow::usunmodulClick() { Usu1Click(); }

void MainWindow::listamodulyChange(QTreeWidgetItem* current)
{
    // A null item, as after clear, and any child node are ignored; only top-level nodes show a
    // page.
    if (current && !current->parent()) show_module_page(current->text(0).toStdString());
}

// Records the clicked name for AddModule, which still checks it against the names on offer.
void MainWindow::dialogClickItem(const QString& item) { picked_module_name = item.toStdString(); }
