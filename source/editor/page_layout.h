// page_layout.h - the column layout of a pager page that several sections share.
// Window thread only.
#pragma once
#include <QString>

#include "views/control_texts.h"

class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QListWidget;
class QWidget;

// The page's vertical layout, made on first use; each section adds its controls below the others.
QBoxLayout* page_layout(QWidget* page);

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

// A radio group: a group box named `name` captioned "Tokno.<name>", holding one radio button per
// item ("<name>_<k>", captioned "Tokno.<name>.<k>"), the item index as the button's id in `buttons`.
QGroupBox* radio_group(QWidget* parent, const char* name, int items, QButtonGroup*& buttons);
