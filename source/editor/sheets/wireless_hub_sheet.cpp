// wireless_hub_sheet.cpp - WirelessHubSheet: the wireless hub's sheet of the module page, its
// binders, status view and command handlers.
#include "editor/sheets/wireless_hub_sheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/parts/colour_cells.h"
#include "editor/parts/form_binders.h"
#include "editor/parts/page_layout.h"
#include "editor/parts/tamper_zone_combo.h"
#include "editor/parts/typing_limit.h"
#include "image/section_structures.h"
#include "panel/command_queue.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "settings/hub_steps.h"
#include "views/control_texts.h"
#include "views/page_fit.h"
#include "views/signal_graph.h"
#include "views/status_pictures.h"

namespace {

// Suffixes for the five hub buttons; name_of uses them to name each button's controls.
constexpr std::array<const char*, hub_button_count> button_letters = {"a", "b", "c", "d", "e"};
// Pixel widths of the qxtable columns. The array is sized by qxtable_columns, so an extra width
// does not compile and a missing one is 0.
constexpr std::array<int, qxtable_columns> qxtable_widths = {40, 90, 80, 70, 80, 75, 45, 65, 110, 85, 80, 95};
// Widths of the caption and value columns of the qxstat grid.
constexpr int qxstat_caption_width = 110;
constexpr int qxstat_value_width = 90;
// Default width of every pilotygrid column; the signal column is widened separately.
constexpr int pilotygrid_width = 60;
constexpr int hub_row_height = 24;

// Builds a control's name as stem, button letter and tail. For example, ("qx_sms", 4, "1") gives
// "qx_smse1". `button` must lie in 0..hub_button_count-1.
QString name_of(const char* stem, int button, const char* tail = "")
{
    return QLatin1String(stem) + QLatin1String(button_letters[static_cast<std::size_t>(button)]) + QLatin1String(tail);
}

// Every grid on this sheet is made here, so all of them share the button-state pictures and the
// fixed row height.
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

WirelessHubSheet::WirelessHubSheet(ConfigHub& hub, const QString& name, QWidget* parent) : QWidget(parent)
{
    // The braced list is evaluated left to right, so the tabs are built and added in the order
    // sensors, remotes, graph. build_graph_tab reads state.hub_graph_colors while it builds.
    setObjectName(name);
    tabs = named(new QTabWidget(this), QStringLiteral("qxtabs"));
    for (QWidget* tab : {build_sensor_tab(), build_remote_tab(), build_graph_tab()})
        tabs->addTab(tab, QString());
    // The status panel below the tabs: beside them it would lie past the right edge of a 1024-px
    // screen, with the module tree to the left of the sheet.
    page_layout(this)->addWidget(tabs);
    // The status panel keeps its own width and hugs the left edge.
    page_layout(this)->addWidget(build_status_panel(), 0, Qt::AlignLeft);

    // Only the hub configuration is shown and stored through the hub. The sensor settings reach
    // `state` only through sensors_from_form when settings are sent.
    hub.set_defaults(DefaultsSlot::wireless_hub, [this] { set_defaults(); });
    hub.set_show(ShowSlot::hub_config, [this] { config_to_form(); });
    hub.set_store(StoreSlot::hub_config, [this] { config_from_form(); });
}

QWidget* WirelessHubSheet::build_sensor_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("qxsensortab"));
    set_text_key(tab, QStringLiteral("Tokno.qxsensortab"));
    auto* column = new QVBoxLayout(tab);

    // Row 0 holds the column captions and column 0 the sensor numbers, so sensor n (1-based) sits
    // on row n.
    sensor_grid = hub_grid(tab, "qxtable", qxtable_columns, qxtable_rows);
    sensor_grid->set_fixed(1, 1);
    set_column_keys(sensor_grid, 0, numbered_keys(QStringLiteral("Tokno.qxtable."), 0, qxtable_columns));
    // Row r shows "r." in column 0. For example, row 3 shows "3.".
    for (int r = 1; r < qxtable_rows; ++r) sensor_grid->set_cell(0, r, QString::number(r) + QLatin1Char('.'));
    for (int c = 0; c < qxtable_columns; ++c) sensor_grid->setColumnWidth(c, qxtable_widths[static_cast<std::size_t>(c)]);
    // The grid asks these queries cell by cell, so which cells are fixed, editable or coloured
    // follows `state` at the time of asking.
    sensor_grid->set_fixed_query([this](int c, int r) { return qxtable_fixed(state, c, r); });
    sensor_grid->set_editor_query([this](int c, int r) { return sensor_cell_editor(c, r); });
    sensor_grid->set_colour_query([this](int c, int r) { return grid_cell_colours(sensor_grid, c, r); });
    show_all_rows(sensor_grid, GridWidth::scrolls_sideways);   // twelve columns: wider than the sheet
    column->addWidget(sensor_grid);

    column->addLayout(colour_legend(tab, {{"qxlegend_grey", StandardColour::grey}, {"qxlegend_red", StandardColour::red},
                                          {"qxlegend_yellow", StandardColour::yellow}}, Qt::Vertical));

    auto* edits = new QVBoxLayout;   // one below the other: side by side they outgrow the sheet
    // The delete commands are grouped so that show_hub_status can enable or disable them together.
    sensor_edit_group = named_and_captioned(new QGroupBox(tab), "qxeditgroup");
    auto* edit_row = new QHBoxLayout(sensor_edit_group);
    delete_sensor_button = named_and_captioned(new QPushButton(sensor_edit_group), "delsensoridbutton");
    connect(delete_sensor_button, &QPushButton::clicked, this, &WirelessHubSheet::delete_sensor);
    sensor_number = named(new QSpinBox(sensor_edit_group), QStringLiteral("sensorid"));
    // The number box runs from 1 to hub_sensor_count, and that number is also the sensor's row in
    // the grid.
    sensor_number->setRange(1, hub_sensor_count);
    sensor_number->setValue(1);
    delete_all_sensors_button = named_and_captioned(new QPushButton(sensor_edit_group), "deleteallsensors");
    connect(delete_all_sensors_button, &QPushButton::clicked, this, &WirelessHubSheet::delete_all_sensors);
    edit_row->addWidget(delete_sensor_button);
    edit_row->addWidget(sensor_number);
    edit_row->addSpacing(12);
    edit_row->addWidget(delete_all_sensors_button);
    edits->addWidget(sensor_edit_group, 0, Qt::AlignLeft);
    // One radio button per entry of hub_poll_intervals; send_hub_settings uses the checked id as
    // the index into that table.
    QGroupBox* poll_interval = radio_group(tab, "qx_comm", static_cast<int>(hub_poll_intervals.size()), poll_interval_buttons);
    poll_interval_buttons->button(1)->setChecked(true);   // "60s" in the form
    edits->addWidget(poll_interval, 0, Qt::AlignLeft);
    column->addLayout(edits);
    column->addStretch(1);
    return tab;
}

QWidget* WirelessHubSheet::build_remote_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("qxremotetab"));
    set_text_key(tab, QStringLiteral("Tokno.qxremotetab"));
    auto* column = new QVBoxLayout(tab);

    auto* groups = new QGridLayout;   // two buttons to a row, so every one is within the sheet
    for (int b = 0; b < hub_button_count; ++b) {
        RemoteButtonControls& controls = buttons[static_cast<std::size_t>(b)];
        // The five buttons fill a two-column grid: button b goes to row b / 2 and column b % 2, so
        // button 4 lands at row 2, column 0.
        controls = make_remote_button(
            tab, {name_of("qx_button", b), name_of("qx_fun", b), name_of("qx_strefa", b), name_of("qx_sms", b, "1"),
                  name_of("qx_sms", b, "2"), name_of("add_id_", b)},
            hub_function_items);
        groups->addWidget(controls.group, b / 2, b % 2);
    }
    buzzer = named_and_captioned(new QCheckBox(tab), "qx_buzzer");
    // With five buttons this is row 2, column 1, the free cell beside button 4.
    groups->addWidget(buzzer, hub_button_count / 2, hub_button_count % 2, Qt::AlignTop);
    // The empty third column takes the spare width, keeping the two button columns at their
    // natural size.
    groups->setColumnStretch(2, 1);
    column->addLayout(groups);

    // A header row and one row of values; its cells are read-only, because the editor query always
    // returns none.
    remote_grid = hub_grid(tab, "pilotygrid", pilotygrid_columns, 2);
    remote_grid->set_fixed(0, 1);
    set_column_keys(remote_grid, 0, numbered_keys(QStringLiteral("Tokno.pilotygrid."), 0, pilotygrid_columns));
    for (int c = 0; c < pilotygrid_columns; ++c) remote_grid->setColumnWidth(c, pilotygrid_width);
    // The signal column is widened beyond the default width.
    remote_grid->setColumnWidth(pilotygrid_signal, 100);
    remote_grid->set_editor_query([](int, int) { return CellEditor::none(); });
    remote_grid->set_colour_query([this](int c, int r) { return grid_cell_colours(remote_grid, c, r); });
    remote_grid->horizontalHeader()->setStretchLastSection(true);
    show_all_rows(remote_grid, GridWidth::scrolls_sideways);
    column->addWidget(remote_grid);

    auto* deletes = new QHBoxLayout;
    delete_remote_button = named_and_captioned(new QPushButton(tab), "qx_del_pilot");
    connect(delete_remote_button, &QPushButton::clicked, this, &WirelessHubSheet::delete_remote);
    remote_number = named(new QSpinBox(tab), QStringLiteral("qx_pilot_nr"));
    // The remote number for "delete remote" runs from 1 to hub_remote_count.
    remote_number->setRange(1, hub_remote_count);
    delete_all_remotes_button = named_and_captioned(new QPushButton(tab), "qx_del_all");
    connect(delete_all_remotes_button, &QPushButton::clicked, this, &WirelessHubSheet::delete_all_remotes);
    deletes->addWidget(delete_remote_button);
    deletes->addWidget(remote_number);
    deletes->addSpacing(12);
    deletes->addWidget(delete_all_remotes_button);
    deletes->addStretch(1);
    column->addLayout(deletes);
    column->addStretch(1);
    return tab;
}

QWidget* WirelessHubSheet::build_graph_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("qxgraphtab"));
    set_text_key(tab, QStringLiteral("Tokno.qxgraphtab"));
    auto* row = new QHBoxLayout(tab);
    // One graph line per entry, coloured from state.hub_graph_colors. colour_graph_line later
    // changes both the graph and `state` together.
    signal_graph = named(new SignalGraph(hub_graph_line_count, tab), QStringLiteral("rssigraph"));
    for (int line = 0; line < hub_graph_line_count; ++line)
        signal_graph->set_line_colour(line, qcolour(state.hub_graph_colors[static_cast<std::size_t>(line)]));
    row->addWidget(signal_graph, 1);

    auto* side = new QVBoxLayout;
    // Selecting a row chooses the line whose colour the combo edits; the row's check state marks
    // the line as drawn (read in show_hub_status).
    drawn_lines = check_list(tab, "draw_enable", hub_graph_line_count);
    connect(drawn_lines, &QListWidget::currentRowChanged, this, &WirelessHubSheet::choose_graph_line);
    side->addWidget(drawn_lines);
    line_colour = named(new QComboBox(tab), QStringLiteral("colorbox"));
    line_colour->setEditable(false);
    // Item k of the combo is StandardColour k, so a combo index converts directly to a colour and
    // back.
    for (int k = 0; k < standard_colour_count; ++k) line_colour->addItem(swatch(qcolour(static_cast<StandardColour>(k))), QString());
    set_item_keys(line_colour, numbered_keys(QStringLiteral("Tokno.colorbox."), 0, standard_colour_count));
    line_colour->setCurrentIndex(static_cast<int>(state.hub_graph_colors[0]));
    // QComboBox::activated is emitted only for the user's choice, not for setCurrentIndex, so
    // setting the colour from code does not recolour a line.
    connect(line_colour, &QComboBox::activated, this, &WirelessHubSheet::colour_graph_line);
    side->addWidget(caption_label(tab, line_colour, QStringLiteral("Tokno.colorbox")));
    side->addWidget(line_colour);
    side->addStretch(1);
    row->addLayout(side);
    return tab;
}

QWidget* WirelessHubSheet::build_status_panel()
{
    auto* panel = named_and_captioned(new QGroupBox(this), "qxstatuspanel");
    auto* column = new QVBoxLayout(panel);

    // Column 0 holds the row captions from the qxstat keys and column 1 the values that
    // show_hub_status writes.
    status_grid = hub_grid(panel, "qxstat", 2, qxstat_rows);
    status_grid->set_fixed(1, 0);
    set_row_keys(status_grid, 0, numbered_keys(QStringLiteral("Tokno.qxstat.row"), 0, qxstat_rows));
    status_grid->setColumnWidth(0, qxstat_caption_width);
    status_grid->setColumnWidth(1, qxstat_value_width);
    status_grid->horizontalHeader()->setStretchLastSection(true);
    status_grid->set_editor_query([](int, int) { return CellEditor::none(); });
    status_grid->set_colour_query([this](int c, int r) { return status_cell_colours(c, r); });
    show_all_rows(status_grid);
    column->addWidget(status_grid);

    send_settings_button = named_and_captioned(new QPushButton(panel), "sendqxconfig");
    // Both buttons first check that a wireless hub is installed and only beep if it is not.
    connect(send_settings_button, &QPushButton::clicked, this, &WirelessHubSheet::send_settings_if_installed);
    read_settings_button = named_and_captioned(new QPushButton(panel), "readsensorsbutton");
    connect(read_settings_button, &QPushButton::clicked, this, &WirelessHubSheet::show_reported_settings);
    column->addWidget(send_settings_button);
    column->addWidget(read_settings_button);

    // The send mask is a check list of hub_send_items entries, read and written by the
    // configuration binders.
    send_to = check_list(panel, "qx_sendmask", hub_send_items, hub_send_items);
    column->addWidget(caption_label(panel, send_to, QStringLiteral("Tokno.qx_sendmask")));
    column->addWidget(send_to);
    low_battery_sms = named(new QLineEdit(panel), QStringLiteral("qx_lowbat"));
    low_battery_sms->setValidator(new TypingLimit(low_battery_sms, hub_low_battery_typing_limit));
    column->addWidget(caption_label(panel, low_battery_sms, QStringLiteral("Tokno.qx_lowbat")));
    column->addWidget(low_battery_sms);
    low_battery_add_number = named_and_captioned(new QCheckBox(panel), "qx_lowbat_add_id");
    column->addWidget(low_battery_add_number);

    learn_mode = named_and_captioned(new QCheckBox(panel), "qxprogram");
    // QCheckBox::clicked is not emitted by setChecked, so only the user's click queues a mode
    // command; show_hub_status also blocks signals when it moves the switches.
    connect(learn_mode, &QCheckBox::clicked, this, &WirelessHubSheet::switch_learn_mode);
    walk_test = named_and_captioned(new QCheckBox(panel), "walk");
    connect(walk_test, &QCheckBox::clicked, this, &WirelessHubSheet::switch_walk_test);
    column->addWidget(learn_mode);
    column->addWidget(walk_test);

    // The two controls of other records that this panel shows.
    QComboBox* tamper_zone = make_tamper_zone_combo(panel, QStringLiteral("qxstrefatamper"), true);
    auto* tamper = new QHBoxLayout;
    auto* tamper_label = caption_label(panel, tamper_zone, QStringLiteral("Tokno.tamperzone.caption"));
    tamper->addWidget(tamper_label);
    tamper->addWidget(tamper_zone);
    tamper->addStretch(1);
    column->addLayout(tamper);
    // The two-choice group is kept in comm_loss; the tamper combo above is held only by its
    // layout.
    comm_loss = radio_group(panel, "pircommlost", 2, comm_loss_buttons);
    column->addWidget(comm_loss);
    column->addStretch(1);
    return panel;
}

// ----------------------------------------------------------------------------------------------
// Defaults and binders

void WirelessHubSheet::set_defaults()
{
    // The numbered steps run in order: sensor state, configuration record, graph lines, form.
    hub_sensor_defaults(state);             // 1, 2
    hub_config_set_defaults(hub_config);    // 3
    {
        const QSignalBlocker blocker(drawn_lines);
        // All drawn-line checks are set under a blocker, so no signal is emitted.
        for (int i = 0; i < hub_sensor_count; ++i) drawn_lines->item(i)->setCheckState(Qt::Checked);
    }
    config_to_form();                       // 4
    // true shows even the empty sensor rows, so every row of the grid is reset.
    sensors_to_form(true);
}

void WirelessHubSheet::config_to_form()
{
    // Every blocker lives until the end of the function, so none of these controls emits signals
    // while it is filled.
    const HubConfigView view = hub_config_view(hub_config);
    for (int b = 0; b < hub_button_count; ++b) show_remote_button(buttons[static_cast<std::size_t>(b)], view.buttons[static_cast<std::size_t>(b)]);
    const QSignalBlocker mask_blocker(send_to);
    for (int k = 0; k < hub_send_items; ++k)
        send_to->item(k)->setCheckState(view.send_to[static_cast<std::size_t>(k)] ? Qt::Checked : Qt::Unchecked);
    TypingLimit::show(low_battery_sms, qstr(view.low_battery_sms));
    const QSignalBlocker add_blocker(low_battery_add_number);
    low_battery_add_number->setChecked(view.low_battery_add_number);
    const QSignalBlocker buzzer_blocker(buzzer);
    buzzer->setChecked(view.buzzer);
}

void WirelessHubSheet::config_from_form()
{
    // read_hub_config also takes state.hub_button_bytes, so the stored button fields depend on the
    // sensor state as well as on the form.
    HubConfigView cells;
    for (int b = 0; b < hub_button_count; ++b) cells.buttons[static_cast<std::size_t>(b)] = read_remote_button(buttons[static_cast<std::size_t>(b)]);
    for (int k = 0; k < hub_send_items; ++k)
        cells.send_to[static_cast<std::size_t>(k)] = send_to->item(k)->checkState() == Qt::Checked;
    cells.low_battery_add_number = low_battery_add_number->isChecked();
    cells.buzzer = buzzer->isChecked();
    cells.low_battery_sms = low_battery_sms->text().toStdString();
    read_hub_config(cells, hub_config, state.hub_button_bytes);
}

void WirelessHubSheet::sensors_to_form(bool include_empty)
{
    // A row without a value leaves that row's cells as they are; sensor i is written to grid row i
    // + 1. The button function and zone combos and the buzzer are also overwritten here from the
    // sensor state.
    const HubSensorsForm form = hub_sensors_form(state, include_empty);
    for (int i = 0; i < hub_sensor_count; ++i) {
        const std::optional<HubSettingsCells>& row = form.rows[static_cast<std::size_t>(i)];
        if (!row) continue;
        sensor_grid->set_cell(qxtable_sensitivity, i + 1, qstr(row->sensitivity));
        sensor_grid->set_cell(qxtable_pulses, i + 1, qstr(row->pulse));
        sensor_grid->set_cell(qxtable_pet, i + 1, qstr(row->pet));
    }
    for (int b = 0; b < hub_button_count; ++b) {
        show_choice(buttons[static_cast<std::size_t>(b)].function, form.functions[static_cast<std::size_t>(b)]);
        show_choice(buttons[static_cast<std::size_t>(b)].zone, form.zones[static_cast<std::size_t>(b)]);
    }
    const QSignalBlocker blocker(buzzer);
    buzzer->setChecked(form.buzzer);
}

void WirelessHubSheet::sensors_from_form()
{
    // Any cell editing is ended first, so the cells are read afterwards.
    sensor_grid->end_editing();
    HubSensorsCells cells;
    for (int i = 0; i < hub_sensor_count; ++i) {
        HubSettingsCells& row = cells.rows[static_cast<std::size_t>(i)];
        row.sensitivity = sensor_grid->cell(qxtable_sensitivity, i + 1).toStdString();
        row.pulse = sensor_grid->cell(qxtable_pulses, i + 1).toStdString();
        row.pet = sensor_grid->cell(qxtable_pet, i + 1).toStdString();
    }
    for (int b = 0; b < hub_button_count; ++b) {
        cells.functions[static_cast<std::size_t>(b)] = current_choice(buttons[static_cast<std::size_t>(b)].function);
        cells.zones[static_cast<std::size_t>(b)] = current_choice(buttons[static_cast<std::size_t>(b)].zone);
    }
    cells.buzzer = buzzer->isChecked();
    read_hub_sensors(cells, state);
}

// Also what the communication task asks for after a configuration write.
void WirelessHubSheet::send_hub_settings()
{
    // checkedId is -1 when no button is checked. Any id outside the table, including -1, falls
    // back to interval 0.
    const int item = poll_interval_buttons->checkedId();
    const bool known = item >= 0 && item < static_cast<int>(hub_poll_intervals.size());
    // The sensor cells must reach `state` before the request is built, because
    // set_hub_settings_request takes the sensor settings from `state`.
    sensors_from_form();
    set_hub_settings_request(state, hub_poll_intervals[static_cast<std::size_t>(known ? item : 0)]);
    // Queued commands are dropped first, so the settings request is the only one waiting; the mode
    // poll count starts again from 0.
    clear_commands();
    queue_command(cmd_hub, 0, state.hub_request);
    state.hub_mode_poll_count = 0;
}

// ----------------------------------------------------------------------------------------------
// The status view

void WirelessHubSheet::show_hub_status(const StatusFrame& frame)
{
    // The drawn flags are taken from the check list on every status frame, so unchecking a line
    // takes effect at the next frame.
    std::array<bool, hub_sensor_count> drawn{};
    for (int i = 0; i < hub_sensor_count; ++i) drawn[static_cast<std::size_t>(i)] = drawn_lines->item(i)->checkState() == Qt::Checked;
    const WirelessHubUpdate update = hub_status_update(state, frame.hub_status(), module_table, drawn);
    // The enabled state is written only when the update asks for a value that differs from the
    // current one.
    if (update.edit_group_enabled && sensor_edit_group->isEnabled() != *update.edit_group_enabled)
        sensor_edit_group->setEnabled(*update.edit_group_enabled);
    if (update.sensors_to_form) sensors_to_form(false);
    for (const HubCellText& c : update.qxtable_texts) sensor_grid->set_cell(c.column, c.row, qstr(c.text));
    for (const HubCellPicture& p : update.qxtable_pictures) sensor_grid->set_picture(p.column, p.row, p.picture);
    for (const HubGraphPoint& p : update.graph_points) signal_graph->add_point(p.line, p.value);
    if (update.advance_graph) signal_graph->advance();
    for (const HubCellText& c : update.pilotygrid_texts) remote_grid->set_cell(c.column, c.row, qstr(c.text));
    for (const HubCellPicture& p : update.pilotygrid_pictures) remote_grid->set_picture(p.column, p.row, p.picture);
    if (update.result_text) announce_hub_result(*update.result_text);
    for (const HubCellText& c : update.qxstat_texts) status_grid->set_cell(c.column, c.row, qstr(c.text));
    // Each switch moves only when the update carries a position for it; an empty optional leaves
    // it as the user set it.
    for (auto [control, position] : {std::pair{walk_test, update.walk_test}, std::pair{learn_mode, update.learn_mode}}) {
        if (!position) continue;
        const QSignalBlocker blocker(control);   // a report is no user action: nothing is queued
        control->setChecked(*position);
    }
    // The status grid repaints only on request, while both settings grids repaint on every frame.
    if (update.repaint) status_grid->viewport()->update();
    sensor_grid->viewport()->update();
    remote_grid->viewport()->update();
}

// ----------------------------------------------------------------------------------------------
// Handlers

void WirelessHubSheet::queue_hub_command(HubCommand code, int parameter, bool clear_first)
{
    // The command is written into state.hub_request and then queued. Mode switches clear the queue
    // first; the delete commands are added behind whatever is waiting.
    set_hub_command(state, code, parameter);
    if (clear_first) clear_commands();
    queue_command(cmd_hub, 0, state.hub_request);
}

// Cells 1..11 of a sensor's row, texts and pictures.
void WirelessHubSheet::empty_sensor_row(int row)
{
    // Column 0, the sensor's number, is kept.
    for (int c = 1; c < qxtable_columns; ++c) sensor_grid->set_cell(c, row, QString());
}

void WirelessHubSheet::switch_learn_mode(bool on)
{
    if (!wireless_hub_installed(module_table)) return;   // the switch stays as moved
    queue_hub_command(on ? hub_learn_mode_on : hub_learn_mode_off, 0, true);
    // Restarting the mode poll count makes show_reported_settings wait again before showing the
    // hub's settings.
    state.hub_mode_poll_count = 0;
}

void WirelessHubSheet::switch_walk_test(bool on)
{
    if (!wireless_hub_installed(module_table)) return;
    queue_hub_command(on ? hub_walk_test_on : hub_walk_test_off, 0, true);
    state.hub_mode_poll_count = 0;
}

void WirelessHubSheet::delete_all_sensors()
{
    if (!wireless_hub_installed(module_table)) return;
    // The confirmation defaults to No; declining queues nothing and leaves the grid untouched.
    if (!ask_yes_no(text("IDS_450"), text("IDS_207"), BoxIcon::error, /*default_yes=*/false)) return;
    queue_hub_command(hub_delete_all_sensors, 0, false);
    // The rows are cleared at once, without waiting for the hub to report. Rows 1 to
    // hub_sensor_count are exactly the sensor rows.
    for (int row = 1; row <= hub_sensor_count; ++row) empty_sensor_row(row);
    sensor_grid->viewport()->update();
    state.hub_poll_count = 0;
}

void WirelessHubSheet::delete_sensor()
{
    if (!wireless_hub_installed(module_table)) return;
    const int sensor = sensor_number->value();
    queue_hub_command(hub_delete_sensor, sensor, false);
    // The spin value is both the sensor number sent and its grid row, since sensor n sits on row
    // n.
    empty_sensor_row(sensor);
    sensor_grid->viewport()->update();
    // Restarting the poll count follows every sensor deletion, as in delete_all_sensors.
    state.hub_poll_count = 0;
}

void WirelessHubSheet::delete_remote()
{
    if (!wireless_hub_installed(module_table)) return;
    // The remote grid is not cleared here; it changes only through the status frames.
    queue_hub_command(hub_delete_remote, remote_number->value(), false);
}

void WirelessHubSheet::delete_all_remotes()
{
    if (!wireless_hub_installed(module_table)) return;
    if (!ask_yes_no(text("IDS_451"), text("IDS_207"), BoxIcon::error, /*default_yes=*/false)) return;
    queue_hub_command(hub_delete_all_remotes, 0, false);
}

void WirelessHubSheet::send_settings_if_installed()
{
    if (!wireless_hub_installed(module_table)) {
        default_beep();
        return;
    }
    send_hub_settings();
}

// Shows the settings the hub reported last, once the switches follow the hub again.
void WirelessHubSheet::show_reported_settings()
{
    if (!wireless_hub_installed(module_table)) {
        default_beep();
        return;
    }
    // Returns silently until more than hub_modes_ignored mode polls have passed since the last
    // mode command or settings write.
    if (state.hub_mode_poll_count <= hub_modes_ignored) return;
    sensors_to_form(false);
    // A poll interval that has no matching item leaves the radio buttons as they are.
    if (const std::optional<int> item = hub_poll_interval_item(state.hub_poll_interval))
        poll_interval_buttons->button(*item)->setChecked(true);
    sensor_grid->viewport()->update();
}

CellEditor WirelessHubSheet::sensor_cell_editor(int column, int row) const
{
    const auto list_of = [](const std::vector<std::string>& items) {
        QStringList list;
        for (const std::string& item : items) list << qstr(item);
        return list;
    };
    // Maps the state's editor kind for the cell to a grid editor; a value outside the switch falls
    // through to no editor.
    switch (qxtable_editor(state, column, row)) {
    case HubCellEditor::none: return CellEditor::none();
    case HubCellEditor::sensitivity: return CellEditor::spin(hub_sensitivity_minimum, hub_sensitivity_maximum, 1);
    // The pulse and pet-immunity choices come from lists held in `state`, converted to Qt strings
    // each time an editor is asked for.
    case HubCellEditor::pulses: return CellEditor::list(list_of(state.hub_pulse_list));
    case HubCellEditor::pet_immunity: return CellEditor::list(list_of(state.hub_pet_list));
    }
    return CellEditor::none();
}

std::optional<CellColours> WirelessHubSheet::grid_cell_colours(const SettingsGrid* grid, int column, int row) const
{
    // Chosen by pointer: any grid other than remote_grid, in practice the sensor grid, gets the
    // qxtable colours.
    return cell_colours(grid == remote_grid ? pilotygrid_colour(state, column, row)
                                            : qxtable_colour(state, column, row));
}

std::optional<CellColours> WirelessHubSheet::status_cell_colours(int column, int row) const
{
    // The colours also depend on the software version recorded for the hub's slot in the stored
    // module table.
    return cell_colours(qxstat_colour(state, column, row, stored_module_table.entries[wireless_hub_slot].software_version));
}

void WirelessHubSheet::choose_graph_line(int item)
{
    // currentRowChanged can report -1 (no current row); out-of-range rows are ignored.
    if (item < 0 || item >= hub_graph_line_count) return;
    state.hub_graph_line = item;
    const QSignalBlocker blocker(line_colour);
    // The combo shows the chosen line's colour without recolouring anything, because activated is
    // not emitted and the blocker silences the combo's other signals.
    line_colour->setCurrentIndex(static_cast<int>(state.hub_graph_colors[static_cast<std::size_t>(item)]));
}

void WirelessHubSheet::colour_graph_line(int index)
{
    // Only the line chosen last through choose_graph_line is recoloured, in both `state` and the
    // graph.
    if (index < 0 || index >= standard_colour_count) return;
    const auto colour = static_cast<StandardColour>(index);
    state.hub_graph_colors[static_cast<std::size_t>(state.hub_graph_line)] = colour;
    signal_graph->set_line_colour(state.hub_graph_line, qcolour(colour));
}
