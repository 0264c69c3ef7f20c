// form_controls.cpp - the small controls of the basic settings pages. Window thread only.
#include "editor/parts/form_controls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>

#include "views/page_fit.h"
#include "views/settings_grid.h"

QCheckBox* form_check_box(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The caption key is "Tokno." followed by the name; a box named "abc" is captioned under
    // "Tokno.abc".
    return captioned(box, std::string("Tokno.") + name);
}

QSpinBox* form_spin(QWidget* parent, const char* name, int minimum, int maximum, int step)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The spin gets no caption of its own; form_label or add_labelled supplies one.
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    return box;
}

QLabel* form_label(QWidget* parent, QWidget* control)
{
    auto* label = new QLabel(parent);
    // The label is named after its control with "_label" added, but it is captioned under the
    // control's own key "Tokno.<control>".
    label->setObjectName(control->objectName() + QStringLiteral("_label"));
    label->setTextFormat(Qt::PlainText);
    // The buddy makes the label's mnemonic move focus to the control.
    label->setBuddy(control);
    return captioned(label, "Tokno." + control->objectName().toStdString());
}

QFormLayout* number_form()
{
    auto* form = new QFormLayout;
    // Fields keep their size hint instead of growing with the form.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

void add_labelled(QFormLayout* form, QWidget* parent, QWidget* control)
{
    form->addRow(form_label(parent, control), control);
}

SettingsGrid* form_grid(QWidget* parent, const char* name, int columns, int rows)
{
    auto* grid = new SettingsGrid(columns, rows, parent);
    grid->setObjectName(QString::fromLatin1(name));
    // Callers that size every column themselves can turn the stretch off again, as the zone grid
    // does.
    grid->horizontalHeader()->setStretchLastSection(true);
    // All rows are kept in view.
    show_all_rows(grid);
    return grid;
}
