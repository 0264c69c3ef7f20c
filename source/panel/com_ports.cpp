// com_ports.cpp - filling Porty from the platform's port listing. Window thread.
#include "panel/com_ports.h"

#include <algorithm>
#include <vector>

#include "link/comm.h"
#include "panel/comm_window.h"
#include "platform/report.h"
#include "platform/serial_ports.h"
#include "platform/texts.h"

// Lists the serial ports in sorted order for the communication window, reports USB cable ports and
// can select one, and maps port names to device paths. offered_port_name offers a port's location
// unless it is empty or is just the device path of the port's name. list_com_ports sorts the
// offered names and fills the window's list with them. When asked, it selects the last cable port
// in that order; otherwise it selects the first name if nothing is chosen yet.
std::string offered_port_name(const SerialPortInfo& port)
{
    // A port named "ttyUSB0" whose location is "/dev/ttyUSB0" is offered as "ttyUSB0".
    if (port.location.empty() || port.location == serial_device_path(port.name)) return port.name;
    return port.location;
}

void list_com_ports(bool select_cable)
{
    std::vector<SerialPortInfo> ports = list_serial_ports();
    if (ports.empty()) {
        set_status(text("IDS_607"));
        return;
    }
    std::vector<std::string> names;
    for (const SerialPortInfo& port : ports) names.push_back(offered_port_name(port));
    // Plain name order, so that "the last cable found" does not depend on the listing's order.
    std::vector<std::size_t> order(ports.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The indexes are sorted rather than the names, so ports[i] stays paired with names[i] for the
    // cable test.
    std::sort(order.begin(), order.end(), [&names](std::size_t a, std::size_t b) { return names[a] < names[b]; });

    std::vector<std::string> sorted;
    std::string cable_list;
    std::string cable_port;
    for (const std::size_t i : order) {
        sorted.push_back(names[i]);
        if (ports[i].usb_vendor_id == usb_cable_vendor_id) {
            cable_list += " " + names[i];
            // cable_port is overwritten on each match, so the last cable in name order wins, while
            // cable_list collects every cable name after a space.
            cable_port = names[i];
        }
    }
    comm_window().set_port_names(sorted);
    if (!cable_port.empty()) set_status(text("IDS_817") + cable_list);
    // sorted is not empty here, because an empty listing has already returned.
    if (select_cable && !cable_port.empty())
        comm_window().set_port_text(cable_port);
    else if (comm_window().port_name().empty())
        comm_window().set_port_text(sorted.front());   // the combo never shows nothing beside a list
}

void init_comm_errors()
{
    list_com_ports(true);
    load_comm_error_texts();
}

std::string serial_device_path(const std::string& port_name)
{
    // Empty names and names that are already absolute paths are returned unchanged; "ttyS0"
    // becomes "/dev/ttyS0".
    if (port_name.empty() || port_name.starts_with('/')) return port_name;
    return "/dev/" + port_name;
}
