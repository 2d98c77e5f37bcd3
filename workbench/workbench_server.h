// The workbench's web server: bound to one address of this machine, every
// request checked by the guard before a route sees it, a fixed number of
// connections at once, and a stop that lets the requests under way finish.
#pragma once
#include <memory>
#include <string>

namespace tvk::workbench {

struct ServerSettings {
    std::string archive = "ALTOP";
    int lock_wait_ms = 5000;
    std::string bind = "127.0.0.1";
    // -1: the first free port from kDefaultPort up; 0: any free port.
    int port = -1;
    std::string token;  // "" : a new random one
    std::string key;    // the printed address's one-time key; "" : a new random one
    int read_timeout_seconds = 5;  // how long a client may take to send a request
};

constexpr int kDefaultPort = 8086;
constexpr int kPortsTried = 100;
// Bounds on what one client may take of the server.
constexpr size_t kMaxBodyBytes = 4 * 1024 * 1024;
constexpr int kMaxConnections = 64;
constexpr int kWriteTimeoutSeconds = 5, kKeepAliveSeconds = 2;
// Requests one connection may carry before the server closes it.
constexpr int kKeepAliveRequests = 1000;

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
    // Serves until Stop; the requests under way when it is called finish.
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tvk::workbench
