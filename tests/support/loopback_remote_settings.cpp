/*
 * Points the program-wide Remote settings at loopback for the object's lifetime. The constructor
 * snapshots the installed settings, overrides the hosts, ports and addresses in a copy, and
 * installs that copy; the destructor reinstalls the snapshot. set and erase each re-read whatever
 * is installed now, change one "Remote/"-prefixed key, and install the result, so successive
 * changes build on each other and on the constructor's values.
 */
#include "support/loopback_remote_settings.h"

LoopbackRemoteSettings::LoopbackRemoteSettings(LoopbackPorts ports, std::string host) : previous_(program_settings())
{
    ProgramSettings settings = previous_;
    settings.values["Remote/bridge_service_host"] = host;
    settings.values["Remote/bridge_service_port"] = std::to_string(ports.bridge_service);
    settings.values["Remote/lan_module_port"] = std::to_string(ports.lan_module);
    settings.values["Remote/server_port"] = std::to_string(ports.server);
    settings.values["Remote/server_listen_address"] = "127.0.0.1";
    settings.values["Remote/bridge_handshake_constant"] = "0x0123456789ABCDEF";
    settings.values["Remote/panel_default_port"] = "8081";
    settings.values["Remote/discovery_address"] = "127.0.0.1";
    settings.values["Remote/discovery_port"] = std::to_string(ports.discovery);
    settings.values["Remote/discovery_reply_address"] = "127.0.0.1";
    settings.values["Remote/discovery_reply_port"] = std::to_string(ports.discovery_reply);
    install_program_settings(settings);
}

// Reinstalls the snapshot taken before construction, which discards every set and erase made
// since.
LoopbackRemoteSettings::~LoopbackRemoteSettings() { install_program_settings(previous_); }

void LoopbackRemoteSettings::set(const std::string& key, const std::string& value)
{
    ProgramSettings settings = program_settings();
    settings.values["Remote/" + key] = value;
    install_program_settings(settings);
}

void LoopbackRemoteSettings::erase(const std::string& key)
{
    ProgramSettings settings = program_settings();
    settings.values.erase("Remote/" + key);
    install_program_settings(settings);
}
