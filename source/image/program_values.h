// program_values.h - program-wide values that live for the whole run and that both the editor
// and engine code read. Set on the window thread during start-up, before any worker starts.
#pragma once
#include <string>

extern int program_version;              // configuration-format version times ten; 18 shows as "1.8"
extern std::string settings_file_name;   // current settings file; "config.tvq" until one is chosen
extern const std::string placeholder_text;   // the logic wizard's text for an empty choice
extern std::string picked_module_name;

constexpr int current_program_version = 18;
