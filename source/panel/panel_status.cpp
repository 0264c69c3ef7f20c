// panel_status.cpp - the status-frame state that the commands read.
#include "panel/panel_status.h"

std::array<std::uint8_t, main_status_size> main_status{};
std::atomic<bool> io_node_view_loaded{false};
std::atomic<int> service_poll_count{0};

bool panel_reports_config_error()
{
    return (main_status[main_status_config_error_byte] & main_status_config_error_bit) != 0;
}
