// tokno_notifications.cpp - MainWindow, the buttons that open the notification editor on one block:
// the intercom's and the start and end buttons of the event bar's seven panels. Window thread only.
// A caption is a translated text followed by a number or a typed name, joined by concatenation.
#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBox>

#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "editor/dialogs/notification_editor.h"
#include "settings/notification_block.h"
#include "platform/qt/qt_platform.h"
#include "image/section_structures.h"
#include "platform/texts.h"
#include "views/control_texts.h"

namespace {

void edit(const QString& caption, NotificationBlock& block)
{
    // With no notification editor window there is nothing to open, and the click does nothing.
    if (sendreqwindow) sendreqwindow->edit_notification(caption, block);
}

// "Notification for: " and the button's caption in the active language.
void edit_event(const QPushButton* button, NotificationBlock& block)
{
    // The button's current text is used, so the caption follows the button in whatever language it
    // is showing.
    edit(qstr(text("IDS_709")) + button->text(), block);
}

// The object name and the text key both come from name: "failstart" gives the key
// "Tokno.failstart". The click goes straight to the given MainWindow slot.
QPushButton* opener(MainWindow* window, QWidget* parent, const char* name, void (MainWindow::*handler)())
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    set_text_key(button, QStringLiteral("Tokno.") + QString::fromLatin1(name));
    QObject::connect(button, &QPushButton::clicked, window, handler);
    return button;
}

} // namespace

QPushButton* MainWindow::add_opener(QWidget* parent, const char* name, void (MainWindow::*handler)())
{
    QPushButton* button = opener(this, parent, name, handler);
    // The button is appended to the layout that page_layout gives for the parent, below whatever
    // is already there.
    page_layout(parent)->addWidget(button);
    return button;
}

void MainWindow::build_notification_openers()
{
    build_event_openers();
}

void MainWindow::build_event_openers()
{
    // One row per event panel: the object name of the panel, and for each of its two buttons the
    // MainWindow member that will hold it, its object name and its click slot.
    struct Pair {
        const char* panel;
        QPushButton* MainWindow::*start;
        const char* start_name;
        void (MainWindow::*start_click)();
        QPushButton* MainWindow::*end;
        const char* end_name;
        void (MainWindow::*end_click)();
    };
    const Pair pairs[] = {
        {"lowaku_alarm", &MainWindow::evt_alarm_button, "evt_alarm_button", &MainWindow::evt_alarm_buttonClick,
         &MainWindow::evt_alarmend_button, "evt_alarmend_button", &MainWindow::evt_alarmend_buttonClick},
        {"lowaku_arming", &MainWindow::evt_arm_button, "evt_arm_button", &MainWindow::evt_arm_buttonClick,
         &MainWindow::evt_disarm_button, "evt_disarm_button", &MainWindow::evt_disarm_buttonClick},
        {"lowaku_lowdc", &MainWindow::evt_lowdcstart_button, "evt_lowdcstart_button", &MainWindow::evt_lowdcstart_buttonClick,
         &MainWindow::evt_lowdcend_button, "evt_lowdcend_button", &MainWindow::evt_lowdcend_buttonClick},
        {"lowaku_inputfailure", &MainWindow::failstart, "failstart", &MainWindow::failstartClick, &MainWindow::failend, "failend",
         &MainWindow::failendClick},
        {"lowaku_tamper", &MainWindow::evnt_tamperstart_button, "evnt_tamperstart_button",
         &MainWindow::evnt_tamperstart_buttonClick, &MainWindow::evnt_tamperend_button, "evnt_tamperend_button",
         &MainWindow::evnt_tamperend_buttonClick},
        {"lowaku_mains", &MainWindow::evt_dclost_button, "evt_dclost_button", &MainWindow::evt_dclost_buttonClick,
         &MainWindow::env_dcrestore_button, "env_dcrestore_button", &MainWindow::env_dcrestore_buttonClick},
        {"lowaku_battery", &MainWindow::env_akufailstart_button, "env_akufailstart_button",
         &MainWindow::env_akufailstart_buttonClick, &MainWindow::env_akufailend_button, "env_akufailend_button",
         &MainWindow::env_akufailend_buttonClick},
    };
    for (const Pair& p : pairs) {
        // Each panel is looked up by object name among the children of lowaku, so those panels
        // must already exist when this runs.
        auto* panel = lowaku->findChild<QWidget*>(QString::fromLatin1(p.panel));
        // Stores the new button through the member pointer. For the first row, evt_alarm_button
        // and evt_alarmend_button end up in the panel "lowaku_alarm", in that order.
        this->*p.start = add_opener(panel, p.start_name, p.start_click);
        this->*p.end = add_opener(panel, p.end_name, p.end_click);
    }
}

void MainWindow::evt_alarm_buttonClick() { edit_event(evt_alarm_button, event_notifications[event_alarm].start); }

void MainWindow::evt_alarmend_buttonClick() { edit_event(evt_alarmend_button, event_notifications[event_alarm].end); }

void MainWindow::evt_arm_buttonClick() { edit_event(evt_arm_button, event_notifications[event_arming].start); }

void MainWindow::evt_disarm_buttonClick() { edit_event(evt_disarm_button, event_notifications[event_arming].end); }

void MainWindow::evt_lowdcstart_buttonClick()
{
    edit_event(evt_lowdcstart_button, event_notifications[event_low_dc].start);
}

void MainWindow::evt_lowdcend_buttonClick() { edit_event(evt_lowdcend_button, event_notifications[event_low_dc].end); }

void MainWindow::failstartClick() { edit_event(failstart, event_notifications[event_input_failure].start); }

void MainWindow::failendClick() { edit_event(failend, event_notifications[event_input_failure].end); }

void MainWindow::evnt_tamperstart_buttonClick()
{
    edit_event(evnt_tamperstart_button, event_notifications[event_tamper].start);
}

void MainWindow::evnt_tamperend_buttonClick() { edit_event(evnt_tamperend_button, event_notifications[event_tamper].end); }

// The lost-supply button edits the start block of event_mains and the restore button edits its end
// block.
void MainWindow::evt_dclost_buttonClick() { edit_event(evt_dclost_button, event_notifications[event_mains].start); }

void MainWindow::env_dcrestore_buttonClick() { edit_event(env_dcrestore_button, event_notifications[event_mains].end); }

// The battery-fault pair edits event_battery, start first and end second.
void MainWindow::env_akufailstart_buttonClick()
{
    edit_event(env_akufailstart_button, event_notifications[event_battery].start);
}

void MainWindow::env_akufailend_buttonClick()
{
    edit_event(env_akufailend_button, event_notifications[event_battery].end);
}
