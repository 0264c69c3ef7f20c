// recording_page_hooks.h - the pages that the module routines reach, as recording fakes: each
// installs itself while alive and lists its calls in order ("rebuild_input_tree 48 store",
// "rebuild_output_tree 32 keep", "set_record_defaults", "show_first_records", "GridToLCD 1",
// "LCDToGrid 2", "net_module_to_form", "show_sendmail 1"). The keypad page is also a stand-in
// page: LCDToGrid copies a whole keypad record onto it and GridToLCD copies it back.
#pragma once
#include <string>
#include <vector>

#include "image/section_structures.h"
#include "settings/page_hooks.h"

using HookCalls = std::vector<std::string>;

class RecordingIoPage final : public IoPageHook {
public:
    RecordingIoPage() { install_io_page_hook(this); }
    ~RecordingIoPage() override { install_io_page_hook(nullptr); }
    RecordingIoPage(const RecordingIoPage&) = delete;
    RecordingIoPage& operator=(const RecordingIoPage&) = delete;

    void rebuild_input_tree(int count, bool store_first) override { rebuild("rebuild_input_tree", count, store_first); }
    void rebuild_output_tree(int count, bool store_first) override { rebuild("rebuild_output_tree", count, store_first); }
    void set_record_defaults() override { calls.push_back("set_record_defaults"); }
    void show_first_records() override { calls.push_back("show_first_records"); }

    HookCalls calls;

private:
    void rebuild(const char* what, int count, bool store_first)
    {
        calls.push_back(std::string(what) + " " + std::to_string(count) + (store_first ? " store" : " keep"));
    }
};

class StandInKeypadPage final : public KeypadPageHook {
public:
    StandInKeypadPage() { install_keypad_page_hook(this); }
    ~StandInKeypadPage() override { install_keypad_page_hook(nullptr); }
    StandInKeypadPage(const StandInKeypadPage&) = delete;
    StandInKeypadPage& operator=(const StandInKeypadPage&) = delete;

    void GridToLCD(int keypad) override
    {
        calls.push_back("GridToLCD " + std::to_string(keypad));
        keypad_settings[keypad] = page;
    }
    void LCDToGrid(int keypad) override
    {
        calls.push_back("LCDToGrid " + std::to_string(keypad));
        page = keypad_settings[keypad];
    }

    KeypadSettings page{};   // what the keypad page shows
    HookCalls calls;
};

class RecordingNetModulePage final : public NetModulePageHook {
public:
    RecordingNetModulePage() { install_net_module_page_hook(this); }
    ~RecordingNetModulePage() override { install_net_module_page_hook(nullptr); }
    RecordingNetModulePage(const RecordingNetModulePage&) = delete;
    RecordingNetModulePage& operator=(const RecordingNetModulePage&) = delete;

    void net_module_to_form() override { calls.push_back("net_module_to_form"); }
    void show_sendmail(bool visible) override { calls.push_back(visible ? "show_sendmail 1" : "show_sendmail 0"); }

    HookCalls calls;
};
