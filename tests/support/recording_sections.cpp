// recording_sections.cpp - recording routines for every hub slot.
#include "support/recording_sections.h"

HubRoutine RecordingSections::logger(std::string name)
{
    // Captures this, so the RecordingSections must outlive every hub that holds the routine; each
    // call appends the name to the shared calls list.
    return [this, name = std::move(name)] { calls.push_back(name); };
}

HubEngineSteps RecordingSections::engine_steps()
{
    return {
        logger("engine:clear_logic_rows"),     logger("engine:clear_phone_book"),
        logger("engine:fill_default_settings"), logger("engine:check_hub_polarity"),
        logger("engine:mask_output_values"),   logger("engine:raise_hub_version"),
    };
}

void RecordingSections::register_all(ConfigHub& hub)
{
    // Registering from the last slot down means a log in ascending slot order comes from the hub's
    // own ordering, not from this loop; with three slots, slot 2 is registered first.
    for (int i = defaults_slot_count - 1; i >= 0; --i) {
        const auto slot = static_cast<DefaultsSlot>(i);
        const std::string name(slot_name(slot));
        // Pair slots get a second routine, logged as defaults_show:<name>.
        if (defaults_kind(slot) == DefaultsKind::pair)
            hub.set_defaults(slot, logger("defaults:" + name), logger("defaults_show:" + name));
        else
            hub.set_defaults(slot, logger("defaults:" + name));
    }
    for (int i = store_slot_count - 1; i >= 0; --i) {
        const auto slot = static_cast<StoreSlot>(i);
        hub.set_store(slot, logger("store:" + std::string(slot_name(slot))));
    }
    for (int i = show_slot_count - 1; i >= 0; --i) {
        const auto slot = static_cast<ShowSlot>(i);
        hub.set_show(slot, logger("show:" + std::string(slot_name(slot))));
    }
}
