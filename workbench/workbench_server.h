// The workbench's web server: bound to one address of this machine, each
// request read whole by the gate before the server's workers see it, every
// request checked by the guard before a route sees it, and a stop that
// lets the requests received whole finish within a grace.
#pragma once
#include <memory>
#include <ostream>
#include <string>

#include "service/messages.h"

namespace tvk::workbench {

struct ServerSettings {
    std::string archive = "ALTOP";
    int lock_wait_ms = 5000;
    std::string bind = "127.0.0.1";
    // -1: the first free port from kDefaultPort up; 0: any free port.
    int port = -1;
    std::string token;  // "" : a new random one
    std::string key;    // the printed address's one-time key; "" : a new random one
    int read_timeout_seconds = 5;  // how long a client may take to send a request, head and body
    // The log of requests and failures; none when null.  The request lines
    // only with `log_requests`.
    std::ostream* log = nullptr;
    bool log_requests = true;
};

constexpr int kDefaultPort = 8086;
constexpr int kPortsTried = 100;
// Bounds on what one client may take of the server.
constexpr size_t kMaxHeadBytes = 8 * 1024;
constexpr size_t kMaxBodyBytes = service::kImportFileBytes;  // the largest body: an uploaded import file
// Open connections at once; a new one beyond takes the place of the oldest
// whose request has not come whole.
constexpr int kMaxConnections = 256;
// Requests worked on at once; the others received whole wait their turn,
// in the order they came.
constexpr int kWorkers = 64;
// The gate's threads: the sockets' own work for the clients (each send on
// loopback carries the receiver's side too) shared among a few, so that
// one thread's time is no limit on the requests served a second.
constexpr int kGateThreads = 4;
// An answer's handing over; an open connection's wait for its next request.
constexpr int kWriteTimeoutSeconds = 5, kKeepAliveSeconds = 2;
// At a stop, how long the requests received whole have to be answered.
constexpr int kStopGraceSeconds = 3;

// True for an address of this machine only (127.0.0.0/8, ::1, localhost).
bool IsLoopback(const std::string& address);
// True for the addresses that listen on every interface (0.0.0.0, ::).
bool IsWildcard(const std::string& address);

class WorkbenchServer {
public:
    explicit WorkbenchServer(ServerSettings settings);
    ~WorkbenchServer();
    WorkbenchServer(const WorkbenchServer&) = delete;
    WorkbenchServer& operator=(const WorkbenchServer&) = delete;

    // Binds the address and port; false with the reason.
    bool Bind(std::string& error);
    int port() const;
    const std::string& token() const;
    // The address to open: the one-time key in its fragment, which the
    // browser never sends; the page's script trades it for the token.
    std::string Address() const;
    // Serves until Stop; the requests received whole when it is called are
    // answered within the grace, the others dropped.
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tvk::workbench
