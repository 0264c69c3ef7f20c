// page_layout.cpp - one shared column layout per pager page.
#include "editor/page_layout.h"

#include "views/page_fit.h"

#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

QBoxLayout* page_layout(QWidget* page)
{
    if (auto* existing = qobject_cast<QBoxLayout*>(page->layout())) return existing;
    auto* column = new QVBoxLayout(page);
    column->setAlignment(Qt::AlignTop);
    return column;
}

QListWidget* check_list(QWidget* parent, const char* name, int items)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    for (int k = 0; k < items; ++k) {
        auto* item = new QListWidgetItem(list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    set_item_keys(list, numbered_keys(QStringLiteral("Tokno.") + list->objectName() + QLatin1Char('.'), 0, items));
    show_all_items(list);
    return list;
}
