// panel_link.cpp - the PanelLink the communication task uses: the link layer's own routines on
// the program's link, unless a test installed another.
#include "link/panel_link.h"

#include <atomic>

#include "link/link.h"

namespace {

class LinkLayer final : public PanelLink {
public:
    int send(std::span<const std::uint8_t> message) override { return link_send(message); }
    int receive(std::span<std::uint8_t> buffer) override { return link_receive(buffer); }
    void purge() override { link_purge(); }
    bool port_failed() const override { return link_state().port_failed.load(); }
};

LinkLayer link_layer;
std::atomic<PanelLink*> installed{nullptr};

} // namespace

void install_panel_link(PanelLink* link) { installed.store(link); }

PanelLink& panel_link()
{
    PanelLink* link = installed.load();
    return link ? *link : link_layer;
}
