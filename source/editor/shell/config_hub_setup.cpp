// config_hub_setup.cpp - MainWindow and the configuration hub: the hub is made with the window and filled
// with this window's routines; the values that only the pages hold (SIM PIN, information memo,
// tamper zones, event options, battery test and mains delay) are shown and stored here or in
// their page's file. Window thread only.
#include <QBoxLayout>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "settings/config_hub.h"
#include "settings/gprs_settings.h"
#include "settings/hub_steps.h"
#include "settings/info_text.h"
#include "settings/net_module.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "views/control_texts.h"

void MainWindow::make_config_hub()
{
    ConfigHub& hub = *config_hub;
    register_basic_sections(hub);
    register_logic_page(hub);
    hub.set_show(ShowSlot::comm_settings, [this] { comm_settings_to_form(comm_settings); });
    hub.set_store(StoreSlot::comm_settings, [this] { comm_settings_from_form(comm_settings); });
    hub.set_show(ShowSlot::event_options, [this] { show_event_options(); });
    hub.set_store(StoreSlot::event_options, [this] { store_event_options(); });
    hub.set_show(ShowSlot::battery_and_mains, [this] { show_battery_and_mains(); });
    hub.set_store(StoreSlot::battery_and_mains, [this] { store_battery_and_mains(); });
    hub.install();
}

void MainWindow::new_configuration()
{
    clear_status();   // what the line said was about the configuration before
    config_hub->start_new_configuration();
}
