// tokno_logic.cpp - Tokno and the logic page: the page is made on lppage and its three routines
// fill the configuration hub's logic slots (new configuration, show after a load, collect before
// a pack). Window thread only.
#include <QBoxLayout>

#include "editor/glowny.h"
#include "editor/page_layout.h"
#include "logic/window/logic_page.h"
#include "settings/config_hub.h"

void Tokno::build_logic_page()
{
    logic_page = new LogicPage(lppage);
    page_layout(lppage)->addWidget(logic_page);
}

void Tokno::register_logic_page(ConfigHub& hub)
{
    hub.set_defaults(DefaultsSlot::logic_editor, [this] { logic_page->init_logic_editor(); });
    hub.set_show(ShowSlot::logic_config, [this] { logic_page->show_logic_config(); });
    hub.set_store(StoreSlot::logic_script, [this] { logic_page->compile_logic_script(); });
}
