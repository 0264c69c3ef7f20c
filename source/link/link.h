// link.h - a panel message out or in as one unit. By the flags of the link: plain link blocks on
// the cable; enciphered S-frames on a bridge or server link; enciphered link blocks on a direct
// LAN link. The caller's message is never changed. Never raises; results are those of the block
// and frame routines (xmodem.h, sframe.h). Communication task's thread.
#pragma once
#include <cstdint>
#include <span>

#include "link/link_io.h"
#include "link/link_state.h"
#include "link/sframe.h"
#include "link/xmodem.h"

int link_send(LinkState& link, std::span<const std::uint8_t> message);
// On a direct LAN link the stored count, padding included, is deciphered in place.
int link_receive(LinkState& link, std::span<std::uint8_t> buffer);

// The same on the program's one link.
inline int link_send(std::span<const std::uint8_t> message) { return link_send(link_state(), message); }
inline int link_receive(std::span<std::uint8_t> buffer) { return link_receive(link_state(), buffer); }
inline void link_purge() { link_purge(link_state()); }
