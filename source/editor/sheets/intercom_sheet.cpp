// intercom_sheet.cpp - IntercomSheet: the intercom's sheet of the module page and its binders.
#include "editor/sheets/intercom_sheet.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

#include "editor/dialogs/notification_editor.h"
#include "editor/parts/form_binders.h"
#include "editor/parts/page_layout.h"
#include "editor/sheets/number_form.h"
#include "image/section_structures.h"
#include "panel/comm_timings.h"
#include "panel/comm_window.h"
#include "panel/command_queue.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "settings/notification_block.h"
#include "settings/spin_ranges.h"
#include "views/control_texts.h"

namespace {

// Most characters the DTMF code edit accepts.
constexpr int dtmf_length = 4;
// Number of call-forwarding radio buttons.
constexpr int forwarding_items = 6;

} // namespace

IntercomSheet::IntercomSheet(ConfigHub& hub, const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    // The intercom settings sit in an inner panel; the bolt button is added outside it, directly
    // to the sheet's column.
    auto* panel = named(new QWidget(this), QStringLiteral("intercompanel"));
    auto* intercom = new QVBoxLayout(panel);
    intercom->addWidget(radio_group(panel, "enableradio", forwarding_items, forwarding_buttons_));
    // Audio delay spans 0 to 30 in steps of 1.
    audio_delay_ = integer_spin(panel, "audiodelay", {0, 30, 1});
    dtmf_ = named(new QLineEdit(panel), QStringLiteral("kemdtmf"));
    dtmf_->setMaxLength(dtmf_length);
    intercom->addLayout(number_form(panel, {audio_delay_, dtmf_}));
    auto* notification = named_and_captioned(new QPushButton(panel), "kempowiadomienie");
    connect(notification, &QPushButton::clicked, this, &IntercomSheet::edit_call_notification);
    intercom->addWidget(notification);
    QBoxLayout* column = page_layout(this);
    column->addWidget(panel);
    auto* bolt = named_and_captioned(new QPushButton(this), "rygielopen");
    connect(bolt, &QPushButton::clicked, this, &IntercomSheet::open_bolt);
    column->addWidget(bolt);
    column->addStretch(1);

    // The hub calls these to show, store and reset the global intercom_settings, which ties the
    // sheet to that one record.
    hub.set_show(ShowSlot::intercom_settings, [this] { settings_to_form(); });
    hub.set_store(StoreSlot::intercom_settings, [this] { settings_from_form(); });
    hub.set_defaults(DefaultsSlot::intercom_settings, [this] { set_defaults(); });
}

void IntercomSheet::set_defaults()
{
    // The defaults are all zero bytes, and they are shown at once so the form matches the record.
    std::memset(&intercom_settings, 0, sizeof intercom_settings);
    settings_to_form();
}

void IntercomSheet::settings_to_form()
{
    show_choice(forwarding_buttons_, intercom_settings.forwarding);
    show_spin(audio_delay_, intercom_settings.audio_delay);
    show_edit(dtmf_, field_string(intercom_settings.dtmf));
}

void IntercomSheet::settings_from_form()
{
    store_choice(forwarding_buttons_, intercom_settings.forwarding);
    // The spin's range of 0 to 30 fits in the signed byte.
    intercom_settings.audio_delay = static_cast<std::int8_t>(audio_delay_->value());
    store_text(dtmf_->text(), intercom_settings.dtmf);
}

void IntercomSheet::edit_call_notification()
{
    // The editor opens only when the global window exists, but the notification is marked in the
    // settings either way.
    if (sendreqwindow) sendreqwindow->edit_notification(qstr(text("IDS_771")), intercom_settings.call);
    mark_intercom_notification(intercom_settings);
}

void IntercomSheet::open_bolt()
{
    // The status text goes up first; then clear_commands runs before the bolt command is queued
    // with argument 0.
    comm_window().show_task_status(text("IDS_772"), comm_timings().status_clear);   // cleared like the task's own texts
    clear_commands();
    queue_command(cmd_open_bolt, 0);
}
