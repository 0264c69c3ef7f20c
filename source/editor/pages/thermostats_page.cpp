// thermostats_page.cpp - the page "Termostaty pokojowe": its controls, binders and handlers.
#include "editor/pages/thermostats_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/parts/form_binders.h"
#include "editor/parts/page_layout.h"
#include "image/section_structures.h"
#include "platform/qt/qt_platform.h"
#include "settings/config_hub.h"
#include "settings/thermostats.h"
#include "views/control_texts.h"

namespace {

// Each preset temperature is shown with one digit after the point.
constexpr int preset_decimals = 1;
constexpr int level_picture_size = 16;
// Switch times are shown as 24-hour hours and minutes, for example 06:30.
constexpr const char* time_format = "HH:mm";
constexpr int name_shown_characters = 14;

// Both helpers clamp into the array bounds. An out-of-range thermostat or day reads the nearest
// valid entry instead of indexing past the array.
int thermostat_index(int n) { return std::clamp(n, 0, thermostat_count - 1); }
int day_index(int day) { return std::clamp(day, 0, thermostat_days - 1); }

// Level k (preset t(k+1)): a thermometer filled the warmer the preset's place, t1 the warmest.
QPixmap level_picture(int level)
{
    QPixmap picture(level_picture_size, level_picture_size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // warmth runs from 1.0 for level 0 down to 0.0 for the last level. With five levels, level 2
    // gives 0.5. Hue is (1 - warmth) * 0.62, so level 0 gets hue 0 (red) and the last level gets
    // hue 0.62.
    const double warmth = 1.0 - static_cast<double>(level) / (thermostat_levels - 1);
    const QColor fill = QColor::fromHsvF((1.0 - warmth) * 0.62, 0.85, 0.9);
    const QRectF tube(6, 1, 4, 11);
    const QRectF bulb(3.5, 9.5, 9, 6);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(tube, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The tube's inner height is 11 - 2 = 9 pixels, and 25% to 100% of it is filled. At warmth 1,
    // top = 12 - 9 = 3. At warmth 0, top = 12 - 2.25 = 9.75.
    const double top = tube.bottom() - (tube.height() - 2) * (0.25 + 0.75 * warmth);
    p.drawRect(QRectF(tube.left() + 1, top, tube.width() - 2, tube.bottom() - top));
    p.setPen(QPen(QColor(70, 70, 70), 1));
    // The brush is still the fill colour, so the bulb is drawn in the level's colour with the dark
    // outline, covering the tube's lower end.
    p.drawEllipse(bulb);
    return picture;
}

// The item index equals the level, so show_choice and store_choice exchange the record's level
// number directly. Each item's icon is the same picture drawn beside the matching preset.
QComboBox* level_picker(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    set_item_keys(combo, numbered_keys(QStringLiteral("Tokno.termo_level."), 0, thermostat_levels));
    for (int level = 0; level < thermostat_levels; ++level) combo->setItemIcon(level, level_picture(level));
    return combo;
}

// The text keys are built from the control's name. "termo_inside" gives keys under the prefix
// "Tokno.termo_inside." numbered from 0, so the item index is the stored value.
QComboBox* choice_combo(QWidget* parent, const char* name, int items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    set_item_keys(combo, numbered_keys(QStringLiteral("Tokno.") + QLatin1String(name) + QLatin1Char('.'), 0, items));
    return combo;
}

QCheckBox* check_box(QWidget* parent, const char* name) { return named_and_captioned(new QCheckBox(parent), name); }

} // namespace

ThermostatsPage::ThermostatsPage(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("termostatypage"));
    build_controls();
    // The defaults slot also resets edited_thermostat and edited_day and refills the form, through
    // thermostats_set_defaults.
    hub.set_defaults(DefaultsSlot::thermostats, [this] { thermostats_set_defaults(); });
    hub.set_show(ShowSlot::thermostat, [this] { thermostat_to_form(edited_thermostat); });
    hub.set_store(StoreSlot::thermostat, [this] { thermostat_from_form(edited_thermostat); });
}

void ThermostatsPage::build_controls()
{
    QBoxLayout* column = page_layout(this);
    thermostat_group_ = radio_group(this, "termostat_id", thermostat_count, thermostat_buttons, Qt::Horizontal);
    connect(thermostat_buttons, &QButtonGroup::idClicked, this, &ThermostatsPage::show_thermostat);
    column->addWidget(thermostat_group_, 0, Qt::AlignLeft);

    // An inactive thermostat's settings stay shown and are stored; its controls are disabled.
    active_group = named_and_captioned(new QGroupBox(this), "termostatgroup");
    active_group->setCheckable(true);
    auto* group = new QVBoxLayout(active_group);
    column->addWidget(active_group);

    auto* top = new QHBoxLayout;
    auto* form = new QGridLayout;
    name_edit = text_edit(active_group, "termo_name", static_cast<int>(thermostat_name_length), name_shown_characters);
    inside_sensor = choice_combo(active_group, "termo_inside", thermostat_inside_items);
    outside_sensor_ = choice_combo(active_group, "termo_outside", thermostat_outside_items);
    actuator_output_ = choice_combo(active_group, "termo_outid", thermostat_output_items);
    // Each control gets one row: its caption in column 0 and the control in column 1.
    for (QWidget* control : std::initializer_list<QWidget*>{name_edit, inside_sensor, outside_sensor_, actuator_output_}) {
        const int row = form->rowCount();
        form->addWidget(caption_label(active_group, control), row, 0);
        form->addWidget(control, row, 1, Qt::AlignLeft);
    }
    top->addLayout(form);

    auto* access = named_and_captioned(new QGroupBox(active_group), "termo_access");
    auto* access_boxes = new QGridLayout(access);
    const char* const access_names[] = {"termo_a1", "termo_a2", "termo_a3", "termo_a4", "termo_a5", "termo_a6"};
    // The boxes fill two rows column by column. k = 0 goes to (0,0), 1 to (1,0), 2 to (0,1), and 5
    // to (1,2).
    for (std::size_t k = 0; k < access_boxes_.size(); ++k) {
        access_boxes_[k] = check_box(access, access_names[k]);
        access_boxes->addWidget(access_boxes_[k], static_cast<int>(k % 2), static_cast<int>(k / 2));
    }
    top->addWidget(access, 0, Qt::AlignTop);
    top->addStretch(1);
    group->addLayout(top);

    auto* options = new QVBoxLayout;
    // Found by name by the thermostat's flag tables.
    const char* const option_names[] = {"show_minmax", "termo_arm_force_away", "termo_disarm", "termo_night",
                                        "termo_lock_night", "termo_detect_window", "scheduler_priority"};
    // option_names has exactly as many entries as option_boxes_, and the object names set here are
    // what the flag tables look up.
    for (std::size_t k = 0; k < option_boxes_.size(); ++k) option_boxes_[k] = check_box(active_group, option_names[k]);
    for (QCheckBox* box : option_boxes_) options->addWidget(box);
    group->addLayout(options);

    auto* lower = new QHBoxLayout;
    auto* presets = named_and_captioned(new QGroupBox(active_group), "termo_presets");
    auto* preset_rows = new QGridLayout(presets);
    const char* const preset_names[] = {"termo_t1", "termo_t2", "termo_t3", "termo_t4", "termo_t5"};
    for (int k = 0; k < thermostat_levels; ++k) {
        presets_[k] = decimal_spin(presets, preset_names[k], thermostat_preset_range, preset_decimals);
        auto* picture = new QLabel(presets);
        picture->setObjectName(QLatin1String(preset_names[k]) + QStringLiteral("_picture"));
        picture->setPixmap(level_picture(k));
        preset_rows->addWidget(picture, k, 0);
        preset_rows->addWidget(caption_label(presets, presets_[k]), k, 1);
        preset_rows->addWidget(presets_[k], k, 2);
    }
    lower->addWidget(presets, 0, Qt::AlignTop);

    schedule_group_ = named_and_captioned(new QGroupBox(active_group), "termo_schedule");
    auto* schedule = new QVBoxLayout(schedule_group_);
    day_combo = choice_combo(schedule_group_, "combo_day", thermostat_days);
    // activated fires only on a user's choice. The show_choice call in thermostat_day_to_form
    // therefore does not re-enter show_day.
    connect(day_combo, &QComboBox::activated, this, &ThermostatsPage::show_day);
    schedule->addWidget(day_combo, 0, Qt::AlignLeft);
    auto* points = new QGridLayout;
    const char* const time_names[] = {"termo_wakeup_time", "termo_away_time", "termo_return_time", "termo_night_time"};
    const char* const level_names[] = {"termo_wakeup_list", "termo_away_list", "termo_return_list", "termo_night_list"};
    for (int p = 0; p < thermostat_points; ++p) {
        switch_times[p] = new QTimeEdit(schedule_group_);
        switch_times[p]->setObjectName(QLatin1String(time_names[p]));
        switch_times[p]->setDisplayFormat(QLatin1String(time_format));
        switch_levels[p] = level_picker(schedule_group_, level_names[p]);
        points->addWidget(caption_label(schedule_group_, switch_times[p]), p, 0);
        points->addWidget(switch_times[p], p, 1);
        points->addWidget(switch_levels[p], p, 2);
    }
    schedule->addLayout(points);
    copy_day_button = named_and_captioned(new QPushButton(schedule_group_), "thermocopybutton");
    connect(copy_day_button, &QPushButton::clicked, this, &ThermostatsPage::copy_shown_day);
    schedule->addWidget(copy_day_button, 0, Qt::AlignLeft);
    lower->addWidget(schedule_group_, 0, Qt::AlignTop);
    lower->addStretch(1);
    group->addLayout(lower);
    column->addStretch(1);
}

// F1: the choice shown is always the thermostat the page holds.
void ThermostatsPage::thermostats_set_defaults()
{
    // Both indexes go back to 0 before the redisplay, so the first thermostat and the first day
    // are shown and the radio choice matches the record loaded.
    set_default_thermostats(thermostats);
    edited_thermostat = 0;
    edited_day = 0;
    thermostat_to_form(edited_thermostat);
}

void ThermostatsPage::thermostat_to_form(int n)
{
    const int index = thermostat_index(n);
    const ThermostatRecord& t = thermostats[index];
    show_choice(thermostat_buttons, index);
    // The record's active byte becomes the group's check state. Any nonzero value counts as
    // active.
    show_group_check(active_group, t.active != 0);
    show_flag_bytes(this, thermostat_flag_bytes, &t);
    show_option_bits(this, nullptr, thermostat_flag_bits, &t);
    show_choice(inside_sensor, t.inside_sensor);
    show_choice(outside_sensor_, t.outside_sensor);
    show_choice(actuator_output_, t.actuator_output);
    for (int k = 0; k < thermostat_levels; ++k) show_float(presets_[k], t.presets[k]);
    show_edit(name_edit, field_qstring(t.name, thermostat_name_length));
    // The day program is shown last, for the day already selected, so switching thermostats keeps
    // the same weekday in view.
    thermostat_day_to_form(edited_day, index);
}

void ThermostatsPage::thermostat_from_form(int n)
{
    // The shown day is stored into edited_thermostat's week before the rest of the record is
    // written.
    thermostat_day_from_form(edited_day, edited_thermostat);
    ThermostatRecord& t = thermostats[thermostat_index(n)];
    t.active = active_group->isChecked() ? 1 : 0;
    store_flag_bytes(this, thermostat_flag_bytes, &t);
    store_option_bits(this, nullptr, thermostat_flag_bits, &t);
    store_choice(inside_sensor, t.inside_sensor);
    store_choice(outside_sensor_, t.outside_sensor);
    store_choice(actuator_output_, t.actuator_output);
    for (int k = 0; k < thermostat_levels; ++k) t.presets[k] = static_cast<float>(presets_[k]->value());
    store_text(name_edit->text(), t.name);
    // The keypad settings are refreshed from all thermostat records on every store, so they never
    // lag behind a stored form.
    copy_thermostats_to_keypads(thermostats, keypad_settings);
}

void ThermostatsPage::thermostat_day_to_form(int day, int n)
{
    const int shown = day_index(day);
    const ThermostatDay& program = thermostats[thermostat_index(n)].week[shown];
    show_choice(day_combo, shown);
    for (int p = 0; p < thermostat_points; ++p) {
        const ThermostatSwitchPoint point = program.points[p];
        show_choice(switch_levels[p], point.level);
        // shown_switch_time decides the time displayed for a point. Its hour and minute are then
        // put into the time edit with the edit's signals blocked.
        const SwitchTime time = shown_switch_time(point);
        const QSignalBlocker blocker(switch_times[p]);
        switch_times[p]->setTime(QTime(time.hour, time.minute));
    }
}

void ThermostatsPage::thermostat_day_from_form(int day, int n)
{
    ThermostatDay& program = thermostats[thermostat_index(n)].week[day_index(day)];
    for (int p = 0; p < thermostat_points; ++p) {
        ThermostatSwitchPoint& point = program.points[p];
        store_choice(switch_levels[p], point.level);
        const QTime time = switch_times[p]->time();
        // The values from QTime::hour and minute (0..23 and 0..59) always fit the uint8 fields.
        point.hour = static_cast<std::uint8_t>(time.hour());
        point.minute = static_cast<std::uint8_t>(time.minute());
    }
}

void ThermostatsPage::show_thermostat(int item)
{
    // Clicking the thermostat already shown does nothing, so no store and reload happens.
    if (item < 0 || item >= thermostat_count || item == edited_thermostat) return;
    thermostat_from_form(edited_thermostat);
    edited_thermostat = item;
    thermostat_to_form(edited_thermostat);
}

void ThermostatsPage::show_day(int day)
{
    if (day < 0 || day >= thermostat_days) return;
    // The old day is stored under edited_day before edited_day moves. If edited_day were changed
    // first, the shown times would be written into the newly chosen day.
    thermostat_day_from_form(edited_day, edited_thermostat);
    thermostat_day_to_form(day, edited_thermostat);
    edited_day = day;
}

void ThermostatsPage::copy_shown_day()
{
    // The shown day is stored first so the copy carries edits not yet saved. Which days receive it
    // is decided by copy_day_to_other_days.
    thermostat_day_from_form(edited_day, edited_thermostat);
    copy_day_to_other_days(thermostats[thermostat_index(edited_thermostat)], edited_day);
}
