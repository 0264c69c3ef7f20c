// loopback_remote_settings.h - [Remote] settings for tests: every address is 127.0.0.1 and every
// port one the test gives, so no test reaches a shipped address. Installed while alive; the
// previous settings come back after.
#pragma once
#include <string>

#include "platform/program_settings.h"
#include "remote/remote_settings.h"

struct LoopbackPorts {
    int bridge_service = 1;
    int lan_module = 1;
    int server = 1;
    int discovery = 1;         // where the datagram goes
    int discovery_reply = 1;   // where the answer is awaited
};

class LoopbackRemoteSettings {
public:
    explicit LoopbackRemoteSettings(LoopbackPorts ports = {}, std::string host = "127.0.0.1");
    ~LoopbackRemoteSettings();
    LoopbackRemoteSettings(const LoopbackRemoteSettings&) = delete;
    LoopbackRemoteSettings& operator=(const LoopbackRemoteSettings&) = delete;

    // One entry changed (or removed with `erase`) in the installed settings.
    void set(const std::string& key, const std::string& value);
    void erase(const std::string& key);
    RemoteSettings remote() const { return read_remote_settings(program_settings()); }

private:
    ProgramSettings previous_;
};
