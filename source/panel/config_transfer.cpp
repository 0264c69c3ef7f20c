// config_transfer.cpp - the image side of the configuration write and read: the difference list
// against the image the panel holds, the pack before a write and the hand-over of what arrived.
// Everything but diff_images runs on the window thread, which owns config_image, reference_image
// and the section structures; the task keeps its own copy of what it sends (write_image).
#include "panel/panel_commands.h"

#include <algorithm>
#include <cstring>

#include "image/section_structures.h"
#include "platform/window_thread.h"

std::array<std::uint8_t, diff_list_capacity> diff_list{};
std::uint16_t diff_length = 0;
ConfigImage write_image{};
std::array<std::uint8_t, module_list_size> detected_modules{};
std::atomic<bool> detected_modules_pending{false};

namespace {

constexpr std::size_t first_keypad_slot = 1;
constexpr std::size_t last_keypad_slot = 4;
constexpr std::size_t hub_slot = 6;
constexpr std::size_t photo_slot = 8;
// The panel needs the hub's settings in the form of version 2.0 or later.
constexpr std::int8_t lowest_hub_version = 20;
constexpr std::uint8_t installed_flag = 0x01;

bool installed(const ModuleTable& table, std::size_t slot)
{
    return (table.entries[slot].flags & installed_flag) != 0;
}

const std::uint8_t* bytes_at(const ConfigImage& image, std::size_t offset)
{
    return reinterpret_cast<const std::uint8_t*>(&image) + offset;
}

} // namespace

std::uint16_t diff_images(const ConfigImage& now, const ConfigImage& old, std::span<std::uint8_t> out,
                          std::size_t length)
{
    length = std::min(length, diff_compared_length);
    const std::uint8_t* a = bytes_at(now, data_area_offset);
    const std::uint8_t* b = bytes_at(old, data_area_offset);
    std::size_t written = 0;
    for (std::size_t k = 0; k < length; ++k) {
        if (a[k] != b[k]) {
            if (written + 3 > out.size()) return diff_too_long;
            out[written++] = static_cast<std::uint8_t>(k & 0xFF);
            out[written++] = static_cast<std::uint8_t>(k >> 8);
            out[written++] = a[k];
        }
        if (written > diff_list_limit) return diff_too_long;
    }
    return static_cast<std::uint16_t>(written);
}

WritePlan plan_config_write(bool panel_config_error)
{
    WritePlan plan;
    ModuleEntry& hub = stored_module_table.entries[hub_slot];
    if (hub.software_version < lowest_hub_version) hub.software_version = lowest_hub_version;
    if (pack_config_image() == 0) return plan;

    write_image = config_image;
    plan.keypads_installed = false;
    for (std::size_t slot = first_keypad_slot; slot <= last_keypad_slot; ++slot)
        plan.keypads_installed = plan.keypads_installed || installed(stored_module_table, slot);
    plan.photo_installed = installed(stored_module_table, photo_slot);
    plan.hub_installed = installed(module_table, hub_slot);

    // Without a known panel image a difference would leave the panel's other bytes as they are.
    if (panel_config_error || !reference_valid) {
        diff_length = diff_too_long;
        plan.kind = WritePlan::Kind::whole;
        return plan;
    }
    diff_length = diff_images(write_image, reference_image, diff_list, diff_compared_length);
    if (diff_length == 0)
        plan.kind = WritePlan::Kind::unchanged;
    else if (diff_length > diff_list_limit)
        plan.kind = WritePlan::Kind::whole;
    else
        plan.kind = WritePlan::Kind::difference;
    return plan;
}

void config_write_acknowledged() { set_reference_image(write_image); }

void config_write_failed()
{
    std::memset(&config_image, 0, sizeof config_image);
    reset_image_header();
    reference_valid = false;
}

bool accept_received_image(const ConfigImage& received)
{
    config_image = received;
    if (!unpack_config_image()) return false;
    set_reference_image(received);
    return true;
}

void accept_device_list(std::span<const std::uint8_t, module_list_size> received)
{
    require_window_thread("device list taken over");
    std::memcpy(&module_table, received.data(), received.size());
    std::memcpy(&stored_module_table, received.data(), received.size());
}
