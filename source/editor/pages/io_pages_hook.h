// io_pages_hook.h - IoPagesHook, the module rules' I/O-page hook over the pages "Wejścia" and
// "Wyjścia": the trees rebuilt, the record defaults, the first records shown. The shell owns it;
// it fills the hub's slot that ends editing in both record grids. Window thread only.
#pragma once
#include "settings/page_hooks.h"

class ConfigHub;
class InputsPage;
class OutputsPage;

class IoPagesHook final : public IoPageHook {
public:
    IoPagesHook(InputsPage& inputs, OutputsPage& outputs, ConfigHub& hub);
    ~IoPagesHook() override;   // uninstalled if installed

    // Installs the hook, unless another is installed (a test's stand-in page stays).
    void install();

    void rebuild_input_tree(int count, bool store_first) override;
    void rebuild_output_tree(int count, bool store_first) override;
    void set_record_defaults() override;
    void show_first_records() override;

private:
    InputsPage& inputs_;
    OutputsPage& outputs_;
};
