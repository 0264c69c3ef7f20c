// dual_list.cpp - the two lists, their buttons, keys and drag and drop.
#include "views/dual_list.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

constexpr int rows_shown = 10;          // the lists scroll for more
constexpr int list_width_digits = 8;    // room for a number and the scroll bar

// A list whose items only ever move: a drop is always a move, and Enter asks for the selected
// items to go over.
class MovingList final : public QListWidget {
public:
    // enter_ runs when Enter or Return is pressed; DualList gives each list a call that moves its
    // own selection across.
    MovingList(QWidget* parent, std::function<void()> enter) : QListWidget(parent), enter_(std::move(enter))
    {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragDropMode(QAbstractItemView::DragDrop);
        // A drop moves the items and inserts them between rows instead of overwriting one, so no
        // item is lost or copied.
        setDefaultDropAction(Qt::MoveAction);
        setDragDropOverwriteMode(false);
        setDropIndicatorShown(true);
        setUniformItemSizes(true);
    }

    // Only moves are accepted, so even a drag with a copy modifier cannot duplicate an item.
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

    QSize sizeHint() const override
    {
        // Row height is the first row's hint, or the font height plus 4 when that is larger or the
        // list is empty. Width is room for eight zero digits, the frames and 20 pixels for the
        // scroll bar; height is ten rows.
        const int row = qMax(sizeHintForRow(0), fontMetrics().height() + 4);
        return {fontMetrics().horizontalAdvance(QLatin1Char('0')) * list_width_digits + 2 * frameWidth() + 20,
                row * rows_shown + 2 * frameWidth()};
    }
    // The minimum equals the hint, so a layout never squeezes a list below ten rows.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            enter_();
            // The key is accepted and not passed on, so Enter does not also trigger a default
            // button of the dialog.
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
    }

private:
    std::function<void()> enter_;
};

QListWidgetItem* item_of_value(int value)
{
    auto* item = new QListWidgetItem(QString::number(value));
    // The value is kept in UserRole and items_of reads it from there, not from the shown text.
    item->setData(Qt::UserRole, value);
    // Items are not drop targets themselves, so a drop lands between items instead of on one.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    return item;
}

} // namespace

DualList::DualList(QWidget* parent, const QString& name) : QGroupBox(parent)
{
    setObjectName(name);
    // The lambdas read left_ and right_ when they run, after both have been assigned.
    left_ = new MovingList(this, [this] { move_selected(left_); });
    right_ = new MovingList(this, [this] { move_selected(right_); });
    left_->setObjectName(name + QStringLiteral("_left"));
    right_->setObjectName(name + QStringLiteral("_right"));
    left_caption_ = new QLabel(this);
    right_caption_ = new QLabel(this);
    left_caption_->setObjectName(name + QStringLiteral("_left_label"));
    right_caption_->setObjectName(name + QStringLiteral("_right_label"));
    for (QLabel* caption : {left_caption_, right_caption_}) caption->setTextFormat(Qt::PlainText);
    // Each caption's mnemonic moves the focus to its list.
    left_caption_->setBuddy(left_);
    right_caption_->setBuddy(right_);
    to_right_ = new QPushButton(this);
    to_left_ = new QPushButton(this);
    to_right_->setObjectName(name + QStringLiteral("_to_right"));
    to_left_->setObjectName(name + QStringLiteral("_to_left"));
    connect(to_right_, &QPushButton::clicked, this, [this] { move_selected(left_); });
    connect(to_left_, &QPushButton::clicked, this, [this] { move_selected(right_); });
    // The item double-clicked goes over with the others selected.
    for (QListWidget* list : {left_, right_})
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list](QListWidgetItem* item) {
            // The double-clicked item is selected first, so it moves even if the click left it
            // unselected, together with any others already selected.
            item->setSelected(true);
            move_selected(list);
        });

    auto* grid = new QGridLayout(this);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(to_right_);
    buttons->addWidget(to_left_);
    buttons->addStretch(1);
    grid->addWidget(left_caption_, 0, 0);
    grid->addWidget(right_caption_, 0, 2);
    grid->addWidget(left_, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(right_, 1, 2);
    // The empty fourth column takes all spare width, so the lists and buttons keep their size at
    // the left.
    grid->setColumnStretch(3, 1);
}

void DualList::set_items(const std::vector<int>& left, const std::vector<int>& right)
{
    // Each pair holds a pointer to the caller's vector; clear() deletes the list's old items
    // before the new ones are added.
    for (auto [list, values] : {std::pair{left_, &left}, std::pair{right_, &right}}) {
        list->clear();
        for (const int value : *values) list->addItem(item_of_value(value));
    }
}

std::vector<int> DualList::items_of(const QListWidget* list)
{
    std::vector<int> values;
    for (int row = 0; row < list->count(); ++row) values.push_back(list->item(row)->data(Qt::UserRole).toInt());
    return values;
}

std::vector<int> DualList::left_items() const { return items_of(left_); }
std::vector<int> DualList::right_items() const { return items_of(right_); }

void DualList::move_selected(QListWidget* from)
{
    QListWidget* to = other(from);
    std::vector<int> rows;
    for (int row = 0; row < from->count(); ++row)
        if (from->item(row)->isSelected()) rows.push_back(row);
    std::vector<QListWidgetItem*> moved;
    // Rows are taken from the last to the first so the earlier indices stay valid; e.g. selected
    // rows 1 and 3 are taken as 3 then 1, and the reverse restores their order 1, 3.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) moved.push_back(from->takeItem(*row));
    std::reverse(moved.begin(), moved.end());
    // Both the old selection in the target and the moved items are cleared, so nothing is left
    // selected there after a move.
    to->clearSelection();
    for (QListWidgetItem* item : moved) {
        to->addItem(item);
        item->setSelected(false);
    }
}
