// window_tour.cpp - the switchers of a window (stacked widgets, tab widgets, tool boxes) are found
// among its visible widgets; a tab widget's own stack belongs to it and is not visited twice.
#include "support/qt/window_tour.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>
#include <QWidget>
#include <vector>

namespace {

// Each method tries QStackedWidget, then QTabWidget, and casts anything else to QToolBox, so a
// Switcher may only hold a widget that is_switcher accepts.
struct Switcher {
    QWidget* widget;

    int count() const
    {
        if (auto* s = qobject_cast<QStackedWidget*>(widget)) return s->count();
        if (auto* t = qobject_cast<QTabWidget*>(widget)) return t->count();
        return qobject_cast<QToolBox*>(widget)->count();
    }
    int current() const
    {
        if (auto* s = qobject_cast<QStackedWidget*>(widget)) return s->currentIndex();
        if (auto* t = qobject_cast<QTabWidget*>(widget)) return t->currentIndex();
        return qobject_cast<QToolBox*>(widget)->currentIndex();
    }
    void show(int index) const
    {
        if (auto* s = qobject_cast<QStackedWidget*>(widget)) return s->setCurrentIndex(index);
        if (auto* t = qobject_cast<QTabWidget*>(widget)) return t->setCurrentIndex(index);
        qobject_cast<QToolBox*>(widget)->setCurrentIndex(index);
    }
    QWidget* page(int index) const
    {
        if (auto* s = qobject_cast<QStackedWidget*>(widget)) return s->widget(index);
        if (auto* t = qobject_cast<QTabWidget*>(widget)) return t->widget(index);
        return qobject_cast<QToolBox*>(widget)->widget(index);
    }
};

// A QTabWidget counts as a whole; find_switchers stops at it and never reaches its inner
// QStackedWidget.
bool is_switcher(const QWidget* w)
{
    return qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QTabWidget*>(w)
           || qobject_cast<const QToolBox*>(w);
}

// Depth-first over direct children, skipping separate windows and hidden widgets; descent stops at
// a switcher, so only the outermost ones are collected and nested ones are found when tour walks
// their pages.
void find_switchers(QWidget* root, std::vector<Switcher>& found)
{
    for (QWidget* child : root->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisible()) continue;
        if (is_switcher(child))
            found.push_back({child});
        else
            find_switchers(child, found);
    }
}

QString page_name(QWidget* page, int index)
{
    // A scroll area's content name wins, then the page's own name, then its index, so an unnamed
    // third page is "sheet2".
    if (auto* area = qobject_cast<QScrollArea*>(page); area && area->widget() && !area->widget()->objectName().isEmpty())
        return area->widget()->objectName();
    if (!page->objectName().isEmpty()) return page->objectName();
    return QStringLiteral("sheet%1").arg(index);
}

// With no switcher under root, root is one view and visit runs once with its path. Otherwise each
// page of each switcher is shown, settled and walked, so a tab widget with pages "general" and
// "colours" and nothing nested visits "general" and "colours".
void tour(QWidget* window, QWidget* root, const QString& view, const std::function<void(const QString&)>& visit)
{
    std::vector<Switcher> switchers;
    find_switchers(root, switchers);
    if (switchers.empty()) {
        visit(view);
        return;
    }
    for (const Switcher& s : switchers) {
        const int kept = s.current();
        for (int i = 0; i < s.count(); ++i) {
            s.show(i);
            settle_layout(window);
            const QString name = page_name(s.page(i), i);
            // The page was shown and settled first because find_switchers skips hidden widgets.
            tour(window, s.page(i), view.isEmpty() ? name : view + QLatin1Char('/') + name, visit);
        }
        // Each switcher goes back to the page it showed before, so the window is left as it was
        // found.
        s.show(kept);
        settle_layout(window);
    }
}

} // namespace

void tour_window(QWidget* window, const std::function<void(const QString& view)>& visit)
{
    settle_layout(window);
    tour(window, window, QString(), visit);
}

// The widget is not used; three rounds deliver events posted while the previous round was handled.
void settle_layout(QWidget*)
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void write_screenshots(QWidget* window, const QString& folder, const QString& name)
{
    // Nothing is written unless LUMEXA_SCREENSHOT_DIR is set; slashes become dashes, so view
    // "general/colours" writes general-colours.png.
    const QString root = qEnvironmentVariable("LUMEXA_SCREENSHOT_DIR");
    if (root.isEmpty()) return;
    const QString place = root + QLatin1Char('/') + folder;
    QDir().mkpath(place);
    QString file = name;
    file.replace(QLatin1Char('/'), QLatin1Char('-'));
    window->grab().save(place + QLatin1Char('/') + file + QStringLiteral(".png"));
    // Content larger than its visible viewport in either direction is grabbed whole as
    // file~part.png, part being the content's name or else the area's.
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        QWidget* content = area->widget();
        if (!area->isVisible() || !content) continue;
        const QSize inside = area->viewport()->size();
        if (content->width() <= inside.width() && content->height() <= inside.height()) continue;
        const QString part = content->objectName().isEmpty() ? area->objectName() : content->objectName();
        content->grab().save(place + QLatin1Char('/') + file + QLatin1Char('~') + part + QStringLiteral(".png"));
    }
}
