// link_io.h - the byte operations of the link layer. Each call picks its transport by the flags
// of the moment: remote_link_client -> the bridge client's connection, else remote_link_server
// -> the accepted connection, else the serial port. Nothing raises: a serial failure shows the
// serial error box once and sets port_failed; TCP failures are silent. On a link cut off every
// operation fails at once. Communication task's thread (one transfer at a time); no Qt.
#pragma once
#include <chrono>
#include <cstdint>
#include <span>

#include "link/link_state.h"

enum class LinkRoute { serial, bridge_client, bridge_server };
LinkRoute link_route(const LinkState& link);

bool link_write_byte(LinkState& link, std::uint8_t byte);   // false: not written
// The bytes back to back, on the serial port in one write; false when they were not all written.
bool link_write_bytes(LinkState& link, std::span<const std::uint8_t> bytes);
// 0..255, or -1 (also sets link_read_error). A TCP read waits its connection's own time-out.
int link_read_byte(LinkState& link, std::chrono::milliseconds timeout);
// The serial port's byte within the time-out, polled every millisecond; ECommError passes.
int com_read_byte(LinkState& link, std::chrono::milliseconds timeout);
void link_purge(LinkState& link);   // drops pending input; failures are ignored
// Serial purge: nothing while port_failed; a failure sets port_failed without a box.
void com_purge(LinkState& link);
// Hands on held-back output of the TCP connection (the accepted one when remote_link_server is
// set, else the bridge client's); failures are ignored.
void link_flush(LinkState& link);

// The modal error box of a serial failure, shown on the window thread while the caller waits.
void show_serial_error_box(int code);
