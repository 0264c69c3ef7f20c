// colour_cells.h - the standard colours on the pages: a grid cell's colours from the colour a
// page's rule gives, a colour swatch, and the legend of a grid's row colours. Window thread only.
#pragma once
#include <QColor>
#include <QPixmap>
#include <initializer_list>
#include <optional>

#include "settings/wireless_hub.h"
#include "views/settings_grid.h"

class QBoxLayout;
class QWidget;

QColor qcolour(StandardColour colour);
// Black text on the colour; none: the grid's own colours.
std::optional<CellColours> cell_colours(std::optional<StandardColour> colour);
// A small square of the colour with a black frame.
QPixmap swatch(const QColor& colour);

struct LegendEntry {
    const char* name;   // the caption label's object name, captioned under "Tokno.<name>"
    StandardColour colour;
};
// A row of swatches, each followed by its caption, then a stretch; with Qt::Vertical one swatch
// and its caption a line, for a page too narrow for the row.
QBoxLayout* colour_legend(QWidget* parent, std::initializer_list<LegendEntry> entries,
                          Qt::Orientation orientation = Qt::Horizontal);
