// circular_progress.h - a small circular busy indicator: twelve segments around a centre, one
// active segment running round while it is started, the segments behind it fading through the
// transition colour. Window thread only.
#pragma once
#include <QColor>
#include <QWidget>

class QTimer;

class CircularProgress : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgress(QWidget* parent = nullptr);

    void start();
    void stop();
    bool running() const;

    QColor active_colour{0xFF, 0x84, 0x84};
    QColor transition_colour{Qt::yellow};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* step_timer_ = nullptr;
    int active_segment_ = 0;
};
