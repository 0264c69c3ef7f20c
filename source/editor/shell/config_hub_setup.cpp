// config_hub_setup.cpp - MainWindow and the configuration hub: the hub is made with the window and filled
// with this window's routines; the values that only the pages hold (SIM PIN, information memo,
// tamper zones) are shown and stored here or by their page. Window thread only.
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
    hub.install();
}

void MainWindow::new_configuration()
{
    clear_status();   // what the line said was about the configuration before
    config_hub->start_new_configuration();
}
