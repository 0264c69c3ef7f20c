// config_hooks.h - how engine code reaches the pages without knowing them.
// collect_config reads every page into its structure, show_config shows every structure on its
// page; each page adds its hook with a place, and hooks run by place (equal places in the order
// they were added), whatever order the pages register in. Two view hooks of the same kind reach
// the main window. With nothing registered each call does nothing. A hook stays while its handle
// lives. Registration and the calls run on the window thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class HookHandle {
public:
    HookHandle() = default;
    explicit HookHandle(std::function<void()> remove) : remove_(std::move(remove)) {}
    ~HookHandle() { reset(); }
    HookHandle(HookHandle&& other) noexcept : remove_(std::move(other.remove_)) { other.remove_ = nullptr; }
    HookHandle& operator=(HookHandle&& other) noexcept;
    HookHandle(const HookHandle&) = delete;
    HookHandle& operator=(const HookHandle&) = delete;
    void reset();   // removes the hook now

private:
    std::function<void()> remove_;
};

[[nodiscard]] HookHandle add_collect_hook(int place, std::function<void()> hook);
[[nodiscard]] HookHandle add_show_hook(int place, std::function<void()> hook);
void collect_config();
void show_config();

// The main window's fields boardID, sv_text and hv_text.
struct PanelIdentityTexts {
    std::string board_id;   // 16 upper-case hexadecimal digits
    std::string software;   // in the language active when it was made
    std::string hardware;
    std::uint8_t software_version = 0;   // what they show, for a view that follows the language
    std::uint8_t hardware_version = 0;
};
[[nodiscard]] HookHandle add_panel_identity_view(int place, std::function<void(const PanelIdentityTexts&)> view);
void show_panel_identity(const PanelIdentityTexts& texts);

// Empties the SIM-number edit of the basic settings page.
[[nodiscard]] HookHandle add_sim_number_clear_view(int place, std::function<void()> view);
void clear_sim_number_view();
