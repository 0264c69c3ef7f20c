// logic_page_setup.cpp - MainWindow and the logic page: the page is made on lppage and its three routines
// fill the configuration hub's logic slots (new configuration, show after a load, collect before
// a pack); the main window lends it its file dialog, the collect of the schedule timers and
// virtual_timers_timer, whose tick counts the logic timers down and shows the simulation's time.
// Window thread only.
#include <QBoxLayout>
#include <QTimer>

#include "editor/shell/main_window.h"
#include "editor/pages/timers_page.h"
#include "editor/parts/page_layout.h"
#include "image/section_structures.h"
#include "logic/interpreter_task.h"
#include "logic/window/logic_page.h"
#include "settings/config_hub.h"

void MainWindow::build_logic_page()
{
    logic_page = new LogicPage(lppage);
    page_layout(lppage)->addWidget(logic_page);
    logic_page->run_file_dialog = [this](const FileDialogRequest& request) { return run_file_dialog(request); };
    logic_page->collect_schedule_timers = [this] { timers_page_->collect_schedule_timers(); };
    install_simulator_ticker([this](bool enabled) {
        if (enabled) virtual_timers_timer->start();
        else virtual_timers_timer->stop();
    });
}

void MainWindow::register_logic_page(ConfigHub& hub)
{
    hub.set_defaults(DefaultsSlot::logic_editor, [this] { logic_page->init_logic_editor(); });
    hub.set_show(ShowSlot::logic_config, [this] { logic_page->show_logic_config(); });
    hub.set_store(StoreSlot::logic_script, [this] { logic_page->compile_logic_script(); });
}

void MainWindow::init_simulator_grids() { logic_page->init_simulator_grids(); }

void MainWindow::virtual_timers_tick()
{
    logic_page->show_simulation_time(simulator_tick(logic_program.relay_count));
}
