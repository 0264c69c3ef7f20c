// status_grid_sheet.h - StatusGridSheet, a sheet of the module page that only shows its module's
// status grid (the power supply, the bus expanders). The status views find the grid by its object
// name. Window thread only.
#pragma once
#include <QWidget>

class QTableWidget;

// A status grid of captions and values.
struct StatusGridShape {
    const char* name;              // object name of the grid
    int rows;
    int caption_width;
    const char* caption_key;       // row captions "Tokno.<caption_key>.rowN"
    int captioned_rows;            // rows 0 up to this have a caption; -1 all
};

class StatusGridSheet : public QWidget {
    Q_OBJECT
public:
    // `name` is the sheet's object name.
    StatusGridSheet(const QString& name, const StatusGridShape& shape, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }

private:
    QTableWidget* grid_ = nullptr;
};
