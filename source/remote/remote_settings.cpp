// remote_settings.cpp - reading and checking the [Remote] entries.
#include "remote/remote_settings.h"

#include <algorithm>
#include <cctype>

#include <arpa/inet.h>

#include "platform/program_settings.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"

namespace {

// Digits after "0x" in the handshake constant, so a valid entry is exactly 18 characters long.
constexpr std::size_t constant_digits = 16;
// How many bytes of a malformed value the message shows before shortened cuts it.
constexpr std::size_t shown_value_bytes = 40;

// The one secret key: is_secret_remote_key compares against it, and it ends each mode's key list.
constexpr std::string_view handshake_key = "bridge_handshake_constant";

// The bridge client needs its host, its port and the constant; the server its address and the
// constant (its port is the one typed at the start); the LAN mode the four discovery entries,
// the module's port and the constant.
constexpr std::string_view bridge_keys[] = {"bridge_service_host", "bridge_service_port", handshake_key};
// The server mode's port is typed at its start, so only its address and the constant are checked
// here.
constexpr std::string_view listen_keys[] = {"server_listen_address", handshake_key};
// The order matters: first_unusable_key names the first unusable key in this order, so a bad
// discovery_address is named before a bad port.
constexpr std::string_view lan_keys[] = {"discovery_address", "discovery_port", "discovery_reply_address",
                                         "discovery_reply_port", "lan_module_port", handshake_key};

// At most `limit` bytes, cut before a UTF-8 continuation byte, with "..." when something was cut.
std::string shortened(const std::string& value, std::size_t limit)
{
    // A value within the limit is returned whole, without "...".
    if (value.size() <= limit) return value;
    // The loop steps back while value[end] is a UTF-8 continuation byte, so the cut falls at the
    // start of a character; e.g. limit 40 landing on the second byte of a two-byte character cuts
    // at 39.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    return value.substr(0, end) + "...";
}

// An empty text is never all digits, so an empty entry fails every check that uses this; the cast
// keeps bytes above 127 from reaching the ctype function as negative values.
bool all_digits(const std::string& text, int (*is_digit)(int))
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [is_digit](char c) { return is_digit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

bool parse_port(const std::string& text, int& port)
{
    // At most five digits keeps stoi within int before the range check; leading zeros count toward
    // the five, so "065535" is refused while "08080" gives 8080.
    if (!all_digits(text, ::isdigit) || text.size() > 5) return false;
    const int value = std::stoi(text);
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

bool parse_handshake_constant(const std::string& text, std::uint64_t& value)
{
    // Only a lowercase "0x" prefix is accepted; "0X" fails here.
    if (text.size() != 2 + constant_digits || text.compare(0, 2, "0x") != 0) return false;
    const std::string digits = text.substr(2);
    if (!all_digits(digits, ::isxdigit)) return false;
    // Sixteen hex digits always fit in 64 bits, so stoull cannot overflow.
    value = std::stoull(digits, nullptr, 16);
    return true;
}

bool is_ipv4_literal(const std::string& text)
{
    in_addr address{};
    // inet_pton returns 1 only for a complete dotted IPv4 address; a host name or an IPv6 text
    // gives 0.
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool RemoteSettings::usable(std::string_view key) const
{
    // A key is usable unless it is listed, so a key that read_remote_settings never reads counts
    // as usable.
    return std::find(unusable.begin(), unusable.end(), key) == unusable.end();
}

RemoteSettings read_remote_settings(const ProgramSettings& settings)
{
    RemoteSettings remote;
    // A present but malformed entry is listed as unusable, and its text is kept for the message,
    // except the secret's, which is stored empty.
    const auto refuse = [&](const char* key, const std::string& written) {
        remote.unusable.emplace_back(key);
        remote.malformed.emplace(key, is_secret_remote_key(key) ? std::string() : written);   // a secret is not kept
    };
    // A missing entry is listed here and yields null, so callers skip refuse and malformed gets no
    // record for it; each key therefore lands in unusable at most once.
    const auto entry = [&](const char* key) -> const std::string* {
        const auto it = settings.values.find(std::string("Remote/") + key);
        if (it == settings.values.end()) {
            remote.unusable.emplace_back(key);
            return nullptr;
        }
        return &it->second;
    };
    // On failure out keeps its earlier value, 0.
    const auto port = [&](const char* key, int& out) {
        const std::string* value = entry(key);
        if (value && !parse_port(*value, out)) refuse(key, *value);
    };

    // The host is taken as written, even empty; only its absence makes it unusable.
    if (const std::string* host = entry("bridge_service_host")) remote.bridge_service_host = *host;
    port("bridge_service_port", remote.bridge_service_port);
    port("lan_module_port", remote.lan_module_port);
    // server_port and panel_default_port are in no mode's key list, yet when either fails,
    // usable() is false and it appears in the start-up report.
    port("server_port", remote.server_port);
    const auto address = [&](const char* key, std::string& out) {
        const std::string* value = entry(key);
        if (!value) return;
        if (is_ipv4_literal(*value))
            out = *value;
        else
            refuse(key, *value);
    };
    address("server_listen_address", remote.server_listen_address);
    if (const std::string* constant = entry("bridge_handshake_constant");
        constant && !parse_handshake_constant(*constant, remote.handshake_constant))
        refuse("bridge_handshake_constant", *constant);
    port("panel_default_port", remote.panel_default_port);
    address("discovery_address", remote.discovery_address);
    port("discovery_port", remote.discovery_port);
    address("discovery_reply_address", remote.discovery_reply_address);
    port("discovery_reply_port", remote.discovery_reply_port);
    return remote;
}

std::span<const std::string_view> remote_keys_of(RemoteUse use)
{
    switch (use) {
    case RemoteUse::bridge_service: return bridge_keys;
    case RemoteUse::listen: return listen_keys;
    case RemoteUse::lan_module: return lan_keys;
    }
    return {};
}

std::optional<std::string> first_unusable_key(const RemoteSettings& settings, RemoteUse use)
{
    // Missing and malformed keys are not told apart here; unusable_remote_key_text does that.
    for (const std::string_view key : remote_keys_of(use))
        if (!settings.usable(key)) return std::string(key);
    return std::nullopt;
}

bool is_secret_remote_key(std::string_view key) { return key == handshake_key; }

std::string unusable_remote_key_text(const RemoteSettings& settings, const std::string& key)
{
    const auto written = settings.malformed.find(key);
    // A key with no malformed record was missing; the secret check comes after this lookup, so a
    // malformed secret gets its own text without its empty stored value.
    if (written == settings.malformed.end()) return fill_text(text("remote_setting_missing"), {key});
    if (is_secret_remote_key(key)) return fill_text(text("remote_setting_bad_secret"), {key});
    return fill_text(text("remote_setting_bad"), {key, shortened(written->second, shown_value_bytes)});
}

void report_unusable_remote_settings()
{
    const RemoteSettings remote = read_remote_settings(program_settings());
    // With nothing listed, no box is shown.
    if (remote.usable()) return;
    std::string joined;
    // Names are joined with ", ", e.g. "discovery_port, lan_module_port"; values never enter the
    // text.
    for (const std::string& name : remote.unusable) joined += (joined.empty() ? "" : ", ") + name;
    message_box(fill_text(text("remote_settings_unusable"), {joined}), text("IDS_4"), BoxIcon::error);
}
