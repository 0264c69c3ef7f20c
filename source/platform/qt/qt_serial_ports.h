// qt_serial_ports.h - the serial ports as QSerialPortInfo lists them; installed by the program
// with install_serial_port_lister. Window thread.
#pragma once
#include <vector>

#include "platform/serial_ports.h"

std::vector<SerialPortInfo> qt_serial_ports();
