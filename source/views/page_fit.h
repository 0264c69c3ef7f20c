// page_fit.h - how pages and windows fit their screen: a page that scrolls instead of squashing,
// a grid as tall as all its rows, a tool box tall enough for its largest item, the size a window
// opens at on its screen, and the marks of a control that overlaps another on purpose and of a
// window that keeps one language.
// Window thread only.
//
// For page authors: lay every control out in Qt layouts (no setGeometry, no fixed pixel sizes but
// for a picture or a gauge); call show_all_rows on a grid whose rows should all be seen; use
// FittedToolBox for a tool box. A page inside the pager already scrolls.
#pragma once
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QToolBox>

class QScrollArea;
class QAbstractItemView;
class QListView;
class QTableView;
class QWidget;

// `page` inside a frameless scroll area that gives it at least its minimum size; the area is
// made as a child of `parent` and named "<page>_scroll".
QScrollArea* make_scrolled_page(QWidget* parent, QWidget* page);

// How a grid that shows all its rows meets a page narrower than its columns: it keeps them all and
// the page scrolls sideways, or it scrolls sideways inside itself, so the controls beside and
// below it stay within the page's width.
enum class GridWidth { all_columns, scrolls_sideways };

// The grid is as tall as all its rows (and its own sideways scroll bar while that shows) and, with
// GridWidth::all_columns, at least as wide as all its columns, as they change; on a small screen
// the page around it scrolls. A grid that scrolls sideways asks for the width of all its columns.
void show_all_rows(QTableView* grid, GridWidth width = GridWidth::all_columns);
// The list is as tall as all its items and as wide as the widest; with `columns` above 1 the
// items stand in rows of that many cells, each as wide as the widest item.
void show_all_items(QListView* list, int columns = 1);
// The view's rows are as tall as a line of its font and, where a row has a check box, as the box
// with a pixel of room above and below (show_all_items does this itself).
void give_rows_room(QAbstractItemView* view);

// A tool box whose minimum height shows every item's button and the tallest item whole.
class FittedToolBox : public QToolBox {
    Q_OBJECT
public:
    using QToolBox::QToolBox;
    QSize minimumSizeHint() const override;
};

// A one-line label that a long text never widens: the text is cut with an ellipsis to the width
// the layout gives, and the whole text shows as its tool tip. text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool is_elided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString shown_text() const;
};

// The frame a window opens in on a screen's available area: its designed size, at most the
// area, centred on it. The minimum is the designed one, at most the area.
QRect opening_geometry(QSize designed, const QRect& available);
QSize fitting_minimum(QSize designed_minimum, const QRect& available);

// Marks a control that lies over another on purpose (a picture on its frame); the layout test
// lets it overlap. Say why beside the call.
void allow_overlap(QWidget* control);
bool overlap_allowed(const QWidget* control);

// Marks a window whose texts stay in one language whatever the program's language; the layout
// test does not ask it to follow. Say why beside the call.
void keep_language(QWidget* window);
bool language_kept(const QWidget* window);
