// round_shape.h - a small round lamp filled with one colour (the remote's buttons on the radio
// receiver's sheet). Window thread only.
#pragma once
#include <QColor>
#include <QWidget>

class RoundShape : public QWidget {
    Q_OBJECT
public:
    explicit RoundShape(QWidget* parent = nullptr);

    void set_fill(const QColor& colour);
    QColor fill() const { return fill_; }

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_{Qt::blue};
};
