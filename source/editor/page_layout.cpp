// page_layout.cpp - one shared column layout per pager page.
#include "editor/page_layout.h"

#include "views/page_fit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

QBoxLayout* page_layout(QWidget* page)
{
    // A page that already has a box layout gets it back, so every section appends to the same
    // column. A layout is made only on the first call.
    if (auto* existing = qobject_cast<QBoxLayout*>(page->layout())) return existing;
    auto* column = new QVBoxLayout(page);
    // Top alignment keeps the sections packed at the top instead of spread down a tall page.
    column->setAlignment(Qt::AlignTop);
    return column;
}

QListWidget* check_list(QWidget* parent, const char* name, int items, int columns)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    for (int k = 0; k < items; ++k) {
        auto* item = new QListWidgetItem(list);
        // The items are enabled and checkable but not selectable, so they carry a check state
        // without a selection highlight.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The keys run from 0 to items−1. For example, name "opcje_U" with 3 items gives one key per
    // item under "Tokno.opcje_U.".
    set_item_keys(list, numbered_keys(QStringLiteral("Tokno.") + list->objectName() + QLatin1Char('.'), 0, items));
    show_all_items(list, columns);
    return list;
}

QGroupBox* radio_group(QWidget* parent, const char* name, int items, QButtonGroup*& buttons)
{
    auto* box = named_and_captioned(new QGroupBox(parent), name);
    auto* layout = new QVBoxLayout(box);
    // The button group is parented to the box and dies with it. The caller gets it through the
    // reference parameter.
    buttons = new QButtonGroup(box);
    for (int k = 0; k < items; ++k) {
        auto* button = new QRadioButton(box);
        button->setObjectName(QLatin1String(name) + QLatin1Char('_') + QString::number(k));
        set_text_key(button, QStringLiteral("Tokno.") + QLatin1String(name) + QLatin1Char('.') + QString::number(k));
        // Each id equals the item index, so checkedId() gives the chosen index, or -1 while no
        // button is checked.
        buttons->addButton(button, k);
        layout->addWidget(button);
    }
    return box;
}
