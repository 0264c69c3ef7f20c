// remote_settings.h - the [Remote] section of LumexaGSMManager.ini: where the bridge service,
// the panel's internet module and the server are, and the handshake constant. Read at start-up;
// no value is built in. An entry that is missing or malformed is reported once at start-up by
// its key, and it stops only the remote modes that read it: each mode checks its own keys when
// it starts and names the bad one (with its value, unless the key is secret).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ProgramSettings;

struct RemoteSettings {
    std::string bridge_service_host;     // may be empty: shipped so, a bridge link then fails at once
    int bridge_service_port = 0;
    int lan_module_port = 0;
    int server_port = 0;                 // the server's default port
    std::string server_listen_address;   // an IPv4 literal
    std::uint64_t handshake_constant = 0;
    int panel_default_port = 0;          // the start value of tcp_port
    std::string discovery_address;       // IPv4 literal the discovery datagram goes to
    int discovery_port = 0;
    std::string discovery_reply_address; // IPv4 literal bound for the answer
    int discovery_reply_port = 0;
    std::vector<std::string> unusable;   // keys of the entries that are missing or malformed
    // The text as written of each malformed entry (a missing one has none; a secret one is empty).
    std::map<std::string, std::string, std::less<>> malformed;

    bool usable() const { return unusable.empty(); }
    bool usable(std::string_view key) const;
};

RemoteSettings read_remote_settings(const ProgramSettings& settings);

// What reads the settings: the three remote modes.
enum class RemoteUse { bridge_service, listen, lan_module };

// The keys a use reads, in the order it reads them.
std::span<const std::string_view> remote_keys_of(RemoteUse use);
// The first of those keys that is unusable, or nothing.
std::optional<std::string> first_unusable_key(const RemoteSettings& settings, RemoteUse use);
// Keys whose value is never shown or logged, even when it is malformed.
bool is_secret_remote_key(std::string_view key);
// The line naming an unusable key: with its value as written (at most 40 characters shown),
// or the key alone when the entry is missing or the key is secret.
std::string unusable_remote_key_text(const RemoteSettings& settings, const std::string& key);

// One error box naming the unusable keys of the installed settings (never their values);
// nothing when all are usable.
void report_unusable_remote_settings();

// The checks of one entry: a decimal port 1..65535; "0x" and 16 hexadecimal digits; an IPv4
// literal (dotted, as inet_pton reads it).
bool parse_port(const std::string& text, int& port);
bool parse_handshake_constant(const std::string& text, std::uint64_t& value);
bool is_ipv4_literal(const std::string& text);
