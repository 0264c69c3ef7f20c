// remote_connector.h - what the remote-link thread needs of the bridge client, as a small
// interface: the program's is bridge_client (remote_connector()), unit tests script one.
// Called from the remote-link thread and, after it has ended, from the window thread; the
// window thread's disconnect may also come during a connect, which it then ends at once.
#pragma once
#include <string>

#include "remote/bridge_client.h"

class RemoteConnector {
public:
    virtual ~RemoteConnector() = default;
    virtual BridgeResult connect(const std::string& host, int port, const BridgeIdentifier& identifier) = 0;
    virtual bool connected() = 0;
    virtual void disconnect() = 0;
    virtual void purge() = 0;   // drops what the link has received so far
};
