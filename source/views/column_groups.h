// column_groups.h - a caption row over groups of a grid's columns ("Timery (maska 1)" over four
// timer columns), kept over its columns when they are resized or scrolled. Each caption is a
// label with a declared text key, so the text routine writes it. Window thread only.
#pragma once
#include <QWidget>
#include <vector>

class QLabel;
class QTableView;

class ColumnGroups : public QWidget {
    Q_OBJECT
public:
    // A caption row for `grid`; put it in the layout right above the grid.
    ColumnGroups(QTableView* grid, QWidget* parent);

    // A caption over columns first..last (inclusive), named `name`, its text under `key`.
    QLabel* add_group(int first, int last, const QString& name, const QString& key);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Group {
        int first;
        int last;
        QLabel* label;
    };
    void place_labels();

    QTableView* grid_;
    std::vector<Group> groups_;
};
