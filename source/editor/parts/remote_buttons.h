// remote_buttons.h - the group of controls of one remote-control button (HubButton), as the
// wireless hub's page and the radio receiver's page show it: function and zone combos, the two
// SMS texts and the add-number box. Window thread only; what the controls show of the record
// and store back comes from settings/hub_button.h.
#pragma once
#include <QString>

#include "settings/hub_button.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

struct RemoteButtonNames {
    QString group;   // captioned under "Tokno.<group>"
    QString function;
    QString zone;
    QString sms_on;
    QString sms_off;
    QString add_number;
};

struct RemoteButtonControls {
    QGroupBox* group = nullptr;
    QComboBox* function = nullptr;
    QComboBox* zone = nullptr;
    QLineEdit* sms_on = nullptr;
    QLineEdit* sms_off = nullptr;
    QCheckBox* add_number = nullptr;
};

// The group with its controls in a form, the function items "Tokno.qx_fun.0" onwards, the zones
// "Strefa 1".."Strefa 4", the SMS edits for hub_button_sms_length characters.
RemoteButtonControls make_remote_button(QWidget* parent, const RemoteButtonNames& names, int function_items);
// With the controls' signals blocked; a function or zone outside the lists shows no selection.
void show_remote_button(const RemoteButtonControls& controls, const RadioButtonView& button);
RadioButtonView read_remote_button(const RemoteButtonControls& controls);
