// status_grid_sheet.cpp - StatusGridSheet: a module sheet with a status grid only.
#include "editor/sheets/status_grid_sheet.h"

#include <QBoxLayout>
#include <QTableWidget>

#include "editor/parts/page_layout.h"
#include "editor/parts/live_grid_captions.h"
#include "views/page_fit.h"

// Names the sheet, makes the grid under the shape's object name and adds it to the page. It then
// captions rows 0 up to shape.captioned_rows from shape.caption_key, where -1 captions every row.
StatusGridSheet::StatusGridSheet(const QString& name, const StatusGridShape& shape, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    grid_ = caption_value_grid(this, shape.name, shape.rows, shape.caption_width);
    page_layout(this)->addWidget(grid_);
    caption_rows(grid_, shape.caption_key, 0, shape.captioned_rows);
    show_all_rows(grid_);
}
