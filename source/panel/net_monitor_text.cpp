// net_monitor_text.cpp - the network-monitor memo line and replace_all.
#include "panel/net_monitor_text.h"

#include <algorithm>
#include <array>
#include <ctime>

#include <locale.h>

#include "platform/clock.h"
#include "platform/code_page.h"

namespace {

// The parts of the modem's reply that carry nothing for the reader, in the order they go.
constexpr std::array<std::string_view, 5> dropped_parts = {"+CENG:", "\"", "OK\r\n", "AT+CENG?\r", " 1,1\r"};

// Formats the wall time of current_clock() as " %x %X" in local time under a locale made here from
// "C", so the process locale never changes the form of the date. If newlocale fails, length stays
// 0 and the stamp is the empty string.
std::string date_stamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(current_clock().wall_time());
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 64> stamp{};
    std::size_t length = 0;
    if (const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{}); c != locale_t{}) {
        length = strftime_l(stamp.data(), stamp.size(), " %x %X", &local, c);
        freelocale(c);
    }
    return std::string(stamp.data(), length);
}

} // namespace

std::string replace_all(std::string_view text, std::string_view pattern, std::string_view replacement)
{
    std::string out;
    if (pattern.empty()) return std::string(text);
    std::size_t from = 0;
    // The next search starts after the inserted replacement, so replaced text is never scanned
    // again. For example, replacing "aa" by "a" in "aaaa" gives "aa", not "a".
    for (std::size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, from)) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
        from = at + pattern.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string format_net_monitor_text(std::span<const std::uint8_t> buffer, std::size_t length)
{
    length = std::min(length, buffer.size());
    // The report's last byte is always dropped. A length of 0 keeps nothing rather than wrapping
    // round to a huge size.
    const std::span<const std::uint8_t> kept = buffer.first(length == 0 ? 0 : length - 1);
    const auto end = std::find(kept.begin(), kept.end(), std::uint8_t{0});
    std::string text(kept.begin(), end);
    // The parts are replaced in the array's order, each pass working on the previous pass's
    // output.
    for (std::string_view part : dropped_parts) text = replace_all(text, part, " ");
    return date_stamp() + from_code_page(text).bytes;
}
