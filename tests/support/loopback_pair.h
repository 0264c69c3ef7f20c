// loopback_pair.h - two connected TCP sockets on 127.0.0.1 (an ephemeral port), made by the test.
// Each descriptor is handed out once (take_*) or closed with the pair.
#pragma once

class LoopbackPair {
public:
    // A buffer size above 0 is set on both sockets (send and receive) before they connect.
    explicit LoopbackPair(int buffer_size = 0);
    ~LoopbackPair();
    LoopbackPair(const LoopbackPair&) = delete;
    LoopbackPair& operator=(const LoopbackPair&) = delete;

    int ours() const { return ours_; }
    int peer() const { return peer_; }
    int take_ours();
    int take_peer();
    void close_peer();

private:
    int ours_ = -1;
    int peer_ = -1;
};
