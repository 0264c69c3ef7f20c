// signal_graph_test.cpp - the hub's signal graph: steps, gaps, colours and the values kept, and
// what it paints at the right edge.
#include "views/signal_graph.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(SignalGraph, EachLineKeepsItsPointsWithGapsWhereAStepHadNone)
{
    SignalGraph graph(3);
    graph.add_point(0, 60);
    graph.add_point(2, 150);    // drawn at the top edge, kept as given
    graph.add_point(7, 50);     // no such line
    graph.advance();
    graph.add_point(0, 55);
    graph.advance();
    graph.advance();
    EXPECT_EQ(graph.values(0), (std::vector<std::optional<int>>{60, 55, std::nullopt}));
    EXPECT_EQ(graph.values(1), (std::vector<std::optional<int>>{std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(graph.values(2)[0], 150);
    EXPECT_TRUE(graph.values(5).empty());
    for (int i = 0; i < SignalGraph::kept_steps + 10; ++i) graph.advance();
    EXPECT_EQ(graph.values(0).size(), static_cast<std::size_t>(SignalGraph::kept_steps));
}

TEST(SignalGraph, LinesOfOneColourStaySeparateAndARecolourChangesOneLine)
{
    SignalGraph graph(2);
    graph.set_line_colour(0, Qt::yellow);
    graph.set_line_colour(1, Qt::yellow);
    graph.set_line_colour(1, Qt::blue);
    EXPECT_EQ(graph.line_colour(0), QColor(Qt::yellow));
    EXPECT_EQ(graph.line_colour(1), QColor(Qt::blue));
    EXPECT_FALSE(graph.line_colour(2).isValid());

    graph.resize(300, 200);
    for (int step = 0; step < 5; ++step) {
        graph.add_point(0, 100);   // the top
        graph.add_point(1, 0);     // below the range: the bottom
        graph.advance();
    }
    QImage image(graph.size(), QImage::Format_ARGB32);
    graph.render(&image);
    int yellow_top = 0;
    int blue_bottom = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(image.width() - 12, y);
        if (c == QColor(Qt::yellow)) yellow_top = yellow_top ? yellow_top : y;
        if (c == QColor(Qt::blue)) blue_bottom = y;
    }
    EXPECT_GT(yellow_top, 0);
    EXPECT_LT(yellow_top, image.height() / 3);
    EXPECT_GT(blue_bottom, image.height() * 2 / 3);
}

} // namespace
