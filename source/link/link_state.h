// link_state.h - the state of one panel link: the serial port, the two TCP transport slots, the
// flags that choose between them, the failure and progress flags, the key source of the link
// cipher and the stop query. The program has one (link_state()); tests make their own.
// Flags and slots may be changed from other threads (the remote-link code, the window thread's
// progress timer reads the progress) while the communication task runs a transfer.
#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "link/comm.h"
#include "link/byte_transport.h"

// A transport slot: filled and emptied by the code that owns the connection, read by the link
// layer at each byte operation. A reader holds the transport alive for its call.
class TransportSlot {
public:
    void fill(std::shared_ptr<ByteTransport> transport) { transport_.store(std::move(transport)); }
    void clear() { transport_.store(nullptr); }
    std::shared_ptr<ByteTransport> get() const { return transport_.load(); }

private:
    std::atomic<std::shared_ptr<ByteTransport>> transport_;
};

// Percent of the running transfer; every store is clamped to 0..100.
class TransferProgress {
public:
    void store(long long percent) { value_.store(static_cast<int>(std::clamp(percent, 0LL, 100LL))); }
    // done * 100 / whole, truncated; 100 for a whole of 0 or less (an empty message, no room).
    void store_share(long long done, long long whole) { store(whole <= 0 ? 100 : done * 100 / whole); }
    int load() const { return value_.load(); }

private:
    std::atomic<int> value_{0};
};

using LinkKey = std::array<std::uint8_t, 16>;

struct LinkState {
    explicit LinkState(std::function<LinkKey()> key_source = {});

    // The serial port, created and destroyed by the opener of the cable link.
    std::atomic<TCommPort*> comm_port{nullptr};
    // The serial port raised ECommError; the serial byte operations do nothing until cleared.
    std::atomic<bool> port_failed{false};
    std::atomic<bool> link_read_error{false};   // the last link_read_byte gave -1
    TransferProgress transfer_progress;
    std::atomic<bool> remote_link_client{false};   // the link runs over bridge_client_connection
    std::atomic<bool> remote_link_server{false};   // the link runs over bridge_server_connection
    std::atomic<bool> direct_lan{false};           // a TCP link straight to the panel's LAN module
    TransportSlot bridge_client_connection;
    TransportSlot bridge_server_connection;
    // When filled, the serial path uses this instead of comm_port (tests and emulators).
    TransportSlot serial_stand_in;

    // Where tcp_link_key comes from. Installed before the link is used; without a source the
    // key is 16 zero bytes.
    void set_key_source(std::function<LinkKey()> source);
    LinkKey tcp_link_key() const;   // a fresh copy from the source
    // Asked by the block and frame routines at every block and before every wait; true ends the
    // transfer. Also true while the link is cut off.
    void set_stop_query(std::function<bool()> query);
    bool stop_requested() const;

    // For a task that does not end when asked: every byte operation fails at once from now on,
    // and the TCP connections in the slots are shut down, so a read blocked in one returns. Any
    // thread. restore() lets the byte operations work again (for the next task).
    void cut_off();
    void restore() { cut_off_ = false; }
    bool is_cut_off() const { return cut_off_.load(); }

private:
    std::atomic<bool> cut_off_{false};
    mutable std::mutex hooks_lock_;
    std::function<LinkKey()> key_source_;
    std::function<bool()> stop_query_;
};

// The program's key source: the first 16 bytes of the TCP/IP key field of comm_settings, as
// they stand (character codes), copied on the window thread, which owns the sections. So a key
// stored by the page, a settings file or a configuration read counts from the next message.
LinkKey tcp_link_key_from_comm_settings();

// The program's one link, with the key source above.
LinkState& link_state();
