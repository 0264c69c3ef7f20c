// config_hub.cpp - the hub's fixed step lists and the slot registry.
// The lists below are the order every page's routines run in; registration order never matters.
#include "settings/config_hub.h"

#include <stdexcept>

#include "platform/window_thread.h"

namespace {

// Indexed by the ShowSlot value through slot_name, so the names must stay in the enum's order; a
// name out of place labels the wrong slot in every logic_error message.
constexpr std::array<std::string_view, show_slot_count> show_names = {
    "sim_pin", "output_record", "input_record", "phone_book", "gprs_settings", "general_options",
    "comm_settings", "smtp_settings", "zones", "time_settings", "counter_settings", "test_settings",
    "schedule_timers", "temp_sensor", "forget_module_caption", "module_tree", "analog_input",
    "logic_config", "radio_receiver", "hub_config", "intercom_settings", "net_module", "keypad",
    "io_totals", "thermostat", "info_memo", "tamper_zones", "event_options", "battery_and_mains",
};

// Listed in StoreSlot order, which is also the order collect_config runs the store routines in.
constexpr std::array<std::string_view, store_slot_count> store_names = {
    "io_grid_editing", "sim_pin", "input_record", "output_record", "gprs_settings", "phone_book",
    "test_settings", "counter_settings", "time_settings", "zones", "smtp_settings", "comm_settings",
    "general_options", "schedule_timers", "temp_sensor", "logic_script", "analog_input", "keypad",
    "radio_receiver", "hub_config", "intercom_settings", "net_module", "thermostat", "info_memo",
    "tamper_zones", "event_options", "battery_and_mains",
};

// Listed in DefaultsSlot order: first the caller steps, then load_default_config's slots, then
// new_config's.
constexpr std::array<std::string_view, defaults_slot_count> defaults_names = {
    "keypad", "radio_receiver", "wireless_hub", "io_node_flags", "gprs_settings", "analog_input",
    "temp_sensor", "intercom_settings", "net_module", "thermostats", "io_records",
    "schedule_timers", "logic_editor",
};

// A depth rather than a flag, so that a nested span ending early cannot clear replacing_records()
// while an outer span is still open.
int records_replaced_depth = 0;   // window thread only

// Marks one stretch of replacing_records(); spans nest (show_config may run inside a default).
class RecordsReplaced {
public:
    // The destructor undoes the count even when a routine inside the span throws, so the depth
    // always returns to its value before the span.
    RecordsReplaced() { ++records_replaced_depth; }
    ~RecordsReplaced() { --records_replaced_depth; }
    // Copying is deleted because a copy would decrement the depth a second time when it is
    // destroyed.
    RecordsReplaced(const RecordsReplaced&) = delete;
    RecordsReplaced& operator=(const RecordsReplaced&) = delete;
};

// Turns a slot into its array index; the callers use at(), so a value outside the enum throws
// std::out_of_range instead of reading past an array.
template <typename Slot> int index_of(Slot slot) { return static_cast<int>(slot); }

// Builds a message such as "hub slot filled twice: sim_pin" from the reason and the slot's name.
[[noreturn]] void programming_error(std::string_view what, std::string_view slot)
{
    throw std::logic_error(std::string(what) + ": " + std::string(slot));
}

// Checks for an empty routine and for an occupied place before moving, so a slot is written at
// most once and never holds an empty function.
template <typename Slot> void fill(HubRoutine& place, Slot slot, HubRoutine routine)
{
    if (!routine) programming_error("empty routine for hub slot", slot_name(slot));
    if (place) programming_error("hub slot filled twice", slot_name(slot));
    place = std::move(routine);
}

} // namespace

bool replacing_records() { return records_replaced_depth > 0; }

// The switch covers every enumerator; the final return is reached only by a value cast from an int
// outside the enum.
DefaultsKind defaults_kind(DefaultsSlot slot)
{
    switch (slot) {
    case DefaultsSlot::keypad:
    case DefaultsSlot::gprs_settings:
    case DefaultsSlot::analog_input:
    case DefaultsSlot::temp_sensor:
    case DefaultsSlot::net_module:
        return DefaultsKind::pair;
    case DefaultsSlot::radio_receiver:
    case DefaultsSlot::wireless_hub:
    case DefaultsSlot::io_node_flags:
    case DefaultsSlot::intercom_settings:
    case DefaultsSlot::thermostats:
    case DefaultsSlot::io_records:
    case DefaultsSlot::schedule_timers:
    case DefaultsSlot::logic_editor:
        return DefaultsKind::shows_itself;
    }
    return DefaultsKind::pair;
}

std::string_view slot_name(ShowSlot slot) { return show_names.at(index_of(slot)); }
std::string_view slot_name(StoreSlot slot) { return store_names.at(index_of(slot)); }
std::string_view slot_name(DefaultsSlot slot) { return defaults_names.at(index_of(slot)); }

ConfigHub::ConfigHub(HubEngineSteps engine_steps) : engine_(std::move(engine_steps)) {}

// The lambdas capture this, so the hooks call the hub object that ran install, for as long as the
// two handles are held.
void ConfigHub::install()
{
    collect_hook_ = add_collect_hook(0, [this] { collect_config(); });
    show_hook_ = add_show_hook(0, [this] { show_config(); });
}

void ConfigHub::set_show(ShowSlot slot, HubRoutine to_form)
{
    fill(show_.at(index_of(slot)), slot, std::move(to_form));
}

void ConfigHub::set_store(StoreSlot slot, HubRoutine from_form)
{
    fill(store_.at(index_of(slot)), slot, std::move(from_form));
}

// Checks the kind, then the show, then lets fill check set_defaults; a second registration of the
// same slot throws in fill before it can replace the stored to_form.
void ConfigHub::set_defaults(DefaultsSlot slot, HubRoutine set_defaults, HubRoutine to_form)
{
    if (defaults_kind(slot) != DefaultsKind::pair)
        programming_error("this defaults routine shows itself; register it alone", slot_name(slot));
    if (!to_form) programming_error("defaults without their show", slot_name(slot));
    Defaults& d = defaults_.at(index_of(slot));
    fill(d.set_defaults, slot, std::move(set_defaults));
    d.to_form = std::move(to_form);
}

// A pair slot registered through this overload is refused with the same message as a pair without
// its show.
void ConfigHub::set_defaults(DefaultsSlot slot, HubRoutine shows_itself)
{
    if (defaults_kind(slot) != DefaultsKind::shows_itself)
        programming_error("defaults without their show", slot_name(slot));
    fill(defaults_.at(index_of(slot)).set_defaults, slot, std::move(shows_itself));
}

// An empty slot is skipped, so a page that registered nothing here adds no work.
void ConfigHub::run(ShowSlot slot) const
{
    if (const HubRoutine& r = show_.at(index_of(slot))) r();
}

void ConfigHub::run(StoreSlot slot) const
{
    if (const HubRoutine& r = store_.at(index_of(slot))) r();
}

// Runs set_defaults and then to_form back to back. A shows-itself slot has only set_defaults, so
// only that runs.
void ConfigHub::run_defaults(DefaultsSlot slot) const
{
    const Defaults& d = defaults_.at(index_of(slot));
    if (d.set_defaults) d.set_defaults();
    // The GPRS defaults are shown by load_default_config step 6, after new_config has started.
    if (d.to_form && slot != DefaultsSlot::gprs_settings) d.to_form();
}

// An empty step is skipped, so a hub built with default HubEngineSteps runs only the page
// routines.
void ConfigHub::run_engine(const HubRoutine& step)
{
    if (step) step();
}

// The GPRS defaults are written here but shown only later, at step 6 of load_default_config inside
// new_config.
void ConfigHub::start_new_configuration()
{
    run_defaults(DefaultsSlot::keypad);
    run_defaults(DefaultsSlot::radio_receiver);
    run_defaults(DefaultsSlot::wireless_hub);
    run_defaults(DefaultsSlot::io_node_flags);
    run_defaults(DefaultsSlot::gprs_settings);
    new_config();
}

// Only the io_records defaults run inside the span; the schedule timers and logic editor defaults
// run after replacing_records() is false again.
void ConfigHub::new_config()
{
    load_default_config();
    {
        const RecordsReplaced span;
        run_defaults(DefaultsSlot::io_records);
    }
    run_defaults(DefaultsSlot::schedule_timers);
    run_defaults(DefaultsSlot::logic_editor);
}

// The phone book is shown right after it is cleared, and the settings pages are shown only after
// step 3 has filled their defaults.
void ConfigHub::load_default_config()
{
    run_engine(engine_.clear_logic_rows);                                  // 1
    run_engine(engine_.clear_phone_book);                                  // 2
    run(ShowSlot::phone_book);
    run_engine(engine_.fill_default_settings);                             // 3
    for (ShowSlot s : {ShowSlot::general_options, ShowSlot::comm_settings, // 4
                       ShowSlot::smtp_settings, ShowSlot::zones, ShowSlot::time_settings,
                       ShowSlot::counter_settings, ShowSlot::test_settings})
        run(s);
    run_defaults(DefaultsSlot::analog_input);                              // 5
    run_defaults(DefaultsSlot::temp_sensor);
    // The GPRS show is called directly because run_defaults skips it. Called outside
    // start_new_configuration, it shows whatever the GPRS section holds at that moment.
    if (const HubRoutine& show_gprs = defaults_.at(index_of(DefaultsSlot::gprs_settings)).to_form)
        show_gprs();                                                       // 6
    run_defaults(DefaultsSlot::intercom_settings);                         // 7
    run_defaults(DefaultsSlot::net_module);
    run_defaults(DefaultsSlot::thermostats);
}

// Off the window thread, the call is passed to the window thread and this call returns without
// running any routine itself.
void ConfigHub::collect_config()
{
    if (!on_window_thread()) {
        run_on_window_thread([this] { collect_config(); });
        return;
    }
    // Walks the enum values from 0 to store_slot_count - 1, so the enum order is the collect order
    // and a new slot joins it by its place in the enum.
    for (int s = 0; s < store_slot_count; ++s) run(static_cast<StoreSlot>(s));   // 1-9
    run_engine(engine_.check_hub_polarity);                                      // 10
}

// The span covers every show step, so no store routine triggered by a widget change during the
// show writes into a record.
void ConfigHub::show_config()
{
    if (!on_window_thread()) {
        run_on_window_thread([this] { show_config(); });
        return;
    }
    const RecordsReplaced span;
    run(ShowSlot::sim_pin);                                                // 1
    run_engine(engine_.mask_output_values);                                // 2
    // Runs every slot whose enum value lies from output_record to info_memo, so a slot inserted
    // between them in the enum joins this stretch.
    for (int s = index_of(ShowSlot::output_record); s <= index_of(ShowSlot::info_memo); ++s)
        run(static_cast<ShowSlot>(s));                                     // 3-6
    run_engine(engine_.raise_hub_version);                                 // 7
    run(ShowSlot::tamper_zones);                                           // 8
    run(ShowSlot::event_options);                                          // 9
    run(ShowSlot::battery_and_mains);                                      // 10
}
