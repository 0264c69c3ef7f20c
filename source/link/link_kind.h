// link_kind.h - which kind of link the panel is reached over, and the flag that says "remote".
// The link layer's flags (remote_link_client, remote_link_server, direct_lan of link_state())
// choose the transport at each byte; remote_mode tells the communication task and the windows
// that the link is a TCP one. set_link_kind sets all four together. Any thread may read them.
#pragma once
#include <atomic>


enum class LinkKind {
    cable,        // serial port, plain blocks
    direct_lan,   // the panel's internet module on the local network: enciphered blocks
    bridge,       // through the bridge service: enciphered S-frames
    server,       // a panel that connected in: enciphered S-frames
};

extern std::atomic<bool> remote_mode;

void set_link_kind(LinkKind kind);

// A bridge or server link: remote, and not the direct LAN link. Its replies come as S-frames.
bool bridge_or_server_link();
