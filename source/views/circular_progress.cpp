// circular_progress.cpp - the circular busy indicator.
#include "views/circular_progress.h"

#include <QPainter>
#include <QTimer>

namespace {

constexpr int segment_count = 12;
// Advances the active segment by one on every 80 ms tick and wraps from 11 back to 0, so one full
// turn takes 12 × 80 = 960 ms; update() only schedules the repaint.
constexpr int trailing_segments = 3;   // drawn in the transition colour behind the active one
constexpr int step_interval_ms = 80;

} // namespace

CircularProgress::CircularProgress(QWidget* parent) : QWidget(parent), step_timer_(new QTimer(this))
{
    setMinimumSize(32, 32);
    step_timer_->setInterval(step_interval_ms);
    connect(step_timer_, &QTimer::timeout, this, [this] {
        active_segment_ = (active_segment_ + 1) % segment_count;
        update();
    });
}

void CircularProgress::start() { step_timer_->start(); }

void CircularProgress::stop() { step_timer_->stop(); }

bool CircularProgress::running() const { return step_timer_->isActive(); }

void CircularProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring is sized to the shorter side and drawn around the widget's centre, so a wide widget
    // still shows a round indicator.
    const int side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const double outer = side / 2.0 - 1;
    const double inner = outer * 0.55;
    QPen pen;
    pen.setWidthF(std::max(2.0, side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < segment_count; ++i) {
        // How many steps segment i trails the active one; adding segment_count keeps the value
        // non-negative, e.g. active 1 and i 11 give (1 − 11 + 12) % 12 = 2, so segment 11 takes
        // the transition colour.
        const int behind = (active_segment_ - i + segment_count) % segment_count;
        QColor colour = palette().color(QPalette::Mid);
        // While stopped, every segment keeps the palette's Mid colour, so no segment stands out.
        if (running() && behind == 0)
            colour = active_colour;
        else if (running() && behind <= trailing_segments)
            colour = transition_colour;
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        // Each segment is the same vertical spoke from the inner to the outer radius, turned 30°
        // further per index; save/restore undoes the rotation before the next one.
        painter.rotate(360.0 * i / segment_count);
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
        painter.restore();
    }
}
