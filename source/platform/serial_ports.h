// serial_ports.h - the serial ports the system knows of, as the platform lists them.
// The program installs a lister built on the window system's port information; tests install
// their own; with none installed the list is empty. Window thread.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SerialPortInfo {
    std::string name;                            // e.g. "ttyUSB0"
    std::string location;                        // e.g. "/dev/ttyUSB0"
    std::optional<std::uint16_t> usb_vendor_id;  // only for USB adapters
};

using SerialPortLister = std::function<std::vector<SerialPortInfo>()>;

void install_serial_port_lister(SerialPortLister lister);   // empty: no ports
std::vector<SerialPortInfo> list_serial_ports();
