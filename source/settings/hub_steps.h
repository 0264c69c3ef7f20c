// hub_steps.h - the byte-level steps of the configuration hub, on the section structures:
// clearing the logic rows and the phone book, the defaults of the basic sections, the wireless
// hub's input polarity check, the 9-bit mask of the output values and the hub's version floor.
// Engine code, window thread (the polarity check may show a message box).
#pragma once
#include "settings/config_hub.h"

constexpr int wireless_hub_slot = 6;
constexpr std::int8_t wireless_hub_minimum_version = 20;   // version times ten

// The hub's engine steps on the program's global structures.
HubEngineSteps configuration_engine_steps();

// True when the wireless hub is installed and one of its inputs below 48 is wired neither
// "2EOL/NC" (3) nor "wyłączone" (6).
bool hub_inputs_need_2eol_nc();
// Shows the polarity warning once when hub_inputs_need_2eol_nc(); changes nothing.
void check_hub_polarity();
void mask_output_values();
void raise_hub_version();
