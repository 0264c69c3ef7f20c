// number_form.h - the form of numbers that the module sheets share. Window thread only.
#pragma once
#include <initializer_list>

class QFormLayout;
class QWidget;

// One row per control, captioned under "Tokno.<control>" by a label named "<control>_label";
// each field as wide as its numbers need, not as the sheet.
QFormLayout* number_form(QWidget* parent, std::initializer_list<QWidget*> controls);
