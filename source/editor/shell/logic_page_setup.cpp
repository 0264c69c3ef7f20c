// logic_page_setup.cpp - MainWindow and the logic page: the page is made in the pager's place
// lppage; the main window lends it its file dialog, the collect of the schedule timers and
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
    QWidget* place = pager_place("lppage");
    logic_page_ = new LogicPage(place);
    page_layout(place)->addWidget(logic_page_);
    logic_page_->run_file_dialog = [this](const FileDialogRequest& request) { return run_file_dialog(request); };
    logic_page_->collect_schedule_timers = [this] { timers_page_->collect_schedule_timers(); };
    install_simulator_ticker([this](bool enabled) {
        if (enabled) virtual_timers_timer->start();
        else virtual_timers_timer->stop();
    });
}

void MainWindow::virtual_timers_tick()
{
    logic_page_->show_simulation_time(simulator_tick(logic_program.relay_count));
}
