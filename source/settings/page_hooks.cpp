// page_hooks.cpp - the installed page hooks, or do-nothing ones until a page installs its own.
#include "settings/page_hooks.h"

#include <stdexcept>
#include <string>

namespace {

// Keeps one non-owning pointer to the installed hook, plus a default Hook of its own. The default
// is returned while nothing is installed, so get() always yields a usable reference whose calls do
// nothing.
template <class Hook>
class HookPlace {
public:
    explicit HookPlace(const char* name) : name_(name) {}

    void install(Hook* hook)
    {
        // A non-null hook over an installed one throws, even if it is the same pointer. nullptr is
        // always accepted and frees the place for a later install.
        if (hook && installed_) throw std::logic_error(std::string(name_) + " installed twice");
        installed_ = hook;
    }
    // The installed object is not deleted here or anywhere in this code, so its page must
    // uninstall it before it is destroyed.
    Hook& get() { return installed_ ? *installed_ : none_; }
    bool installed() const { return installed_ != nullptr; }

private:
    const char* name_;
    Hook* installed_ = nullptr;
    Hook none_;
};

HookPlace<IoPageHook> io_page{"input and output page hook"};
HookPlace<KeypadPageHook> keypad_page{"keypad page hook"};
HookPlace<NetModulePageHook> net_module_page{"internet module page hook"};

} // namespace

void install_io_page_hook(IoPageHook* hook) { io_page.install(hook); }
void install_keypad_page_hook(KeypadPageHook* hook) { keypad_page.install(hook); }
void install_net_module_page_hook(NetModulePageHook* hook) { net_module_page.install(hook); }
bool io_page_hook_installed() { return io_page.installed(); }
bool keypad_page_hook_installed() { return keypad_page.installed(); }
bool net_module_page_hook_installed() { return net_module_page.installed(); }
IoPageHook& io_page_hook() { return io_page.get(); }
KeypadPageHook& keypad_page_hook() { return keypad_page.get(); }
NetModulePageHook& net_module_page_hook() { return net_module_page.get(); }
