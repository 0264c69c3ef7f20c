// window_tour.h - visits every view of a shown window: each page of every stacked widget, tab
// widget and tool box in it, and the switchers nested on each page, found by walking the widget
// tree, so pages and sheets made later are visited without a line here changing. The layout test
// checks each view; with LUMEXA_SCREENSHOT_DIR set, each view is also written as a PNG there
// (scripts/screenshots.sh). Window thread only.
#pragma once
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

// Calls `visit(view)` for every view of `window`, laid out; `view` names it by its pages
// ("telefonypage", "modulypage/sheet3"). Every switcher is left on the page it showed.
void tour_window(QWidget* window, const std::function<void(const QString& view)>& visit);

// Lets posted layout requests and show events run, so geometry is final.
void settle_layout(QWidget* window);

// With LUMEXA_SCREENSHOT_DIR set: writes `<dir>/<folder>/<name>.png` of the window, and for every
// visible scroll area whose content is larger than the area, `<name>~<content>.png` of the whole
// content beside it. Does nothing otherwise. A '/' in `name` becomes '-'.
void write_screenshots(QWidget* window, const QString& folder, const QString& name);
