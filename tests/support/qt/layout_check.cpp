// layout_check.cpp - walks a shown window: containers are entered, controls (buttons, labels,
// edits, spins, combos, grids and lists) are checked as one piece, a scroll area is entered
// through its content only. Sizes are judged as Qt's layouts judge them (qSmartMinSize).
#include "support/qt/layout_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSizeGrip>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {

// Controls whose children are their own parts: checked as one piece, never entered.
bool is_control(const QWidget* w)
{
    // A QScrollArea is itself a QAbstractScrollArea, so it is excluded first; otherwise it would
    // count as a control and its content would go unchecked.
    if (qobject_cast<const QScrollArea*>(w)) return false;
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractButton*>(w)
           || qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTabBar*>(w)
           || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QProgressBar*>(w)
           || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QSizeGrip*>(w);
}

std::vector<QWidget*> parts_of(QWidget* w)
{
    std::vector<QWidget*> parts;
    // A scroll area yields only its content widget, not its viewport or scroll bars; a control
    // yields nothing; any other widget yields its direct child widgets that are not windows, so
    // dialogs and popups parented here are left out.
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
        if (area->widget()) parts.push_back(area->widget());
        return parts;
    }
    if (is_control(w)) return parts;
    for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) parts.push_back(child);
    return parts;
}

bool is_scroll_content(const QWidget* w)
{
    // A QScrollArea's content sits in the area's viewport, so the area is found two parents up and
    // the widget counts only when it is the area's own widget.
    const QWidget* viewport = w->parentWidget();
    const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == w;
}

QString name_of(const QWidget* w)
{
    // The object name when set, else the class name, e.g. "QPushButton".
    if (!w->objectName().isEmpty()) return w->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

// "page/group/control": the named ancestors below the window, and the control.
QString path_of(const QWidget* window, const QWidget* w)
{
    QStringList names{name_of(w)};
    // Unnamed ancestors and Qt's internal ones (names starting "qt_") are left out, and the window
    // itself is not included; e.g. window > "page" > unnamed frame > "ok" gives "page/ok".
    for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget())
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(up->objectName());
    return names.join(QLatin1Char('/'));
}

QString size_text(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// The least size a layout gives the widget when it is not squeezed.
QSize needed_size(const QWidget* w)
{
    // An Ignored direction needs 0; a direction that may shrink needs only the minimum hint;
    // otherwise the larger of hint and minimum hint. E.g. a Fixed button with hint 80x24 and
    // minimum hint 60x24 needs 80x24.
    const QSizePolicy policy = w->sizePolicy();
    const QSize hint = w->sizeHint();
    const QSize minimum_hint = w->minimumSizeHint();
    QSize s(0, 0);
    if (policy.horizontalPolicy() != QSizePolicy::Ignored)
        s.setWidth(policy.horizontalPolicy() & QSizePolicy::ShrinkFlag ? minimum_hint.width()
                                                                      : std::max(hint.width(), minimum_hint.width()));
    if (policy.verticalPolicy() != QSizePolicy::Ignored)
        s.setHeight(policy.verticalPolicy() & QSizePolicy::ShrinkFlag ? minimum_hint.height()
                                                                     : std::max(hint.height(), minimum_hint.height()));
    // The maximum size caps the need, then an explicit minimum width or height replaces it, and a
    // height-for-width widget needs the height its current width gives.
    s = s.boundedTo(w->maximumSize());
    if (w->minimumWidth() > 0) s.setWidth(w->minimumWidth());
    if (w->minimumHeight() > 0) s.setHeight(w->minimumHeight());
    if (w->hasHeightForWidth() && policy.verticalPolicy() != QSizePolicy::Ignored)
        s.setHeight(std::max(w->minimumHeight(), w->heightForWidth(w->width())));
    // Clamps negative sizes to 0, since an invalid hint reports -1.
    return s.expandedTo(QSize(0, 0));
}

bool shows_text(const QWidget* w)
{
    // A tool button that shows only its icon is not judged for text, nor is a word-wrapped label
    // or one showing a picture.
    if (const auto* tool = qobject_cast<const QToolButton*>(w)) return tool->toolButtonStyle() != Qt::ToolButtonIconOnly;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return !button->text().isEmpty();
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) return !group->title().isEmpty();
    return false;
}

// The width the text needs: what the control asks for to draw it whole. A push button's own
// hint has a least width of the style's that a short text does not need: its text is measured.
int text_width_needed(const QWidget* w)
{
    // A group box's minimum hint already makes room for its title.
    if (qobject_cast<const QGroupBox*>(w)) return w->minimumSizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        // Mnemonic ampersands are not drawn, so "&Save" is measured as "Save".
        QString shown = button->text();
        shown.remove(QLatin1Char('&'));
        const QStyle* style = button->style();
        // Text advance plus margin and frame on both sides, plus the icon and 4 pixels when there
        // is one; the min keeps the need from exceeding the button's own hint.
        int width = button->fontMetrics().horizontalAdvance(shown)
                    + 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                           + style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
        if (!button->icon().isNull()) width += button->iconSize().width() + 4;
        return std::min(width, button->sizeHint().width());
    }
    return w->sizeHint().width();
}

void visit_visible(QWidget* w, const std::function<void(QWidget*)>& visit)
{
    // Depth first, each part visited before its own parts; a hidden widget is skipped together
    // with everything below it.
    for (QWidget* part : parts_of(w)) {
        if (!part->isVisible()) continue;
        visit(part);
        visit_visible(part, visit);
    }
}

void check_siblings(QWidget* window, QWidget* parent, std::vector<LayoutFault>& faults)
{
    std::vector<QWidget*> shown;
    // Only visible siblings not marked overlap_allowed are compared, each pair once (i < j), so n
    // siblings make n(n-1)/2 tests and each overlapping pair gives one fault under the earlier
    // sibling.
    for (QWidget* part : parts_of(parent))
        if (part->isVisible() && !overlap_allowed(part)) shown.push_back(part);
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults.push_back({window->objectName(), path_of(window, shown[i]), QStringLiteral("overlap"),
                                  QStringLiteral("lies over %1").arg(path_of(window, shown[j]))});
}

void check_one(QWidget* window, QWidget* w, std::vector<LayoutFault>& faults)
{
    const QString path = path_of(window, w);
    // Every visited widget is a part of another, so it has a parent. Geometry is in the parent's
    // coordinates, so a widget passes only when it lies wholly inside the parent's rectangle.
    // Scroll content is exempt, since it may exceed its viewport.
    if (!is_scroll_content(w) && !w->parentWidget()->rect().contains(w->geometry()))
        faults.push_back({window->objectName(), path, QStringLiteral("outside"),
                          QStringLiteral("at (%1,%2) %3 in a parent of %4")
                              .arg(w->x()).arg(w->y()).arg(size_text(w->size()), size_text(w->parentWidget()->size()))});
    const QSize need = needed_size(w);
    const bool text_control = shows_text(w);
    // A text control's width is judged by its text alone, so a push button narrower than the
    // style's least width but wide enough for its text passes; its height is still judged below.
    if (text_control && w->width() < text_width_needed(w))
        faults.push_back({window->objectName(), path, QStringLiteral("text cut"),
                          QStringLiteral("%1 px wide, its text needs %2").arg(w->width()).arg(text_width_needed(w))});
    const bool narrow = !text_control && w->width() < need.width();
    if (narrow || w->height() < need.height())
        faults.push_back({window->objectName(), path, QStringLiteral("squashed"),
                          QStringLiteral("%1, needs %2").arg(size_text(w->size()), size_text(need))});
}

// A button is in reach when it lies within the width of every scroll area around it that scrolls
// sideways, with the area scrolled to its left edge: a user on a narrow screen who sees part of a
// row of buttons does not look for the rest beyond the edge. A wide table may scroll inside
// itself: an item view is a control, never entered, so the buttons of its cells are not judged.
void check_reach(QWidget* window, QAbstractButton* button, std::vector<LayoutFault>& faults)
{
    // Every enclosing scroll area up to the window is checked; content no wider than its viewport
    // does not scroll sideways and is passed over. E.g. content 900 wide in a 600-pixel viewport,
    // a button at x 550 and 80 wide spans 550..629 and is out of reach.
    for (QWidget* up = button->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (!is_scroll_content(up)) continue;
        // is_scroll_content has shown that up's grandparent is a QScrollArea, so this cast yields
        // the area.
        const auto* area = qobject_cast<const QScrollArea*>(up->parentWidget()->parentWidget());
        const int reach = area->viewport()->width();
        if (up->width() <= reach) continue;
        const QRect at(button->mapTo(up, QPoint(0, 0)), button->size());
        if (at.left() >= 0 && at.right() < reach) continue;
        faults.push_back({window->objectName(), path_of(window, button), QStringLiteral("out of reach"),
                          QStringLiteral("spans x %1..%2 of %3, whose view shows %4 px of %5 without sideways scrolling")
                              .arg(at.left()).arg(at.right() + 1).arg(name_of(area)).arg(reach).arg(up->width())});
    }
}

// A grid's caption cells (those with a declared key) show their text whole: on the lines the row
// is tall enough for, no word wider than the column. A cell that spans columns has their width.
void check_caption_cells(QWidget* window, QTableWidget* grid, std::vector<LayoutFault>& faults)
{
    // Twice the focus frame margin plus one, on both sides, is taken from the spanned columns'
    // summed width before the text is measured.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    for (const CellKey& cell : cell_keys(grid)) {
        // Keys declared for cells beyond the grid, in hidden rows or columns, or on missing or
        // blank items, are skipped.
        if (cell.column >= grid->columnCount() || cell.row >= grid->rowCount()) continue;
        if (grid->isColumnHidden(cell.column) || grid->isRowHidden(cell.row)) continue;
        const QTableWidgetItem* item = grid->item(cell.row, cell.column);
        if (!item || item->text().trimmed().isEmpty()) continue;
        // The item's own font when it set one, else the grid's.
        const QFontMetrics metrics(item->data(Qt::FontRole).isValid() ? item->font() : grid->font());
        int width = 0;
        for (int c = cell.column; c < cell.column + grid->columnSpan(cell.row, cell.column); ++c) width += grid->columnWidth(c);
        width -= margin;
        const QString t = item->text();
        // Measuring in a very tall rectangle gives the height the wrapped text takes, compared
        // with the row height. A word wider than the column fails even with wrapping on, since it
        // cannot be broken: column 100, margin 8, width 92, and a 95-pixel word fails.
        const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(width, 1), 10000),
                                                  grid->wordWrap() ? int(Qt::TextWordWrap) : 0, t);
        bool word_too_wide = false;
        for (const QString& word : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word_too_wide = word_too_wide || metrics.horizontalAdvance(word) > width;
        if (word_too_wide || needed.width() > width || needed.height() > grid->rowHeight(cell.row))
            faults.push_back({window->objectName(), path_of(window, grid) + QLatin1Char(':') + cell.key,
                              QStringLiteral("cell cut"),
                              QStringLiteral("\"%1\" needs %2x%3 in a cell of %4x%5")
                                  .arg(t).arg(needed.width() + margin).arg(needed.height())
                                  .arg(width + margin).arg(grid->rowHeight(cell.row))});
    }
}

// Every row of a list is as tall as what it shows: its check box with a pixel of room above and
// below, so the boxes of adjacent rows never touch, and a line of its font with the accents of
// capitals.
void check_list_rows(QWidget* window, QListView* list, std::vector<LayoutFault>& faults)
{
    const QAbstractItemModel* model = list->model();
    if (!model) return;
    // The style's check indicator height.
    const int indicator = list->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, list);
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, list->modelColumn(), list->rootIndex());
        if (list->isRowHidden(row)) continue;
        const int height = list->visualRect(index).height();
        const QVariant font = index.data(Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : list->font());
        int needed = metrics.height();
        // A checkable row needs the indicator plus one pixel above and below; e.g. indicator 16
        // and font height 14 need 18, indicator 13 and font height 15 need 15.
        if (model->flags(index) & Qt::ItemIsUserCheckable) needed = std::max(needed, indicator + 2);
        if (height < needed)
            faults.push_back({window->objectName(), path_of(window, list) + QStringLiteral(":row %1").arg(row),
                              QStringLiteral("row cut"),
                              QStringLiteral("\"%1\" needs %2 px, the row has %3")
                                  .arg(index.data().toString()).arg(needed).arg(height)});
    }
}

// --- texts ---

struct ShownText {
    const QWidget* control;
    QString text;
    QString key;   // declared, or empty
};

void add_items(const QWidget* w, const QStringList& texts, std::vector<ShownText>& out)
{
    const QStringList keys = item_keys(w);
    // Item texts pair with declared item keys by position; items past the last key get an empty
    // key.
    for (int k = 0; k < texts.size(); ++k) out.push_back({w, texts[k], k < keys.size() ? keys[k] : QString()});
}

void add_menu(const QWidget* owner, const QList<QAction*>& actions, std::vector<ShownText>& out)
{
    for (const QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible()) continue;
        // A submenu's entry carries its menu's key, any other entry its action's key. Submenus are
        // walked recursively, all under the owning widget. Separators and hidden actions are
        // skipped, with a hidden action's whole submenu.
        out.push_back({owner, action->text(), action->menu() ? text_key(action->menu()) : text_key(action)});
        if (action->menu()) add_menu(owner, action->menu()->actions(), out);
    }
}

void collect_texts(const QWidget* w, std::vector<ShownText>& out)
{
    const QString key = text_key(w);
    // A label showing a picture adds nothing. A button is recorded even with empty text when it
    // has a key, so the empty rule can catch it, and a tool button also gives its tool tip.
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->pixmap().isNull()) out.push_back({w, label->text(), key});
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (!button->text().isEmpty() || !key.isEmpty()) out.push_back({w, button->text(), key});
        if (qobject_cast<const QToolButton*>(w) && (!button->toolTip().isEmpty() || !tip_key(w).isEmpty()))
            out.push_back({w, button->toolTip(), tip_key(w)});
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
        out.push_back({w, group->title(), key});
    } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        QStringList items;
        for (int k = 0; k < combo->count(); ++k) items << combo->itemText(k);
        add_items(w, items, out);
    } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
        QStringList items;
        for (int k = 0; k < list->count(); ++k) items << list->item(k)->text();
        add_items(w, items, out);
    } else if (const auto* grid = qobject_cast<const QTableWidget*>(w)) {
        std::map<std::pair<int, int>, QString> keys;
        // Every grid cell with an item or a declared key is recorded, a declared cell without an
        // item as empty text; the horizontal header's texts are added without keys while it is
        // shown.
        for (const CellKey& cell : cell_keys(grid)) keys[{cell.column, cell.row}] = cell.key;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) {
                const QTableWidgetItem* item = grid->item(r, c);
                const auto declared = keys.find({c, r});
                if (item || declared != keys.end())
                    out.push_back({w, item ? item->text() : QString(), declared != keys.end() ? declared->second : QString()});
            }
        if (!grid->horizontalHeader()->isHidden())
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem* item = grid->horizontalHeaderItem(c)) out.push_back({w, item->text(), {}});
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
        for (int k = 0; k < tabs->count(); ++k) out.push_back({w, tabs->tabText(k), {}});
    } else if (const auto* status_bar = qobject_cast<const QMenuBar*>(w)) {
        add_menu(w, status_bar->actions(), out);
    } else if (w->metaObject()->indexOfProperty("text") >= 0 && !qobject_cast<const QLineEdit*>(w)
               && !qobject_cast<const QAbstractSpinBox*>(w)) {
        out.push_back({w, w->property("text").toString(), key});
    }
}

// What the text table holds, as the text rules need it.
struct TextTable {
    QSet<QString> keys;
    QSet<QString> prefixes;             // "MainWindow", "TMessageBoxCustom", ...
    std::map<QString, QString> polish;  // a Polish text that the active language says otherwise: one key
    QSet<QString> active;               // every text of the active language

    TextTable()
    {
        // Built once per check_texts call. Each key's part before its first dot becomes a known
        // prefix. A Polish text that the active language words differently maps back to its key;
        // emplace keeps the first key for a repeated Polish text, and with Polish active the map
        // stays empty.
        const int language = active_language();
        for (const std::string& k : text_keys()) {
            const QString key = qstr(k);
            keys.insert(key);
            if (const qsizetype dot = key.indexOf(QLatin1Char('.')); dot > 0) prefixes.insert(key.left(dot));
            const QString here = qstr(text_in(language, k));
            active.insert(here);
            const QString pl = qstr(text_in(language_polish, k));
            if (language != language_polish && here != pl && !pl.trimmed().isEmpty()) polish.emplace(pl, key);
        }
    }

    bool is_raw_key(const QString& t) const
    {
        static const QRegularExpression ids(QStringLiteral("^IDS_\\w+$"));
        static const QRegularExpression dotted(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\.[A-Za-z0-9_.]+$"));
        // A raw key is a text equal to a key, of the form IDS_ followed by word characters, or a
        // dotted name whose first part is a known prefix or starts with 'T', e.g.
        // "TAbout.caption".
        if (keys.contains(t) || ids.match(t).hasMatch()) return true;
        const QRegularExpressionMatch m = dotted.match(t);
        return m.hasMatch() && (prefixes.contains(m.captured(1)) || m.captured(1).startsWith(QLatin1Char('T')));
    }
};

void check_text(const QWidget* window, const ShownText& shown, const TextTable& table, std::vector<LayoutFault>& faults)
{
    const QString path = shown.control == window ? QStringLiteral("(title)") : path_of(window, shown.control);
    const QString t = shown.text;
    const auto fault = [&](const char* rule, const QString& detail) {
        faults.push_back({window->objectName(), path, QString::fromLatin1(rule), detail});
    };
    // Rules go in order and stop at the first fault: a raw key, then a declared key showing
    // nothing. The translation rules are skipped when Polish is active, the text is blank, or the
    // window keeps its language.
    if (table.is_raw_key(t.trimmed())) return fault("raw key", QStringLiteral("shows \"%1\"").arg(t));
    if (!shown.key.isEmpty() && t.isEmpty()) return fault("empty", QStringLiteral("key %1 shows nothing").arg(shown.key));
    if (active_language() == language_polish || t.trimmed().isEmpty() || language_kept(window)) return;
    const QString here = shown.key.isEmpty() ? QString() : qstr(text(shown.key.toStdString()));
    // A keyed text that differs from its key's active text but equals its Polish one is
    // untranslated.
    if (!shown.key.isEmpty() && t != here && t == qstr(text_in(language_polish, shown.key.toStdString())))
        return fault("not translated", QStringLiteral("\"%1\" under key %2 should be \"%3\"").arg(t, shown.key, here));
    // Any text equal to some key's Polish text is also reported, unless the active language uses
    // the same text somewhere, so a word shared by both languages passes.
    if (const auto polish = table.polish.find(t); polish != table.polish.end() && !table.active.contains(t))
        fault("not translated", QStringLiteral("\"%1\" is the Polish text of %2").arg(t, polish->second));
}

} // namespace

std::vector<LayoutFault> check_layout(QWidget* window)
{
    std::vector<LayoutFault> faults;
    const QSize need = needed_size(window);
    // visit_visible never visits the window itself, so its own size and the overlap of its direct
    // parts are checked here first.
    if (window->width() < need.width() || window->height() < need.height())
        faults.push_back({window->objectName(), QStringLiteral("(window)"), QStringLiteral("squashed"),
                          QStringLiteral("%1, needs %2").arg(size_text(window->size()), size_text(need))});
    check_siblings(window, window, faults);
    // Each visible part is checked for fit and size, then its own parts for overlap; buttons are
    // also checked for reach, table widgets for caption cells and list views for row height.
    visit_visible(window, [&](QWidget* w) {
        check_one(window, w, faults);
        check_siblings(window, w, faults);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) check_reach(window, button, faults);
        if (auto* grid = qobject_cast<QTableWidget*>(w)) check_caption_cells(window, grid, faults);
        if (auto* list = qobject_cast<QListView*>(w)) check_list_rows(window, list, faults);
    });
    return faults;
}

std::vector<LayoutFault> check_texts(QWidget* window)
{
    const TextTable table;
    std::vector<ShownText> shown;
    // The window title is checked too, under the window's own key; check_text shows its path as
    // "(title)".
    shown.push_back({window, window->windowTitle(), text_key(window)});
    visit_visible(window, [&](QWidget* w) { collect_texts(w, shown); });
    std::vector<LayoutFault> faults;
    for (const ShownText& s : shown) check_text(window, s, table, faults);
    return faults;
}

std::string describe(const std::vector<LayoutFault>& faults)
{
    std::ostringstream out;
    // One line per fault: "window: control: rule: detail".
    for (const LayoutFault& f : faults)
        out << f.window.toStdString() << ": " << f.control.toStdString() << ": " << f.rule.toStdString() << ": "
            << f.detail.toStdString() << '\n';
    return out.str();
}
