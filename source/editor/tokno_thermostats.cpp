// tokno_thermostats.cpp - MainWindow, the page "Termostaty pokojowe": the two room thermostats, one
// shown at a time (edited_thermostat), with the day of the week program shown
// (edited_thermostat_day); their controls, binders and handlers. Window thread only; the rules
// live in settings/thermostats.h.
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
#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "image/section_structures.h"
#include "platform/qt/qt_platform.h"
#include "settings/thermostats.h"
#include "views/control_texts.h"

namespace {

constexpr int preset_decimals = 1;
constexpr int level_picture_size = 16;
constexpr const char* time_format = "HH:mm";
constexpr int name_shown_characters = 14;

// Clamps a thermostat number into 0..thermostat_count-1, so an out-of-range value such as -1 reads
// thermostat 0 instead of indexing outside the array.
int thermostat_index(int n) { return std::clamp(n, 0, thermostat_count - 1); }
// Clamps a day number into 0..thermostat_days-1 in the same way; a day past the end falls to the
// last day.
int day_index(int day) { return std::clamp(day, 0, thermostat_days - 1); }

// Level k (preset t(k+1)): a thermometer filled the warmer the preset's place, t1 the warmest.
QPixmap level_picture(int level)
{
    // Draws one square picture per preset level, shared by the preset rows and the level combos,
    // so a level looks the same in both places.
    QPixmap picture(level_picture_size, level_picture_size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Warmth runs from 1.0 at level 0 down to 0.0 at the last level; if thermostat_levels is 5,
    // level 2 gives warmth 0.5.
    const double warmth = 1.0 - static_cast<double>(level) / (thermostat_levels - 1);
    // Hue grows as warmth falls: level 0 gets hue 0, the last level gets hue 0.62, and warmth 0.5
    // gives hue 0.31.
    const QColor fill = QColor::fromHsvF((1.0 - warmth) * 0.62, 0.85, 0.9);
    const QRectF tube(6, 1, 4, 11);
    const QRectF bulb(3.5, 9.5, 9, 6);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(tube, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The fill never drops below a quarter of the tube's inner height. With the tube's bottom at
    // 12 and height 11, warmth 1 gives top 3 (full), and warmth 0 gives top 9.75.
    const double top = tube.bottom() - (tube.height() - 2) * (0.25 + 0.75 * warmth);
    p.drawRect(QRectF(tube.left() + 1, top, tube.width() - 2, tube.bottom() - top));
    p.setPen(QPen(QColor(70, 70, 70), 1));
    // The bulb is drawn last, still with the fill brush, so it covers the tube's lower end and the
    // column of colour appears to rise out of it.
    p.drawEllipse(bulb);
    return picture;
}

// A combo with one item per level. Its keys are numbered under "Tokno.termo_level." and item k
// carries level_picture(k), so its index is the level number stored in a switch point.
QComboBox* level_picker(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    set_item_keys(combo, numbered_keys(QStringLiteral("Tokno.termo_level."), 0, thermostat_levels));
    for (int level = 0; level < thermostat_levels; ++level) combo->setItemIcon(level, level_picture(level));
    return combo;
}

QComboBox* choice_combo(QWidget* parent, const char* name, int items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    // Item keys are numbered under "Tokno.", then the object name and a dot, so the control's name
    // picks its texts; for example, "termo_inside" takes its items from "Tokno.termo_inside.".
    set_item_keys(combo, numbered_keys(QStringLiteral("Tokno.") + QLatin1String(name) + QLatin1Char('.'), 0, items));
    return combo;
}

QCheckBox* check_box(QWidget* parent, const char* name) { return named_and_captioned(new QCheckBox(parent), name); }

} // namespace

// Builds one set of controls that serves both thermostats and every day of the week. The values
// live in thermostats[] and move in and out only through the binders below.
void MainWindow::build_thermostat_page(QWidget* page)
{
    QBoxLayout* column = page_layout(page);
    termostat_id = radio_group(page, "termostat_id", thermostat_count, termostat_id_buttons, Qt::Horizontal);
    // A click on the other thermostat stores the shown one before showing the chosen one; see
    // termostat_idClick.
    connect(termostat_id_buttons, &QButtonGroup::idClicked, this, &MainWindow::termostat_idClick);
    column->addWidget(termostat_id, 0, Qt::AlignLeft);

    // An inactive thermostat's settings stay shown and are stored; its controls are disabled.
    termostatgroup = named_and_captioned(new QGroupBox(page), "termostatgroup");
    // The group's check mark is the record's active field: thermostat_to_form sets it and
    // thermostat_from_form reads it back as 1 or 0.
    termostatgroup->setCheckable(true);
    auto* group = new QVBoxLayout(termostatgroup);
    column->addWidget(termostatgroup);

    auto* top = new QHBoxLayout;
    auto* form = new QGridLayout;
    termo_name = text_edit(termostatgroup, "termo_name", static_cast<int>(thermostat_name_length), name_shown_characters);
    termo_inside = choice_combo(termostatgroup, "termo_inside", thermostat_inside_items);
    termo_outside = choice_combo(termostatgroup, "termo_outside", thermostat_outside_items);
    termo_outid = choice_combo(termostatgroup, "termo_outid", thermostat_output_items);
    // Each control gets its own grid row, with its caption in column 0 and the control in column
    // 1.
    for (QWidget* control : std::initializer_list<QWidget*>{termo_name, termo_inside, termo_outside, termo_outid}) {
        const int row = form->rowCount();
        form->addWidget(caption_label(termostatgroup, control), row, 0);
        form->addWidget(control, row, 1, Qt::AlignLeft);
    }
    top->addLayout(form);

    auto* access = named_and_captioned(new QGroupBox(termostatgroup), "termo_access");
    auto* access_boxes = new QGridLayout(access);
    const char* const access_names[] = {"termo_a1", "termo_a2", "termo_a3", "termo_a4", "termo_a5", "termo_a6"};
    // The access boxes fill two rows column by column: k%2 picks the row and k/2 the column, so
    // termo_a4 (k=3) sits in row 1, column 1. termo_a must have no more entries than access_names.
    for (std::size_t k = 0; k < termo_a.size(); ++k) {
        termo_a[k] = check_box(access, access_names[k]);
        access_boxes->addWidget(termo_a[k], static_cast<int>(k % 2), static_cast<int>(k / 2));
    }
    top->addWidget(access, 0, Qt::AlignTop);
    top->addStretch(1);
    group->addLayout(top);

    auto* options = new QVBoxLayout;
    show_minmax = check_box(termostatgroup, "show_minmax");
    termo_arm_force_away = check_box(termostatgroup, "termo_arm_force_away");
    termo_disarm = check_box(termostatgroup, "termo_disarm");
    termo_night = check_box(termostatgroup, "termo_night");
    termo_lock_night = check_box(termostatgroup, "termo_lock_night");
    termo_detect_window = check_box(termostatgroup, "termo_detect_window");
    scheduler_priority = check_box(termostatgroup, "scheduler_priority");
    // These boxes are not set or read by member name in this file. The binders reach them through
    // show_flag_bytes/show_option_bits and store_flag_bytes/store_option_bits, which get this
    // window and the tables from settings/thermostats.h.
    for (QCheckBox* box : {show_minmax, termo_arm_force_away, termo_disarm, termo_night, termo_lock_night,
                           termo_detect_window, scheduler_priority})
        options->addWidget(box);
    group->addLayout(options);

    auto* lower = new QHBoxLayout;
    auto* presets = named_and_captioned(new QGroupBox(termostatgroup), "termo_presets");
    auto* preset_rows = new QGridLayout(presets);
    const char* const preset_names[] = {"termo_t1", "termo_t2", "termo_t3", "termo_t4", "termo_t5"};
    // Each preset row shows level_picture(k), a caption and the spin box, matching icon k in the
    // schedule's level combos.
    for (int k = 0; k < thermostat_levels; ++k) {
        termo_t[k] = decimal_spin(presets, preset_names[k], thermostat_preset_range, preset_decimals);
        auto* picture = new QLabel(presets);
        picture->setObjectName(QLatin1String(preset_names[k]) + QStringLiteral("_picture"));
        picture->setPixmap(level_picture(k));
        preset_rows->addWidget(picture, k, 0);
        preset_rows->addWidget(caption_label(presets, termo_t[k]), k, 1);
        preset_rows->addWidget(termo_t[k], k, 2);
    }
    lower->addWidget(presets, 0, Qt::AlignTop);

    termo_schedule = named_and_captioned(new QGroupBox(termostatgroup), "termo_schedule");
    auto* schedule = new QVBoxLayout(termo_schedule);
    combo_day = choice_combo(termo_schedule, "combo_day", thermostat_days);
    // activated fires only on a user's choice, so show_choice in thermostat_day_to_form does not
    // re-enter combo_dayChange.
    connect(combo_day, &QComboBox::activated, this, &MainWindow::combo_dayChange);
    schedule->addWidget(combo_day, 0, Qt::AlignLeft);
    auto* points = new QGridLayout;
    const char* const time_names[] = {"termo_wakeup_time", "termo_away_time", "termo_return_time", "termo_night_time"};
    const char* const level_names[] = {"termo_wakeup_list", "termo_away_list", "termo_return_list", "termo_night_list"};
    // Each switch point of a day has a time edit and a level combo on the same grid row, with the
    // time's caption in front.
    for (int p = 0; p < thermostat_points; ++p) {
        termo_times[p] = new QTimeEdit(termo_schedule);
        termo_times[p]->setObjectName(QLatin1String(time_names[p]));
        termo_times[p]->setDisplayFormat(QLatin1String(time_format));
        termo_levels[p] = level_picker(termo_schedule, level_names[p]);
        points->addWidget(caption_label(termo_schedule, termo_times[p]), p, 0);
        points->addWidget(termo_times[p], p, 1);
        points->addWidget(termo_levels[p], p, 2);
    }
    schedule->addLayout(points);
    thermocopybutton = named_and_captioned(new QPushButton(termo_schedule), "thermocopybutton");
    // The copy button spreads the shown day's program over the thermostat's other days; see
    // thermocopybuttonClick.
    connect(thermocopybutton, &QPushButton::clicked, this, &MainWindow::thermocopybuttonClick);
    schedule->addWidget(thermocopybutton, 0, Qt::AlignLeft);
    lower->addWidget(termo_schedule, 0, Qt::AlignTop);
    lower->addStretch(1);
    group->addLayout(lower);
    column->addStretch(1);
}

// F1: the choice shown is always the thermostat the page holds.
void MainWindow::thermostats_set_defaults()
{
    set_default_thermostats(thermostats);
    // Both indexes are reset before the form is shown, so the form and the indexes agree on
    // thermostat 0, day 0. The form is not stored first, since the defaults replace everything.
    edited_thermostat = 0;
    edited_thermostat_day = 0;
    thermostat_to_form(edited_thermostat);
}

void MainWindow::thermostat_to_form(int n)
{
    const int index = thermostat_index(n);
    const ThermostatRecord& t = thermostats[index];
    show_choice(termostat_id_buttons, index);
    // Any nonzero active value shows as checked.
    show_group_check(termostatgroup, t.active != 0);
    show_flag_bytes(this, thermostat_flag_bytes, &t);
    show_option_bits(this, nullptr, thermostat_flag_bits, &t);
    show_choice(termo_inside, t.inside_sensor);
    show_choice(termo_outside, t.outside_sensor);
    show_choice(termo_outid, t.actuator_output);
    for (int k = 0; k < thermostat_levels; ++k) show_float(termo_t[k], t.presets[k]);
    show_edit(termo_name, field_qstring(t.name, thermostat_name_length));
    // The same day stays selected when the user switches thermostat, because edited_thermostat_day
    // is not reset here.
    thermostat_day_to_form(edited_thermostat_day, index);
}

void MainWindow::thermostat_from_form(int n)
{
    // The day program is stored under edited_thermostat and edited_thermostat_day, not under n.
    // Callers must therefore store before they change edited_thermostat, as termostat_idClick
    // does.
    thermostat_day_from_form(edited_thermostat_day, edited_thermostat);
    ThermostatRecord& t = thermostats[thermostat_index(n)];
    t.active = termostatgroup->isChecked() ? 1 : 0;
    store_flag_bytes(this, thermostat_flag_bytes, &t);
    store_option_bits(this, nullptr, thermostat_flag_bits, &t);
    store_choice(termo_inside, t.inside_sensor);
    store_choice(termo_outside, t.outside_sensor);
    store_choice(termo_outid, t.actuator_output);
    // Spin box values are doubles and are narrowed to the record's float presets.
    for (int k = 0; k < thermostat_levels; ++k) t.presets[k] = static_cast<float>(termo_t[k]->value());
    store_text(termo_name->text(), t.name);
    // Runs after every store, so keypad_settings follows each change of the thermostats.
    copy_thermostats_to_keypads(thermostats, keypad_settings);
}

void MainWindow::thermostat_day_to_form(int day, int n)
{
    const int shown = day_index(day);
    const ThermostatDay& program = thermostats[thermostat_index(n)].week[shown];
    show_choice(combo_day, shown);
    for (int p = 0; p < thermostat_points; ++p) {
        const ThermostatSwitchPoint point = program.points[p];
        show_choice(termo_levels[p], point.level);
        // The shown time comes from shown_switch_time, not straight from point.hour and
        // point.minute, while thermostat_day_from_form writes the edit's hour and minute back as
        // they are.
        const SwitchTime time = shown_switch_time(point);
        // The blocker lasts for one pass of the loop, so no time edit emits while it is set.
        const QSignalBlocker blocker(termo_times[p]);
        termo_times[p]->setTime(QTime(time.hour, time.minute));
    }
}

void MainWindow::thermostat_day_from_form(int day, int n)
{
    // The program written is the clamped day of the clamped thermostat.
    ThermostatDay& program = thermostats[thermostat_index(n)].week[day_index(day)];
    for (int p = 0; p < thermostat_points; ++p) {
        ThermostatSwitchPoint& point = program.points[p];
        store_choice(termo_levels[p], point.level);
        const QTime time = termo_times[p]->time();
        // QTime keeps hours in 0..23 and minutes in 0..59, so both fit the uint8_t fields.
        point.hour = static_cast<std::uint8_t>(time.hour());
        point.minute = static_cast<std::uint8_t>(time.minute());
    }
}

void MainWindow::termostat_idClick(int item)
{
    // Clicking the thermostat already shown does nothing, which avoids a store-and-show round with
    // no effect.
    if (item < 0 || item >= thermostat_count || item == edited_thermostat) return;
    // The order matters: store the old thermostat under the old index, switch the index, then show
    // the new one.
    thermostat_from_form(edited_thermostat);
    edited_thermostat = item;
    thermostat_to_form(edited_thermostat);
}

void MainWindow::combo_dayChange(int day)
{
    if (day < 0 || day >= thermostat_days) return;
    // The old day is stored before edited_thermostat_day moves. Updating the index first would
    // write the shown program over the newly chosen day.
    thermostat_day_from_form(edited_thermostat_day, edited_thermostat);
    thermostat_day_to_form(day, edited_thermostat);
    edited_thermostat_day = day;
}

void MainWindow::thermocopybuttonClick()
{
    // The shown day is stored first, so the copy spreads what is on screen and not the last stored
    // program. The form needs no refresh, since the shown day itself is unchanged.
    thermostat_day_from_form(edited_thermostat_day, edited_thermostat);
    copy_day_to_other_days(thermostats[thermostat_index(edited_thermostat)], edited_thermostat_day);
}
