// page_layout.h - the column layout of a pager page that several sections share.
// Window thread only.
#pragma once
#include <QString>
#include <qnamespace.h>

#include "views/control_texts.h"

class QBoxLayout;
class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QWidget;
struct IntegerRange;
struct SpinRange;

// The page's vertical layout, made on first use; each section adds its controls below the others.
QBoxLayout* page_layout(QWidget* page);

// The widget named `name`.
template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A control of the main window named `name` and captioned under "Tokno.<name>".
template <class Control>
Control* named_and_captioned(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    set_text_key(control, QStringLiteral("Tokno.") + QLatin1String(name));
    return control;
}

// A list of `items` check boxes named `name`, item k captioned "Tokno.<name>.<k>", as tall as
// its items; `columns` items to a row.
QListWidget* check_list(QWidget* parent, const char* name, int items, int columns = 1);
// The same with items "1" .. "<items>", numbers in every language.
QListWidget* number_check_list(QWidget* parent, const char* name, int items, int columns = 1);

// A radio group: a group box named `name` and captioned "Tokno.<name>", holding one button per
// item, named "<name>_<k>" and captioned "Tokno.<name>.<k>", the item index as its id.
QGroupBox* radio_group(QWidget* parent, const char* name, int items, QButtonGroup*& buttons,
                       Qt::Orientation orientation = Qt::Vertical);

// A caption label for `control` under "Tokno.<control>_label", or under `key`, the control its
// buddy; it is named "<control>_label".
QLabel* caption_label(QWidget* parent, QWidget* control);
QLabel* caption_label(QWidget* parent, QWidget* control, const QString& key);

// A bold heading named `name` and captioned under "Tokno.<name>".
QLabel* heading_label(QWidget* parent, const char* name);

// A one-line edit named `name` for at most `max_length` characters, wide enough for about
// `shown_characters` of them.
QLineEdit* text_edit(QWidget* parent, const char* name, int max_length, int shown_characters);

// Spins named `name` with the range and step of a page's rules; a decimal spin shows `decimals`.
QSpinBox* integer_spin(QWidget* parent, const char* name, const IntegerRange& range);
QDoubleSpinBox* decimal_spin(QWidget* parent, const char* name, const SpinRange& range, int decimals);

// Puts `page` into the pager's place of `placeholder` (an empty page made by the pager, which is
// deleted), under its name, so the page class is the widget the pager scrolls; `placeholder` then
// points to it.
void replace_pager_page(QWidget*& placeholder, QWidget* page);
