// dialog_units.h - dialog units to pixels with a font's metrics: x by a quarter of the average
// character width, y by an eighth of the character height. Window thread only.
#pragma once
#include <QFontMetrics>
#include <QRect>

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font) : metrics_(font) {}

    int x(int units) const { return units * metrics_.averageCharWidth() / 4; }
    int y(int units) const { return units * metrics_.height() / 8; }
    QSize size(int width, int height) const { return {x(width), y(height)}; }
    QRect rect(int left, int top, int width, int height) const { return {x(left), y(top), x(width), y(height)}; }

private:
    QFontMetrics metrics_;
};
