// status_texts.cpp - line values, trouble lists and expander fault texts of the live views.
// Window thread: the lists are window-thread state.
#include "panel/status_texts.h"

#include "image/module_catalogue.h"
#include "platform/number_format.h"
#include "platform/texts.h"

namespace {

// The tables below name absolute frame bytes; is_set subtracts this offset to reach the span
// element, so byte 71 reads element 71 - first_trouble.
constexpr std::size_t first_trouble = main_status_at::troubles;   // the lists name bytes 68..72

// One trouble bit: frame byte (68..72), bit, and the key of its text.
struct TroubleBit {
    // An absolute frame offset, not an index into the trouble span; callers keep it within the
    // trouble bytes because is_set does no bounds check.
    std::size_t byte;
    int bit;
    const char* key;
};

// Shifts the chosen trouble byte right by `bit` and keeps the lowest bit, so bit 0 is the least
// significant.
bool is_set(std::span<const std::uint8_t, trouble_byte_count> troubles, std::size_t byte, int bit)
{
    return ((troubles[byte - first_trouble] >> bit) & 1) != 0;
}

// The panel's own troubles, in the order the list shows them.
constexpr TroubleBit panel_trouble_bits[] = {
    {71, 4, "IDS_479"}, {71, 7, "IDS_480"}, {72, 0, "IDS_485"}, {72, 2, "IDS_486"},
    {70, 3, "IDS_195"}, {70, 4, "IDS_488"}, {70, 5, "IDS_489"}, {70, 6, "IDS_490"},
    {70, 7, "IDS_491"}, {71, 0, "IDS_162"}, {71, 1, "IDS_493"}, {71, 3, "IDS_494"},
    {71, 2, "IDS_495"}, {71, 5, "IDS_496"}, {71, 6, "IDS_497"}, {72, 1, "IDS_498"},
    {69, 2, "IDS_499"}, {72, 4, "IDS_500"}, {72, 6, "IDS_501"}, {72, 5, "IDS_502"},
    {72, 3, "IDS_503"}, {70, 2, "IDS_504"},
};
// Shown for byte 70 bit 0, after all keyed panel troubles; it is not passed through text(), so it
// reads the same in every language.
constexpr const char* hub_jamming = "Zagłuszanie modułu QX-Wisp";   // a fixed text, no key

// The modem's state: the first of these that is set.
constexpr TroubleBit modem_state_bits[] = {
    {68, 3, "IDS_507"}, {68, 1, "IDS_508"}, {68, 2, "IDS_509"}, {68, 4, "IDS_510"}, {68, 5, "IDS_511"},
};

// Replaces `kept` only when the fresh list differs and reports that, so an unchanged list is
// neither reassigned nor refilled in its list box.
bool lists_differ(std::vector<std::string>& kept, std::vector<std::string>&& fresh)
{
    if (kept == fresh) return false;
    kept = std::move(fresh);
    return true;
}

} // namespace

// Both limits are inclusive: 100 gives IDS_363 and 20000 gives IDS_362. Between them the value is
// shown in kilohms, so 4700 becomes format_number(4.7, 3, 1).
std::string line_value_text(std::uint16_t ohms)
{
    if (ohms <= 100) return text("IDS_363");
    if (ohms >= 20000) return text("IDS_362");
    return format_number(ohms / 1000.0, 3, 1);
}

// One text per set bit, in the table's order. The fixed jamming text comes next and the IDS_50
// warning last; with no bit set and a zero mask the list is empty.
std::vector<std::string> show_panel_troubles(std::span<const std::uint8_t, trouble_byte_count> troubles,
                                             std::uint64_t warning_mask)
{
    std::vector<std::string> list;
    for (const TroubleBit& t : panel_trouble_bits)
        if (is_set(troubles, t.byte, t.bit)) list.push_back(text(t.key));
    if (is_set(troubles, 70, 0)) list.emplace_back(hub_jamming);
    if (warning_mask != 0) list.push_back(text("IDS_50"));
    return list;
}

// The modem list holds at most one state text, then up to four independent texts.
std::vector<std::string> show_modem_troubles(std::span<const std::uint8_t, trouble_byte_count> troubles)
{
    // Nothing else is examined once 68.0 is set, so the list has exactly one entry.
    if (is_set(troubles, 68, 0)) return {text("IDS_506")};   // no modem: nothing else is known
    std::vector<std::string> list;
    // Only the first set bit in table order counts: with 68.1 and 68.4 both set, only IDS_508 is
    // added, because 68.1 comes earlier in the table.
    for (const TroubleBit& t : modem_state_bits) {
        if (is_set(troubles, t.byte, t.bit)) {
            list.push_back(text(t.key));
            break;
        }
    }
    if (is_set(troubles, 68, 6)) list.push_back(text("IDS_512"));
    if (is_set(troubles, 68, 7)) list.push_back(text("IDS_513"));
    // Without a GSM login there is no GPRS to miss.
    if (is_set(troubles, 69, 0) && !is_set(troubles, 68, 4)) list.push_back(text("IDS_514"));
    if (is_set(troubles, 69, 1)) list.push_back(text("IDS_515"));
    return list;
}

// Walks every slot in slot order and skips those not installed. A slot without connection gets
// IDS_516 even when its tamper flag is set, so each slot adds at most one text.
std::vector<std::string> show_module_troubles(std::span<const std::uint8_t, trouble_byte_count> troubles,
                                              const ModuleTable& modules)
{
    std::vector<std::string> list;
    for (int slot = 0; slot < static_cast<int>(module_slot_count); ++slot) {
        const ModuleEntry& entry = modules.entries[slot];
        if ((entry.flags & module_flag_installed) == 0) continue;
        if (entry.state == module_state_no_connection)
            list.push_back(module_name(slot) + text("IDS_516"));
        else if ((entry.flags & module_flag_tamper) != 0)
            list.push_back(module_name(slot) + text("IDS_517"));
    }
    // Of the trouble bytes, only this bit is read here, and it always ends the list.
    if (is_set(troubles, 69, 6)) list.push_back(text("IDS_518"));
    return list;
}

// Bit 3 of `extra`; an empty string when the bit is clear.
std::string expander_fault_text(const ModuleEntry& entry)
{
    return (entry.extra & 0x08) != 0 ? text("IDS_648") : std::string();
}

// Appends the bit 2 text directly to the bit 3 text, with no separator; with both bits clear the
// result is empty.
std::string expander_fault_texts(const ModuleEntry& entry)
{
    std::string faults = expander_fault_text(entry);
    if ((entry.extra & 0x04) != 0) faults += text("IDS_654");
    return faults;
}

// A function-local static, built on first use and kept for the program's life; it has no lock, so
// only the window thread may touch it.
StatusLists& status_lists()
{
    static StatusLists lists;
    return lists;
}

// Assigning a fresh value empties all three lists, so the next rebuild reports a change for every
// list that comes out non-empty.
void create_status_lists() { status_lists() = StatusLists{}; }

// Copies the trouble bytes once and rebuilds each list from that copy. Each list is compared with
// its kept copy on its own, so the returned flags name only the list boxes that need refilling.
StatusListChanges rebuild_status_lists(const StatusFrame& frame, const ModuleTable& modules)
{
    const MainStatus main = frame.main_status();
    const std::array<std::uint8_t, trouble_byte_count> troubles = main.trouble_bytes();
    StatusLists& lists = status_lists();
    StatusListChanges changes;
    changes.panel = lists_differ(lists.panel_troubles, show_panel_troubles(troubles, main.warning_mask()));
    changes.modem = lists_differ(lists.modem_troubles, show_modem_troubles(troubles));
    changes.module = lists_differ(lists.module_troubles, show_module_troubles(troubles, modules));
    return changes;
}
