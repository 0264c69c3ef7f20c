// configuration_state.h - puts every global of the configuration back to program start (all
// structures, both images, the panel identity, the file names, the module state, the module
// pages' request buffers and the I/O-node view) and installs program settings with the shipped
// keys and Polish texts; does the same again when the test ends.
#pragma once
#include <cstring>

#include "image/config_image.h"
#include "platform/program_settings.h"
#include "image/program_values.h"
#include "image/settings_file.h"
#include "platform/texts.h"
#include "settings/allocation_rows.h"
#include "settings/io_nodes.h"
#include "settings/io_records.h"
#include "settings/io_totals.h"
#include "settings/keypad_rules.h"
#include "settings/keypads.h"
#include "settings/module_lists.h"
#include "settings/radio_receiver.h"
#include "panel/panel_status.h"

inline void reset_configuration_globals()
{
    for (const ImageSection& s : image_sections()) std::memset(s.structure.data(), 0, s.structure.size());
    std::memset(&module_table, 0, sizeof module_table);
    std::memset(thermostats, 0, sizeof thermostats);
    std::memset(&camera_paths, 0, sizeof camera_paths);
    config_image = ConfigImage{};
    reference_image = ConfigImage{};
    board_id = {};
    panel_software_version = 0;
    panel_hardware_version = 0;
    program_version = current_program_version;
    settings_file_name = "config.tvq";
    ask_file_name = true;
    input_count = inputs_without_modules;
    output_count = outputs_in_use_always;
    current_keypad = 0;
    shown_module_caption.clear();
    input_allocation = AllocationRows{};
    output_allocation = AllocationRows{};
    picked_module_name = std::string("0");   // moved in whole: the bare literal draws a false GCC 12 warning
    current_input = 0;
    current_output = 0;
    input_clipboard = InputRecord{};
    input_clipboard_filled = false;
    std::memset(io_node_settings, 0, sizeof io_node_settings);
    io_node_view = IoNodeView{};
    io_node_learning = false;
    io_node_learning_shown = false;
    io_node_view_loaded = false;
    io_node_request.fill(0);
    keypad_request.fill(0);
    radio_receiver_request.fill(0);
}

inline ProgramSettings settings_with_shipped_keys()
{
    ProgramSettings s;
    s.settings_file_key = "K7W2N5Q8D4LMVBHXZ";
    s.cipher_second_key = "zo5k -n#";
    return s;
}

class ConfigurationState {
public:
    ConfigurationState()
    {
        reset_configuration_globals();
        install_program_settings(settings_with_shipped_keys());
        set_active_language(language_polish);
    }
    ~ConfigurationState()
    {
        reset_configuration_globals();
        install_program_settings(ProgramSettings{});
    }
    ConfigurationState(const ConfigurationState&) = delete;
    ConfigurationState& operator=(const ConfigurationState&) = delete;
};
