// recording_hooks.h - collect, show and view hooks that record their calls in one list, in call
// order: "collect", "show", "sim" and "identity <board> | <software> | <hardware>". Registered
// while the object lives.
#pragma once
#include <string>
#include <vector>

#include "image/config_hooks.h"

class RecordingHooks {
public:
    RecordingHooks()
        : collect_(add_collect_hook(0, [this] { events.push_back("collect"); })),
          show_(add_show_hook(0, [this] { events.push_back("show"); })),
          sim_(add_sim_number_clear_view(0, [this] { events.push_back("sim"); })),
          identity_(add_panel_identity_view(0, [this](const PanelIdentityTexts& t) {
              events.push_back("identity " + t.board_id + " | " + t.software + " | " + t.hardware);
          }))
    {
    }

    std::vector<std::string> events;

private:
    HookHandle collect_, show_, sim_, identity_;
};
