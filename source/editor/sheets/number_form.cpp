// number_form.cpp - the module sheets' form of numbers.
#include "editor/sheets/number_form.h"

#include <QFormLayout>
#include <QLabel>

#include "editor/parts/page_layout.h"

QFormLayout* number_form(QWidget* parent, std::initializer_list<QWidget*> controls)
{
    auto* form = new QFormLayout;
    // Each field keeps its size hint instead of stretching to the sheet's width.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (QWidget* control : controls)
        form->addRow(caption_label(parent, control, QStringLiteral("Tokno.") + control->objectName()), control);
    return form;
}
