// tokno_wireless_hub.cpp - MainWindow, sheet "Moduł radiowy Wsip" of modulytab: the wireless hub's
// tabs "Czujki", "Piloty" and "Wykres poziomu sygnału" with the status panel beside them, their
// binders, the hub's status view and the command handlers. Window thread only. The rules live in
// settings/wireless_hub*.h; this file moves cells and queues what the rules build. Only user
// actions send: every binder and the status view set controls with their signals blocked.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

#include "editor/parts/colour_cells.h"
#include "editor/parts/form_binders.h"
#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "editor/parts/remote_buttons.h"
#include "editor/parts/typing_limit.h"
#include "panel/command_queue.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "settings/hub_steps.h"
#include "settings/wireless_hub.h"
#include "settings/wireless_hub_view.h"
#include "views/control_texts.h"
#include "views/page_fit.h"
#include "views/signal_graph.h"
#include "views/status_pictures.h"

namespace {

// One letter per remote button, used to build control names; for example, name_of("qx_sms", 2,
// "1") gives "qx_smsc1".
constexpr std::array<const char*, hub_button_count> button_letters = {"a", "b", "c", "d", "e"};
// One width per sensor table column, applied by column index in build_hub_sensor_tab.
constexpr std::array<int, qxtable_columns> qxtable_widths = {40, 90, 80, 70, 80, 75, 45, 65, 110, 85, 80, 95};
constexpr int qxstat_caption_width = 110;
constexpr int qxstat_value_width = 90;
constexpr int pilotygrid_width = 60;
constexpr int hub_row_height = 24;

// button must be 0..hub_button_count-1, since it indexes button_letters directly.
QString name_of(const char* stem, int button, const char* tail = "")
{
    return QLatin1String(stem) + QLatin1String(button_letters[static_cast<std::size_t>(button)]) + QLatin1String(tail);
}

// Every hub grid shows the button state pictures and uses the taller hub_row_height rows.
SettingsGrid* hub_grid(QWidget* parent, const char* name, int columns, int rows)
{
    auto* grid = named(new SettingsGrid(columns, rows, parent), QLatin1String(name));
    grid->set_pictures(button_state_pictures());
    grid->verticalHeader()->setDefaultSectionSize(hub_row_height);   // 20 x 20 pictures with a margin
    return grid;
}

} // namespace

// ----------------------------------------------------------------------------------------------
// The sheet

void MainWindow::build_wireless_hub_sheet()
{
    // The sheet is a page of modulytab. The three tabs are added in order (sensors, remotes,
    // graph) with empty titles; each tab gets its text key in its own builder.
    QWidget* sheet = modulytab->widget(wireless_hub_sheet);
    qxtabs = named(new QTabWidget(sheet), QStringLiteral("qxtabs"));
    // A braced list evaluates its elements left to right, so the builders run, and the tabs land,
    // in the order written.
    for (QWidget* tab : {build_hub_sensor_tab(), build_hub_remote_tab(), build_hub_graph_tab()})
        qxtabs->addTab(tab, QString());
    auto* row = new QHBoxLayout;
    row->addWidget(qxtabs, 1, Qt::AlignTop);
    row->addWidget(build_hub_status_panel(), 0, Qt::AlignTop);
    page_layout(sheet)->addLayout(row);
}

QWidget* MainWindow::build_hub_sensor_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("qxsensortab"));
    set_text_key(tab, QStringLiteral("Tokno.qxsensortab"));
    auto* column = new QVBoxLayout(tab);

    qxtable = hub_grid(tab, "qxtable", qxtable_columns, qxtable_rows);
    // Row 0 holds the column captions and column 0 the row numbers; sensor i (from 0) lives in row
    // i+1, as hub_sensors_to_form and hub_sensors_from_form expect.
    qxtable->set_fixed(1, 1);
    set_column_keys(qxtable, 0, numbered_keys(QStringLiteral("Tokno.qxtable."), 0, qxtable_columns));
    // Rows are labelled "1.", "2." and so on; row 3 shows "3.".
    for (int r = 1; r < qxtable_rows; ++r) qxtable->set_cell(0, r, QString::number(r) + QLatin1Char('.'));
    for (int c = 0; c < qxtable_columns; ++c) qxtable->setColumnWidth(c, qxtable_widths[static_cast<std::size_t>(c)]);
    qxtable->set_fixed_query([this](int c, int r) { return qxtableIsFixedCell(c, r); });
    // A cell gets an editor only when qxtableCanEditCell allows it, and then the kind comes from
    // qxtableGetEditorType; every other cell is read-only.
    qxtable->set_editor_query([this](int c, int r) {
        return qxtableCanEditCell(c, r) ? qxtableGetEditorType(c, r) : CellEditor::none();
    });
    qxtable->set_colour_query([this](int c, int r) { return qxtableGetCellColor(qxtable, c, r); });
    show_all_rows(qxtable);
    column->addWidget(qxtable);

    column->addLayout(colour_legend(tab, {{"qxlegend_grey", StandardColour::grey}, {"qxlegend_red", StandardColour::red},
                                          {"qxlegend_yellow", StandardColour::yellow}}));

    auto* edits = new QHBoxLayout;
    qxeditgroup = named_and_captioned(new QGroupBox(tab), "qxeditgroup");
    auto* edit_row = new QHBoxLayout(qxeditgroup);
    delsensoridbutton = named_and_captioned(new QPushButton(qxeditgroup), "delsensoridbutton");
    connect(delsensoridbutton, &QPushButton::clicked, this, &MainWindow::delsensoridbuttonClick);
    sensorid = named(new QSpinBox(qxeditgroup), QStringLiteral("sensorid"));
    // The range 1..hub_sensor_count matches the table's sensor rows, so delsensoridbuttonClick can
    // empty row sensorid directly.
    sensorid->setRange(1, hub_sensor_count);
    sensorid->setValue(1);
    deleteallsensors = named_and_captioned(new QPushButton(qxeditgroup), "deleteallsensors");
    connect(deleteallsensors, &QPushButton::clicked, this, &MainWindow::deleteallsensorsClick);
    edit_row->addWidget(delsensoridbutton);
    edit_row->addWidget(sensorid);
    edit_row->addSpacing(12);
    edit_row->addWidget(deleteallsensors);
    edits->addWidget(qxeditgroup, 0, Qt::AlignTop);
    qx_comm = radio_group(tab, "qx_comm", static_cast<int>(hub_poll_intervals.size()), qx_comm_buttons);
    qx_comm_buttons->button(1)->setChecked(true);   // "60s" in the form
    edits->addWidget(qx_comm, 0, Qt::AlignTop);
    edits->addStretch(1);
    column->addLayout(edits);
    column->addStretch(1);
    return tab;
}

QWidget* MainWindow::build_hub_remote_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("qxremotetab"));
    set_text_key(tab, QStringLiteral("Tokno.qxremotetab"));
    auto* column = new QVBoxLayout(tab);

    auto* groups = new QGridLayout;
    // Buttons are laid three to a row: b/3 picks the row and b%3 the column, so b=3 goes to row 1,
    // column 0 and b=4 to row 1, column 1. That leaves row 1, column 2 for the buzzer box.
    for (int b = 0; b < hub_button_count; ++b) {
        const RemoteButtonControls controls = make_remote_button(
            tab, {name_of("qx_button", b), name_of("qx_fun", b), name_of("qx_strefa", b), name_of("qx_sms", b, "1"),
                  name_of("qx_sms", b, "2"), name_of("add_id_", b)},
            hub_function_items);
        // Only the value controls are kept per button; the group box is not, so
        // hub_button_controls rebuilds the set with a null group.
        const auto i = static_cast<std::size_t>(b);
        qx_fun[i] = controls.function;
        qx_strefa[i] = controls.zone;
        qx_sms_on[i] = controls.sms_on;
        qx_sms_off[i] = controls.sms_off;
        add_id[i] = controls.add_number;
        groups->addWidget(controls.group, b / 3, b % 3);
    }
    qx_buzzer = named_and_captioned(new QCheckBox(tab), "qx_buzzer");
    groups->addWidget(qx_buzzer, 1, 2, Qt::AlignTop);
    column->addLayout(groups);

    // Two rows: the caption row and one row of remote data.
    pilotygrid = hub_grid(tab, "pilotygrid", pilotygrid_columns, 2);
    pilotygrid->set_fixed(0, 1);
    set_column_keys(pilotygrid, 0, numbered_keys(QStringLiteral("Tokno.pilotygrid."), 0, pilotygrid_columns));
    for (int c = 0; c < pilotygrid_columns; ++c) pilotygrid->setColumnWidth(c, pilotygrid_width);
    // The signal column is widened after the loop has set every column to pilotygrid_width.
    pilotygrid->setColumnWidth(pilotygrid_signal, 100);
    pilotygrid->set_editor_query([](int, int) { return CellEditor::none(); });
    // Both tables share qxtableGetCellColor, which picks the colour rule by the grid pointer it is
    // given.
    pilotygrid->set_colour_query([this](int c, int r) { return qxtableGetCellColor(pilotygrid, c, r); });
    pilotygrid->horizontalHeader()->setStretchLastSection(true);
    show_all_rows(pilotygrid);
    column->addWidget(pilotygrid);

    auto* deletes = new QHBoxLayout;
    qx_del_pilot = named_and_captioned(new QPushButton(tab), "qx_del_pilot");
    connect(qx_del_pilot, &QPushButton::clicked, this, &MainWindow::qx_del_pilotClick);
    qx_pilot_nr = named(new QSpinBox(tab), QStringLiteral("qx_pilot_nr"));
    // Remote numbers run 1..hub_remote_count and go to the hub as the parameter of
    // hub_delete_remote.
    qx_pilot_nr->setRange(1, hub_remote_count);
    qx_del_all = named_and_captioned(new QPushButton(tab), "qx_del_all");
    connect(qx_del_all, &QPushButton::clicked, this, &MainWindow::qx_del_allClick);
    deletes->addWidget(qx_del_pilot);
    deletes->addWidget(qx_pilot_nr);
    deletes->addSpacing(12);
    deletes->addWidget(qx_del_all);
    deletes->addStretch(1);
    column->addLayout(deletes);
    column->addStretch(1);
    return tab;
}

QWidget* MainWindow::build_hub_graph_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("qxgraphtab"));
    set_text_key(tab, QStringLiteral("Tokno.qxgraphtab"));
    auto* row = new QHBoxLayout(tab);
    rssigraph = named(new SignalGraph(hub_graph_line_count, tab), QStringLiteral("rssigraph"));
    // Line colours come from wireless_hub.hub_graph_colors, so this build reads whatever colours
    // the hub data holds at that moment.
    for (int line = 0; line < hub_graph_line_count; ++line)
        rssigraph->set_line_colour(line, qcolour(wireless_hub.hub_graph_colors[static_cast<std::size_t>(line)]));
    row->addWidget(rssigraph, 1);

    auto* side = new QVBoxLayout;
    draw_enable = check_list(tab, "draw_enable", hub_graph_line_count);
    // currentRowChanged tracks the selected line, not its check mark. Selecting a row makes it the
    // line whose colour colorbox edits, while show_hub_status reads the check marks separately to
    // decide what is drawn.
    connect(draw_enable, &QListWidget::currentRowChanged, this, &MainWindow::draw_enableClick);
    side->addWidget(draw_enable);
    colorbox = named(new QComboBox(tab), QStringLiteral("colorbox"));
    colorbox->setEditable(false);
    // Item k is StandardColour k, and colorboxChange casts the index straight back to the colour.
    for (int k = 0; k < standard_colour_count; ++k) colorbox->addItem(swatch(qcolour(static_cast<StandardColour>(k))), QString());
    set_item_keys(colorbox, numbered_keys(QStringLiteral("Tokno.colorbox."), 0, standard_colour_count));
    colorbox->setCurrentIndex(static_cast<int>(wireless_hub.hub_graph_colors[0]));
    // activated fires only on a user's choice, so the blocked setCurrentIndex in draw_enableClick
    // does not recolour a line.
    connect(colorbox, &QComboBox::activated, this, &MainWindow::colorboxChange);
    side->addWidget(caption_label(tab, colorbox, QStringLiteral("Tokno.colorbox")));
    side->addWidget(colorbox);
    side->addStretch(1);
    row->addLayout(side);
    return tab;
}

QWidget* MainWindow::build_hub_status_panel()
{
    QWidget* sheet = modulytab->widget(wireless_hub_sheet);
    auto* panel = named_and_captioned(new QGroupBox(sheet), "qxstatuspanel");
    auto* column = new QVBoxLayout(panel);

    // Column 0 holds the captions and column 1 the values; each row's caption comes from its
    // "Tokno.qxstat.row" key.
    qxstat = hub_grid(panel, "qxstat", 2, qxstat_rows);
    qxstat->set_fixed(1, 0);
    set_row_keys(qxstat, 0, numbered_keys(QStringLiteral("Tokno.qxstat.row"), 0, qxstat_rows));
    qxstat->setColumnWidth(0, qxstat_caption_width);
    qxstat->setColumnWidth(1, qxstat_value_width);
    qxstat->horizontalHeader()->setStretchLastSection(true);
    qxstat->set_editor_query([](int, int) { return CellEditor::none(); });
    qxstat->set_colour_query([this](int c, int r) { return qxstatGetCellColor(c, r); });
    show_all_rows(qxstat);
    column->addWidget(qxstat);

    sendqxconfig = named_and_captioned(new QPushButton(panel), "sendqxconfig");
    connect(sendqxconfig, &QPushButton::clicked, this, &MainWindow::sendqxconfigClick);
    readsensorsbutton = named_and_captioned(new QPushButton(panel), "readsensorsbutton");
    connect(readsensorsbutton, &QPushButton::clicked, this, &MainWindow::readsensorsbuttonClick);
    column->addWidget(sendqxconfig);
    column->addWidget(readsensorsbutton);

    qx_sendmask = check_list(panel, "qx_sendmask", hub_send_items, hub_send_items);
    column->addWidget(caption_label(panel, qx_sendmask, QStringLiteral("Tokno.qx_sendmask")));
    column->addWidget(qx_sendmask);
    qx_lowbat = named(new QLineEdit(panel), QStringLiteral("qx_lowbat"));
    // The line edit is limited by TypingLimit, and hub_config_to_form fills it through
    // TypingLimit::show.
    qx_lowbat->setValidator(new TypingLimit(qx_lowbat, hub_low_battery_typing_limit));
    column->addWidget(caption_label(panel, qx_lowbat, QStringLiteral("Tokno.qx_lowbat")));
    column->addWidget(qx_lowbat);
    qx_lowbat_add_id = named_and_captioned(new QCheckBox(panel), "qx_lowbat_add_id");
    column->addWidget(qx_lowbat_add_id);

    qxprogram = named_and_captioned(new QCheckBox(panel), "qxprogram");
    // clicked fires on user clicks only, not on setChecked, so show_hub_status can move these
    // switches without queuing a command.
    connect(qxprogram, &QCheckBox::clicked, this, &MainWindow::qxprogramStateChanged);
    walk = named_and_captioned(new QCheckBox(panel), "walk");
    connect(walk, &QCheckBox::clicked, this, &MainWindow::walkStateChanged);
    column->addWidget(qxprogram);
    column->addWidget(walk);

    // The two controls of other records that this panel shows.
    qxstrefatamper = make_tamper_zone_combo(panel, QStringLiteral("qxstrefatamper"), true);
    auto* tamper = new QHBoxLayout;
    auto* tamper_label = caption_label(panel, qxstrefatamper, QStringLiteral("Tokno.tamperzone.caption"));
    tamper->addWidget(tamper_label);
    tamper->addWidget(qxstrefatamper);
    tamper->addStretch(1);
    column->addLayout(tamper);
    pircommlost = radio_group(panel, "pircommlost", 2, pircommlost_buttons);
    column->addWidget(pircommlost);
    column->addStretch(1);
    return panel;
}

// The group stays null; the remote button binders work on button b's function, zone, two SMS edits
// and add-number control.
RemoteButtonControls MainWindow::hub_button_controls(int b) const
{
    const auto i = static_cast<std::size_t>(b);
    return {nullptr, qx_fun[i], qx_strefa[i], qx_sms_on[i], qx_sms_off[i], add_id[i]};
}

// Registers the hub's defaults, show and store steps with ConfigHub, which decides when each runs.
void MainWindow::register_wireless_hub(ConfigHub& hub)
{
    hub.set_defaults(DefaultsSlot::wireless_hub, [this] { hub_set_defaults(); });
    hub.set_show(ShowSlot::hub_config, [this] { hub_config_to_form(); });
    hub.set_store(StoreSlot::hub_config, [this] { hub_config_from_form(); });
}

// ----------------------------------------------------------------------------------------------
// Defaults and binders

void MainWindow::hub_set_defaults()
{
    hub_sensor_defaults(wireless_hub);                                      // 1, 2
    hub_config_set_defaults(hub_config);                                    // 3
    {
        const QSignalBlocker blocker(draw_enable);
        // Every graph line is checked again, and the blocker keeps the list silent while the marks
        // change.
        for (int i = 0; i < hub_sensor_count; ++i) draw_enable->item(i)->setCheckState(Qt::Checked);
    }
    hub_config_to_form();                                                   // 4
    // include_empty is true here, so rows without reported settings are written as well and the
    // defaults replace every sensor row.
    hub_sensors_to_form(true);
}

void MainWindow::hub_config_to_form()
{
    const HubConfigView view = hub_config_view(hub_config);
    // Each button's controls are filled from the view built out of hub_config.
    for (int b = 0; b < hub_button_count; ++b) show_remote_button(hub_button_controls(b), view.buttons[static_cast<std::size_t>(b)]);
    // Each blocker lasts to the end of the function, so every control below is set without
    // emitting.
    const QSignalBlocker mask_blocker(qx_sendmask);
    for (int k = 0; k < hub_send_items; ++k)
        qx_sendmask->item(k)->setCheckState(view.send_to[static_cast<std::size_t>(k)] ? Qt::Checked : Qt::Unchecked);
    TypingLimit::show(qx_lowbat, qstr(view.low_battery_sms));
    const QSignalBlocker add_blocker(qx_lowbat_add_id);
    qx_lowbat_add_id->setChecked(view.low_battery_add_number);
    const QSignalBlocker buzzer_blocker(qx_buzzer);
    qx_buzzer->setChecked(view.buzzer);
}

void MainWindow::hub_config_from_form()
{
    HubConfigView cells;
    for (int b = 0; b < hub_button_count; ++b) cells.buttons[static_cast<std::size_t>(b)] = read_remote_button(hub_button_controls(b));
    for (int k = 0; k < hub_send_items; ++k)
        cells.send_to[static_cast<std::size_t>(k)] = qx_sendmask->item(k)->checkState() == Qt::Checked;
    cells.low_battery_add_number = qx_lowbat_add_id->isChecked();
    cells.buzzer = qx_buzzer->isChecked();
    cells.low_battery_sms = qx_lowbat->text().toStdString();
    // read_hub_config also receives wireless_hub.hub_button_bytes beside the cells and hub_config.
    read_hub_config(cells, hub_config, wireless_hub.hub_button_bytes);
}

void MainWindow::hub_sensors_to_form(bool include_empty)
{
    // When include_empty is false, a row without a value is skipped and keeps the text already in
    // its cells.
    const HubSensorsForm form = hub_sensors_form(wireless_hub, include_empty);
    for (int i = 0; i < hub_sensor_count; ++i) {
        const std::optional<HubSettingsCells>& row = form.rows[static_cast<std::size_t>(i)];
        if (!row) continue;
        // Sensor i is written to row i+1, under the fixed caption row.
        qxtable->set_cell(qxtable_sensitivity, i + 1, qstr(row->sensitivity));
        qxtable->set_cell(qxtable_pulses, i + 1, qstr(row->pulse));
        qxtable->set_cell(qxtable_pet, i + 1, qstr(row->pet));
    }
    for (int b = 0; b < hub_button_count; ++b) {
        show_choice(qx_fun[static_cast<std::size_t>(b)], form.functions[static_cast<std::size_t>(b)]);
        show_choice(qx_strefa[static_cast<std::size_t>(b)], form.zones[static_cast<std::size_t>(b)]);
    }
    const QSignalBlocker blocker(qx_buzzer);
    qx_buzzer->setChecked(form.buzzer);
}

void MainWindow::hub_sensors_from_form()
{
    // Any open cell edit is ended before the cells are read.
    qxtable->end_editing();
    HubSensorsCells cells;
    for (int i = 0; i < hub_sensor_count; ++i) {
        HubSettingsCells& row = cells.rows[static_cast<std::size_t>(i)];
        row.sensitivity = qxtable->cell(qxtable_sensitivity, i + 1).toStdString();
        row.pulse = qxtable->cell(qxtable_pulses, i + 1).toStdString();
        row.pet = qxtable->cell(qxtable_pet, i + 1).toStdString();
    }
    for (int b = 0; b < hub_button_count; ++b) {
        cells.functions[static_cast<std::size_t>(b)] = current_choice(qx_fun[static_cast<std::size_t>(b)]);
        cells.zones[static_cast<std::size_t>(b)] = current_choice(qx_strefa[static_cast<std::size_t>(b)]);
    }
    cells.buzzer = qx_buzzer->isChecked();
    // read_hub_sensors takes the table texts, the button choices and the buzzer mark into
    // wireless_hub in one call.
    read_hub_sensors(cells, wireless_hub);
}

// Also what the communication task asks for after a configuration write.
void MainWindow::send_hub_settings()
{
    const int item = qx_comm_buttons->checkedId();
    // With no checked radio button checkedId returns -1, and the request falls back to interval 0.
    const bool known = item >= 0 && item < static_cast<int>(hub_poll_intervals.size());
    hub_sensors_from_form();
    set_hub_settings_request(wireless_hub, hub_poll_intervals[static_cast<std::size_t>(known ? item : 0)]);
    // Queued commands are cleared first, as for the learn and walk switches; the delete handlers
    // queue without clearing.
    clear_commands();
    queue_command(cmd_hub, 0, wireless_hub.hub_request);
    // Resetting this counter makes readsensorsbuttonClick ignore clicks again until enough mode
    // polls have passed.
    wireless_hub.hub_mode_poll_count = 0;
}

// ----------------------------------------------------------------------------------------------
// The status view

void MainWindow::show_hub_status(const StatusFrame& frame)
{
    std::array<bool, hub_sensor_count> drawn{};
    // Only lines whose check mark is set count as drawn when the update is built.
    for (int i = 0; i < hub_sensor_count; ++i) drawn[static_cast<std::size_t>(i)] = draw_enable->item(i)->checkState() == Qt::Checked;
    const WirelessHubUpdate update = hub_status_update(wireless_hub, frame.hub_status(), module_table, drawn);
    // The edit group's enabled state changes only when the update asks for it and it differs from
    // the current one.
    if (update.edit_group_enabled && qxeditgroup->isEnabled() != *update.edit_group_enabled)
        qxeditgroup->setEnabled(*update.edit_group_enabled);
    // Passing false keeps the cells of sensors the update has no settings for.
    if (update.sensors_to_form) hub_sensors_to_form(false);
    for (const HubCellText& c : update.qxtable_texts) qxtable->set_cell(c.column, c.row, qstr(c.text));
    for (const HubCellPicture& p : update.qxtable_pictures) qxtable->set_picture(p.column, p.row, p.picture);
    for (const HubGraphPoint& p : update.graph_points) rssigraph->add_point(p.line, p.value);
    if (update.advance_graph) rssigraph->advance();
    for (const HubCellText& c : update.pilotygrid_texts) pilotygrid->set_cell(c.column, c.row, qstr(c.text));
    for (const HubCellPicture& p : update.pilotygrid_pictures) pilotygrid->set_picture(p.column, p.row, p.picture);
    if (update.result_text) announce_hub_result(*update.result_text);
    for (const HubCellText& c : update.qxstat_texts) qxstat->set_cell(c.column, c.row, qstr(c.text));
    // Each switch is set only when the update carries a position for it.
    for (auto [control, position] : {std::pair{walk, update.walk_test}, std::pair{qxprogram, update.learn_mode}}) {
        if (!position) continue;
        const QSignalBlocker blocker(control);   // a report is no user action: nothing is queued
        control->setChecked(*position);
    }
    // qxstat is repainted only on request, while both tables are repainted on every status frame.
    if (update.repaint) qxstat->viewport()->update();
    qxtable->viewport()->update();
    pilotygrid->viewport()->update();
}

// ----------------------------------------------------------------------------------------------
// Handlers

void MainWindow::queue_hub_command(HubCommand code, int parameter, bool clear_first)
{
    // clear_first drops queued commands before this request is queued.
    set_hub_command(wireless_hub, code, parameter);
    if (clear_first) clear_commands();
    queue_command(cmd_hub, 0, wireless_hub.hub_request);
}

// Cells 1..11 of a sensor's row, texts and pictures.
void MainWindow::empty_sensor_row(int row)
{
    // Column 0 keeps the row number.
    for (int c = 1; c < qxtable_columns; ++c) qxtable->set_cell(c, row, QString());
}

void MainWindow::qxprogramStateChanged(bool on)
{
    if (!wireless_hub_installed(module_table)) return;   // the switch stays as moved
    // Turning learn mode on or off clears the queue and resets the mode poll count, as does the
    // walk test switch.
    queue_hub_command(on ? hub_learn_mode_on : hub_learn_mode_off, 0, true);
    wireless_hub.hub_mode_poll_count = 0;
}

void MainWindow::walkStateChanged(bool on)
{
    if (!wireless_hub_installed(module_table)) return;
    queue_hub_command(on ? hub_walk_test_on : hub_walk_test_off, 0, true);
    wireless_hub.hub_mode_poll_count = 0;
}

void MainWindow::deleteallsensorsClick()
{
    if (!wireless_hub_installed(module_table)) return;
    // No is the default answer; refusing queues nothing and leaves the table as it is.
    if (!ask_yes_no(text("IDS_450"), text("IDS_207"), BoxIcon::error, /*default_yes=*/false)) return;
    queue_hub_command(hub_delete_all_sensors, 0, false);
    // Rows 1..hub_sensor_count are emptied at once, without waiting for the hub, and the poll
    // count starts again from 0.
    for (int row = 1; row <= hub_sensor_count; ++row) empty_sensor_row(row);
    qxtable->viewport()->update();
    wireless_hub.hub_poll_count = 0;
}

void MainWindow::delsensoridbuttonClick()
{
    if (!wireless_hub_installed(module_table)) return;
    const int sensor = sensorid->value();
    queue_hub_command(hub_delete_sensor, sensor, false);
    // sensorid's range keeps the row within the sensor rows.
    empty_sensor_row(sensor);
    qxtable->viewport()->update();
    wireless_hub.hub_poll_count = 0;
}

void MainWindow::qx_del_pilotClick()
{
    if (!wireless_hub_installed(module_table)) return;
    // Deleting one remote asks no question and leaves pilotygrid to the next status frame.
    queue_hub_command(hub_delete_remote, qx_pilot_nr->value(), false);
}

void MainWindow::qx_del_allClick()
{
    if (!wireless_hub_installed(module_table)) return;
    if (!ask_yes_no(text("IDS_451"), text("IDS_207"), BoxIcon::error, /*default_yes=*/false)) return;
    queue_hub_command(hub_delete_all_remotes, 0, false);
}

void MainWindow::sendqxconfigClick()
{
    // Without a hub installed, the click only beeps.
    if (!wireless_hub_installed(module_table)) {
        default_beep();
        return;
    }
    send_hub_settings();
}

// Shows the settings the hub reported last, once the switches follow the hub again.
void MainWindow::readsensorsbuttonClick()
{
    if (!wireless_hub_installed(module_table)) {
        default_beep();
        return;
    }
    // Clicks are ignored until hub_mode_poll_count has passed hub_modes_ignored. Sends and mode
    // switches reset that count to 0.
    if (wireless_hub.hub_mode_poll_count <= hub_modes_ignored) return;
    hub_sensors_to_form(false);
    // The poll interval button moves only when the reported interval maps to one of the radio
    // items.
    if (const std::optional<int> item = hub_poll_interval_item(wireless_hub.hub_poll_interval))
        qx_comm_buttons->button(*item)->setChecked(true);
    qxtable->viewport()->update();
}

bool MainWindow::qxtableIsFixedCell(int column, int row) { return qxtable_fixed(wireless_hub, column, row); }

bool MainWindow::qxtableCanEditCell(int column, int row)
{
    return qxtable_editor(wireless_hub, column, row) != HubCellEditor::none;
}

CellEditor MainWindow::qxtableGetEditorType(int column, int row)
{
    // Turns the hub's string lists into the list editor's item texts.
    const auto list_of = [](const std::vector<std::string>& items) {
        QStringList list;
        for (const std::string& item : items) list << qstr(item);
        return list;
    };
    // Each editor kind maps to its editor; the return after the switch covers any value outside
    // the enumerators.
    switch (qxtable_editor(wireless_hub, column, row)) {
    case HubCellEditor::none: return CellEditor::none();
    case HubCellEditor::sensitivity: return CellEditor::spin(hub_sensitivity_minimum, hub_sensitivity_maximum, 1);
    case HubCellEditor::pulses: return CellEditor::list(list_of(wireless_hub.hub_pulse_list));
    case HubCellEditor::pet_immunity: return CellEditor::list(list_of(wireless_hub.hub_pet_list));
    }
    return CellEditor::none();
}

std::optional<CellColours> MainWindow::qxtableGetCellColor(SettingsGrid* grid, int column, int row)
{
    // The pilotygrid pointer selects the remote colour rule; any other grid gets the sensor table
    // rule.
    return cell_colours(grid == pilotygrid ? pilotygrid_colour(wireless_hub, column, row)
                                           : qxtable_colour(wireless_hub, column, row));
}

std::optional<CellColours> MainWindow::qxstatGetCellColor(int column, int row)
{
    // The colour rule also gets the software version from the stored module table's hub entry.
    return cell_colours(qxstat_colour(wireless_hub, column, row, stored_module_table.entries[wireless_hub_slot].software_version));
}

void MainWindow::draw_enableClick(int item)
{
    // Out-of-range rows, such as -1 when the selection is cleared, are ignored.
    if (item < 0 || item >= hub_graph_line_count) return;
    wireless_hub.hub_graph_line = item;
    const QSignalBlocker blocker(colorbox);
    // The combo shows the selected line's colour with signals blocked, so no recolouring follows.
    colorbox->setCurrentIndex(static_cast<int>(wireless_hub.hub_graph_colors[static_cast<std::size_t>(item)]));
}

void MainWindow::colorboxChange(int index)
{
    if (index < 0 || index >= standard_colour_count) return;
    const auto colour = static_cast<StandardColour>(index);
    // The new colour is written to the hub data and the graph for the line last selected in
    // draw_enable.
    wireless_hub.hub_graph_colors[static_cast<std::size_t>(wireless_hub.hub_graph_line)] = colour;
    rssigraph->set_line_colour(wireless_hub.hub_graph_line, qcolour(colour));
}
