// serial_transport.cpp - the serial port as a ByteTransport; ECommError passes to the caller.
#include "link/serial_transport.h"

#include "platform/clock.h"
#include "link/link_timings.h"

bool SerialTransport::write_byte(std::uint8_t byte)
{
    port_.WriteByte(byte);
    return true;
}

bool SerialTransport::write_bytes(std::span<const std::uint8_t> bytes)
{
    port_.Write(bytes);
    return true;
}

int SerialTransport::read_byte(std::chrono::milliseconds timeout)
{
    const long long polls = timeout / link_timings.com_poll_pause + 1;
    for (long long poll = 0; poll < polls; ++poll) {
        if (port_.BytesWaiting() > 0) return port_.ReadByte();
        current_clock().sleep(link_timings.com_poll_pause);
    }
    return -1;
}

// What was written before the purge still goes out (a cancel, an acknowledgement); only the
// input is dropped. Both steps end within the port's time-outs.
void SerialTransport::purge_input()
{
    port_.Flush();
    port_.Purge();
}

void SerialTransport::flush() { port_.Flush(); }
