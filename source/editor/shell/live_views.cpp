// live_views.cpp - the shell's status views: one object puts every status frame into the online
// page, the module sheets' grids and the live input and output windows, each control found by
// object name under the main window. Window thread only.
#include <memory>

#include "editor/shell/main_window.h"
#include "editor/pages/modules_page.h"
#include "editor/sheets/io_nodes_sheet.h"
#include "editor/sheets/wireless_hub_sheet.h"
#include "panel/status_views.h"
#include "settings/io_nodes.h"
#include "views/qt_status_views.h"

void MainWindow::install_live_views()
{
    live_views_ = std::make_unique<QtStatusViews>(this);
    live_views_->set_hub_view(modules_page_->wireless_hub_sheet_widget());
    install_status_views(live_views_.get());
    install_io_node_sheet(modules_page_->io_nodes_sheet_widget());
}

void MainWindow::attach_live_input_grid(LiveIoGrid* grid)
{
    if (live_views_) live_views_->set_input_grid(grid);
}

void MainWindow::attach_live_output_grid(LiveIoGrid* grid)
{
    if (live_views_) live_views_->set_output_grid(grid);
}
