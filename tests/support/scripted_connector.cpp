/*
 * Each connect records the call, then takes one queued step under a single mutex. A hold step
 * parks the calling thread on the condition variable until another thread calls release(). The
 * recorded strings feed calls() and connects().
 */
#include "support/scripted_connector.h"

#include <stdexcept>

#include "remote/remote_session.h"

ScriptedConnector::ScriptedConnector() { install_remote_connector(this); }

ScriptedConnector::~ScriptedConnector()
{
    release();
    // Installs null, not whatever connector was installed before.
    install_remote_connector(nullptr);
}

void ScriptedConnector::add(BridgeResult result, int times)
{
    std::lock_guard l(lock_);
    // A count of zero or less queues nothing.
    for (int i = 0; i < times; ++i) steps_.push_back({Step::Kind::result, result});
}

void ScriptedConnector::add_raise()
{
    std::lock_guard l(lock_);
    steps_.push_back({Step::Kind::raise, BridgeResult::connection_refuse});
}

void ScriptedConnector::add_hold(BridgeResult after)
{
    std::lock_guard l(lock_);
    steps_.push_back({Step::Kind::hold, after});
}

void ScriptedConnector::release()
{
    std::lock_guard l(lock_);
    released_ = true;
    // A release with no hold waiting is kept, so the next hold step returns at once.
    changed_.notify_all();
}

bool ScriptedConnector::holding() const
{
    std::lock_guard l(lock_);
    return holding_;
}

BridgeResult ScriptedConnector::connect(const std::string& host, int port, const BridgeIdentifier& identifier)
{
    std::unique_lock l(lock_);
    // Recorded before the step is taken, so refused, raised and held attempts all count.
    calls_.push_back("connect " + host + ":" + std::to_string(port) + " " +
                     std::string(identifier.begin(), identifier.end()));
    if (steps_.empty()) return BridgeResult::connection_refuse;
    const Step step = steps_.front();
    steps_.pop_front();
    if (step.kind == Step::Kind::raise) throw std::runtime_error("scripted failure");
    if (step.kind == Step::Kind::hold) {
        holding_ = true;
        changed_.wait(l, [&] { return released_; });
        holding_ = false;
        // Cleared so that each later hold needs a release of its own.
        released_ = false;
    }
    // Other results leave connected_ unchanged: an ok followed by a refusal still reads as
    // connected.
    if (step.result == BridgeResult::ok) connected_ = true;
    return step.result;
}

bool ScriptedConnector::connected()
{
    std::lock_guard l(lock_);
    return connected_;
}

void ScriptedConnector::disconnect()
{
    std::lock_guard l(lock_);
    calls_.push_back("disconnect");
    connected_ = false;
}

void ScriptedConnector::purge()
{
    std::lock_guard l(lock_);
    calls_.push_back("purge");
}

std::vector<std::string> ScriptedConnector::calls() const
{
    std::lock_guard l(lock_);
    return calls_;
}

int ScriptedConnector::connects() const
{
    std::lock_guard l(lock_);
    int n = 0;
    // A prefix test: "connect h:1 x" counts, and "disconnect" does not.
    for (const std::string& c : calls_) n += c.rfind("connect ", 0) == 0;
    return n;
}
