// config_hub.h - the configuration hub: new configuration, collect (pages into structures) and
// show (structures onto pages), as fixed lists of named slots that the pages fill.
// Engine code, window thread only; the routines in the slots touch widgets. No thread of its own.
//
// For page authors (the binder convention):
// - Each section offers X_to_form, X_from_form and, where it has one, X_set_defaults. At main-window
//   construction its page puts them into the slots below; the hub always calls them in its own
//   fixed order, whatever the order of registration. An empty slot does nothing; filling a slot
//   twice throws std::logic_error.
// - A defaults slot takes a pair (set_defaults, to_form), run back to back, so new defaults are
//   always shown and a later collect cannot store a stale page over them. Only the routines that
//   show their own result may be registered alone (DefaultsKind::shows_itself). The GPRS defaults
//   run among the caller steps; their to_form runs at step 6 of load_default_config.
// - A page that shows one record of several uses its own page index in both its show and its
//   store routine, so collect and show always handle the same record.
// - A store routine ends the in-place editing of every grid it reads first; binders write
//   controls with their signals blocked. show_config runs no store routine.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "image/config_hooks.h"

using HubRoutine = std::function<void()>;

// Show routines, in the order of show_config; several also serve load_default_config.
enum class ShowSlot : int {
    sim_pin, output_record, input_record, phone_book, gprs_settings, general_options,
    comm_settings, smtp_settings, zones, time_settings, counter_settings, test_settings,
    schedule_timers, temp_sensor, forget_module_caption, module_tree, analog_input, logic_config,
    radio_receiver, hub_config, intercom_settings, net_module, keypad, io_totals, thermostat,
    info_memo, tamper_zones, event_options, battery_and_mains,
};
constexpr int show_slot_count = static_cast<int>(ShowSlot::battery_and_mains) + 1;

// Store routines, in the order of collect_config.
enum class StoreSlot : int {
    io_grid_editing, sim_pin, input_record, output_record, gprs_settings, phone_book,
    test_settings, counter_settings, time_settings, zones, smtp_settings, comm_settings,
    general_options, schedule_timers, temp_sensor, logic_script, analog_input, keypad,
    radio_receiver, hub_config, intercom_settings, net_module, thermostat, info_memo,
    tamper_zones, event_options, battery_and_mains,
};
constexpr int store_slot_count = static_cast<int>(StoreSlot::battery_and_mains) + 1;

// Defaults routines: the caller steps before new_config, then those of load_default_config
// and new_config.
enum class DefaultsSlot : int {
    keypad, radio_receiver, wireless_hub, io_node_flags, gprs_settings,   // caller steps
    analog_input, temp_sensor, intercom_settings, net_module, thermostats, // load_default_config
    io_records, schedule_timers, logic_editor,                           // new_config
};
constexpr int defaults_slot_count = static_cast<int>(DefaultsSlot::logic_editor) + 1;

enum class DefaultsKind { pair, shows_itself };
DefaultsKind defaults_kind(DefaultsSlot slot);

std::string_view slot_name(ShowSlot slot);
std::string_view slot_name(StoreSlot slot);
std::string_view slot_name(DefaultsSlot slot);

// The byte-level steps the hub runs itself, between the page routines.
struct HubEngineSteps {
    HubRoutine clear_logic_rows;         // load_default_config step 1
    HubRoutine clear_phone_book;         // step 2, before the phone book is shown
    HubRoutine fill_default_settings;    // step 3
    HubRoutine check_hub_polarity;       // collect_config step 10
    HubRoutine mask_output_values;       // show_config step 2
    HubRoutine raise_hub_version;        // show_config step 7
};

// True while show_config or the io_records defaults run: the records on the pages are being
// replaced, so what the pages showed before must not be stored into any record.
bool replacing_records();

class ConfigHub {
public:
    explicit ConfigHub(HubEngineSteps engine_steps = {});

    void set_show(ShowSlot slot, HubRoutine to_form);
    void set_store(StoreSlot slot, HubRoutine from_form);
    void set_defaults(DefaultsSlot slot, HubRoutine set_defaults, HubRoutine to_form);
    void set_defaults(DefaultsSlot slot, HubRoutine shows_itself);

    // Puts this hub behind collect_config() and show_config() of the image and file code, which
    // include no editor header; it stays there while the hub lives.
    void install();

    // MainWindow::FormCreate step 12 and MainWindow::Nowy1Click: the caller steps, then new_config.
    void start_new_configuration();
    void new_config();
    void load_default_config();
    void collect_config();
    void show_config();

private:
    struct Defaults { HubRoutine set_defaults, to_form; };
    void run(ShowSlot slot) const;
    void run(StoreSlot slot) const;
    void run_defaults(DefaultsSlot slot) const;
    static void run_engine(const HubRoutine& step);

    HubEngineSteps engine_;
    std::array<HubRoutine, show_slot_count> show_{};
    std::array<HubRoutine, store_slot_count> store_{};
    std::array<Defaults, defaults_slot_count> defaults_{};
    HookHandle collect_hook_;
    HookHandle show_hook_;
};
