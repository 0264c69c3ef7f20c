// io_pages_hook.cpp - IoPagesHook: the module rules' calls forwarded to the input and output
// pages. Window thread only.
#include "editor/pages/io_pages_hook.h"

#include "editor/pages/inputs_page.h"
#include "editor/pages/outputs_page.h"
#include "settings/config_hub.h"
#include "settings/io_records.h"

IoPagesHook::IoPagesHook(InputsPage& inputs, OutputsPage& outputs, ConfigHub& hub) : inputs_(inputs), outputs_(outputs)
{
    hub.set_store(StoreSlot::io_grid_editing, [this] {
        inputs_.grid->end_editing();
        outputs_.grid->end_editing();
    });
}

IoPagesHook::~IoPagesHook()
{
    // Uninstalls only when this object is the installed hook, so destroying a hook that install()
    // skipped leaves the other one in place.
    if (&io_page_hook() == this) install_io_page_hook(nullptr);
}

void IoPagesHook::install()
{
    // A hook already installed is kept. This one then stays out, and its destructor leaves the
    // global untouched.
    if (!io_page_hook_installed()) install_io_page_hook(this);
}

void IoPagesHook::rebuild_input_tree(int count, bool store_first) { inputs_.rebuild_tree(count, store_first); }
void IoPagesHook::rebuild_output_tree(int count, bool store_first) { outputs_.rebuild_tree(count, store_first); }
void IoPagesHook::set_record_defaults() { set_all_io_record_defaults(); }

void IoPagesHook::show_first_records()
{
    outputs_.record_to_grid(0);
    inputs_.record_to_grid(0);
}
