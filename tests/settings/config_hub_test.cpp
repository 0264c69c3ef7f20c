// config_hub_test.cpp - the hub's step order, the registry's rules and the defaults that a
// later collect must not overwrite with a stale page.
#include "settings/config_hub.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/recording_sections.h"

namespace {

using Calls = std::vector<std::string>;

// The caller steps of start-up and "Nowy", then new_config with load_default_config.
const Calls new_configuration_order = {
    "defaults:keypad", "defaults_show:keypad", "defaults:radio_receiver", "defaults:wireless_hub",
    "defaults:io_node_flags", "defaults:gprs_settings",
    "engine:clear_logic_rows", "engine:clear_phone_book", "show:phone_book",
    "engine:fill_default_settings",
    "show:general_options", "show:comm_settings", "show:smtp_settings", "show:zones",
    "show:time_settings", "show:counter_settings", "show:test_settings",
    "defaults:analog_input", "defaults_show:analog_input",
    "defaults:temp_sensor", "defaults_show:temp_sensor",
    "defaults_show:gprs_settings",
    "defaults:intercom_settings", "defaults:net_module", "defaults_show:net_module",
    "defaults:thermostats",
    "defaults:io_records", "defaults:schedule_timers", "defaults:logic_editor",
};

// The engine's polarity check comes last, after every store routine has read its page back into
// the structures.
const Calls collect_order = {
    "store:io_grid_editing", "store:sim_pin", "store:input_record", "store:output_record",
    "store:gprs_settings", "store:phone_book", "store:test_settings", "store:counter_settings",
    "store:time_settings", "store:zones", "store:smtp_settings", "store:comm_settings",
    "store:general_options",
    "store:schedule_timers", "store:temp_sensor", "store:logic_script", "store:analog_input",
    "store:keypad", "store:radio_receiver", "store:hub_config", "store:intercom_settings",
    "store:net_module", "store:thermostat",
    "store:info_memo", "store:tamper_zones", "store:event_options", "store:battery_and_mains",
    "engine:check_hub_polarity",
};

// Show interleaves the show routines with three engine steps, but runs no store and no defaults
// routine.
const Calls show_order = {
    "show:sim_pin", "engine:mask_output_values", "show:output_record", "show:input_record",
    "show:phone_book", "show:gprs_settings", "show:general_options", "show:comm_settings",
    "show:smtp_settings", "show:zones", "show:time_settings", "show:counter_settings",
    "show:test_settings",
    "show:schedule_timers", "show:temp_sensor", "show:forget_module_caption", "show:module_tree",
    "show:analog_input", "show:logic_config", "show:radio_receiver", "show:hub_config",
    "show:intercom_settings", "show:net_module", "show:keypad", "show:io_totals",
    "show:thermostat",
    "show:info_memo", "engine:raise_hub_version", "show:tamper_zones", "show:event_options",
    "show:battery_and_mains",
};

// A section whose page and structure are plain strings.
struct FakeSection {
    // page stands for a window's controls and structure for the data, so a test can see which way
    // each routine copies.
    std::string structure;
    std::string page;
    void set_defaults() { structure = "default"; }
    void to_form() { page = structure; }
    void from_form() { structure = page; }
};

void register_fake(ConfigHub& hub, FakeSection& s, DefaultsSlot defaults, ShowSlot show, StoreSlot store)
{
    // The two-routine form registers the defaults together with a show that
    // start_new_configuration also runs, putting the fresh defaults on the page.
    hub.set_defaults(defaults, [&s] { s.set_defaults(); }, [&s] { s.to_form(); });
    hub.set_show(show, [&s] { s.to_form(); });
    hub.set_store(store, [&s] { s.from_form(); });
}

} // namespace

TEST(ConfigHub, RunsEveryStepInItsOwnOrder)
{
    RecordingSections sections;
    // The recorder's engine steps go to the constructor, and register_all fills every slot, so
    // each call is appended to sections.calls.
    ConfigHub hub(sections.engine_steps());
    sections.register_all(hub);

    hub.start_new_configuration();
    EXPECT_EQ(sections.calls, new_configuration_order);
    // calls is cleared between runs so each order is compared on its own.
    sections.calls.clear();
    hub.collect_config();
    EXPECT_EQ(sections.calls, collect_order);
    sections.calls.clear();
    hub.show_config();
    EXPECT_EQ(sections.calls, show_order);   // no store routine among them
}

TEST(ConfigHub, EmptySlotsDoNothing)
{
    // A hub with no routines and no engine steps runs all three passes without error.
    ConfigHub hub;
    hub.start_new_configuration();
    hub.collect_config();
    hub.show_config();

    FakeSection only;
    ConfigHub partial;
    // One filled slot among empty ones still runs during collect.
    partial.set_store(StoreSlot::comm_settings, [&only] { only.from_form(); });
    only.page = "typed";
    partial.collect_config();
    EXPECT_EQ(only.structure, "typed");
}

TEST(ConfigHub, RegistryRefusesMisuse)
{
    const auto noop = [] {};
    struct Case { const char* name; std::function<void(ConfigHub&)> misuse; };
    // Some slots need the two-routine form and others refuse it, and the second routine must not
    // be empty. A slot takes only one registration, and an empty routine is refused; each misuse
    // throws std::logic_error.
    const Case cases[] = {
        {"a defaults routine that shows nothing, alone",
         [&](ConfigHub& h) { h.set_defaults(DefaultsSlot::net_module, noop); }},
        {"the GPRS defaults without their show",
         [&](ConfigHub& h) { h.set_defaults(DefaultsSlot::gprs_settings, noop); }},
        {"a pair for a routine that shows itself",
         [&](ConfigHub& h) { h.set_defaults(DefaultsSlot::radio_receiver, noop, noop); }},
        {"a pair without its show",
         [&](ConfigHub& h) { h.set_defaults(DefaultsSlot::keypad, noop, HubRoutine{}); }},
        {"a show slot filled twice",
         [&](ConfigHub& h) { h.set_show(ShowSlot::zones, noop); h.set_show(ShowSlot::zones, noop); }},
        {"a store slot filled twice",
         [&](ConfigHub& h) { h.set_store(StoreSlot::zones, noop); h.set_store(StoreSlot::zones, noop); }},
        {"a defaults slot filled twice",
         [&](ConfigHub& h) {
             h.set_defaults(DefaultsSlot::thermostats, noop);
             h.set_defaults(DefaultsSlot::thermostats, noop);
         }},
        {"an empty routine", [&](ConfigHub& h) { h.set_show(ShowSlot::keypad, HubRoutine{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh hub per case, so one case's registrations cannot trip the next.
        ConfigHub hub;
        EXPECT_THROW(c.misuse(hub), std::logic_error);
    }
}

TEST(ConfigHub, NewDefaultsSurviveTheNextCollect)
{
    FakeSection net;
    ConfigHub hub;
    register_fake(hub, net, DefaultsSlot::net_module, ShowSlot::net_module, StoreSlot::net_module);

    net.page = "design value";                 // start-up: the page holds what the window was built with
    hub.start_new_configuration();
    // Without the defaults show, this collect would copy the page's old value back over the
    // defaults.
    hub.collect_config();
    EXPECT_EQ(net.structure, "default");

    net.structure = "loaded";                  // a file was read and shown, then "Nowy"
    // Showing puts the loaded value on the page, so the next start must overwrite it or collect
    // would bring back "loaded".
    hub.show_config();
    ASSERT_EQ(net.page, "loaded");
    hub.start_new_configuration();
    hub.collect_config();
    EXPECT_EQ(net.structure, "default");
}

TEST(ConfigHub, GprsDefaultsAreShownBeforeTheCallerStepsEnd)
{
    FakeSection gprs;
    ConfigHub hub;
    register_fake(hub, gprs, DefaultsSlot::gprs_settings, ShowSlot::gprs_settings, StoreSlot::gprs_settings);
    gprs.structure = "loaded";
    gprs.page = "loaded";
    hub.start_new_configuration();
    // The GPRS page already holds the defaults when start_new_configuration returns, before any
    // later show.
    EXPECT_EQ(gprs.page, "default");
    hub.collect_config();
    EXPECT_EQ(gprs.structure, "default");
}
