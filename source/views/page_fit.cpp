// page_fit.cpp - layout helpers of the pages. Window thread only.
#include "views/page_fit.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

namespace {
const char* const overlap_property = "lumexa_overlap_allowed";
const char* const kept_language_property = "lumexa_language_kept";
}

QScrollArea* make_scrolled_page(QWidget* parent, QWidget* page)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(page->objectName() + QStringLiteral("_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);   // the page takes the area's size, at least its minimum
    area->setWidget(page);
    return area;
}

namespace {

// Keeps a grid's height at all its rows and its minimum width at all its columns (a stretched
// last column at its default width), whenever rows or columns change size or number. A grid that
// scrolls sideways has no such minimum; its height takes in its scroll bar while that shows.
class GridFit final : public QObject {
public:
    GridFit(QTableView* grid, GridWidth width) : QObject(grid), grid_(grid), width_(width)
    {
        for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()}) {
            connect(header, &QHeaderView::sectionResized, this, &GridFit::fit);
            connect(header, &QHeaderView::sectionCountChanged, this, &GridFit::fit);
        }
        connect(grid->model(), &QAbstractItemModel::rowsInserted, this, &GridFit::fit);
        connect(grid->model(), &QAbstractItemModel::rowsRemoved, this, &GridFit::fit);
        // The bar shows when the columns outgrow the grid; the range says so before it is drawn.
        if (width_ == GridWidth::scrolls_sideways)
            connect(grid->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &GridFit::fit);
        fit();
    }

private:
    void fit()
    {
        const QHeaderView* columns = grid_->horizontalHeader();
        const QHeaderView* rows = grid_->verticalHeader();
        const int frame = 2 * grid_->frameWidth();
        int width = frame + (rows->isHidden() ? 0 : rows->sizeHint().width());
        const int last = columns->count() - 1;
        for (int c = 0; c <= last; ++c) {
            if (columns->isSectionHidden(c)) continue;
            const int stretched = std::max(columns->minimumSectionSize(), columns->defaultSectionSize());
            width += c == last && columns->stretchLastSection() ? stretched : columns->sectionSize(c);
        }
        int height = frame + (columns->isHidden() ? 0 : columns->sizeHint().height()) + rows->length();
        if (width_ == GridWidth::all_columns) {
            grid_->setMinimumWidth(width);
        } else if (grid_->horizontalScrollBar()->maximum() > 0) {
            height += grid_->horizontalScrollBar()->sizeHint().height();
        }
        grid_->setFixedHeight(height);
    }

    QTableView* grid_;
    GridWidth width_;
};

// Rows as tall as a line of the font (accents of capitals included) and, where the row has a
// check box, as the box with a pixel above and below, so that the boxes of two rows never touch.
class RoomyRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QVariant font = index.data(Qt::FontRole);
        int needed = QFontMetrics(font.isValid() ? font.value<QFont>() : option.font).height();
        if (index.flags() & Qt::ItemIsUserCheckable) {
            const QWidget* view = option.widget;
            const QStyle* style = view ? view->style() : nullptr;
            if (style) needed = std::max(needed, style->pixelMetric(QStyle::PM_IndicatorHeight, &option, view) + 2);
        }
        size.setHeight(std::max(size.height(), needed));
        return size;
    }
};

// Keeps a list's height at all its items; with several columns the items flow left to right
// in cells as wide as the widest item, `columns` to a row.
class ListFit final : public QObject {
public:
    ListFit(QListView* list, int columns) : QObject(list), list_(list), columns_(std::max(columns, 1))
    {
        give_rows_room(list);
        if (columns_ > 1) {
            list->setFlow(QListView::LeftToRight);
            list->setWrapping(true);
            list->setResizeMode(QListView::Adjust);
        }
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, &ListFit::fit);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, &ListFit::fit);
        connect(list->model(), &QAbstractItemModel::dataChanged, this, &ListFit::fit);
        fit();
    }

private:
    // As wide as its widest item (the texts change with the language), as tall as all items.
    void fit()
    {
        const int frame = 2 * list_->frameWidth();
        const int count = list_->model()->rowCount();
        if (columns_ > 1) {
            QSize cell;
            for (int row = 0; row < count; ++row) cell = cell.expandedTo(list_->sizeHintForIndex(list_->model()->index(row, 0)));
            cell += QSize(2 * list_->spacing() + 4, 2 * list_->spacing());
            list_->setGridSize(cell);
            const int rows = (count + columns_ - 1) / columns_;
            list_->setFixedSize(frame + columns_ * cell.width() + 1, frame + rows * cell.height());
            return;
        }
        int height = frame;
        for (int row = 0; row < count; ++row) height += list_->sizeHintForRow(row) + 2 * list_->spacing();
        list_->setFixedHeight(height);
        list_->setMinimumWidth(frame + list_->sizeHintForColumn(0) + 2 * list_->spacing());
    }

    QListView* list_;
    int columns_;
};

} // namespace

void give_rows_room(QAbstractItemView* view)
{
    if (!dynamic_cast<RoomyRowDelegate*>(view->itemDelegate())) view->setItemDelegate(new RoomyRowDelegate(view));
}

void show_all_items(QListView* list, int columns)
{
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new ListFit(list, columns);
}

void show_all_rows(QTableView* grid, GridWidth width)
{
    // The page scrolls instead: a grid needs no scroll bar of its own, but for the sideways one of
    // a grid that scrolls sideways.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (width == GridWidth::all_columns) {
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);   // asks for all its columns
    }
    new GridFit(grid, width);
}

QSize FittedToolBox::minimumSizeHint() const
{
    int buttons = 0;
    for (const QAbstractButton* button : findChildren<QAbstractButton*>(QStringLiteral("qt_toolbox_toolboxbutton"),
                                                                        Qt::FindDirectChildrenOnly))
        buttons += button->sizeHint().height();
    int tallest = 0;
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        const QSize page = widget(i)->sizeHint().expandedTo(widget(i)->minimumSizeHint());
        tallest = std::max(tallest, page.height());
        widest = std::max(widest, page.width());
    }
    // Between the buttons and the one shown item the box's layout puts its spacing.
    const int spacing = layout() ? std::max(0, layout()->spacing()) * count() : 0;
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int frame = 2 * frameWidth();
    return QSize(std::max(QToolBox::minimumSizeHint().width(), widest + frame + margins.left() + margins.right()),
                 buttons + tallest + spacing + frame + margins.top() + margins.bottom());
}

// As tall as one line of text; as wide as its set minimum, so the layout decides its width.
QSize ElidedLabel::sizeHint() const { return {minimumWidth(), QLabel::sizeHint().height()}; }

QSize ElidedLabel::minimumSizeHint() const { return sizeHint(); }

QString ElidedLabel::shown_text() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width() - 2 * margin()));
}

bool ElidedLabel::is_elided() const { return shown_text() != text(); }

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown_text(), foregroundRole());
}

// A tool tip of its own shows first; else the whole text, while it is cut.
bool ElidedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (is_elided())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

QRect opening_geometry(QSize designed, const QRect& available)
{
    QRect frame(QPoint(), designed.boundedTo(available.size()));
    frame.moveCenter(available.center());
    return frame;
}

QSize fitting_minimum(QSize designed_minimum, const QRect& available)
{
    return designed_minimum.boundedTo(available.size());
}

void allow_overlap(QWidget* control) { control->setProperty(overlap_property, true); }

bool overlap_allowed(const QWidget* control) { return control->property(overlap_property).toBool(); }

void keep_language(QWidget* window) { window->setProperty(kept_language_property, true); }

bool language_kept(const QWidget* window) { return window->property(kept_language_property).toBool(); }
