// signal_graph.cpp - keeps the last steps of every line and paints them from the right edge.
#include "views/signal_graph.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Keeps one colour per line and a deque of steps, each step holding an optional value for every
// line. add_point fills the step being built, and advance moves that step onto the deque, drops
// the oldest beyond kept_steps and repaints. paintEvent draws the grid and the two edge labels,
// then walks each line from the newest step at the plot's right edge leftward, step_pixels apart,
// breaking its path wherever a step holds no value. Only colours are stored per line, so a
// recolour repaints the whole history in the new colour.
constexpr int label_margin = 6;
constexpr int grid_rows = 9;                 // a line every 10 graph values
const QColor background{0, 0, 0};
const QColor grid_colour{0, 90, 0};
const QColor label_colour{0, 200, 0};

} // namespace

// A negative line count gives a graph of no lines; building_ starts with one empty slot per line.
SignalGraph::SignalGraph(int lines, QWidget* parent)
    : QWidget(parent), colours_(static_cast<std::size_t>(std::max(lines, 0)), Qt::white),
      building_(colours_.size())
{
    // paintEvent fills the whole rectangle before drawing, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SignalGraph::set_line_colour(int line, const QColor& colour)
{
    if (line < 0 || line >= line_count()) return;
    colours_[static_cast<std::size_t>(line)] = colour;
    update();
}

QColor SignalGraph::line_colour(int line) const
{
    return line >= 0 && line < line_count() ? colours_[static_cast<std::size_t>(line)] : QColor();
}

void SignalGraph::add_point(int line, int value)
{
    if (line < 0 || line >= line_count()) return;
    // A second point for the same line before advance replaces the first.
    building_[static_cast<std::size_t>(line)] = value;
}

void SignalGraph::advance()
{
    steps_.push_back(std::move(building_));
    // The moved-from vector's contents are not relied on, so every slot is reset to a gap at the
    // current line count.
    building_.assign(colours_.size(), std::nullopt);
    while (steps_.size() > static_cast<std::size_t>(kept_steps)) steps_.pop_front();
    update();
}

std::vector<std::optional<int>> SignalGraph::values(int line) const
{
    std::vector<std::optional<int>> shown;
    if (line < 0 || line >= line_count()) return shown;
    for (const Step& step : steps_) shown.push_back(step[static_cast<std::size_t>(line)]);
    return shown;
}

QSize SignalGraph::sizeHint() const { return {480, 260}; }

QSize SignalGraph::minimumSizeHint() const
{
    const int label = fontMetrics().horizontalAdvance(QStringLiteral("-110dbm")) + 2 * label_margin;
    return {label + 40 * step_pixels, 6 * fontMetrics().height()};
}

void SignalGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background);
    const QFontMetrics metrics = fontMetrics();
    const int label_width = metrics.horizontalAdvance(QStringLiteral("-110dbm")) + 2 * label_margin;
    // Half a text height is kept above and below so the labels centred on the edge lines fit, plus
    // a pen width so thick strokes at the edges are not cut.
    const QRect plot = rect().adjusted(label_width, metrics.height() / 2 + pen_width, -pen_width, -metrics.height() / 2 - pen_width);
    if (plot.width() <= 0 || plot.height() <= 0) return;

    painter.setPen(grid_colour);
    for (int r = 0; r <= grid_rows; ++r) {
        // r = 0 is the bottom line and r = 9 the top, so a plot 90 pixels high gets a line every
        // 10 pixels.
        const int y = plot.bottom() - r * plot.height() / grid_rows;
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
    painter.setPen(label_colour);
    painter.drawText(QRect(0, plot.top() - metrics.height() / 2, label_width - label_margin, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("-20dbm"));
    painter.drawText(QRect(0, plot.bottom() - metrics.height() / 2, label_width - label_margin, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("-110dbm"));

    const auto y_of = [&](int value) {
        const int clamped = std::clamp(value, lowest_value, highest_value);
        // With a plot 180 pixels high, value 55 sits (55 - 10) * 180 / 90 = 90 pixels above the
        // bottom; value 5 is clamped to 10 and drawn on the bottom.
        return plot.bottom() - (clamped - lowest_value) * plot.height() / (highest_value - lowest_value);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip is widened by a pen width so strokes on the edges keep their full width while
    // points left of the plot stay hidden.
    painter.setClipRect(plot.adjusted(-pen_width, -pen_width, pen_width, pen_width));
    const int newest = static_cast<int>(steps_.size()) - 1;
    for (int line = 0; line < line_count(); ++line) {
        painter.setPen(QPen(colours_[static_cast<std::size_t>(line)], pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        bool drawing = false;
        for (int s = newest; s >= 0; --s) {
            // The newest step sits on the right edge; three steps older lies 12 pixels further
            // left.
            const int x = plot.right() - (newest - s) * step_pixels;
            // One step past the left edge is still added so the segment running into the edge is
            // drawn.
            if (x < plot.left() - step_pixels) break;
            const std::optional<int> value = steps_[static_cast<std::size_t>(s)][static_cast<std::size_t>(line)];
            if (!value) {
                // The next value then starts a new subpath with moveTo, leaving a gap.
                drawing = false;
                continue;
            }
            const QPointF point(x, y_of(*value));
            if (drawing) {
                path.lineTo(point);
            } else {
                path.moveTo(point);
                path.lineTo(point);   // a single point still shows as a dot
            }
            drawing = true;
        }
        painter.drawPath(path);
    }
}
