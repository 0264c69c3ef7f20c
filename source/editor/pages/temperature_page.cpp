// temperature_page.cpp - the page "Temperatura": its controls, binders and handlers.
#include "editor/pages/temperature_page.h"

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
#include <algorithm>

#include "editor/pages/sensor_page_rows.h"
#include "editor/parts/form_binders.h"
#include "editor/parts/page_layout.h"
#include "image/section_structures.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "settings/temp_sensors.h"
#include "views/control_texts.h"

namespace {

// Each temperature spin box shows one digit after the point, so a stored 21.47 is shown as 21.5.
constexpr int temperature_decimals = 1;
// This is only the visible width of the name edit. The number of characters it accepts comes from
// temp_name_length on the next line.
constexpr int name_shown_characters = 14;

// Clamps into the valid sensor indexes. With temp_sensor_count sensors, n = 7 gives the last index
// and n = -1 gives 0. This differs from notified_sensor, which falls back to index 0 for any
// out-of-range value.
int sensor_index(int n) { return std::clamp(n, 0, temp_sensor_count - 1); }

// The sensor whose notification an opener edits: sensor 1 for an index out of range.
TempSensor& notified_sensor(int index) { return temp_sensors[index >= 0 && index < temp_sensor_count ? index : 0]; }

} // namespace

// The controls are built before the hub slots are registered, so every slot callback finds the
// widgets it reads or writes already in place.
TemperaturePage::TemperaturePage(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("temppage"));
    build_controls();
    // After temp_sensors_set_defaults the form is refilled for edited_sensor. edited_sensor itself
    // is not reset, so the same sensor stays shown.
    hub.set_defaults(DefaultsSlot::temp_sensor, temp_sensors_set_defaults,
                     [this] { temp_sensor_to_form(edited_sensor); });
    hub.set_show(ShowSlot::temp_sensor, [this] { temp_sensor_to_form(edited_sensor); });
    // Storing writes the form into the record of edited_sensor only. The other sensors' records
    // hold whatever was stored when the user last switched away from them.
    hub.set_store(StoreSlot::temp_sensor, [this] { temp_sensor_from_form(edited_sensor); });
}

void TemperaturePage::build_controls()
{
    // The openers first, so the keyboard reaches them in the order the page always had.
    alarm1_opener_ = notification_opener(this, "temp1_send");
    // Each opener edits a notification of the sensor shown at the moment of the click, found
    // through edited_sensor.
    connect(alarm1_opener_, &QPushButton::clicked, this, &TemperaturePage::edit_alarm1_notification);
    alarm2_opener_ = notification_opener(this, "AdvGlassButton11");
    connect(alarm2_opener_, &QPushButton::clicked, this, &TemperaturePage::edit_alarm2_notification);
    gradient_opener_ = notification_opener(this, "grad_send");
    connect(gradient_opener_, &QPushButton::clicked, this, &TemperaturePage::edit_gradient_notification);
    fault_opener_ = notification_opener(this, "temp_fail_send");
    connect(fault_opener_, &QPushButton::clicked, this, &TemperaturePage::edit_fault_notification);

    QBoxLayout* column = page_layout(this);
    // The button ids go to show_sensor, which ignores any id outside 0..temp_sensor_count-1.
    sensor_group_ = radio_group(this, "temp_id", temp_sensor_count, sensor_buttons, Qt::Horizontal);
    connect(sensor_buttons, &QButtonGroup::idClicked, this, &TemperaturePage::show_sensor);
    column->addWidget(sensor_group_, 0, Qt::AlignLeft);

    auto* name_row = settings_grid_layout();
    name_edit = text_edit(this, "temp_name", static_cast<int>(temp_name_length), name_shown_characters);
    add_settings_row(name_row, this, name_edit);
    column->addLayout(name_row);

    // Each alarm kind with its threshold and its notification, in the kind's group.
    struct Alarm { QGroupBox* TemperaturePage::*group; QButtonGroup* TemperaturePage::*buttons; const char* name;
                   QDoubleSpinBox* TemperaturePage::*value; const char* value_name; QPushButton* opener; };
    // Pointers to members let one loop build both alarm groups and write each new group, button
    // group and threshold spin into its own field. The openers must already exist here, which is
    // one more reason build_controls creates them first.
    const Alarm alarms[] = {
        {&TemperaturePage::alarm1_group_, &TemperaturePage::alarm1_kind_buttons, "temp1_type",
         &TemperaturePage::alarm1_threshold, "temp1_val", alarm1_opener_},
        {&TemperaturePage::alarm2_group_, &TemperaturePage::alarm2_kind_buttons, "temp2_type",
         &TemperaturePage::alarm2_threshold, "temp2_val", alarm2_opener_},
    };
    auto* alarm_row = new QHBoxLayout;
    for (const Alarm& a : alarms) {
        QGroupBox* group = radio_group(this, a.name, temp_alarm_kinds, this->*a.buttons);
        this->*a.group = group;
        QDoubleSpinBox* value = decimal_spin(group, a.value_name, temp_threshold_range, temperature_decimals);
        this->*a.value = value;
        auto* line = new QHBoxLayout;
        line->addWidget(caption_label(group, value));
        line->addWidget(value);
        line->addStretch(1);
        // The radio group's own layout receives the threshold line and then the opener, both
        // placed under the alarm-kind buttons.
        auto* inside = qobject_cast<QBoxLayout*>(group->layout());
        inside->addLayout(line);
        inside->addWidget(a.opener, 0, Qt::AlignLeft);
        alarm_row->addWidget(group);
    }
    alarm_row->addStretch(1);
    column->addLayout(alarm_row);

    auto* grid = settings_grid_layout();
    gradient_ = decimal_spin(this, "grad_val", temp_gradient_range, temperature_decimals);
    add_settings_row(grid, this, gradient_, gradient_opener_);
    hysteresis_ = decimal_spin(this, "hister_val", temp_hysteresis_range, temperature_decimals);
    add_settings_row(grid, this, hysteresis_);
    options_ = check_list(this, "temp_options", temp_option_items);
    // The option list takes the next free row (rowCount) by itself and spans all three grid
    // columns.
    grid->addWidget(options_, grid->rowCount(), 0, 1, 3, Qt::AlignLeft);
    interval_ = integer_spin(this, "temp_interval", temp_interval_range);
    add_settings_row(grid, this, interval_);
    offset = decimal_spin(this, "t_offset", temp_offset_range, temperature_decimals);
    add_settings_row(grid, this, offset);
    grid->addWidget(fault_opener_, grid->rowCount(), 0, Qt::AlignLeft);
    column->addLayout(grid);
    column->addStretch(1);
}

void TemperaturePage::temp_sensor_to_form(int n)
{
    // The index is clamped, so the radio button checked and the record read always belong to the
    // same sensor.
    const int index = sensor_index(n);
    const TempSensor& sensor = temp_sensors[index];
    show_choice(sensor_buttons, index);
    show_edit(name_edit, field_qstring(sensor.name, temp_name_length));
    show_choice(alarm1_kind_buttons, sensor.alarm1_kind);
    show_choice(alarm2_kind_buttons, sensor.alarm2_kind);
    show_float(alarm1_threshold, sensor.threshold1);
    show_float(alarm2_threshold, sensor.threshold2);
    show_float(gradient_, sensor.gradient_alarm);
    show_float(hysteresis_, sensor.hysteresis);
    show_spin(interval_, sensor.log_interval);
    // The offset is kept in stored units and shown in degrees. temp_offset_units is the inverse
    // used when storing.
    show_float(offset, temp_offset_degrees(sensor.offset));
    show_option_bits(this, options_, temp_sensor_option_bits, &sensor);
}

void TemperaturePage::temp_sensor_from_form(int n)
{
    // This mirrors temp_sensor_to_form field by field. The doubles from the spin boxes are
    // narrowed to float, and the interval fits std::uint16_t only as far as temp_interval_range
    // bounds it.
    TempSensor& sensor = temp_sensors[sensor_index(n)];
    store_text(name_edit->text(), sensor.name);
    store_choice(alarm1_kind_buttons, sensor.alarm1_kind);
    store_choice(alarm2_kind_buttons, sensor.alarm2_kind);
    sensor.threshold1 = static_cast<float>(alarm1_threshold->value());
    sensor.threshold2 = static_cast<float>(alarm2_threshold->value());
    sensor.gradient_alarm = static_cast<float>(gradient_->value());
    sensor.hysteresis = static_cast<float>(hysteresis_->value());
    sensor.log_interval = static_cast<std::uint16_t>(interval_->value());
    sensor.offset = temp_offset_units(offset->value());
    store_option_bits(this, options_, temp_sensor_option_bits, &sensor);
}

void TemperaturePage::show_sensor(int item)
{
    if (item < 0 || item >= temp_sensor_count) return;
    // The form is saved into the old sensor before edited_sensor changes. For example, with sensor
    // 0 shown and button 2 clicked, the form goes to temp_sensors[0] and then temp_sensors[2] is
    // loaded. Swapping these steps would write sensor 0's values into sensor 2. Clicking the
    // sensor already shown stores it and then reloads it.
    temp_sensor_from_form(edited_sensor);
    edited_sensor = item;
    temp_sensor_to_form(edited_sensor);
}

void TemperaturePage::edit_alarm1_notification()
{
    // The title comes from the name edit, so a name typed but not yet stored is already used.
    edit_notification(name_edit->text(), notified_sensor(edited_sensor).alarm1);
}

void TemperaturePage::edit_alarm2_notification()
{
    edit_notification(name_edit->text(), notified_sensor(edited_sensor).alarm2);
}

void TemperaturePage::edit_gradient_notification()
{
    // The title is the text of IDS_694 followed by the sensor's 1-based number. For example,
    // edited_sensor 2 gives the number 3.
    edit_notification(qstr(text("IDS_694")) + QString::number(edited_sensor + 1),
                      notified_sensor(edited_sensor).gradient);
}

void TemperaturePage::edit_fault_notification()
{
    edit_notification(qstr(text("IDS_695")) + QString::number(edited_sensor + 1),
                      notified_sensor(edited_sensor).fault);
}
