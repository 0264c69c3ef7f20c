// scripted_connector.h - a RemoteConnector for the remote-link thread's tests: each attempt gives
// the next scripted step (a code, a raise, or a hold until released and then a code); without
// steps left it refuses. It records every call, and counts as connected from an "OK" until the
// next disconnect. Installs itself while alive. Thread-safe.
#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "remote/remote_connector.h"

class ScriptedConnector final : public RemoteConnector {
public:
    ScriptedConnector();
    ~ScriptedConnector() override;
    ScriptedConnector(const ScriptedConnector&) = delete;
    ScriptedConnector& operator=(const ScriptedConnector&) = delete;

    void add(BridgeResult result, int times = 1);
    void add_raise();
    void add_hold(BridgeResult after);   // waits for release(), then gives `after`
    void release();
    bool holding() const;

    BridgeResult connect(const std::string& host, int port, const BridgeIdentifier& identifier) override;
    bool connected() override;
    void disconnect() override;
    void purge() override;

    // "connect <host>:<port> <identifier>", "disconnect", "purge".
    std::vector<std::string> calls() const;
    int connects() const;

private:
    struct Step {
        enum class Kind { result, raise, hold } kind;
        BridgeResult result;
    };

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Step> steps_;
    std::vector<std::string> calls_;
    bool connected_ = false;
    bool holding_ = false;
    bool released_ = false;
};
