// tokno_sensor_pages.cpp - MainWindow, the pages "Temperatura" (sensors T1..T4, one shown at a time)
// and "Wejście analogowe" (input AI with the gauge and the analog row of the online page): their
// controls, binders and handlers, and the hub registration of all sensor pages. Window thread
// only; the rules live in settings/temp_sensors.h and analog_input.h.
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "editor/parts/form_binders.h"
#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "image/section_structures.h"
#include "panel/status_view_rules.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/analog_input.h"
#include "settings/config_hub.h"
#include "settings/net_module.h"
#include "settings/temp_sensors.h"
#include "views/analog_gauge.h"
#include "views/control_texts.h"
#include "views/live_grid.h"

namespace {

// Temperatures use one decimal place; the physical values y1_U and y2_U use two.
constexpr int temperature_decimals = 1;
constexpr int physical_value_decimals = 2;
// This is the displayed width in characters of the name edits on both pages. The stored limit
// comes from temp_name_length and analog_name_length.
constexpr int name_shown_characters = 14;
constexpr int unit_shown_characters = 5;

// Any sensor number is clamped into range: with temp_sensor_count 4, 7 becomes 3 and -1 becomes 0.
// This keeps array access valid even for a stale edited_temp_sensor.
int sensor_index(int n) { return std::clamp(n, 0, temp_sensor_count - 1); }

// A row of the page's grid: the control's caption, the control, and an opener when it has one;
// a control without an opener may take the opener's column as well.
void add_row(QGridLayout* grid, QWidget* page, QWidget* control, QPushButton* opener = nullptr, bool wide = false)
{
    // Each call appends a row below the grid's current rows, so rows appear in the order add_row
    // is called.
    const int row = grid->rowCount();
    grid->addWidget(caption_label(page, control), row, 0);
    // When wide is true, the control spans columns 1 and 2, taking the opener's place.
    grid->addWidget(control, row, 1, 1, wide ? 2 : 1, Qt::AlignLeft);
    if (opener) grid->addWidget(opener, row, 2, Qt::AlignLeft);
}

QGridLayout* settings_grid_layout()
{
    auto* grid = new QGridLayout;
    // Column 3 stays empty and takes all extra width, so columns 0 to 2 stay at their natural
    // width.
    grid->setColumnStretch(3, 1);
    return grid;
}

} // namespace

void MainWindow::build_temp_page(QWidget* page)
{
    QBoxLayout* column = page_layout(page);
    // Each button's id is its sensor index. idClicked calls temp_idClick, which stores the shown
    // sensor and then shows the chosen one.
    temp_id = radio_group(page, "temp_id", temp_sensor_count, temp_id_buttons, Qt::Horizontal);
    connect(temp_id_buttons, &QButtonGroup::idClicked, this, &MainWindow::temp_idClick);
    column->addWidget(temp_id, 0, Qt::AlignLeft);

    auto* name_row = settings_grid_layout();
    temp_name = text_edit(page, "temp_name", static_cast<int>(temp_name_length), name_shown_characters);
    add_row(name_row, page, temp_name);
    column->addLayout(name_row);

    // Each alarm kind with its threshold and its notification, in the kind's group.
    struct Alarm { QGroupBox* MainWindow::*group; QButtonGroup* MainWindow::*buttons; const char* name;
                   QDoubleSpinBox* MainWindow::*value; const char* value_name; QPushButton* opener; };
    const Alarm alarms[] = {
        {&MainWindow::temp1_type, &MainWindow::temp1_type_buttons, "temp1_type", &MainWindow::temp1_val, "temp1_val", temp1_send},
        {&MainWindow::temp2_type, &MainWindow::temp2_type_buttons, "temp2_type", &MainWindow::temp2_val, "temp2_val", AdvGlassButton11},
    };
    auto* alarm_row = new QHBoxLayout;
    for (const Alarm& a : alarms) {
        // radio_group fills the button group member through this->*a.buttons, the same way it
        // fills temp_id_buttons above.
        QGroupBox* group = radio_group(page, a.name, temp_alarm_kinds, this->*a.buttons);
        this->*a.group = group;
        QDoubleSpinBox* value = decimal_spin(group, a.value_name, temp_threshold_range, temperature_decimals);
        this->*a.value = value;
        auto* line = new QHBoxLayout;
        line->addWidget(caption_label(group, value));
        line->addWidget(value);
        line->addStretch(1);
        // The group's own layout is used as a box layout, so the threshold line and the opener go
        // below the radio buttons.
        auto* inside = qobject_cast<QBoxLayout*>(group->layout());
        inside->addLayout(line);
        // The openers are only moved into the group here, so temp1_send and AdvGlassButton11 must
        // already exist.
        inside->addWidget(a.opener, 0, Qt::AlignLeft);
        alarm_row->addWidget(group);
    }
    alarm_row->addStretch(1);
    column->addLayout(alarm_row);

    auto* grid = settings_grid_layout();
    grad_val = decimal_spin(page, "grad_val", temp_gradient_range, temperature_decimals);
    add_row(grid, page, grad_val, grad_send);
    hister_val = decimal_spin(page, "hister_val", temp_hysteresis_range, temperature_decimals);
    add_row(grid, page, hister_val);
    temp_options = check_list(page, "temp_options", temp_option_items);
    // The option list has no caption; it spans columns 0 to 2 on a row of its own.
    grid->addWidget(temp_options, grid->rowCount(), 0, 1, 3, Qt::AlignLeft);
    temp_interval = integer_spin(page, "temp_interval", temp_interval_range);
    add_row(grid, page, temp_interval);
    t_offset = decimal_spin(page, "t_offset", temp_offset_range, temperature_decimals);
    add_row(grid, page, t_offset);
    // temp_fail_send gets its own row in column 0, without a caption.
    grid->addWidget(temp_fail_send, grid->rowCount(), 0, Qt::AlignLeft);
    column->addLayout(grid);
    column->addStretch(1);
}

void MainWindow::build_analog_page(QWidget* page)
{
    QBoxLayout* column = page_layout(page);
    auto* grid = settings_grid_layout();   // one grid, so captions and values line up
    analog_name = text_edit(page, "analog_name", static_cast<int>(analog_name_length), name_shown_characters);
    // analog_name has no opener, so with wide set it spans the opener's column.
    add_row(grid, page, analog_name, nullptr, true);
    analog1_val = integer_spin(page, "analog1_val", analog_level_range);
    add_row(grid, page, analog1_val, analogwysokibutton);
    analog2_val = integer_spin(page, "analog2_val", analog_level_range);
    add_row(grid, page, analog2_val, analogniskibutton);
    analoggrad_val = integer_spin(page, "analoggrad_val", analog_gradient_range);
    add_row(grid, page, analoggrad_val, analoggradientbutton);
    hist_U = integer_spin(page, "hist_U", analog_hysteresis_range);
    add_row(grid, page, hist_U);
    delay_U = integer_spin(page, "delay_U", analog_delay_range);
    add_row(grid, page, delay_U);
    jedn_U = text_edit(page, "jedn_U", static_cast<int>(analog_unit_length), unit_shown_characters);
    // textEdited fires only for user typing and not for show_edit. The online row caption
    // therefore follows typing live, and loading updates it through show_analog_row_caption.
    connect(jedn_U, &QLineEdit::textEdited, this, &MainWindow::jedn_UChange);
    add_row(grid, page, jedn_U);
    opcje_U = check_list(page, "opcje_U", analog_option_items);
    grid->addWidget(opcje_U, grid->rowCount(), 0, 1, 3, Qt::AlignLeft);
    y1_U = decimal_spin(page, "y1_U", analog_value_range, physical_value_decimals);
    add_row(grid, page, y1_U);
    y2_U = decimal_spin(page, "y2_U", analog_value_range, physical_value_decimals);
    add_row(grid, page, y2_U);
    column->addLayout(grid);
    column->addStretch(1);
    // From here on the page writes the gauge's dial text and the analog row's caption.
    set_text_key(analoggauge, QString());
}

void MainWindow::register_sensor_pages(ConfigHub& hub)
{
    // Each defaults slot gets two callables: the first resets the record and the second shows it.
    // The thermostat slot gets only one.
    hub.set_defaults(DefaultsSlot::analog_input, [] { analog_input_set_defaults(analog_input); },
                     [this] { analog_input_to_form(); });
    hub.set_defaults(DefaultsSlot::temp_sensor, temp_sensors_set_defaults,
                     [this] { temp_sensor_to_form(edited_temp_sensor); });
    hub.set_defaults(DefaultsSlot::thermostats, [this] { thermostats_set_defaults(); });
    hub.set_show(ShowSlot::temp_sensor, [this] { temp_sensor_to_form(edited_temp_sensor); });
    hub.set_show(ShowSlot::analog_input, [this] { analog_input_to_form(); });
    hub.set_show(ShowSlot::thermostat, [this] { thermostat_to_form(edited_thermostat); });
    hub.set_store(StoreSlot::temp_sensor, [this] { temp_sensor_from_form(edited_temp_sensor); });
    hub.set_store(StoreSlot::analog_input, [this] { analog_input_from_form(); });
    hub.set_store(StoreSlot::thermostat, [this] { thermostat_from_form(edited_thermostat); });
}

// Texts the sensor pages make from a translated text and a value, again in the new language.
void MainWindow::relabel_sensor_pages()
{
    // Both texts are rebuilt from the current unit and values, so a language switch keeps them in
    // step.
    show_analog_row_caption();
    show_analog_gauge();
}

void MainWindow::temp_sensor_to_form(int n)
{
    const int index = sensor_index(n);
    const TempSensor& sensor = temp_sensors[index];
    // The radio button is set to the clamped index, so the highlighted sensor matches the one
    // shown.
    show_choice(temp_id_buttons, index);
    show_edit(temp_name, field_qstring(sensor.name, temp_name_length));
    show_choice(temp1_type_buttons, sensor.alarm1_kind);
    show_choice(temp2_type_buttons, sensor.alarm2_kind);
    show_float(temp1_val, sensor.threshold1);
    show_float(temp2_val, sensor.threshold2);
    show_float(grad_val, sensor.gradient_alarm);
    show_float(hister_val, sensor.hysteresis);
    show_spin(temp_interval, sensor.log_interval);
    // The record holds the offset in its own units; the page shows degrees, and
    // temp_sensor_from_form converts back with temp_offset_units.
    show_float(t_offset, temp_offset_degrees(sensor.offset));
    // temp_sensor_option_bits maps each list item to a bit of the sensor record; store_option_bits
    // uses the same table in the other direction.
    show_option_bits(this, temp_options, temp_sensor_option_bits, &sensor);
}

void MainWindow::temp_sensor_from_form(int n)
{
    // The same clamping as temp_sensor_to_form, so a sensor is written back into the slot it was
    // read from.
    TempSensor& sensor = temp_sensors[sensor_index(n)];
    store_text(temp_name->text(), sensor.name);
    store_choice(temp1_type_buttons, sensor.alarm1_kind);
    store_choice(temp2_type_buttons, sensor.alarm2_kind);
    sensor.threshold1 = static_cast<float>(temp1_val->value());
    sensor.threshold2 = static_cast<float>(temp2_val->value());
    sensor.gradient_alarm = static_cast<float>(grad_val->value());
    sensor.hysteresis = static_cast<float>(hister_val->value());
    sensor.log_interval = static_cast<std::uint16_t>(temp_interval->value());
    sensor.offset = temp_offset_units(t_offset->value());
    store_option_bits(this, temp_options, temp_sensor_option_bits, &sensor);
}

void MainWindow::temp_idClick(int item)
{
    // Ids outside the sensor range are ignored. The current sensor is stored before
    // edited_temp_sensor changes; otherwise edits made on the page would be lost on switching.
    if (item < 0 || item >= temp_sensor_count) return;
    temp_sensor_from_form(edited_temp_sensor);
    edited_temp_sensor = item;
    temp_sensor_to_form(edited_temp_sensor);
}

void MainWindow::analog_input_to_form()
{
    const AnalogInput& input = analog_input;
    show_spin(analog1_val, input.high_alarm);
    show_spin(analog2_val, input.low_alarm);
    show_spin(analoggrad_val, input.gradient_alarm);
    show_spin(hist_U, input.hysteresis);
    show_spin(delay_U, input.delay);
    show_option_bits(this, opcje_U, analog_option_bits, &input);
    show_float(y1_U, input.value_at_0mv);
    // The full-scale value is derived from the record's scale; analog_input_from_form rebuilds the
    // scale from y1_U and y2_U through analog_scale.
    show_float(y2_U, analog_value_at_full_scale(input));
    // show_analog_gauge reads y1_U and y2_U, so it must run after both are shown. It takes the
    // unit from the record, not from jedn_U.
    show_analog_gauge();
    show_edit(jedn_U, field_qstring(input.unit, analog_unit_length));
    show_edit(analog_name, field_qstring(input.name, analog_name_length));
    // The caption is built from jedn_U's text, so it must run after show_edit fills that edit.
    show_analog_row_caption();
}

void MainWindow::analog_input_from_form()
{
    AnalogInput& input = analog_input;
    input.high_alarm = static_cast<std::uint16_t>(analog1_val->value());
    input.low_alarm = static_cast<std::uint16_t>(analog2_val->value());
    input.gradient_alarm = static_cast<std::uint16_t>(analoggrad_val->value());
    input.hysteresis = static_cast<std::uint16_t>(hist_U->value());
    input.delay = static_cast<std::uint16_t>(delay_U->value());
    store_option_bits(this, opcje_U, analog_option_bits, &input);
    input.value_at_0mv = static_cast<float>(y1_U->value());
    // The scale is computed from the two values as shown, before the unit and name are stored.
    input.scale = analog_scale(y1_U->value(), y2_U->value());
    store_text(jedn_U->text(), input.unit);
    store_text(analog_name->text(), input.name);
    show_analog_gauge();   // by the option just stored, as a show sets it
    // If the helper raises the record's high alarm, the status text, a beep and the refreshed spin
    // box keep the form equal to the stored record.
    if (raise_high_alarm_to_hysteresis(input)) {
        set_status(text("IDS_393"));
        default_beep();
        show_spin(analog1_val, input.high_alarm);
    }
}

void MainWindow::jedn_UChange(const QString& unit)
{
    // While the user types, the caption uses the typed unit through analog_row_caption_typed,
    // before anything is stored in the record.
    set_cell_text(online_status, row_analog_input, 0, qstr(analog_row_caption_typed(unit.toStdString())));
}

// The gauge follows the record's scaling option: with it the physical values the page shows.
void MainWindow::show_analog_gauge()
{
    // The scaling option is read from the record, not from opcje_U, so toggling the option changes
    // the gauge only after a store.
    const AnalogGaugeSetting gauge =
        analog_gauge_setting(analog_scaling_on(analog_input), y1_U->value(), y2_U->value(),
                             field_text(std::span<const char>(analog_input.unit, analog_unit_length)));
    analoggauge->set_range(gauge.minimum, gauge.maximum);
    analoggauge->set_dial_text(qstr(gauge.dial_text));
}

void MainWindow::show_analog_row_caption()
{
    // The caption uses jedn_U's current text rather than the record's unit.
    set_cell_text(online_status, row_analog_input, 0, qstr(analog_row_caption(jedn_U->text().toStdString())));
}
