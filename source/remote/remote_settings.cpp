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

constexpr std::size_t constant_digits = 16;

bool all_digits(const std::string& text, int (*is_digit)(int))
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [is_digit](char c) { return is_digit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

bool parse_port(const std::string& text, int& port)
{
    if (!all_digits(text, ::isdigit) || text.size() > 5) return false;
    const int value = std::stoi(text);
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

bool parse_handshake_constant(const std::string& text, std::uint64_t& value)
{
    if (text.size() != 2 + constant_digits || text.compare(0, 2, "0x") != 0) return false;
    const std::string digits = text.substr(2);
    if (!all_digits(digits, ::isxdigit)) return false;
    value = std::stoull(digits, nullptr, 16);
    return true;
}

bool is_ipv4_literal(const std::string& text)
{
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

RemoteSettings read_remote_settings(const ProgramSettings& settings)
{
    RemoteSettings remote;
    const auto entry = [&](const char* key) -> const std::string* {
        const auto it = settings.values.find(std::string("Remote/") + key);
        if (it == settings.values.end()) {
            remote.unusable.emplace_back(key);
            return nullptr;
        }
        return &it->second;
    };
    const auto port = [&](const char* key, int& out) {
        const std::string* value = entry(key);
        if (value && !parse_port(*value, out)) remote.unusable.emplace_back(key);
    };

    if (const std::string* host = entry("bridge_service_host")) remote.bridge_service_host = *host;
    port("bridge_service_port", remote.bridge_service_port);
    port("lan_module_port", remote.lan_module_port);
    port("server_port", remote.server_port);
    const auto address = [&](const char* key, std::string& out) {
        const std::string* value = entry(key);
        if (!value) return;
        if (is_ipv4_literal(*value))
            out = *value;
        else
            remote.unusable.emplace_back(key);
    };
    address("server_listen_address", remote.server_listen_address);
    if (const std::string* constant = entry("bridge_handshake_constant");
        constant && !parse_handshake_constant(*constant, remote.handshake_constant))
        remote.unusable.emplace_back("bridge_handshake_constant");
    port("panel_default_port", remote.panel_default_port);
    address("discovery_address", remote.discovery_address);
    port("discovery_port", remote.discovery_port);
    address("discovery_reply_address", remote.discovery_reply_address);
    port("discovery_reply_port", remote.discovery_reply_port);
    return remote;
}

void report_unusable_remote_settings()
{
    const RemoteSettings remote = read_remote_settings(program_settings());
    if (remote.usable()) return;
    std::string joined;
    for (const std::string& name : remote.unusable) joined += (joined.empty() ? "" : ", ") + name;
    message_box(fill_text(text("remote_settings_unusable"), {joined}), text("IDS_4"), BoxIcon::error);
}
