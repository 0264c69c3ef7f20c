// byte_transport.h - the layer below the link routines: single bytes over the serial port, a TCP
// connection or a test pipe. Each implementation says which threads may call it and whether it
// raises; the link layer catches whatever they raise.
#pragma once
#include <chrono>
#include <cstdint>
#include <span>

class ByteTransport {
public:
    virtual ~ByteTransport() = default;
    virtual bool write_byte(std::uint8_t byte) = 0;                 // false: not written
    // The bytes back to back, as write_byte would write them one after the other; false when one
    // was not written (the rest then not tried). A transport that can hand them on in one call
    // overrides it.
    virtual bool write_bytes(std::span<const std::uint8_t> bytes)
    {
        for (const std::uint8_t byte : bytes)
            if (!write_byte(byte)) return false;
        return true;
    }
    virtual int read_byte(std::chrono::milliseconds timeout) = 0;   // 0..255, or -1: none came or failure
    virtual void purge_input() = 0;                                 // drop what was received so far
    virtual void flush() = 0;                                       // hand on any held-back output
    // Makes a call blocked in another thread return and every later one fail; may be called from
    // any thread while another call runs. Nothing for a transport whose calls never block long.
    virtual void shut_down() {}
};
