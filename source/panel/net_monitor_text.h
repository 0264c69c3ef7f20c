// net_monitor_text.h - the network-monitor report that may follow a status frame: the modem's
// cell report as one memo line, dated. Any thread; no Qt. The date is the Clock's calendar time
// in local time, written under the C locale whatever the process locale is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A new text with every occurrence of `pattern` replaced, scanning on after each replacement;
// an empty pattern changes nothing.
std::string replace_all(std::string_view text, std::string_view pattern, std::string_view replacement);

// The memo line of a report of `length` bytes (at most buffer.size()): the last byte dropped,
// the text up to its first NUL, "+CENG:", '"', "OK\r\n", "AT+CENG?\r" and " 1,1\r" each
// replaced by a blank in that order, converted from the code page, behind " %x %X" of the
// current date and time (" 03/05/24 14:07:09").
std::string format_net_monitor_text(std::span<const std::uint8_t> buffer, std::size_t length);
