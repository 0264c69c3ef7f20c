// panel_link.h - the message level of the panel link as the communication task sees it.
// panel_link() carries each call to link_send, link_receive, link_purge and port_failed on
// whatever transport the link flags choose; tests install a scripted link in its place.
// Communication task's thread only (port_failed may be read from any thread).
#pragma once
#include <cstdint>
#include <span>

class PanelLink {
public:
    virtual ~PanelLink() = default;
    // Sends one message; > 0: sent (bytes in whole blocks), 0 or less: not sent.
    virtual int send(std::span<const std::uint8_t> message) = 0;
    // Receives one message into the buffer; the bytes stored (at most its size), or < 0.
    virtual int receive(std::span<std::uint8_t> buffer) = 0;
    // Drops whatever input is waiting.
    virtual void purge() = 0;
    // The serial port raised an error since it was opened.
    virtual bool port_failed() const = 0;
};

PanelLink& panel_link();
void install_panel_link(PanelLink* link);   // nullptr: back to the link layer
