// form_controls.h - the small controls of the basic settings pages: check boxes, spins, captioned
// forms and settings grids, named and captioned under "Tokno.<name>". Window thread only.
#pragma once
#include <string>

#include "views/control_texts.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QSpinBox;
class QWidget;
class SettingsGrid;

// The widget's caption is the text under `key`, written by the text routine.
template <class W>
W* captioned(W* widget, const std::string& key)
{
    set_text_key(widget, QString::fromStdString(key));
    return widget;
}

QCheckBox* form_check_box(QWidget* parent, const char* name);
QSpinBox* form_spin(QWidget* parent, const char* name, int minimum, int maximum, int step = 1);

// A caption label "<control>_label" under "Tokno.<control>", for a control that has none of its own.
QLabel* form_label(QWidget* parent, QWidget* control);

// A form of numbers: each spin as wide as its numbers need, not as the page.
QFormLayout* number_form();
void add_labelled(QFormLayout* form, QWidget* parent, QWidget* control);

// A grid named `name`, its last column stretched and all its rows shown.
SettingsGrid* form_grid(QWidget* parent, const char* name, int columns, int rows);
