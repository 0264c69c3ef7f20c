// notification_block.cpp - a NotificationBlock to and from the cells of its grids.
// Any thread; no Qt. Texts go through the code page of the program settings.
#include "settings/notification_block.h"

#include <algorithm>
#include <cstring>

#include "platform/code_page.h"

namespace {

// Tests a character that has already been lowered, so 'A' to 'F' and 'M' pass only after lowered()
// has run on them.
bool voice_character(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == 'm' || c == '<';
}

// Lowers ASCII letters only; every other byte, UTF-8 bytes included, comes back unchanged.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Shift binds tighter than &, so this reads bit k of mask; for example, mask 0x05 gives true for k
// 0 and 2.
bool bit(std::uint8_t mask, int k) { return (mask >> k & 1u) != 0; }

// Bytes 0..3 in row order of the recipients grid.
constexpr std::uint8_t NotificationBlock::*kind_masks[notification_kinds] = {
    &NotificationBlock::sms_to, &NotificationBlock::call_to, &NotificationBlock::mms_to,
    &NotificationBlock::email_to};

// Copies bytes up to the first 0 or the end of the array. Each byte is widened through unsigned
// char, so byte 0xE9 becomes unit 0x00E9 rather than a sign-extended value. The & 0xFF in
// notification_block_from_cells undoes this.
std::u16string tcp_code_text(const NotificationBlock& block)
{
    std::u16string code;
    for (const char c : block.tcp_code) {
        if (c == 0) break;
        code.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return code;
}

} // namespace

// For the field {'1','2','m',0,0} this gives "1,2,m". A field with no 0 gives five characters and
// four commas, and a field whose first byte is 0 gives "".
std::string sequence_to_text(std::span<const char, 5> field)
{
    std::string text;
    for (const char c : field) {
        if (c == 0) break;
        if (!text.empty()) text.push_back(',');
        text.push_back(c);
    }
    return text;
}

void sequence_from_text(std::string_view text, std::span<char, 5> field)
{
    std::fill(field.begin(), field.end(), '\0');
    std::size_t kept = 0;
    for (const char raw : text) {
        // Stops at five kept characters, so anything after the fifth is ignored, valid or not.
        if (kept == field.size()) break;
        const char c = lowered(raw);
        if (voice_character(c)) field[kept++] = c;
    }
}

std::uint8_t photo_time_from_text(std::string_view text)
{
    // Empty or all-blank text has no first non-blank character and gives 0.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return 0;
    // Keeps first through last non-blank: " 12\t" gives first 1, last 2, and the text "12".
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    unsigned value = 0;
    for (const char c : text) {
        // Any non-digit ends the parse with 0, whether it is a sign or an inner blank as in "1 2".
        if (c < '0' || c > '9') return 0;
        // Capping at every step keeps the unsigned value small, so long digit runs cannot
        // overflow. For "300": 3, then 30, then min(300, 255) = 255.
        value = std::min(value * 10 + static_cast<unsigned>(c - '0'), 255u);
    }
    return static_cast<std::uint8_t>(value);
}

NotificationCells notification_block_to_cells(const NotificationBlock& block)
{
    NotificationCells cells;
    // Cell [kind][k] is bit k of that kind's mask byte, so sms_to 0x05 checks entries 1 and 3.
    for (int kind = 0; kind < notification_kinds; ++kind)
        for (int k = 0; k < notification_recipients; ++k)
            cells.recipients[kind][k] = bit(block.*kind_masks[kind], k);
    cells.tcp_code = tcp_code_text(block);
    cells.voice = from_code_page(sequence_to_text(block.voice)).bytes;
    const std::uint32_t options = block.options;
    cells.photos_attached = (options & option_photos) != 0;
    cells.flash_sms = (options & option_flash) != 0;
    cells.state_report = (options & option_state) != 0;
    for (int i = 0; i < photo_steps; ++i) {
        const PhotoStep step = block.photos[i];
        // The time byte is shown as plain decimal, 0 to 255.
        cells.times[i] = std::to_string(step.time);
        // Channel bytes 0 to 4 map to the same item; any other byte, 255 included, shows as
        // no_channel_item.
        cells.channels[i] = step.channel < camera_channel_items ? step.channel : no_channel_item;
    }
    return cells;
}

void notification_block_from_cells(const NotificationCells& cells, NotificationBlock& block)
{
    for (int kind = 0; kind < notification_kinds; ++kind) {
        std::uint8_t mask = 0;
        for (int k = 0; k < notification_recipients; ++k)
            if (cells.recipients[kind][k]) mask |= static_cast<std::uint8_t>(1u << k);
        block.*kind_masks[kind] = mask;
    }
    std::uint32_t options = 0;
    if (cells.photos_attached) options |= option_photos;
    if (cells.flash_sms) options |= option_flash;
    if (cells.state_report) options |= option_state;
    block.options = options;
    // With fewer than two units the whole field is zeroed. Otherwise only the low bytes of the
    // first two units are stored, any later units are dropped, and bytes of the field after the
    // first two are left as they were.
    if (cells.tcp_code.size() < 2) {
        std::memset(block.tcp_code, 0, sizeof block.tcp_code);
    } else {
        block.tcp_code[0] = static_cast<char>(cells.tcp_code[0] & 0xFF);
        block.tcp_code[1] = static_cast<char>(cells.tcp_code[1] & 0xFF);
    }
    sequence_from_text(cells.voice, block.voice);
    for (int i = 0; i < photo_steps; ++i) {
        const int channel = cells.channels[i];
        block.photos[i].time = photo_time_from_text(cells.times[i]);
        // Item -1 or any other out-of-range item stores 255. A 255 byte therefore goes to -1 in
        // the cells and back to 255.
        block.photos[i].channel = channel >= 0 && channel < camera_channel_items
                                      ? static_cast<std::uint8_t>(channel)
                                      : channel_not_an_item;
    }
}

void mark_intercom_notification(IntercomSettings& intercom)
{
    // Only these two reserved bytes change; the rest of the intercom record is left as it was.
    intercom.call.reserved_56[0] = intercom_marker_64;
    intercom.call.reserved_56[1] = intercom_marker_65;
}
