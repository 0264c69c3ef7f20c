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
#include "settings/tamper_zones.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "views/control_texts.h"

void MainWindow::make_config_hub()
{
    ConfigHub& hub = *config_hub;
    register_basic_sections(hub);
    register_logic_page(hub);
    hub.set_show(ShowSlot::tamper_zones, [this] { show_tamper_zones(); });
    hub.set_store(StoreSlot::tamper_zones, [this] { store_tamper_zones(); });
    register_module_routines(hub);
    hub.install();
}

// A combo whose module sheet does not exist yet is skipped: its byte stays as it is.
void MainWindow::show_tamper_zones()
{
    for (const TamperZoneCombo& t : tamper_zone_combos) {
        auto* combo = findChild<QComboBox*>(qstr(std::string(t.name)));
        if (!combo) continue;
        const int index = stored_module_table.entries[t.entry].tamper_zone;
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index < combo->count() ? index : -1);
    }
}

void MainWindow::store_tamper_zones()
{
    for (const TamperZoneCombo& t : tamper_zone_combos) {
        auto* combo = findChild<QComboBox*>(qstr(std::string(t.name)));
        if (!combo || combo->currentIndex() < 0) continue;   // no choice keeps the byte
        stored_module_table.entries[t.entry].tamper_zone = static_cast<std::uint8_t>(combo->currentIndex());
    }
}

void MainWindow::new_configuration() { config_hub->start_new_configuration(); }
