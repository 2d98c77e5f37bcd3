#include "workbench/workbench_server.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <optional>
#include <thread>

#include "workbench/access_token.h"
#include "workbench/command_bridge.h"
#include "workbench/connection_limit.h"
#include "workbench/request_guard.h"
#include "workbench/routes.h"

namespace tvk::workbench {

namespace {

std::string HostPart(const std::string& address) {
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

// The library's server, with a longer queue of connections not yet
// accepted than the library's own 5: a burst of clients (a page's
// parallel requests, several pages at once) would otherwise be turned away
// by the kernel and wait for its retransmission, a second or more.
class Server : public httplib::Server {
public:
    void WidenBacklog() {
        if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, kBacklog);
    }
    // A port bound but never served is given back (the library lets go of
    // it only at the end of serving).
    ~Server() override {
        if (!is_running() && svr_sock_ != INVALID_SOCKET) ::close(svr_sock_.exchange(INVALID_SOCKET));
    }

private:
    static constexpr int kBacklog = 256;
};

}  // namespace

bool IsWildcard(const std::string& address) { return address == "0.0.0.0" || address == "::" || address.empty(); }

bool IsLoopback(const std::string& address) {
    if (address == "localhost" || address == "::1") return true;
    in_addr a{};
    return ::inet_pton(AF_INET, address.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

struct WorkbenchServer::Impl {
    ServerSettings settings;
    CommandBridge bridge;
    GuardSettings guard;
    std::optional<KeyExchange> key;  // drawn with the token, at Bind
    Server server;
    int port = 0;
    std::atomic<bool> stop_asked{false}, started{false}, finished{false};

    explicit Impl(ServerSettings s) : settings(std::move(s)), bridge(settings.archive, settings.lock_wait_ms) {}

    httplib::Server::HandlerResponse Admit(const httplib::Request& req, httplib::Response& res) {
        const RequestFacts facts{req.method,
                                 ResourceOf(req.method, req.path),
                                 req.get_header_value("Host"),
                                 req.get_header_value("Origin"),
                                 req.get_header_value("Authorization"),
                                 req.get_header_value("X-Tarvek-Token")};
        const GuardAnswer a = CheckRequest(guard, facts);
        if (a.allowed) return httplib::Server::HandlerResponse::Unhandled;
        if (a.status == 401) res.set_header("WWW-Authenticate", "Bearer");
        // A page asked for by a person is told so in words; a script
        // gets the usual JSON.
        if (facts.resource == Resource::Page) {
            res.status = a.status;
            res.set_content("Forbidden: " + a.reason + ".\n", "text/plain; charset=utf-8");
        } else {
            SendError(res, a.status, a.reason);
        }
        return httplib::Server::HandlerResponse::Handled;
    }

    void Setup() {
        server.new_task_queue = [] { return new ConnectionLimit(kMaxConnections); };
        server.set_payload_max_length(kMaxBodyBytes);
        server.set_read_timeout(settings.read_timeout_seconds, 0);
        server.set_write_timeout(kWriteTimeoutSeconds, 0);
        server.set_keep_alive_timeout(kKeepAliveSeconds);
        server.set_keep_alive_max_count(kKeepAliveRequests);
        // A response goes out as its headers and its body: without this the
        // body would wait for the client to acknowledge the headers.
        server.set_tcp_nodelay(true);
        // The port is this server's alone: the library's default would
        // also let another server of the same user share it, and the
        // kernel would hand each of them part of the connections.
        server.set_socket_options([](socket_t sock) {
            const int on = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
        server.set_default_headers({
            {"Content-Security-Policy", "default-src 'self'"},
            {"X-Content-Type-Options", "nosniff"},
            {"X-Frame-Options", "DENY"},
            {"Referrer-Policy", "no-referrer"},
            {"Cache-Control", "no-store"},
        });
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            return Admit(req, res);
        });
        AddApiRoutes(server, bridge);
        AddSessionRoute(server, *key);
        AddPageRoutes(server);
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return;
            const std::string text = res.status == 413   ? "the request is larger than the server takes"
                                     : res.status == 404 ? "not found"
                                                         : "the request cannot be served";
            SendError(res, res.status, text);
        });
        server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            SendError(res, 500, "the server failed on this request");
        });
    }
};

WorkbenchServer::WorkbenchServer(ServerSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}
WorkbenchServer::~WorkbenchServer() = default;

bool WorkbenchServer::Bind(std::string& error) {
    Impl& m = *impl_;
    if (m.settings.token.empty()) {
        if (const std::error_code e = NewAccessToken(m.settings.token)) {
            error = "no random access token: " + e.message();
            return false;
        }
    }
    if (m.settings.key.empty()) {
        if (const std::error_code e = NewAccessToken(m.settings.key)) {
            error = "no random key: " + e.message();
            return false;
        }
    }
    m.guard.token = m.settings.token;
    m.key.emplace(m.settings.key, m.settings.token);
    m.Setup();
    if (m.settings.bind.find(':') != std::string::npos) m.server.set_address_family(AF_INET6);
    if (m.settings.port == 0) {
        m.port = m.server.bind_to_any_port(m.settings.bind);
    } else if (m.settings.port > 0) {
        m.port = m.server.bind_to_port(m.settings.bind, m.settings.port) ? m.settings.port : -1;
    } else {
        m.port = -1;
        for (int p = kDefaultPort; p < kDefaultPort + kPortsTried && m.port < 0; ++p)
            if (m.server.bind_to_port(m.settings.bind, p)) m.port = p;
    }
    if (m.port <= 0) {
        error = m.settings.port < 0 ? "no free port from " + std::to_string(kDefaultPort) + " to " +
                                          std::to_string(kDefaultPort + kPortsTried - 1) + " on " + m.settings.bind
                                    : "cannot listen on " + m.settings.bind + " port " + std::to_string(m.settings.port);
        return false;
    }
    m.server.WidenBacklog();
    std::string port = ":";
    port += std::to_string(m.port);
    m.guard.hosts = {HostPart(m.settings.bind) + port};
    if (IsLoopback(m.settings.bind)) m.guard.hosts.push_back("localhost" + port);
    // Listening on every address, the server cannot know the names it is
    // reached by: any name with its port passes, the token still needed.
    if (IsWildcard(m.settings.bind)) m.guard.any_host_port = port;
    return true;
}

int WorkbenchServer::port() const { return impl_->port; }
const std::string& WorkbenchServer::token() const { return impl_->guard.token; }

std::string WorkbenchServer::Address() const {
    return "http://" + impl_->guard.hosts.front() + "/#key=" + impl_->key->key();
}

void WorkbenchServer::Run() {
    impl_->started = true;
    if (!impl_->stop_asked) impl_->server.listen_after_bind();
    impl_->finished = true;
}

// A stop asked while Run is only starting waits until the server listens,
// so that it is never lost.
void WorkbenchServer::Stop() {
    Impl& m = *impl_;
    m.stop_asked = true;
    while (m.started && !m.finished && !m.server.is_running()) std::this_thread::yield();
    m.server.stop();
}

}  // namespace tvk::workbench
