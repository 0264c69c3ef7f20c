// link_kind.cpp - the four link flags set as one kind.
#include "link/link_kind.h"

#include "link/link_state.h"

std::atomic<bool> remote_mode{false};

void set_link_kind(LinkKind kind)
{
    LinkState& link = link_state();
    // Every kind except the cable counts as remote.
    remote_mode = kind != LinkKind::cable;
    // The client slot carries both the direct LAN link and the bridge link.
    link.remote_link_client = kind == LinkKind::direct_lan || kind == LinkKind::bridge;
    link.remote_link_server = kind == LinkKind::server;
    link.direct_lan = kind == LinkKind::direct_lan;
}

// Reads two separate atomics, so the answer is not a single snapshot.
bool bridge_or_server_link() { return remote_mode.load() && !link_state().direct_lan.load(); }
