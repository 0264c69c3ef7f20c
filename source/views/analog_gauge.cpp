// analog_gauge.cpp - paints the dial: an arc of 240 degrees, ticks, the needle and the dial text.
// Window thread only.
#include "views/analog_gauge.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The arc runs clockwise from 210 degrees to -30 degrees, leaving the bottom 120 degrees open.
constexpr double sweep_degrees = 240;
constexpr double start_degrees = 210;   // the minimum, measured counter-clockwise from 3 o'clock
constexpr int tick_count = 10;
}

AnalogGauge::AnalogGauge(QWidget* parent) : QWidget(parent) { setMinimumSize(80, 60); }

void AnalogGauge::set_range(double minimum, double maximum)
{
    // A NaN or infinite bound or a reversed range is refused; equal bounds are accepted.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum <= maximum)) return;
    minimum_ = minimum;
    maximum_ = maximum;
    update();
}

void AnalogGauge::set_value(double value)
{
    if (!std::isfinite(value)) return;
    value_ = value;
    update();
}

void AnalogGauge::set_dial_text(const QString& text)
{
    dial_text_ = text;
    update();
}

// std::clamp needs minimum_ <= maximum_, which set_range keeps.
double AnalogGauge::shown_value() const { return std::clamp(value_, minimum_, maximum_); }

void AnalogGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Uses the width or 4/3 of the height, whichever is smaller, less an 8-pixel margin; at the
    // 120x90 size hint side is 112 and the radius 56.
    const double side = std::min(width(), height() * 4 / 3) - 8;
    // The centre sits side/12 below mid-height because the open bottom of the arc needs less room.
    const QPointF centre(width() / 2.0, height() / 2.0 + side / 12);
    const double radius = side / 2;
    const QRectF dial(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    p.setPen(QPen(palette().color(QPalette::WindowText), 2));
    // Qt counts angles in sixteenths of a degree, and a negative span draws clockwise.
    p.drawArc(dial, static_cast<int>(start_degrees * 16), static_cast<int>(-sweep_degrees * 16));
    const auto point_at = [&](double fraction, double r) {
        // A fraction of 0 gives 210 degrees, 0.5 gives 90 degrees (straight up), and 1 gives -30
        // degrees; y is subtracted because screen y grows downward.
        const double a = (start_degrees - sweep_degrees * fraction) * std::numbers::pi / 180;
        return QPointF(centre.x() + r * std::cos(a), centre.y() - r * std::sin(a));
    };
    for (int i = 0; i <= tick_count; ++i) {
        const double f = static_cast<double>(i) / tick_count;
        p.drawLine(point_at(f, radius), point_at(f, radius * 0.85));
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(centre.x() - radius, centre.y() + radius * 0.2, 2 * radius, radius * 0.5),
               Qt::AlignHCenter | Qt::AlignTop, dial_text_);

    const double width = maximum_ - minimum_;
    // A zero-width range would divide by zero, so its needle stays at the start.
    const double fraction = width > 0 ? (shown_value() - minimum_) / width : 0.0;
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.drawLine(centre, point_at(fraction, radius * 0.8));
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(centre, 3, 3);
}
