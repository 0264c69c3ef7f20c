/*
 * While alive, the installed lister answers the current ports_, so set() changes later listings.
 */
#include "support/fake_serial_ports.h"

FakeSerialPorts::FakeSerialPorts(std::vector<SerialPortInfo> ports) : ports_(std::move(ports))
{
    install_serial_port_lister([this] { return ports_; });
}

FakeSerialPorts::~FakeSerialPorts() { install_serial_port_lister(nullptr); }
