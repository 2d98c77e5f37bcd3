#include "workbench/gate.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "platform/files/file_descriptor.h"
#include "workbench/response_head.h"
#include "workbench/response_headers.h"

namespace tvk::workbench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadChunk = 64 * 1024;
// An answer's bytes held for a client that reads slowly; beyond them the
// server's worker waits for the client (within its own write timeout).
constexpr size_t kHeldAnswerBytes = 1024 * 1024;
// The largest head of an answer from the server behind.
constexpr size_t kAnswerHeadBytes = 64 * 1024;
// How often the deadlines are looked at.
constexpr auto kSweepEvery = std::chrono::milliseconds(50);
// A connection to the server refused because its queue is full is tried
// again so soon.
constexpr int kRetryMs = 2;
// A refused client's further bytes are read and dropped for so long before
// its connection closes, so that the refusal reaches it whole (closing
// with bytes unread would reset the connection).
constexpr auto kLinger = std::chrono::seconds(1);
// Connections the kernel holds before the gate accepts them: a page's
// parallel requests, several pages at once.
constexpr int kBacklog = 512;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr uint64_t kListenTag = ~uint64_t(0), kWakeTag = ~uint64_t(0) - 1;
// A connection to the server: its descriptor after this mark (a client's
// connection: twice its id, below it).
constexpr uint64_t kServerTag = uint64_t(1) << 62;
constexpr uint64_t kNobody = ~uint64_t(0);

const char* StatusText(int status) {
    switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Service Unavailable";
    }
}

int StatusOf(HeadState s) {
    switch (s) {
    case HeadState::HeadTooLarge: return 431;
    case HeadState::BodyTooLarge: return 413;
    default: return 400;
    }
}

// A refusal of the gate's own, as the server's refusals look.
std::string Refusal(int status, const std::string& reason, size_t& body_bytes) {
    const std::string body = nlohmann::json{{"error", reason}}.dump() + "\n";
    body_bytes = body.size();
    std::string a = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n";
    for (const auto& [name, value] : kResponseHeaders) ((((a += name) += ": ") += value) += "\r\n");
    a += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n";
    return a + body;
}

std::string Seconds(std::chrono::milliseconds t) {
    const long ms = long(t.count());
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

enum class Phase {
    Reading,    // the request is coming (or none yet on a kept connection)
    Queued,     // received whole, waiting for a worker of the server
    Answering,  // handed on; its answer going back to the client
    Lingering,  // the last answer sent; the client's bytes dropped until it closes
};

// Each socket is watched once, edge-triggered, for what it usually waits
// for (its bytes coming); the readiness the edges told is kept here, so
// that a request costs no change of the watch.  Writing is watched only
// after a send found the socket full.
constexpr uint32_t kReadEdges = EPOLLIN | EPOLLRDHUP | EPOLLET;
constexpr uint32_t kWriteEdges = kReadEdges | EPOLLOUT;

struct Connection {
    FileDescriptor client, server;
    Phase phase = Phase::Reading;
    std::string in;       // the client's bytes not yet handed on
    std::string request;  // the request for the server
    size_t request_sent = 0;
    std::string answer_head;  // the server's answer until its head is whole
    std::string out;          // bytes for the client
    size_t out_sent = 0;
    std::optional<size_t> body_left;  // the answer's body still to come; none: up to the end
    bool head_sent = false;           // the answer's head is in `out`
    bool server_done = false;
    bool close_after = false;
    bool started = false;  // a byte of the current request has come
    bool kept = false;     // a request was answered on it before
    bool continued = false;
    bool head_request = false;
    bool reused = false;         // the request went on a connection to the server kept from before
    bool retried = false;        // and went again on a new one
    bool server_closes = false;  // the server ends its connection after the answer
    // What the edges told and no read or send has used up yet.
    bool client_readable = false, server_readable = false;
    bool client_write_watched = false, server_write_watched = false;
    std::string method, path;  // for the log
    Clock::time_point began, deadline;
};

bool Receiving(const Connection& c) { return c.phase == Phase::Reading || c.phase == Phase::Lingering; }

}  // namespace

// What the gate's threads share: the port, and the server's workers, taken
// by whichever thread has a request for one.
struct Gate::Impl {
    const GateLimits limits;
    const std::string server_socket;
    RequestLog& log;
    FileDescriptor listener;
    int port = 0;
    // Connections to the server open, kept or working: each holds a worker.
    std::atomic<int> forwarded{0};
    std::atomic<int> open{0};  // clients' connections
    // Threads waiting for a worker: the others then close a kept
    // connection each to give its worker to them.
    std::atomic<int> starving{0};
    std::vector<std::unique_ptr<Loop>> loops;

    Impl(const GateLimits& l, std::string socket, RequestLog& lg)
        : limits(l), server_socket(std::move(socket)), log(lg) {}

    bool TakeWorker() {
        if (forwarded.fetch_add(1) < limits.forwarded) return true;
        forwarded.fetch_sub(1);
        return false;
    }
    void GiveBackWorker();
};

// One thread of the gate: its own watch, the connections it took, and the
// connections to the server it keeps.
struct Gate::Loop {
    Impl& shared;
    const GateLimits& limits;
    FileDescriptor epoll, wake;
    bool stopping = false;
    // Set by this thread when its queue waits for a worker: the thread that
    // gives one back wakes it.
    std::atomic<bool> starved{false};
    Clock::time_point stop_deadline;
    std::map<uint64_t, Connection> table;  // by id: the oldest first
    std::deque<uint64_t> queue;            // received whole, in order of arrival
    uint64_t next_id = 0;
    // Connections to the server kept open between requests (each holds a
    // worker, waiting), with when they were last used.
    std::map<int, std::pair<FileDescriptor, Clock::time_point>> idle_servers;
    // The connection each socket to the server is working for, by its
    // descriptor.
    std::vector<uint64_t> server_owner;
    std::vector<char> bytes = std::vector<char>(kReadChunk);

    explicit Loop(Impl& s)
        : shared(s), limits(s.limits), epoll(::epoll_create1(EPOLL_CLOEXEC)),
          wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        Watch(wake.get(), EPOLLIN, kWakeTag, EPOLL_CTL_ADD);
    }

    void Watch(int fd, uint32_t events, uint64_t tag, int op) const {
        epoll_event e{};
        e.events = events;
        e.data.u64 = tag;
        ::epoll_ctl(epoll.get(), op, fd, &e);
    }

    void Wake() const {
        const uint64_t one = 1;
        (void)!::write(wake.get(), &one, sizeof one);
    }

    void Own(int fd, uint64_t id) {
        if (size_t(fd) >= server_owner.size()) server_owner.resize(size_t(fd) + 64, kNobody);
        server_owner[size_t(fd)] = id;
    }
    void Disown(int fd) {
        if (fd >= 0 && size_t(fd) < server_owner.size()) server_owner[size_t(fd)] = kNobody;
    }

    void ReleaseServer(Connection& c) {
        Disown(c.server.get());
        c.server.Close();
        shared.GiveBackWorker();
    }

    void Close(uint64_t id) {
        const auto it = table.find(id);
        if (it == table.end()) return;
        if (it->second.server) ReleaseServer(it->second);
        table.erase(it);
        shared.open.fetch_sub(1);
    }

    // --- Taking connections ---------------------------------------------

    void Accept() {
        for (;;) {
            const int fd = ::accept4(shared.listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            FileDescriptor client(fd);
            if (shared.open.fetch_add(1) >= limits.connections && !EvictOne()) {
                shared.open.fetch_sub(1);
                continue;
            }
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            const uint64_t id = next_id++;
            Connection& c = table[id];
            c.client = std::move(client);
            c.began = Clock::now();
            c.deadline = c.began + limits.request;
            Watch(fd, kReadEdges, id * 2, EPOLL_CTL_ADD);
        }
    }

    // Closes the oldest connection of this thread whose request has not
    // come whole; false when every one is waiting for its answer.
    bool EvictOne() {
        for (auto& [id, c] : table)
            if (Receiving(c)) {
                Close(id);
                return true;
            }
        return false;
    }

    // --- Reading requests -------------------------------------------------

    void OnClient(uint64_t id, Connection& c, uint32_t events) {
        // A client gone while its request waits for its answer.
        if ((events & EPOLLERR) || ((events & EPOLLHUP) && !Receiving(c))) return Close(id);
        if (events & (EPOLLIN | EPOLLHUP | EPOLLRDHUP)) c.client_readable = true;
        if ((events & EPOLLOUT) && !WriteClient(id, c)) return;
        ReadClient(id, c);
    }

    // Reads what the edges told has come, while a request is awaited; false
    // when the connection is gone.
    bool ReadClient(uint64_t id, Connection& c) {
        while (c.client_readable && Receiving(c)) {
            const ssize_t n = ::recv(c.client.get(), bytes.data(), bytes.size(), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                c.client_readable = false;
                break;
            }
            if (n <= 0) return Close(id), false;
            // A short read took all there was; the next bytes bring a new edge.
            if (size_t(n) < bytes.size()) c.client_readable = false;
            if (c.phase == Phase::Lingering) continue;
            if (!c.started) {
                c.started = true;
                c.began = Clock::now();
                if (c.kept) c.deadline = c.began + limits.request;
            }
            c.in.append(bytes.data(), size_t(n));
            TakeRequest(id, c);
            if (!table.count(id)) return false;
        }
        return true;
    }

    // The request at the start of the client's bytes, once it is whole.
    void TakeRequest(uint64_t id, Connection& c) {
        if (c.in.empty()) return;
        const Clock::time_point now = Clock::now();
        RequestHead h = ReadRequestHead(c.in, limits.sizes, kReceivedHeader, RequestLog::Stamp(now));
        if (h.state == HeadState::Incomplete) return;
        c.method = std::move(h.method);
        c.path = std::move(h.path);
        if (h.state != HeadState::Whole) return Refuse(id, c, StatusOf(h.state), h.reason);
        if (c.in.size() < h.head_bytes + h.body_bytes) {
            if (h.expects_continue && !c.continued) {
                c.continued = true;
                c.out += kContinue;
                WriteClient(id, c);
            }
            return;
        }
        c.request = std::move(h.forwarded);
        c.request.append(c.in, h.head_bytes, h.body_bytes);
        c.in.erase(0, h.head_bytes + h.body_bytes);
        c.request_sent = 0;
        c.close_after = h.close_after || stopping;
        c.head_request = c.method == "HEAD";
        c.phase = Phase::Queued;
        c.deadline = Clock::time_point::max();
        queue.push_back(id);
    }

    // An answer of the gate's own; the connection ends after it.
    void Refuse(uint64_t id, Connection& c, int status, const std::string& reason) {
        size_t body_bytes = 0;
        c.out += Refusal(status, reason, body_bytes);
        shared.log.Request(c.method, c.path, status, body_bytes, Clock::now() - c.began);
        c.server_done = c.head_sent = c.close_after = true;
        c.phase = Phase::Answering;
        c.deadline = Clock::now() + limits.answer;
        WriteClient(id, c);
    }

    // --- Handing requests on ----------------------------------------------

    // Waiting for a worker: the other threads are woken to give up a kept
    // connection to the server.
    void Starve() {
        if (starved.exchange(true)) return;
        shared.starving.fetch_add(1);
        for (const auto& loop : shared.loops)
            if (loop.get() != this) loop->Wake();
    }
    void Fed() {
        if (starved.exchange(false)) shared.starving.fetch_sub(1);
    }

    void Dispatch() {
        while (!queue.empty()) {
            const uint64_t id = queue.front();
            const auto it = table.find(id);
            if (it == table.end() || it->second.phase != Phase::Queued) {
                queue.pop_front();
                continue;
            }
            Connection& c = it->second;
            // A kept connection holds its worker already; a new one needs one.
            c.reused = !idle_servers.empty();
            if (!c.reused && !shared.TakeWorker()) {
                Starve();
                // A worker given back meanwhile would find this thread not
                // yet starved: it is asked for once more.
                if (!shared.TakeWorker()) return;
            }
            FileDescriptor fd = c.reused ? TakeIdleServer()
                                         : FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            if (!c.reused && !ConnectServer(fd)) {
                shared.GiveBackWorker();
                if (errno == EAGAIN) {
                    retry = true;
                    return;
                }
                queue.pop_front();
                Refuse(id, c, 503, "the server is not taking requests");
                continue;
            }
            queue.pop_front();
            c.server = std::move(fd);
            c.phase = Phase::Answering;
            c.deadline = Clock::time_point::max();
            c.server_readable = false;
            Own(c.server.get(), id);
            if (!c.reused) {
                c.server_write_watched = false;
                Watch(c.server.get(), kReadEdges, kServerTag + uint64_t(c.server.get()), EPOLL_CTL_ADD);
            }
            WriteServer(id, c);
        }
        Fed();
    }
    bool retry = false;

    // Another thread waits for a worker: a kept connection of this one's,
    // the longest unused, is closed for it.
    void GiveToStarving() {
        if (shared.starving.load() == 0 || starved.load() || idle_servers.empty()) return;
        auto oldest = idle_servers.begin();
        for (auto it = idle_servers.begin(); it != idle_servers.end(); ++it)
            if (it->second.second < oldest->second.second) oldest = it;
        DropIdle(oldest->first);
    }

    bool ConnectServer(const FileDescriptor& fd) const {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, shared.server_socket.c_str(), sizeof a.sun_path - 1);
        return ::connect(fd.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 || errno == EINPROGRESS;
    }

    // The connection to the server used last (its worker the most likely
    // to be awake).
    FileDescriptor TakeIdleServer() {
        auto newest = idle_servers.begin();
        for (auto it = idle_servers.begin(); it != idle_servers.end(); ++it)
            if (it->second.second > newest->second.second) newest = it;
        FileDescriptor fd = std::move(newest->second.first);
        idle_servers.erase(newest);
        return fd;
    }

    // The answer has come whole on a connection the server keeps open: it
    // waits for the next request, its worker kept with it.
    void KeepServer(Connection& c) {
        const int fd = c.server.get();
        Disown(fd);
        idle_servers[fd] = {std::move(c.server), Clock::now()};
        c.server_done = true;
    }

    void OnServer(int fd, uint32_t events) {
        if (idle_servers.count(fd)) {
            // A kept connection to the server has ended.
            if (events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)) DropIdle(fd);
            return;
        }
        if (fd < 0 || size_t(fd) >= server_owner.size() || server_owner[size_t(fd)] == kNobody) return;
        const uint64_t id = server_owner[size_t(fd)];
        const auto it = table.find(id);
        if (it == table.end()) return;
        Connection& c = it->second;
        if (events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)) c.server_readable = true;
        if ((events & EPOLLOUT) && c.request_sent < c.request.size()) WriteServer(id, c);
        else if (c.server_readable) ReadServer(id, c);
    }

    void DropIdle(int fd) {
        const auto it = idle_servers.find(fd);
        if (it == idle_servers.end()) return;
        idle_servers.erase(it);
        shared.GiveBackWorker();
    }

    void WriteServer(uint64_t id, Connection& c) {
        while (c.request_sent < c.request.size()) {
            const ssize_t n = ::send(c.server.get(), c.request.data() + c.request_sent, c.request.size() - c.request_sent,
                                     MSG_NOSIGNAL);
            if (n < 0 && errno == EAGAIN) {
                if (!c.server_write_watched) {
                    c.server_write_watched = true;
                    Watch(c.server.get(), kWriteEdges, kServerTag + uint64_t(c.server.get()), EPOLL_CTL_MOD);
                }
                return;
            }
            if (n < 0) return ServerEnded(id, c);
            c.request_sent += size_t(n);
        }
        if (c.server_readable) ReadServer(id, c);
    }

    // The answer's bytes, while the client takes them.
    void ReadServer(uint64_t id, Connection& c) {
        while (c.server && c.server_readable && c.out.size() - c.out_sent < kHeldAnswerBytes) {
            const ssize_t n = ::recv(c.server.get(), bytes.data(), bytes.size(), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                c.server_readable = false;
                return;
            }
            if (n <= 0) return ServerEnded(id, c);
            if (size_t(n) < bytes.size()) c.server_readable = false;
            const std::string_view got(bytes.data(), size_t(n));
            if (!c.head_sent) {
                c.answer_head.append(got);
                const auto r = ReadResponseHead(c.answer_head, c.head_request, c.close_after);
                if (!r && c.answer_head.size() <= kAnswerHeadBytes) continue;
                if (!r || r->status == 0) return ServerEnded(id, c);
                c.out += r->forwarded;
                c.body_left = r->body_bytes;
                c.close_after |= !r->body_bytes;
                c.server_closes = r->server_closes || !r->body_bytes;
                c.head_sent = true;
                c.request.clear();
                c.request_sent = 0;
                c.deadline = Clock::now() + limits.answer;
                AppendBody(c, std::string_view(c.answer_head).substr(r->head_bytes));
                c.answer_head.clear();
            } else {
                AppendBody(c, got);
            }
            if (c.body_left == size_t(0) && !c.server_closes) KeepServer(c);
            if (!WriteClient(id, c)) return;
        }
    }

    static void AppendBody(Connection& c, std::string_view bytes) {
        if (c.body_left) {
            bytes = bytes.substr(0, *c.body_left);
            *c.body_left -= bytes.size();
        }
        c.out += bytes;
    }

    // The server has closed its side: the answer is whole, or there was
    // none (then the client is told so), or it was cut short (then the
    // client's connection ends too, which tells it).
    void ServerEnded(uint64_t id, Connection& c) {
        ReleaseServer(c);
        // A kept connection the server closed as the request went on it:
        // the request goes again, once, on a new one.
        if (!c.head_sent && c.reused && !c.retried && c.answer_head.empty()) {
            c.retried = true;
            c.request_sent = 0;
            c.phase = Phase::Queued;
            queue.push_front(id);
            return;
        }
        c.server_done = true;
        if (!c.head_sent) return Refuse(id, c, 503, "the server gave no answer");
        if (c.body_left.value_or(0) > 0) c.close_after = true;
        WriteClient(id, c);
    }

    // --- Answering ----------------------------------------------------------

    // False when the connection is gone.
    bool WriteClient(uint64_t id, Connection& c) {
        while (c.out_sent < c.out.size()) {
            const ssize_t n = ::send(c.client.get(), c.out.data() + c.out_sent, c.out.size() - c.out_sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EAGAIN) {
                if (!c.client_write_watched) {
                    c.client_write_watched = true;
                    Watch(c.client.get(), kWriteEdges, id * 2, EPOLL_CTL_MOD);
                }
                break;
            }
            if (n < 0) return Close(id), false;
            c.out_sent += size_t(n);
        }
        if (c.out_sent == c.out.size()) {
            c.out.clear();
            c.out_sent = 0;
            if (c.phase == Phase::Answering && c.server_done) return Finish(id, c);
        } else if (c.out_sent > kHeldAnswerBytes) {
            c.out.erase(0, c.out_sent);
            c.out_sent = 0;
        }
        return true;
    }

    // The answer is delivered: the connection waits for the next request
    // (perhaps come already), or ends.
    bool Finish(uint64_t id, Connection& c) {
        if (c.close_after) {
            ::shutdown(c.client.get(), SHUT_WR);
            c.phase = Phase::Lingering;
            c.in.clear();
            c.deadline = Clock::now() + kLinger;
            return ReadClient(id, c);
        }
        c.phase = Phase::Reading;
        c.head_sent = c.server_done = c.started = c.continued = c.retried = c.server_closes = false;
        c.body_left.reset();
        c.kept = true;
        c.deadline = Clock::now() + limits.idle;
        if (!c.in.empty()) {
            c.started = true;
            c.began = Clock::now();
            c.deadline = c.began + limits.request;
        }
        TakeRequest(id, c);
        return table.count(id) > 0 && ReadClient(id, c);
    }

    // --- Deadlines and the stop --------------------------------------------

    void Sweep() {
        const Clock::time_point now = Clock::now();
        std::vector<uint64_t> late;
        for (const auto& [id, c] : table)
            if (now >= c.deadline) late.push_back(id);
        // Kept connections to the server unused for a while are closed, well
        // before the server's own wait for a next request ends.
        std::vector<int> unused;
        for (const auto& [fd, kept] : idle_servers)
            if (now - kept.second >= limits.idle / 2) unused.push_back(fd);
        for (const int fd : unused) DropIdle(fd);
        for (const uint64_t id : late) {
            const auto it = table.find(id);
            if (it == table.end()) continue;
            Connection& c = it->second;
            if (c.phase == Phase::Reading && c.started)
                Refuse(id, c, 408, "the request did not come whole within " + Seconds(limits.request));
            else
                Close(id);
        }
    }

    void BeginStop() {
        stopping = true;
        stop_deadline = Clock::now() + limits.grace;
        if (shared.listener) {
            ::epoll_ctl(epoll.get(), EPOLL_CTL_DEL, shared.listener.get(), nullptr);
            // No thread takes a connection from now on: the port refuses them.
            ::shutdown(shared.listener.get(), SHUT_RDWR);
        }
        // A request whose last bytes have come already is answered; the
        // others are dropped.
        std::vector<uint64_t> ids;
        for (const auto& [id, c] : table) ids.push_back(id);
        for (const uint64_t id : ids) {
            auto it = table.find(id);
            if (it == table.end()) continue;
            if (it->second.phase == Phase::Reading) {
                it->second.client_readable = true;
                if (!ReadClient(id, it->second)) continue;
            }
            it = table.find(id);
            if (it == table.end()) continue;
            Connection& c = it->second;
            if (Receiving(c))
                Close(id);
            else
                c.close_after = true;
        }
    }

    void OnEvent(const epoll_event& e) {
        if (e.data.u64 == kListenTag) return Accept();
        if (e.data.u64 == kWakeTag) {
            uint64_t count;
            (void)!::read(wake.get(), &count, sizeof count);
            if (stop_asked.load() && !stopping) BeginStop();
            return;
        }
        if (e.data.u64 >= kServerTag) return OnServer(int(e.data.u64 - kServerTag), e.events);
        const uint64_t id = e.data.u64 / 2;
        const auto it = table.find(id);
        if (it != table.end()) OnClient(id, it->second, e.events);
    }
    std::atomic<bool> stop_asked{false};

    void Run() {
        // Level-triggered and exclusive: one thread is woken for a new
        // connection, and a connection left for later is told again.
        if (shared.listener && !stop_asked.load())
            Watch(shared.listener.get(), EPOLLIN | EPOLLEXCLUSIVE, kListenTag, EPOLL_CTL_ADD);
        if (stop_asked.load()) BeginStop();
        std::vector<epoll_event> events(256);
        Clock::time_point next_sweep = Clock::now() + kSweepEvery;
        for (;;) {
            if (stopping && (table.empty() || Clock::now() >= stop_deadline)) break;
            const int timeout = retry ? kRetryMs : int(kSweepEvery.count());
            retry = false;
            const int n = ::epoll_wait(epoll.get(), events.data(), int(events.size()), timeout);
            for (int i = 0; i < n; ++i) OnEvent(events[size_t(i)]);
            Dispatch();
            GiveToStarving();
            if (Clock::now() >= next_sweep) {
                Sweep();
                next_sweep = Clock::now() + kSweepEvery;
            }
        }
        while (!table.empty()) Close(table.begin()->first);
        queue.clear();
        while (!idle_servers.empty()) DropIdle(idle_servers.begin()->first);
    }
};

void Gate::Impl::GiveBackWorker() {
    forwarded.fetch_sub(1);
    for (const auto& loop : loops)
        if (loop->starved.load()) {
            loop->Wake();
            return;
        }
}

Gate::Gate(const GateLimits& limits, std::string server_socket, RequestLog& log)
    : impl_(std::make_unique<Impl>(limits, std::move(server_socket), log)) {
    for (int i = 0; i < std::max(1, limits.threads); ++i) impl_->loops.push_back(std::make_unique<Loop>(*impl_));
}
Gate::~Gate() = default;

bool Gate::Listen(const std::string& address, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int e = ::getaddrinfo(address.empty() ? nullptr : address.c_str(), service.c_str(), &hints, &found)) {
        error = "cannot listen on " + address + ": " + ::gai_strerror(e);
        return false;
    }
    int why = 0;
    for (const addrinfo* a = found; a && !impl_->listener; a = a->ai_next) {
        FileDescriptor fd(::socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        const int on = 1;
        ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (fd && ::bind(fd.get(), a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd.get(), kBacklog) == 0)
            impl_->listener = std::move(fd);
        else
            why = errno;
    }
    ::freeaddrinfo(found);
    if (!impl_->listener) {
        error = "cannot listen on " + address + " port " + service + ": " + std::generic_category().message(why);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(impl_->listener.get(), reinterpret_cast<sockaddr*>(&bound), &length);
    impl_->port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                    : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return true;
}

int Gate::port() const { return impl_->port; }

void Gate::Run() {
    std::vector<std::thread> others;
    for (size_t i = 1; i < impl_->loops.size(); ++i) others.emplace_back([this, i] { impl_->loops[i]->Run(); });
    impl_->loops.front()->Run();
    for (std::thread& t : others) t.join();
}

void Gate::Stop() {
    for (const auto& loop : impl_->loops) {
        loop->stop_asked.store(true);
        loop->Wake();
    }
}

}  // namespace tvk::workbench
