// remote_settings.h - the [Remote] section of LumexaGSMManager.ini: where the bridge service,
// the panel's internet module and the server are, and the handshake constant. Read at start-up;
// no value is built in. An entry that is missing or malformed makes the whole section unusable:
// it is reported once by its key (never its value), and no remote link is then made.
#pragma once
#include <cstdint>
#include <string>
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

    bool usable() const { return unusable.empty(); }
};

RemoteSettings read_remote_settings(const ProgramSettings& settings);

// One error box naming the unusable keys of the installed settings; nothing when all are usable.
void report_unusable_remote_settings();

// The checks of one entry: a decimal port 1..65535; "0x" and 16 hexadecimal digits; an IPv4
// literal (dotted, as inet_pton reads it).
bool parse_port(const std::string& text, int& port);
bool parse_handshake_constant(const std::string& text, std::uint64_t& value);
bool is_ipv4_literal(const std::string& text);
