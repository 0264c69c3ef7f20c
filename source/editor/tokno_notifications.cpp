// tokno_notifications.cpp - Tokno, the buttons that open the notification editor on one block:
// the temperature sensor's four, the analog input's three (placed by their pages), the intercom's
// and the start and end buttons of the event bar's seven panels. Window thread only.
// A caption is a translated text followed by a number or a typed name, joined by concatenation.
#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBox>

#include "editor/glowny.h"
#include "editor/page_layout.h"
#include "editor/sendreq.h"
#include "settings/notification_block.h"
#include "platform/qt/qt_platform.h"
#include "image/section_structures.h"
#include "platform/texts.h"
#include "views/control_texts.h"

namespace {

void edit(const QString& caption, NotificationBlock& block)
{
    if (sendreqwindow) sendreqwindow->edit_notification(caption, block);
}

TempSensor& edited_sensor(int index) { return temp_sensors[index >= 0 && index < 4 ? index : 0]; }

// "Notification for: " and the button's caption in the active language.
void edit_event(const QPushButton* button, NotificationBlock& block)
{
    edit(qstr(text("IDS_709")) + button->text(), block);
}

QPushButton* opener(Tokno* window, QWidget* parent, const char* name, void (Tokno::*handler)())
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    set_text_key(button, QStringLiteral("Tokno.") + QString::fromLatin1(name));
    QObject::connect(button, &QPushButton::clicked, window, handler);
    return button;
}

} // namespace

QPushButton* Tokno::add_opener(QWidget* parent, const char* name, void (Tokno::*handler)())
{
    QPushButton* button = opener(this, parent, name, handler);
    page_layout(parent)->addWidget(button);
    return button;
}

// The sensor pages place their openers beside the settings they notify about.
void Tokno::build_notification_openers()
{
    temp1_send = opener(this, temppage, "temp1_send", &Tokno::temp1_sendClick);
    AdvGlassButton11 = opener(this, temppage, "AdvGlassButton11", &Tokno::fail_send);
    grad_send = opener(this, temppage, "grad_send", &Tokno::grad_sendClick);
    temp_fail_send = opener(this, temppage, "temp_fail_send", &Tokno::temp_fail_sendClick);

    analogwysokibutton = opener(this, analogpage, "analogwysokibutton", &Tokno::analogwysokibuttonClick);
    analogniskibutton = opener(this, analogpage, "analogniskibutton", &Tokno::analogniskibuttonClick);
    analoggradientbutton = opener(this, analogpage, "analoggradientbutton", &Tokno::analoggradientbuttonClick);

    kempowiadomienie = add_opener(intercompanel, "kempowiadomienie", &Tokno::kempowiadomienieClick);
    build_event_openers();
}

void Tokno::build_event_openers()
{
    struct Pair {
        const char* panel;
        QPushButton* Tokno::*start;
        const char* start_name;
        void (Tokno::*start_click)();
        QPushButton* Tokno::*end;
        const char* end_name;
        void (Tokno::*end_click)();
    };
    const Pair pairs[] = {
        {"lowaku_alarm", &Tokno::evt_alarm_button, "evt_alarm_button", &Tokno::evt_alarm_buttonClick,
         &Tokno::evt_alarmend_button, "evt_alarmend_button", &Tokno::evt_alarmend_buttonClick},
        {"lowaku_arming", &Tokno::evt_arm_button, "evt_arm_button", &Tokno::evt_arm_buttonClick,
         &Tokno::evt_disarm_button, "evt_disarm_button", &Tokno::evt_disarm_buttonClick},
        {"lowaku_lowdc", &Tokno::evt_lowdcstart_button, "evt_lowdcstart_button", &Tokno::evt_lowdcstart_buttonClick,
         &Tokno::evt_lowdcend_button, "evt_lowdcend_button", &Tokno::evt_lowdcend_buttonClick},
        {"lowaku_inputfailure", &Tokno::failstart, "failstart", &Tokno::failstartClick, &Tokno::failend, "failend",
         &Tokno::failendClick},
        {"lowaku_tamper", &Tokno::evnt_tamperstart_button, "evnt_tamperstart_button",
         &Tokno::evnt_tamperstart_buttonClick, &Tokno::evnt_tamperend_button, "evnt_tamperend_button",
         &Tokno::evnt_tamperend_buttonClick},
        {"lowaku_mains", &Tokno::evt_dclost_button, "evt_dclost_button", &Tokno::evt_dclost_buttonClick,
         &Tokno::env_dcrestore_button, "env_dcrestore_button", &Tokno::env_dcrestore_buttonClick},
        {"lowaku_battery", &Tokno::env_akufailstart_button, "env_akufailstart_button",
         &Tokno::env_akufailstart_buttonClick, &Tokno::env_akufailend_button, "env_akufailend_button",
         &Tokno::env_akufailend_buttonClick},
    };
    for (const Pair& p : pairs) {
        auto* panel = lowaku->findChild<QWidget*>(QString::fromLatin1(p.panel));
        this->*p.start = add_opener(panel, p.start_name, p.start_click);
        this->*p.end = add_opener(panel, p.end_name, p.end_click);
    }
}

void Tokno::temp1_sendClick() { edit(temp_name->text(), edited_sensor(edited_temp_sensor).alarm1); }

void Tokno::fail_send() { edit(temp_name->text(), edited_sensor(edited_temp_sensor).alarm2); }

void Tokno::grad_sendClick()
{
    edit(qstr(text("IDS_694")) + QString::number(edited_temp_sensor + 1), edited_sensor(edited_temp_sensor).gradient);
}

void Tokno::temp_fail_sendClick()
{
    edit(qstr(text("IDS_695")) + QString::number(edited_temp_sensor + 1), edited_sensor(edited_temp_sensor).fault);
}

void Tokno::analogwysokibuttonClick() { edit(qstr(text("IDS_696")), analog_input.high_level); }

void Tokno::analogniskibuttonClick() { edit(qstr(text("IDS_697")), analog_input.low_level); }

void Tokno::analoggradientbuttonClick() { edit(qstr(text("IDS_698")), analog_input.gradient); }

void Tokno::kempowiadomienieClick()
{
    edit(qstr(text("IDS_771")), intercom_settings.call);
    mark_intercom_notification(intercom_settings);
}

void Tokno::evt_alarm_buttonClick() { edit_event(evt_alarm_button, event_notifications[event_alarm].start); }

void Tokno::evt_alarmend_buttonClick() { edit_event(evt_alarmend_button, event_notifications[event_alarm].end); }

void Tokno::evt_arm_buttonClick() { edit_event(evt_arm_button, event_notifications[event_arming].start); }

void Tokno::evt_disarm_buttonClick() { edit_event(evt_disarm_button, event_notifications[event_arming].end); }

void Tokno::evt_lowdcstart_buttonClick()
{
    edit_event(evt_lowdcstart_button, event_notifications[event_low_dc].start);
}

void Tokno::evt_lowdcend_buttonClick() { edit_event(evt_lowdcend_button, event_notifications[event_low_dc].end); }

void Tokno::failstartClick() { edit_event(failstart, event_notifications[event_input_failure].start); }

void Tokno::failendClick() { edit_event(failend, event_notifications[event_input_failure].end); }

void Tokno::evnt_tamperstart_buttonClick()
{
    edit_event(evnt_tamperstart_button, event_notifications[event_tamper].start);
}

void Tokno::evnt_tamperend_buttonClick() { edit_event(evnt_tamperend_button, event_notifications[event_tamper].end); }

void Tokno::evt_dclost_buttonClick() { edit_event(evt_dclost_button, event_notifications[event_mains].start); }

void Tokno::env_dcrestore_buttonClick() { edit_event(env_dcrestore_button, event_notifications[event_mains].end); }

void Tokno::env_akufailstart_buttonClick()
{
    edit_event(env_akufailstart_button, event_notifications[event_battery].start);
}

void Tokno::env_akufailend_buttonClick()
{
    edit_event(env_akufailend_button, event_notifications[event_battery].end);
}
