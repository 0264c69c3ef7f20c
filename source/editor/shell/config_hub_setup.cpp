// config_hub_setup.cpp - MainWindow and the configuration hub: the hub is made with the window, its
// pages register their own slots as they are built, and the general options and the logic page
// are put into theirs here. Window thread only.
#include "editor/shell/general_options.h"
#include "editor/shell/main_window.h"
#include "logic/window/logic_page.h"
#include "platform/report.h"
#include "settings/config_hub.h"

void MainWindow::make_config_hub()
{
    ConfigHub& hub = *config_hub;
    general_options_form->register_with(hub);
    hub.set_defaults(DefaultsSlot::logic_editor, [this] { logic_page_->init_logic_editor(); });
    hub.set_show(ShowSlot::logic_config, [this] { logic_page_->show_logic_config(); });
    hub.set_store(StoreSlot::logic_script, [this] { logic_page_->compile_logic_script(); });
    hub.install();
}

void MainWindow::new_configuration()
{
    clear_status();   // what the line said was about the configuration before
    config_hub->start_new_configuration();
}
