// remote_buttons.cpp - one remote-control button's group of controls and its binders.
#include "editor/parts/remote_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "editor/parts/form_binders.h"
#include "editor/parts/page_layout.h"
#include "platform/qt/qt_platform.h"
#include "settings/tamper_zones.h"
#include "views/control_texts.h"

namespace {
// Left and right margin in pixels, used in place of the style's side margins.
constexpr int remote_button_side_margin = 6;
}

// Each control takes its object name from `names`, so several buttons can be built with different
// names while sharing the same caption keys.
RemoteButtonControls make_remote_button(QWidget* parent, const RemoteButtonNames& names, int function_items)
{
    RemoteButtonControls c;
    c.group = named(new QGroupBox(parent), names.group);
    set_text_key(c.group, QStringLiteral("Tokno.") + names.group);
    auto* form = new QFormLayout(c.group);
    // Captions above their fields, and a narrower side margin than the style's: the group stays
    // narrow enough for two beside each other on a sheet beside the module tree of a 1024-px
    // screen, in every language.
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // The style's top and bottom margins are kept; only the two sides change.
    const QMargins margins = form->contentsMargins();
    form->setContentsMargins(remote_button_side_margin, margins.top(), remote_button_side_margin, margins.bottom());
    c.function = named(new QComboBox(c.group), names.function);
    // Function keys are numbered from 0, so the combo index is the function number: 5 items give
    // "Tokno.qx_fun.0" to "Tokno.qx_fun.4".
    set_item_keys(c.function, numbered_keys(QStringLiteral("Tokno.qx_fun."), 0, function_items));
    c.zone = named(new QComboBox(c.group), names.zone);
    // Zone keys start at 1, so combo index 0 is zone 1.
    set_item_keys(c.zone, numbered_keys(QStringLiteral("Tokno.tamperzone."), 1, tamper_zone_items));
    c.sms_on = named(new QLineEdit(c.group), names.sms_on);
    c.sms_off = named(new QLineEdit(c.group), names.sms_off);
    // setMaxLength also truncates a longer text put into the edit, so a stored SMS text longer
    // than the limit is cut when it is shown.
    for (QLineEdit* edit : {c.sms_on, c.sms_off}) edit->setMaxLength(static_cast<int>(hub_button_sms_length));
    c.add_number = named(new QCheckBox(c.group), names.add_number);
    set_text_key(c.add_number, QStringLiteral("Tokno.add_id"));
    // These rows use fixed caption keys rather than ones made from the control names, so every
    // button shows the same captions.
    form->addRow(caption_label(c.group, c.function, QStringLiteral("Tokno.qx_fun")), c.function);
    form->addRow(caption_label(c.group, c.zone, QStringLiteral("Tokno.qx_strefa")), c.zone);
    form->addRow(caption_label(c.group, c.sms_on, QStringLiteral("Tokno.qx_sms1")), c.sms_on);
    form->addRow(caption_label(c.group, c.sms_off, QStringLiteral("Tokno.qx_sms2")), c.sms_off);
    // The check box takes a whole row without a caption label because it carries its own text.
    form->addRow(c.add_number);
    return c;
}

// Copies each field of the record into its control through the shared binders; read_remote_button
// is its reverse.
void show_remote_button(const RemoteButtonControls& controls, const RadioButtonView& button)
{
    show_choice(controls.function, button.function);
    show_choice(controls.zone, button.zone);
    show_edit(controls.sms_on, qstr(button.sms_on));
    show_edit(controls.sms_off, qstr(button.sms_off));
    show_check(controls.add_number, button.add_number);
}

RadioButtonView read_remote_button(const RemoteButtonControls& controls)
{
    RadioButtonView button;
    button.function = current_choice(controls.function);
    button.zone = current_choice(controls.zone);
    button.add_number = controls.add_number->isChecked();
    // toStdString converts to UTF-8.
    button.sms_on = controls.sms_on->text().toStdString();
    button.sms_off = controls.sms_off->text().toStdString();
    return button;
}
