// discovery_responder.h - the panel's side of the LAN discovery for tests: a UDP thread bound to
// an address and port of the test that records every datagram it receives (bytes, sender,
// time) and answers the sender's address at the reply port given by the test, after a delay
// and then every 50 ms until it is stopped, so the answer never races the program's bind. The
// answer may be any bytes, empty or larger than the program takes; it can stay silent or hold
// its answer until a condition of the test holds. The thread may first enter another network
// namespace (`enter`). Joined when destroyed.
// UnaskedSender is another host on the network: from an address of its own it sends datagrams
// at the program's reply port without being asked, every 20 ms once its condition holds.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ResponderScript {
    std::string bind_address = "127.0.0.1";
    int port = 0;                                   // 0: one the system chooses (port())
    int reply_port = 0;
    std::vector<std::uint8_t> answer = {'L', 'U', 'M'};
    std::chrono::milliseconds delay{0};
    bool silent = false;
    std::function<bool()> answer_when;              // asked before each answer; empty: always
    std::function<bool()> enter;                    // run first on the thread; false: it gives up
};

class DiscoveryResponder {
public:
    explicit DiscoveryResponder(ResponderScript script);
    ~DiscoveryResponder();
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

    struct Datagram {
        std::vector<std::uint8_t> bytes;
        std::string sender;        // dotted address
        std::chrono::steady_clock::time_point when;
    };
    int port() const;              // once it is bound (the constructor waits for that)
    bool ready() const;            // bound; false when it could not bind or enter
    std::vector<Datagram> received() const;
    bool wait_received(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    int answers_sent() const;

private:
    void run();

    ResponderScript script_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    bool started_ = false;
    bool ready_ = false;
    int port_ = 0;
    int answers_ = 0;
    std::vector<Datagram> received_;
    std::thread thread_;
};

class UnaskedSender {
public:
    // From `from` (an address of 127.0.0.0/8, port of the system's choice) to 127.0.0.1:port.
    UnaskedSender(std::string from, int port, std::function<bool()> send_when = {});
    ~UnaskedSender();
    UnaskedSender(const UnaskedSender&) = delete;
    UnaskedSender& operator=(const UnaskedSender&) = delete;

    bool ready() const { return fd_ >= 0; }   // bound
    int sent() const { return sent_.load(); }

private:
    int fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> sent_{0};
    std::thread thread_;
};
