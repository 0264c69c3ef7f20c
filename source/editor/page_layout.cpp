// page_layout.cpp - one shared column layout per pager page.
#include "editor/page_layout.h"

#include <QVBoxLayout>
#include <QWidget>

QBoxLayout* page_layout(QWidget* page)
{
    if (auto* existing = qobject_cast<QBoxLayout*>(page->layout())) return existing;
    auto* column = new QVBoxLayout(page);
    column->setAlignment(Qt::AlignTop);
    return column;
}
