// com_ports.h - the serial ports offered in the main window's Porty, and where a chosen name
// leads. Window thread.
#pragma once
#include <cstdint>
#include <string>

#include "platform/serial_ports.h"

// The USB vendor id of the panel's USB cable.
inline constexpr std::uint16_t usb_cable_vendor_id = 0x0403;

// The name Porty offers a listed port under: its name where that leads to it (/dev/<name>), else
// its device path, so that no item is ambiguous.
std::string offered_port_name(const SerialPortInfo& port);
// Fills Porty with the listed ports, sorted by the names offered, and names the USB cables in the
// status line; with `select_cable` the last cable found becomes Porty's text, and an empty text
// becomes the first port. No ports: a status text, and Porty is left as it was.
void list_com_ports(bool select_cable);
// Lists the ports with the cable chosen, then builds comm_error_texts (start-up).
void init_comm_errors();
// The device a port name stands for: a path starting with "/" as it stands, any other name
// under /dev/; an empty name stays empty (it cannot be opened).
std::string serial_device_path(const std::string& port_name);
