// qt_serial_ports.cpp - the serial-port listing from the window system's port information.
#include "platform/qt/qt_serial_ports.h"

#include <QSerialPortInfo>

std::vector<SerialPortInfo> qt_serial_ports()
{
    std::vector<SerialPortInfo> ports;
    // Each port Qt's availablePorts lists becomes one entry, in Qt's order, with its port name and
    // system location converted to UTF-8 strings.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortInfo port{info.portName().toStdString(), info.systemLocation().toStdString(), {}};
        // The vendor id field stays empty unless Qt reports a vendor identifier for the port.
        if (info.hasVendorIdentifier()) port.usb_vendor_id = info.vendorIdentifier();
        ports.push_back(std::move(port));
    }
    return ports;
}
