// tokno_notifications.cpp - Tokno, the buttons that open the notification editor on one block:
// the temperature sensor's four, the analog input's three and the intercom's. Window thread only.
// A caption is a translated text followed by a number or a typed name, joined by concatenation.
#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/glowny.h"
#include "editor/sendreq.h"
#include "link/notification_block.h"
#include "platform/qt/qt_platform.h"
#include "section_structures.h"
#include "texts.h"

namespace {

// Read by apply_basic_page_texts, so the captions follow the language menu.
const char* const text_key_property = "text_key";

constexpr int temp_name_length = 15;

QBoxLayout* layout_of(QWidget* page)
{
    if (auto* existing = qobject_cast<QBoxLayout*>(page->layout())) return existing;
    auto* column = new QVBoxLayout(page);
    column->setAlignment(Qt::AlignTop);
    return column;
}

void edit(const QString& caption, NotificationBlock& block)
{
    if (sendreqwindow) sendreqwindow->edit_notification(caption, block);
}

TempSensor& edited_sensor(int index) { return temp_sensors[index >= 0 && index < 4 ? index : 0]; }

} // namespace

QPushButton* Tokno::add_opener(QWidget* parent, const char* name, void (Tokno::*handler)())
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty(text_key_property, QStringLiteral("Tokno.") + QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, handler);
    layout_of(parent)->addWidget(button);
    return button;
}

void Tokno::build_notification_openers()
{
    temp_name = new QLineEdit(temppage);
    temp_name->setObjectName(QStringLiteral("temp_name"));
    temp_name->setMaxLength(temp_name_length);
    layout_of(temppage)->addWidget(temp_name);
    temp1_send = add_opener(temppage, "temp1_send", &Tokno::temp1_sendClick);
    AdvGlassButton11 = add_opener(temppage, "AdvGlassButton11", &Tokno::fail_send);
    grad_send = add_opener(temppage, "grad_send", &Tokno::grad_sendClick);
    temp_fail_send = add_opener(temppage, "temp_fail_send", &Tokno::temp_fail_sendClick);

    analogwysokibutton = add_opener(analogpage, "analogwysokibutton", &Tokno::analogwysokibuttonClick);
    analogniskibutton = add_opener(analogpage, "analogniskibutton", &Tokno::analogniskibuttonClick);
    analoggradientbutton = add_opener(analogpage, "analoggradientbutton", &Tokno::analoggradientbuttonClick);

    kempowiadomienie = add_opener(intercompanel, "kempowiadomienie", &Tokno::kempowiadomienieClick);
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
