// intercom_sheet.h - IntercomSheet, sheet 5 of the module page: the intercom's call forwarding,
// audio delay and DTMF code with their binders, the opener of its call notification and the
// command that opens the bolt. Window thread only.
#pragma once
#include <QWidget>

class ConfigHub;
class QButtonGroup;
class QLineEdit;
class QSpinBox;

class IntercomSheet : public QWidget {
    Q_OBJECT
public:
    // Registers the sheet's slots with `hub`; `name` is the sheet's object name.
    IntercomSheet(ConfigHub& hub, const QString& name, QWidget* parent = nullptr);

private:
    void set_defaults();
    void settings_to_form();
    void settings_from_form();
    void edit_call_notification();
    void open_bolt();

    QButtonGroup* forwarding_buttons_ = nullptr;     // enableradio
    QSpinBox* audio_delay_ = nullptr;                // audiodelay
    QLineEdit* dtmf_ = nullptr;                      // kemdtmf
};
