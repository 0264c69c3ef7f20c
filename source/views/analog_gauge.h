// analog_gauge.h - the dial of the analog input on the online page: a range, a value drawn
// clamped to that range, and a dial text (the unit). Window thread only.
#pragma once
#include <QString>
#include <QWidget>

class AnalogGauge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ dial_text WRITE set_dial_text)   // the text routine writes it
public:
    explicit AnalogGauge(QWidget* parent = nullptr);

    // A reversed range keeps the old one; a range of zero width draws the needle at its start.
    void set_range(double minimum, double maximum);
    // A NaN or infinite value is refused: the needle keeps its position.
    void set_value(double value);
    void set_dial_text(const QString& text);

    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double value() const { return value_; }
    // The value the needle shows: value() clamped to the range.
    double shown_value() const;
    QString dial_text() const { return dial_text_; }

    QSize sizeHint() const override { return {120, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double minimum_ = 0;
    double maximum_ = 10000;
    double value_ = 0;
    QString dial_text_;
};
