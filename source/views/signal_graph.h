// signal_graph.h - the signal-level graph of the wireless hub's page: a scrolling graph with one
// line per index, each in its own current colour, values 10 ("-110dbm") to 100 ("-20dbm") over its
// height. Points are added to the step being built; advance() puts that step at the right edge
// and moves the graph left by one step. A line without a point in a step has a gap there; values
// outside the range are drawn at the nearest edge. Window thread only.
#pragma once
#include <QColor>
#include <QWidget>
#include <deque>
#include <optional>
#include <vector>

class SignalGraph : public QWidget {
    Q_OBJECT
public:
    static constexpr int step_pixels = 4;
    static constexpr int pen_width = 4;
    static constexpr int lowest_value = 10;     // -110 dBm
    static constexpr int highest_value = 100;   // -20 dBm
    static constexpr int kept_steps = 1024;      // more than any screen is wide

    SignalGraph(int lines, QWidget* parent = nullptr);

    int line_count() const { return static_cast<int>(colours_.size()); }
    // Recolours the line, the part already drawn included. A line outside the graph is ignored.
    void set_line_colour(int line, const QColor& colour);
    QColor line_colour(int line) const;
    void add_point(int line, int value);
    void advance();

    // The values of `line` in the steps kept, oldest first; none where the step had no point.
    std::vector<std::optional<int>> values(int line) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using Step = std::vector<std::optional<int>>;
    std::vector<QColor> colours_;
    std::deque<Step> steps_;
    Step building_;
};
