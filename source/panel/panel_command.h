// panel_command.h - the one-byte codes that open every request to the panel.
// Plain data shared by the window thread (which queues them) and the communication task.
// Codes 0, 6, 9-12, 14, 15, 20, 22, 23, 26-29, 32, 34, 35 and 37 are unused and have no name.
#pragma once
#include <cstdint>

enum PanelCommand : std::int32_t {
    cmd_identify = 1,            // sent by the communication task itself, never queued
    cmd_write_config = 2,
    cmd_read_config = 3,
    cmd_read_events = 4,         // argument 1: all events, 0: the last ones
    cmd_clear_events = 5,
    cmd_detect_modules = 7,
    cmd_read_devices = 8,
    cmd_set_clock = 13,
    cmd_diagnostic_on = 16,
    cmd_diagnostic_off = 17,
    cmd_enter_pin = 18,
    cmd_test_sms = 19,
    cmd_radio_receiver = 21,
    cmd_hub = 24,
    cmd_sms_console = 25,
    cmd_clear_codes = 30,
    cmd_start_bootloader = 31,   // sent by the firmware updater only, never queued
    cmd_open_bolt = 33,
    cmd_status = 36,             // queued by the communication task after every command
    cmd_picture1 = 38,
    cmd_picture2 = 39,
    cmd_picture3 = 40,
    cmd_picture4 = 41,
    cmd_io_nodes = 42,
    cmd_keypads = 43,
    cmd_output_on = 44,          // argument: the output index
    cmd_output_off = 45,         // argument: the output index
    cmd_restart_modem = 46,
    cmd_restart_panel = 47,      // also the last command before a link is closed
    cmd_write_config_diff = 48,  // the request of a queued cmd_write_config, never queued itself
    cmd_service_mode = 49,       // argument: the flag to send
};

// The highest code there is; a table by code has one more row than this.
inline constexpr std::int32_t highest_panel_command = cmd_service_mode;
