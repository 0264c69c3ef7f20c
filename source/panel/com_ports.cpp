// com_ports.cpp - filling Porty from the platform's port listing. Window thread.
#include "panel/com_ports.h"

#include <algorithm>
#include <vector>

#include "link/comm.h"
#include "panel/comm_window.h"
#include "platform/report.h"
#include "platform/serial_ports.h"
#include "platform/texts.h"

void list_com_ports(bool select_cable)
{
    std::vector<SerialPortInfo> ports = list_serial_ports();
    if (ports.empty()) {
        set_status(text("IDS_607"));
        return;
    }
    // Plain name order, so that "the last cable found" does not depend on the listing's order.
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& a, const SerialPortInfo& b) { return a.name < b.name; });

    std::vector<std::string> names;
    std::string cable_list;
    std::string cable_port;
    for (const SerialPortInfo& port : ports) {
        names.push_back(port.name);
        if (port.usb_vendor_id == usb_cable_vendor_id) {
            cable_list += " " + port.name;
            cable_port = port.name;
        }
    }
    comm_window().set_port_names(names);
    if (cable_port.empty()) return;
    set_status(text("IDS_817") + cable_list);
    if (select_cable) comm_window().set_port_text(cable_port);
}

void init_comm_errors()
{
    list_com_ports(true);
    load_comm_error_texts();
}

std::string serial_device_path(const std::string& port_name)
{
    if (port_name.empty() || port_name.starts_with('/')) return port_name;
    return "/dev/" + port_name;
}
