// config_hooks.cpp - ordered hook lists for collect, show and the two main-window views.
// A call runs a copy of its list, so a hook may add or remove hooks while it runs.
#include "image/config_hooks.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Hooks kept sorted by place. Each hook gets an id from a counter that starts at 1, so its handle
// removes exactly that entry even when several hooks share a place or hold equal functions.
template <class... Args>
class HookList {
public:
    using Hook = std::function<void(Args...)>;

    HookHandle add(int place, Hook hook)
    {
        std::lock_guard lock(lock_);
        const unsigned long id = ++last_id_;
        // upper_bound puts the new hook after every entry with the same place. With places 10, 20,
        // 20, a new 20 lands at index 3, so equal places run in the order they were added.
        const auto at = std::upper_bound(entries_.begin(), entries_.end(), place,
                                         [](int p, const Entry& e) { return p < e.place; });
        entries_.insert(at, Entry{id, place, std::move(hook)});
        // The handle removes by id, so a second removal, or one after the entry is gone, erases
        // nothing.
        return HookHandle([this, id] { remove(id); });
    }

    void run(Args... args)
    {
        // Hooks are copied under the lock and called without it, so a hook may add or remove hooks
        // on this list without blocking on the mutex. A hook removed meanwhile still runs in this
        // pass, and one added meanwhile first runs in the next.
        std::vector<Hook> hooks;
        {
            std::lock_guard lock(lock_);
            for (const Entry& e : entries_) hooks.push_back(e.hook);
        }
        for (const Hook& hook : hooks) hook(args...);
    }

private:
    struct Entry {
        unsigned long id;
        int place;
        Hook hook;
    };

    void remove(unsigned long id)
    {
        std::lock_guard lock(lock_);
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }

    std::mutex lock_;
    std::vector<Entry> entries_;
    unsigned long last_id_ = 0;
};

HookList<>& collect_hooks()
{
    static HookList<> list;
    return list;
}
HookList<>& show_hooks()
{
    static HookList<> list;
    return list;
}
HookList<const PanelIdentityTexts&>& identity_views()
{
    static HookList<const PanelIdentityTexts&> list;
    return list;
}
HookList<>& sim_number_views()
{
    static HookList<> list;
    return list;
}

} // namespace

HookHandle& HookHandle::operator=(HookHandle&& other) noexcept
{
    if (this != &other) {
        reset();
        remove_ = std::move(other.remove_);
        other.remove_ = nullptr;
    }
    return *this;
}

// The remover is moved out and cleared before it runs, so a reset reached again from inside it
// finds nothing to remove.
void HookHandle::reset()
{
    if (remove_) {
        auto remove = std::move(remove_);
        remove_ = nullptr;
        remove();
    }
}

HookHandle add_collect_hook(int place, std::function<void()> hook) { return collect_hooks().add(place, std::move(hook)); }
HookHandle add_show_hook(int place, std::function<void()> hook) { return show_hooks().add(place, std::move(hook)); }
void collect_config() { collect_hooks().run(); }
void show_config() { show_hooks().run(); }

HookHandle add_panel_identity_view(int place, std::function<void(const PanelIdentityTexts&)> view)
{
    return identity_views().add(place, std::move(view));
}
void show_panel_identity(const PanelIdentityTexts& texts) { identity_views().run(texts); }

HookHandle add_sim_number_clear_view(int place, std::function<void()> view)
{
    return sim_number_views().add(place, std::move(view));
}
void clear_sim_number_view() { sim_number_views().run(); }
