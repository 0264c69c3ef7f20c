// recording_sections.h - fills every slot of a ConfigHub with a routine that logs its call
// ("show:zones", "store:comm_settings", "defaults:keypad", "engine:fill_default_settings") into
// one shared list, registering in reverse order so that the hub's own order shows.
// Single-threaded: the hub runs on one thread.
#pragma once
#include <string>
#include <vector>

#include "settings/config_hub.h"

struct RecordingSections {
    std::vector<std::string> calls;

    HubEngineSteps engine_steps();
    void register_all(ConfigHub& hub);
    HubRoutine logger(std::string name);
};
