// analog_input_page.h - the page "Wejście analogowe": input AI, its alarms and scaling, and the
// openers of its three notifications. What the online page shows of it (the gauge's range and
// dial text, the analog row's caption) leaves as signals. Window thread only; the rules live in
// settings/analog_input.h.
#pragma once
#include <QWidget>

class ConfigHub;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class AnalogInputPage : public QWidget {
    Q_OBJECT
public:
    explicit AnalogInputPage(ConfigHub& hub, QWidget* parent = nullptr);

    // The texts made from a translated text and a value, again in the active language.
    void relabel();

    QSpinBox* high_alarm = nullptr;                 // analog1_val
    QSpinBox* hysteresis = nullptr;                 // hist_U
    QLineEdit* unit_edit = nullptr;                 // jedn_U
    QListWidget* options = nullptr;                 // opcje_U
    QDoubleSpinBox* value_at_0mv = nullptr;         // y1_U
    QDoubleSpinBox* value_at_full_scale = nullptr;  // y2_U

signals:
    void gauge_changed(double minimum, double maximum, const QString& dial_text);
    void row_caption_changed(const QString& caption);

private:
    void build_controls();
    void analog_input_to_form();
    void analog_input_from_form();
    void unit_typed(const QString& unit);
    void show_analog_gauge();
    void show_analog_row_caption();
    void edit_high_level_notification();
    void edit_low_level_notification();
    void edit_gradient_notification();

    QPushButton* high_opener_ = nullptr;      // analogwysokibutton
    QPushButton* low_opener_ = nullptr;       // analogniskibutton
    QPushButton* gradient_opener_ = nullptr;  // analoggradientbutton
    QLineEdit* name_edit_ = nullptr;          // analog_name
    QSpinBox* low_alarm_ = nullptr;           // analog2_val
    QSpinBox* gradient_ = nullptr;            // analoggrad_val
    QSpinBox* delay_ = nullptr;               // delay_U
};
