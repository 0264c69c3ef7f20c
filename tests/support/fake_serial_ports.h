// fake_serial_ports.h - a serial-port listing for tests: the ports it is given, in that order.
// Installs itself while alive. Window thread.
#pragma once
#include <vector>

#include "platform/serial_ports.h"

class FakeSerialPorts {
public:
    explicit FakeSerialPorts(std::vector<SerialPortInfo> ports = {});
    ~FakeSerialPorts();
    FakeSerialPorts(const FakeSerialPorts&) = delete;
    FakeSerialPorts& operator=(const FakeSerialPorts&) = delete;

    void set(std::vector<SerialPortInfo> ports) { ports_ = std::move(ports); }

private:
    std::vector<SerialPortInfo> ports_;
};
