// link_io.cpp - transport choice and failure rules of the link layer's byte operations.
// A TCP slot is read once per call and holds its transport alive for it; an empty slot or no
// serial port gives "not written" or -1 without a box and without touching port_failed.
#include "link/link_io.h"

#include <memory>
#include <string>

#include "link/serial_transport.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "platform/window_thread.h"

namespace {

// Runs op on the serial path: the stand-in when one is filled, else comm_port. False when there
// is neither.
template <class Op>
bool on_serial(LinkState& link, Op&& op)
{
    if (const std::shared_ptr<ByteTransport> stand_in = link.serial_stand_in.get()) {
        op(*stand_in);
        return true;
    }
    if (TCommPort* port = link.comm_port.load()) {
        // The wrapper is made fresh for each call; its ECommError passes out of on_serial to the
        // caller.
        SerialTransport serial(*port);
        op(serial);
        return true;
    }
    return false;
}

void serial_failed(LinkState& link, int code)
{
    // The box is shown for each failure that reaches here. The later serial operations return
    // early on port_failed, so in practice one box appears until the flag is cleared.
    try {
        show_serial_error_box(code);
    } catch (...) {   // a box that cannot be shown still leaves the port failed
    }
    link.port_failed = true;
}

TransportSlot& slot_of(LinkState& link, LinkRoute route)
{
    // Any route other than bridge_client gives the server slot; it is only called with the two
    // bridge routes.
    return route == LinkRoute::bridge_client ? link.bridge_client_connection : link.bridge_server_connection;
}

bool tcp_write(TransportSlot& slot, std::span<const std::uint8_t> bytes)
{
    const std::shared_ptr<ByteTransport> transport = slot.get();
    if (!transport) return false;
    try {
        // An exception from the transport becomes "not written".
        return bytes.size() == 1 ? transport->write_byte(bytes[0]) : transport->write_bytes(bytes);
    } catch (...) {
        return false;
    }
}

int tcp_read(TransportSlot& slot, std::chrono::milliseconds timeout)
{
    const std::shared_ptr<ByteTransport> transport = slot.get();
    if (!transport) return -1;
    try {
        const int byte = transport->read_byte(timeout);
        // A value outside 0..255 from the transport is turned into -1.
        return byte >= 0 && byte <= 0xFF ? byte : -1;
    } catch (...) {
        return -1;
    }
}

template <class Op>
void tcp_ignoring_failures(TransportSlot& slot, Op&& op)
{
    const std::shared_ptr<ByteTransport> transport = slot.get();
    if (!transport) return;
    try {
        op(*transport);
    } catch (...) {
    }
}

int serial_read(LinkState& link, std::chrono::milliseconds timeout)
{
    // While the port is marked failed, the read returns -1 without touching the port.
    if (link.port_failed) return -1;
    try {
        return com_read_byte(link, timeout);
    } catch (const ECommError& e) {
        serial_failed(link, e.code);
    } catch (...) {
        serial_failed(link, comm_error_general);
    }
    return -1;
}

} // namespace

LinkRoute link_route(const LinkState& link)
{
    // The client flag is checked first, so with both flags set the link runs as a bridge client.
    if (link.remote_link_client) return LinkRoute::bridge_client;
    if (link.remote_link_server) return LinkRoute::bridge_server;
    return LinkRoute::serial;
}

bool link_write_byte(LinkState& link, std::uint8_t byte) { return link_write_bytes(link, std::span(&byte, 1)); }

bool link_write_bytes(LinkState& link, std::span<const std::uint8_t> bytes)
{
    // A cut-off link fails before any route is chosen, on every route.
    if (link.is_cut_off()) return false;
    const LinkRoute route = link_route(link);
    switch (route) {
    case LinkRoute::bridge_client:
    case LinkRoute::bridge_server: return tcp_write(slot_of(link, route), bytes);
    case LinkRoute::serial: break;
    }
    // port_failed stops only the serial route; TCP writes ignore it.
    if (link.port_failed) return false;
    bool written = false;
    try {
        on_serial(link, [&](ByteTransport& serial) {
            written = bytes.size() == 1 ? serial.write_byte(bytes[0]) : serial.write_bytes(bytes);
        });
    } catch (const ECommError& e) {
        serial_failed(link, e.code);
        return false;
    } catch (...) {
        serial_failed(link, comm_error_general);
        return false;
    }
    return written;
}

int link_read_byte(LinkState& link, std::chrono::milliseconds timeout)
{
    // Cleared at the start of each call, so the flag describes only this read.
    link.link_read_error = false;
    const LinkRoute route = link_route(link);
    int byte = -1;
    if (link.is_cut_off()) {
        // A cut-off link counts as a read error too.
        link.link_read_error = true;
        return -1;
    }
    switch (route) {
    case LinkRoute::bridge_client:
    case LinkRoute::bridge_server: byte = tcp_read(slot_of(link, route), timeout); break;
    case LinkRoute::serial: byte = serial_read(link, timeout); break;
    }
    if (byte < 0) link.link_read_error = true;
    return byte;
}

int com_read_byte(LinkState& link, std::chrono::milliseconds timeout)
{
    int byte = -1;
    on_serial(link, [&](ByteTransport& serial) { byte = serial.read_byte(timeout); });
    // No port gives -1, and so does any out-of-range value from the transport.
    return byte >= 0 && byte <= 0xFF ? byte : -1;
}

void link_purge(LinkState& link)
{
    if (link.is_cut_off()) return;
    const LinkRoute route = link_route(link);
    switch (route) {
    case LinkRoute::bridge_client:
    case LinkRoute::bridge_server:
        tcp_ignoring_failures(slot_of(link, route), [](ByteTransport& t) { t.purge_input(); });
        return;
    case LinkRoute::serial: com_purge(link); return;
    }
}

void com_purge(LinkState& link)
{
    if (link.port_failed) return;
    try {
        on_serial(link, [](ByteTransport& serial) { serial.purge_input(); });
    } catch (...) {
        // Unlike serial_failed, this shows no box.
        link.port_failed = true;
    }
}

void link_flush(LinkState& link)
{
    // It consults neither is_cut_off nor link_route; when the chosen slot is empty, as on a cable
    // link, nothing happens.
    TransportSlot& slot = link.remote_link_server ? link.bridge_server_connection : link.bridge_client_connection;
    tcp_ignoring_failures(slot, [](ByteTransport& t) { t.flush(); });
}

void show_serial_error_box(int code)
{
    // The texts are fetched and the box is built inside the window-thread call, not on the
    // caller's thread.
    run_on_window_thread([code] {
        const PortErrorTexts error = port_error_texts();
        message_box(error.line_start + comm_error_text(code), error.caption, BoxIcon::error);
    });
}
