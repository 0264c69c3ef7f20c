// pick_dialog.cpp - the module pick dialogs.
#include "editor/dialogs/pick_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {
// The starting size, applied after the controls are built.
constexpr QSize dialog_size{340, 400};
}

PickDialog::PickDialog(QWidget* parent, const QString& name, Choice choice) : QDialog(parent)
{
    setObjectName(name);
    setModal(true);
    // Built after setObjectName, because the text key and the child object names are all derived
    // from objectName().
    build_controls(choice);
    resize(dialog_size);
}

void PickDialog::build_controls(Choice choice)
{
    const QString key = QStringLiteral("Tokno.") + objectName();
    set_text_key(this, key);
    auto* column = new QVBoxLayout(this);
    list = new QListWidget(this);
    list->setObjectName(objectName() + QStringLiteral("_items"));
    give_rows_room(list);
    // In multiple-choice mode a click toggles an item without needing Ctrl.
    list->setSelectionMode(choice == Choice::single ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::MultiSelection);
    // Every click reports the item's text, in both modes.
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit item_clicked(item->text()); });
    // Only a single-choice dialog accepts on a double click. In a multiple-choice one a double
    // click just toggles the item.
    if (choice == Choice::single) connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    column->addWidget(list, 1);

    buttons = new QDialogButtonBox(this);
    // Both buttons start with empty text. Their captions come from the keys set next.
    accept_button = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    accept_button->setObjectName(objectName() + QStringLiteral("_accept"));
    set_text_key(accept_button, key + QStringLiteral(".accept"));
    reject_button = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    reject_button->setObjectName(objectName() + QStringLiteral("_reject"));
    set_text_key(reject_button, key + QStringLiteral(".reject"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

void PickDialog::set_items(const QStringList& items)
{
    list->clear();
    list->addItems(items);
    // Without a selection or a current row, current_item stays empty until the user chooses.
    list->clearSelection();
    list->setCurrentRow(-1);
}

QStringList PickDialog::items() const
{
    QStringList texts;
    // Items come back in list order, whatever is selected.
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

// The selection, not the current index: focus alone makes the first row current.
QString PickDialog::current_item() const
{
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    // In a multiple-choice dialog this is only the first entry of selectedItems.
    return chosen.isEmpty() ? QString() : chosen.front()->text();
}
