// colour_cells.cpp - colours of grid cells, swatches and colour legends.
#include "editor/parts/colour_cells.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "views/control_texts.h"

namespace {
// A 14 by 14 pixel square, the size of each legend mark.
constexpr QSize swatch_size{14, 14};
constexpr int legend_spacing = 12;
}

QColor qcolour(StandardColour colour)
{
    const Rgb rgb = rgb_of(colour);
    return {rgb.red, rgb.green, rgb.blue};
}

std::optional<CellColours> cell_colours(std::optional<StandardColour> colour)
{
    if (!colour) return std::nullopt;
    // The first colour is the text and the second is the fill.
    return CellColours{Qt::black, qcolour(*colour)};
}

QPixmap swatch(const QColor& colour)
{
    QPixmap picture(swatch_size);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // The frame is drawn from 0 to 13, one pixel inside the width and height, so all four sides
    // land on the pixmap.
    painter.drawRect(0, 0, swatch_size.width() - 1, swatch_size.height() - 1);
    return picture;
}

QBoxLayout* colour_legend(QWidget* parent, std::initializer_list<LegendEntry> entries, Qt::Orientation orientation)
{
    const bool one_a_line = orientation == Qt::Vertical;
    // The cast gives both branches of the conditional one type.
    QBoxLayout* legend = one_a_line ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    for (const LegendEntry& e : entries) {
        auto* mark = new QLabel(parent);
        mark->setObjectName(QLatin1String(e.name) + QStringLiteral("_mark"));
        mark->setPixmap(swatch(qcolour(e.colour)));
        auto* label = new QLabel(parent);
        label->setObjectName(QLatin1String(e.name));
        label->setTextFormat(Qt::PlainText);
        set_text_key(label, QStringLiteral("Tokno.") + label->objectName());
        QBoxLayout* line = legend;
        // In vertical mode each entry gets its own horizontal line inside the vertical box; in
        // horizontal mode all entries share the legend itself.
        if (one_a_line) legend->addLayout(line = new QHBoxLayout);
        line->addWidget(mark);
        line->addWidget(label);
        if (one_a_line)
            line->addStretch(1);
        else
            line->addSpacing(legend_spacing);
    }
    // A trailing stretch keeps the horizontal row packed to the left.
    if (!one_a_line) legend->addStretch(1);
    return legend;
}
