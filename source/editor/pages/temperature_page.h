// temperature_page.h - the page "Temperatura": the sensors T1..T4, one shown at a time, with the
// openers of their four notifications. Window thread only; the rules live in
// settings/temp_sensors.h.
#pragma once
#include <QWidget>

class ConfigHub;
class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TemperaturePage : public QWidget {
    Q_OBJECT
public:
    explicit TemperaturePage(ConfigHub& hub, QWidget* parent = nullptr);

    int edited_sensor = 0;                          // 0..3, index of temp_sensors
    QButtonGroup* sensor_buttons = nullptr;         // temp_id, the sensor shown
    QLineEdit* name_edit = nullptr;                 // temp_name
    QButtonGroup* alarm1_kind_buttons = nullptr;    // temp1_type
    QButtonGroup* alarm2_kind_buttons = nullptr;    // temp2_type
    QDoubleSpinBox* alarm1_threshold = nullptr;     // temp1_val
    QDoubleSpinBox* alarm2_threshold = nullptr;     // temp2_val
    QDoubleSpinBox* offset = nullptr;               // t_offset

private:
    void build_controls();
    void temp_sensor_to_form(int n);
    void temp_sensor_from_form(int n);
    void show_sensor(int item);
    void edit_alarm1_notification();
    void edit_alarm2_notification();
    void edit_gradient_notification();
    void edit_fault_notification();

    QPushButton* alarm1_opener_ = nullptr;      // temp1_send
    QPushButton* alarm2_opener_ = nullptr;      // AdvGlassButton11
    QPushButton* gradient_opener_ = nullptr;    // grad_send
    QPushButton* fault_opener_ = nullptr;       // temp_fail_send
    QGroupBox* sensor_group_ = nullptr;         // temp_id
    QGroupBox* alarm1_group_ = nullptr;         // temp1_type
    QGroupBox* alarm2_group_ = nullptr;         // temp2_type
    QDoubleSpinBox* gradient_ = nullptr;        // grad_val
    QDoubleSpinBox* hysteresis_ = nullptr;      // hister_val
    QListWidget* options_ = nullptr;            // temp_options
    QSpinBox* interval_ = nullptr;              // temp_interval
};
