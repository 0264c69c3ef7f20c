// tcp_sockets.h - making TCP connections: a connect with one time-out over every address of a
// host, and a listener that accepts until it is stopped. Every descriptor is made with
// SOCK_CLOEXEC, so a program started later inherits none. Nagle's algorithm stays on.
// Standard library and POSIX only.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "link/socket_transport.h"

// Wakes a thread waiting in poll from any other thread: an eventfd that stays readable once
// raised, until cleared.
class WakeSignal {
public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    void raise();
    void clear();
    bool raised() const;
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

enum class ConnectFailure {
    timeout,          // not connected within the time-out
    refused,          // refused, reset, unreachable, closed, or woken by `cancel`
    host_not_found,   // the name did not resolve, or the host is empty
};

struct TcpConnectResult {
    std::shared_ptr<SocketTransport> transport;   // null on failure
    ConnectFailure failure = ConnectFailure::refused;
};

// Resolves `host` and tries its addresses in order within one `timeout`, each with a
// non-blocking connect. The transport reads and writes with `read_timeout`. A raised `cancel`
// ends the attempt at once as refused. An empty host or a port outside 1..65535 tries nothing.
TcpConnectResult tcp_connect(const std::string& host, int port, std::chrono::milliseconds timeout,
                             std::chrono::milliseconds read_timeout, const WakeSignal* cancel = nullptr);

// A listening IPv4 socket (SO_REUSEADDR). accept() waits until a peer connects or stop() is
// called; stop() may be called from any thread and wakes a waiting accept at once.
class TcpListener {
public:
    // Null when the address is no IPv4 literal, the port is outside 0..65535 or the system
    // refuses the bind or the listen (port in use, below 1024 without privilege). Port 0 lets
    // the system choose one (port() names it).
    static std::unique_ptr<TcpListener> open(const std::string& ipv4_address, int port, int backlog = 8);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // The descriptor of the next connection (the caller owns it, SOCK_CLOEXEC), or nothing
    // after stop() or on an error of the listening socket.
    std::optional<int> accept();
    void stop();
    bool stopped() const { return stop_.raised(); }
    int port() const { return port_; }   // the bound port (the system's choice for port 0)

private:
    TcpListener(int descriptor, int port) : descriptor_(descriptor), port_(port) {}

    const int descriptor_;
    const int port_;
    WakeSignal stop_;
};
