// page_hooks.h - what the module routines need of pages that other features build: the input
// and output page, the keypad page and the internet module's page. Each page installs its hook
// once; until then the hook does nothing. Engine code, window thread only; no Qt.
#pragma once

// The input and output page: the tree part of rebuild_input_list / rebuild_output_list and the
// record part of reset_io_records.
class IoPageHook {
public:
    virtual ~IoPageHook() = default;
    // Stores the shown record first when store_first, then lists inputs 1..count in the tree,
    // selects the first node and makes input 0 current and shown.
    virtual void rebuild_input_tree(int count, bool store_first) { (void)count, (void)store_first; }
    virtual void rebuild_output_tree(int count, bool store_first) { (void)count, (void)store_first; }
    // The defaults of all 48 inputs and 32 outputs, before the trees are rebuilt.
    virtual void set_record_defaults() {}
    // Output 0 and input 0 shown after the rebuilds.
    virtual void show_first_records() {}
};

// The keypad page: GridToLCD (the page into keypad k) and LCDToGrid (keypad k onto the page),
// k 0..3.
class KeypadPageHook {
public:
    virtual ~KeypadPageHook() = default;
    virtual void GridToLCD(int keypad) { (void)keypad; }
    virtual void LCDToGrid(int keypad) { (void)keypad; }
};

// The internet module's page: its settings shown, and its e-mail box qxnet_sendmail shown or
// hidden with the module.
class NetModulePageHook {
public:
    virtual ~NetModulePageHook() = default;
    virtual void net_module_to_form() {}
    virtual void show_sendmail(bool visible) { (void)visible; }
};

// A hook installed while one is installed throws std::logic_error; nullptr removes it.
void install_io_page_hook(IoPageHook* hook);
void install_keypad_page_hook(KeypadPageHook* hook);
void install_net_module_page_hook(NetModulePageHook* hook);
// True while a page (or a test's stand-in) is installed; the main window installs its own page
// only in a free place.
bool io_page_hook_installed();
bool keypad_page_hook_installed();
bool net_module_page_hook_installed();
IoPageHook& io_page_hook();
KeypadPageHook& keypad_page_hook();
NetModulePageHook& net_module_page_hook();
