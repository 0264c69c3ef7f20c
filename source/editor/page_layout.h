// page_layout.h - the column layout of a pager page that several sections share.
// Window thread only.
#pragma once
#include <QString>

#include "views/control_texts.h"

class QBoxLayout;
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
// its items.
QListWidget* check_list(QWidget* parent, const char* name, int items);
