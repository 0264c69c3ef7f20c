// column_groups.cpp - the captions follow the columns' places in the grid's viewport.
// Window thread only.
#include "views/column_groups.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "views/control_texts.h"

ColumnGroups::ColumnGroups(QTableView* grid, QWidget* parent) : QWidget(parent), grid_(grid)
{
    // The captions are placed again whenever the columns may have moved: a column resized, the
    // grid scrolled sideways, or the grid or its viewport moved, resized or shown.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, &ColumnGroups::place_labels);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ColumnGroups::place_labels);
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QLabel* ColumnGroups::add_group(int first, int last, const QString& name, const QString& key)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setTextFormat(Qt::PlainText);
    set_text_key(label, key);
    groups_.push_back({first, last, label});
    // Placed at once, so a group added after the grid is shown appears without waiting for a
    // resize.
    place_labels();
    return label;
}

QSize ColumnGroups::sizeHint() const
{
    // At least one font line plus 6 pixels, or the tallest caption's own height if that is taller.
    int height = fontMetrics().height() + 6;
    for (const Group& g : groups_) height = std::max(height, g.label->sizeHint().height());
    return {0, height};
}

bool ColumnGroups::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        place_labels();
    // The filter never swallows an event; it only reacts and passes it on.
    return QWidget::eventFilter(watched, event);
}

void ColumnGroups::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_labels();
}

// A caption scrolled partly out of view is cut at this row's edges, never drawn outside it.
void ColumnGroups::place_labels()
{
    // The viewport's top-left corner in this row's coordinates, found through global coordinates
    // because the row and the viewport need not share a parent.
    const QPoint origin = mapFromGlobal(grid_->viewport()->mapToGlobal(QPoint(0, 0)));
    for (const Group& g : groups_) {
        const int left = origin.x() + grid_->columnViewportPosition(g.first);
        // The right edge is exclusive, e.g. first column at 0 and last column at 100 with width 50
        // give left 0 and right 150, so the rectangle ends at x 149.
        const int right = origin.x() + grid_->columnViewportPosition(g.last) + grid_->columnWidth(g.last);
        const QRect place = QRect(QPoint(left, 0), QPoint(right - 1, height() - 1)).intersected(rect());
        g.label->setGeometry(place);
        // A group scrolled wholly out of view gives an empty intersection and is hidden rather
        // than given a zero-size geometry.
        g.label->setVisible(place.width() > 0);
    }
}
