// panel_identity.cpp - what an identification of the panel stores and shows. Window thread:
// the window thread also reads and writes config_image and board_id (settings files, pack).
#include "panel/comm_task.h"

#include <cstring>

#include "image/config_image.h"
#include "image/panel_version.h"

void apply_panel_identity(const PanelIdentity& identity)
{
    board_id = identity.board;
    panel_software_version = static_cast<std::int8_t>(identity.software_version);
    panel_hardware_version = static_cast<std::int8_t>(identity.hardware_version);
    std::memset(&config_image, 0, sizeof config_image);
    reset_image_header();
    // Whatever the panel held before is unknown now: the next write is whole.
    forget_reference_image();
    config_image.format_version = static_cast<std::int8_t>(identity.format_version);
}

void show_identified_panel()
{
    check_panel_version(static_cast<std::uint8_t>(panel_software_version),
                        static_cast<std::uint8_t>(panel_hardware_version),
                        static_cast<std::uint8_t>(config_image.format_version), board_id);
}
