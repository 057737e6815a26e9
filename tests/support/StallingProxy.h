#pragma once
// A TCP proxy in front of the PostgreSQL test server that can stop answering, as a server does
// whose machine or network hangs: nothing is closed, nothing more arrives. A connection made
// to it meanwhile is taken by the system (its connect succeeds) and then left unanswered, so a
// request to cancel a statement, which libpq sends on a connection of its own, waits too.
#include "db/Database.h"

#include <QString>

#include <chrono>
#include <memory>

namespace testsupport {

class StallingProxy {
public:
    // Listens on 127.0.0.1, at a port of its own, and forwards every connection to the server
    // the connection string names (a Unix socket folder or a host).
    explicit StallingProxy(const QString& serverConnectionString);
    ~StallingProxy();
    StallingProxy(const StallingProxy&) = delete;
    StallingProxy& operator=(const StallingProxy&) = delete;

    // The server's settings with the proxy as its host.
    db::ConnectionSettings settings() const;
    // The number of connections forwarded so far (the first is number 0).
    int connections() const;

    // From now on no byte goes either way on any connection but the first `spared`, and new
    // connections wait unanswered, until release() or until `longest` has passed.
    void stall(int spared, std::chrono::milliseconds longest);
    void release();

private:
    struct Loop;
    std::unique_ptr<Loop> m_loop;
    db::ConnectionSettings m_server;
};

}  // namespace testsupport
