// serial_ports.cpp - the installed serial-port lister. Window thread.
#include "platform/serial_ports.h"

namespace {
SerialPortLister installed;
}

void install_serial_port_lister(SerialPortLister lister) { installed = std::move(lister); }

std::vector<SerialPortInfo> list_serial_ports()
{
    return installed ? installed() : std::vector<SerialPortInfo>{};
}
