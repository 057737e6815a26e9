/*
 * Forwards TCP connections to a server from one background thread, which waits in poll on a wake
 * pipe, the listening socket and the connection pairs. stall(), release() and the destructor run
 * on other threads: they change flags under the mutex and then write to the pipe, so that the
 * thread wakes and builds its poll set anew. A stall works by leaving descriptors out of that set,
 * so nothing is read, written or closed for them. The pairs belong to the thread until the
 * destructor has joined it.
 */
#include "support/StallingProxy.h"

#include <QByteArray>
#include <QDir>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

void setNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// A blocking connection to the server, made non-blocking once it stands; -1 when it fails.
int connectToServer(const db::ConnectionSettings& server)
{
    const int port = server.port > 0 ? server.port : 5432;
    int fd = -1;
    // A host that begins with a slash is a folder of Unix sockets: /tmp with port 5433 gives
    // /tmp/.s.PGSQL.5433.
    if (server.host.startsWith(u'/')) {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QDir(server.host).filePath(QStringLiteral(".s.PGSQL.%1").arg(port)).toLocal8Bit();
        // A path that exactly fills sun_path is refused too, since a zero from the cleared array
        // must end the string.
        if (size_t(path.size()) >= sizeof address.sun_path)
            return -1;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            fd = -1;
        }
    } else {
        addrinfo hints {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const QByteArray host = (server.host.isEmpty() ? QStringLiteral("localhost") : server.host).toLocal8Bit();
        if (getaddrinfo(host.constData(), std::to_string(port).c_str(), &hints, &found) != 0)
            return -1;
        for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
            fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
            if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
                close(fd);
                fd = -1;
            }
        }
        freeaddrinfo(found);
    }
    if (fd >= 0)
        setNonBlocking(fd);
    return fd;
}

}  // namespace

struct StallingProxy::Loop {
    // One way of a connection: what was read from `from` and not yet written to `to`.
    struct Way {
        int from;
        int to;
        std::string waiting;
    };
    struct Pair {
        int number;
        Way ways[2];
        bool closed = false;
    };

    db::ConnectionSettings server;
    int listener = -1;
    int port = 0;
    int wake[2] = {-1, -1};
    std::thread thread;

    std::mutex mutex;
    bool quit = false;
    bool stalled = false;
    int spared = 0;
    std::chrono::steady_clock::time_point stallEnds;
    std::atomic<int> accepted {0};
    std::vector<Pair> pairs;  // the loop's own

    void poke()
    {
        const char c = 0;
        [[maybe_unused]] const auto n = ::write(wake[1], &c, 1);
    }

    // Both ways name the same two descriptors in opposite roles, so closing the ends of the first
    // closes the pair. The entry stays in pairs, marked, because the running round still finds
    // pairs by index.
    void closePair(Pair& p)
    {
        close(p.ways[0].from);
        close(p.ways[0].to);
        p.closed = true;
    }

    // Reads what a way's source has when nothing waits to be written, then writes what it can:
    // false once either end is closed.
    static bool pass(Way& way)
    {
        // Reading only when nothing waits bounds the buffer at 65536 bytes a way and leaves the
        // rest to the sockets, so a slow receiver slows the sender.
        if (way.waiting.empty()) {
            char buffer[65536];
            const ssize_t n = ::read(way.from, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return false;
            if (n > 0)
                way.waiting.assign(buffer, size_t(n));
        }
        if (!way.waiting.empty()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE,
            // which by default ends the process. After a partial send the rest is kept: of 1000
            // bytes with 600 sent, 400 wait for the next POLLOUT.
            const ssize_t n = ::send(way.to, way.waiting.data(), way.waiting.size(), MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (n > 0)
                way.waiting.erase(0, size_t(n));
        }
        return true;
    }

    void run()
    {
        for (;;) {
            bool stall;
            int sparedNow;
            int timeout = -1;
            {
                // The flags are copied so that one round works with one state and the mutex is
                // free during poll; otherwise stall() and release() would block.
                std::lock_guard lock(mutex);
                if (quit)
                    break;
                if (stalled && std::chrono::steady_clock::now() >= stallEnds)
                    stalled = false;
                stall = stalled;
                sparedNow = spared;
                // poll waits for the time left, and the next round then ends the stall by itself.
                // The wait is at least 1 ms, because 0.4 ms left would round to 0 and spin, and a
                // negative value would wait without limit.
                if (stall)
                    timeout = int(std::max<long long>(
                        1, std::chrono::duration_cast<std::chrono::milliseconds>(stallEnds - std::chrono::steady_clock::now()).count()));
            }
            std::vector<pollfd> fds;
            std::vector<std::pair<size_t, int>> owners;  // pair index and way of each fd after the first two
            fds.push_back({wake[0], POLLIN, 0});
            // During a stall the listener stays in the set with no events asked for, which keeps
            // the indices fixed: 0 is the pipe, 1 the listener, and entry k belongs to owners[k -
            // 2].
            fds.push_back({listener, short(stall ? 0 : POLLIN), 0});
            for (size_t i = 0; i < pairs.size(); ++i) {
                Pair& p = pairs[i];
                // With two spared, pairs 0 and 1 go on and pair 2 is left out.
                if (p.closed || (stall && p.number >= sparedNow))
                    continue;
                for (int w = 0; w < 2; ++w) {
                    Way& way = p.ways[w];
                    // A way with bytes waiting waits to write them; otherwise it waits to read.
                    fds.push_back({way.waiting.empty() ? way.from : way.to, short(way.waiting.empty() ? POLLIN : POLLOUT), 0});
                    owners.emplace_back(i, w);
                }
            }
            if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
                break;
            if (fds[0].revents) {
                char drained[64];
                // This loop ends because the read end is non-blocking; several pokes may be
                // drained at once and cost one round.
                while (::read(wake[0], drained, sizeof drained) > 0) {
                }
            }
            if (fds[1].revents & POLLIN) {
                const int client = ::accept(listener, nullptr, nullptr);
                if (client >= 0) {
                    const int upstream = connectToServer(server);
                    if (upstream < 0) {
                        close(client);
                    } else {
                        setNonBlocking(client);
                        Pair p;
                        // Numbered only once the server is reached, so a failed connection uses up
                        // no number.
                        p.number = accepted++;
                        p.ways[0] = {client, upstream, {}};
                        p.ways[1] = {upstream, client, {}};
                        pairs.push_back(std::move(p));
                    }
                }
            }
            for (size_t k = 2; k < fds.size(); ++k) {
                if (!fds[k].revents)
                    continue;
                Pair& p = pairs[owners[k - 2].first];
                // The pair's other way may have closed it earlier in this loop, and its
                // descriptors are then gone.
                if (p.closed)
                    continue;
                if (!pass(p.ways[owners[k - 2].second]))
                    closePair(p);
            }
            std::erase_if(pairs, [](const Pair& p) { return p.closed; });
        }
    }
};

StallingProxy::StallingProxy(const QString& serverConnectionString)
    : m_loop(std::make_unique<Loop>()), m_server(db::parseConnectionString(serverConnectionString))
{
    Loop& loop = *m_loop;
    loop.server = m_server;
    if (::pipe(loop.wake) != 0)
        throw std::runtime_error("pipe");
    setNonBlocking(loop.wake[0]);
    loop.listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still 0, so the system picks a free one and getsockname tells
    // which.
    if (loop.listener < 0 || ::bind(loop.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(loop.listener, 64) != 0 || getsockname(loop.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the proxy cannot listen");
    loop.port = ntohs(address.sin_port);
    // Started last, when the fields it reads are set. The reference stays good because the Loop
    // lives on the heap.
    loop.thread = std::thread([&loop] { loop.run(); });
}

StallingProxy::~StallingProxy()
{
    {
        std::lock_guard lock(m_loop->mutex);
        m_loop->quit = true;
    }
    m_loop->poke();
    m_loop->thread.join();
    // Only after the join may this thread touch the pairs and close the descriptors that poll was
    // using.
    for (Loop::Pair& p : m_loop->pairs)
        if (!p.closed)
            m_loop->closePair(p);
    close(m_loop->listener);
    close(m_loop->wake[0]);
    close(m_loop->wake[1]);
}

db::ConnectionSettings StallingProxy::settings() const
{
    db::ConnectionSettings s = m_server;
    s.host = QStringLiteral("127.0.0.1");
    s.port = m_loop->port;
    return s;
}

int StallingProxy::connections() const
{
    return m_loop->accepted.load();
}

void StallingProxy::stall(int spared, std::chrono::milliseconds longest)
{
    {
        std::lock_guard lock(m_loop->mutex);
        m_loop->stalled = true;
        m_loop->spared = spared;
        m_loop->stallEnds = std::chrono::steady_clock::now() + longest;
    }
    m_loop->poke();
}

void StallingProxy::release()
{
    {
        std::lock_guard lock(m_loop->mutex);
        // Bytes held back stayed in the sockets or in a way's waiting text, so they flow on in
        // order.
        m_loop->stalled = false;
    }
    m_loop->poke();
}

}  // namespace testsupport
