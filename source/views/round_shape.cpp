// round_shape.cpp - paints the lamp as a filled circle with a dark rim. Window thread only.
#include "views/round_shape.h"

#include <QPainter>
#include <algorithm>

RoundShape::RoundShape(QWidget* parent) : QWidget(parent) { setFixedSize(16, 16); }

void RoundShape::set_fill(const QColor& colour)
{
    if (colour == fill_) return;
    fill_ = colour;
    update();
}

void RoundShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill_);
    const int side = std::min(width(), height()) - 2;
    p.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}
