// link_state.cpp - the hooks of a link and the program's one link.
#include "link/link_state.h"

#include <algorithm>

#include "image/section_structures.h"
#include "platform/window_thread.h"

namespace {
// The 16 key bytes must leave room in tcp_key for a terminating NUL.
static_assert(LinkKey{}.size() < sizeof(CommSettings::tcp_key));   // the key without its NUL
} // namespace

LinkState::LinkState(std::function<LinkKey()> key_source) : key_source_(std::move(key_source)) {}

void LinkState::set_key_source(std::function<LinkKey()> source)
{
    std::lock_guard l(hooks_lock_);
    key_source_ = std::move(source);
}

LinkKey LinkState::tcp_link_key() const
{
    std::function<LinkKey()> source;
    {
        std::lock_guard l(hooks_lock_);
        // The hook is copied under the lock, so a concurrent set_key_source cannot change it while
        // it runs.
        source = key_source_;
    }
    return source ? source() : LinkKey{};   // called unlocked: the source may wait for the window thread
}

void LinkState::set_stop_query(std::function<bool()> query)
{
    std::lock_guard l(hooks_lock_);
    stop_query_ = std::move(query);
}

bool LinkState::stop_requested() const
{
    // A cut-off link reports a stop without taking the lock or asking the query.
    if (cut_off_) return true;
    std::function<bool()> query;
    {
        std::lock_guard l(hooks_lock_);
        query = stop_query_;
    }
    return query && query();
}

void LinkState::cut_off()
{
    cut_off_ = true;
    // The flag is set before the shutdowns, so a read woken by a shutdown finds every further
    // operation failing. comm_port is not touched.
    for (const TransportSlot* slot : {&bridge_client_connection, &bridge_server_connection, &serial_stand_in})
        if (const std::shared_ptr<ByteTransport> transport = slot->get()) transport->shut_down();
}

LinkKey tcp_link_key_from_comm_settings()
{
    LinkKey key{};
    run_on_window_thread([&key] {
        // Copies exactly key.size() bytes of the field as they stand, with no check for an earlier
        // NUL.
        std::copy_n(reinterpret_cast<const std::uint8_t*>(comm_settings.tcp_key), key.size(), key.begin());
    });
    return key;
}

LinkState& link_state()
{
    // Built once, on the first call; C++ makes this first initialisation safe across threads.
    static LinkState state(tcp_link_key_from_comm_settings);
    return state;
}
