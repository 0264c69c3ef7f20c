// thermostats_page.h - the page "Termostaty pokojowe": the two room thermostats, one shown at a
// time, with the day of the week program shown. Window thread only; the rules live in
// settings/thermostats.h.
#pragma once
#include <QWidget>
#include <array>

class ConfigHub;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;

class ThermostatsPage : public QWidget {
    Q_OBJECT
public:
    explicit ThermostatsPage(ConfigHub& hub, QWidget* parent = nullptr);

    int edited_thermostat = 0;                  // 0..1, index of thermostats
    int edited_day = 0;                         // 0..6, Sunday first
    QButtonGroup* thermostat_buttons = nullptr; // termostat_id, the thermostat shown
    QGroupBox* active_group = nullptr;          // termostatgroup: checked while the thermostat works
    QLineEdit* name_edit = nullptr;             // termo_name
    QComboBox* inside_sensor = nullptr;         // termo_inside
    QComboBox* day_combo = nullptr;             // combo_day
    std::array<QTimeEdit*, 4> switch_times{};   // termo_wakeup_time, _away_, _return_, _night_
    std::array<QComboBox*, 4> switch_levels{};  // termo_wakeup_list, _away_, _return_, _night_
    QPushButton* copy_day_button = nullptr;     // thermocopybutton

private:
    void build_controls();
    void thermostats_set_defaults();
    void thermostat_to_form(int n);
    void thermostat_from_form(int n);
    void thermostat_day_to_form(int day, int n);
    void thermostat_day_from_form(int day, int n);
    void show_thermostat(int item);
    void show_day(int day);
    void copy_shown_day();

    QGroupBox* thermostat_group_ = nullptr;        // termostat_id
    std::array<QCheckBox*, 6> access_boxes_{};     // termo_a1..termo_a6
    std::array<QCheckBox*, 7> option_boxes_{};     // show_minmax .. scheduler_priority
    QComboBox* outside_sensor_ = nullptr;          // termo_outside
    QComboBox* actuator_output_ = nullptr;         // termo_outid
    std::array<QDoubleSpinBox*, 5> presets_{};     // termo_t1..termo_t5
    QGroupBox* schedule_group_ = nullptr;          // termo_schedule, "Harmonogram zmian temperatury"
};
