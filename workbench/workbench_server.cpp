#include "workbench/workbench_server.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "workbench/access_token.h"
#include "workbench/design_desk.h"
#include "workbench/connection_limit.h"
#include "workbench/fit_routes.h"
#include "workbench/gate.h"
#include "workbench/request_guard.h"
#include "workbench/request_log.h"
#include "workbench/response_headers.h"
#include "workbench/routes.h"
#include "workbench/serve_folder.h"

namespace tvk::workbench {

namespace {

std::string HostPart(const std::string& address) {
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

// Requests the server takes on one connection from the gate before it
// ends it (the gate opens another).
constexpr size_t kRequestsOnAKeptConnection = 100000;

// The text of what a route threw.
std::string WhatOf(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
}

GateLimits GateLimitsOf(const ServerSettings& s) {
    using std::chrono::seconds;
    return {seconds(s.read_timeout_seconds),    seconds(kKeepAliveSeconds), seconds(kWriteTimeoutSeconds),
            seconds(kStopGraceSeconds),         {kMaxHeadBytes, kMaxBodyBytes},
            kMaxConnections,                    kWorkers,
            kGateThreads};
}

}  // namespace

bool IsWildcard(const std::string& address) { return address == "0.0.0.0" || address == "::" || address.empty(); }

bool IsLoopback(const std::string& address) {
    if (address == "localhost" || address == "::1") return true;
    in_addr a{};
    return ::inet_pton(AF_INET, address.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

struct WorkbenchServer::Impl {
    ServerSettings settings;
    DesignDesk desk;
    GuardSettings guard;
    std::optional<KeyExchange> key;  // drawn with the token, at Bind
    RequestLog log;
    // The server behind the gate, on a socket of the private folder; its
    // workers see only requests received whole.
    httplib::Server server;
    int server_socket = -1;
    bool served = false;
    ServeFolder folder;
    std::unique_ptr<Gate> gate;
    int port = 0;
    std::atomic<bool> stop_asked{false}, finished{false};

    explicit Impl(ServerSettings s)
        : settings(std::move(s)), desk(settings.archive, settings.lock_wait_ms),
          log(settings.log, settings.log_requests) {}
    // A socket bound but never served is given back (the library lets go
    // of it only at the end of serving).
    ~Impl() {
        if (!served && server_socket >= 0) ::close(server_socket);
    }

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
        server.new_task_queue = [] { return new ConnectionLimit(kWorkers); };
        server.set_payload_max_length(kMaxBodyBytes);
        server.set_read_timeout(settings.read_timeout_seconds, 0);
        server.set_write_timeout(kWriteTimeoutSeconds, 0);
        // The gate keeps its connections to the server open between
        // requests, and ends them itself once unused for a while.
        server.set_keep_alive_max_count(kRequestsOnAKeptConnection);
        server.set_keep_alive_timeout(kKeepAliveSeconds);
        server.set_address_family(AF_UNIX);
        server.set_socket_options([this](socket_t sock) { server_socket = sock; });
        httplib::Headers headers;
        for (const auto& [name, value] : kResponseHeaders) headers.emplace(name, value);
        server.set_default_headers(headers);
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            return Admit(req, res);
        });
        AddDriverRoutes(server, {settings.archive, settings.lock_wait_ms}, desk);
        AddDesignRoutes(server, desk);
        AddFitRoutes(server, {settings.archive, settings.lock_wait_ms});
        AddSessionRoute(server, *key);
        AddPageRoutes(server);
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return;
            const std::string text = res.status == 413   ? "the request is larger than the server takes"
                                     : res.status == 404 ? "not found"
                                                         : "the request cannot be served";
            SendError(res, res.status, text);
        });
        server.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
            log.Failure(req.method, req.path, WhatOf(e));
            SendError(res, 500, "the server failed on this request");
        });
        server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            if (!log.requests()) return;
            log.Request(req.method, req.path, res.status, res.body.size(),
                        std::chrono::steady_clock::now() -
                            RequestLog::FromStamp(req.get_header_value(std::string(kReceivedHeader).c_str())));
        });
    }

    // The server behind the gate, on the private folder's socket, with a
    // queue as long as the gate may hand on at once.
    bool BindServer(std::string& error) {
        std::error_code e;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(e);
        if (e) {
            error = "no temporary folder: " + e.message();
            return false;
        }
        if (!folder.Make(temp, error)) return false;
        // The library takes a socket's path as the host; the port is not used.
        if (!server.bind_to_port(folder.Socket(), 1)) {
            error = "cannot listen on " + folder.Socket();
            return false;
        }
        ::listen(server_socket, 2 * kWorkers);
        gate = std::make_unique<Gate>(GateLimitsOf(settings), folder.Socket(), log);
        return true;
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
    if (!m.BindServer(error)) return false;
    std::string why;
    if (m.settings.port >= 0) {
        m.port = m.gate->Listen(m.settings.bind, m.settings.port, why) ? m.gate->port() : -1;
    } else {
        m.port = -1;
        for (int p = kDefaultPort; p < kDefaultPort + kPortsTried && m.port < 0; ++p)
            if (m.gate->Listen(m.settings.bind, p, why)) m.port = p;
    }
    if (m.port <= 0) {
        error = m.settings.port < 0 ? "no free port from " + std::to_string(kDefaultPort) + " to " +
                                          std::to_string(kDefaultPort + kPortsTried - 1) + " on " + m.settings.bind
                                    : "cannot listen on " + m.settings.bind + " port " + std::to_string(m.settings.port);
        return false;
    }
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
    Impl& m = *impl_;
    if (!m.gate) return;
    std::thread behind([&m] {
        m.server.listen_after_bind();
        m.finished = true;
    });
    m.served = true;
    if (m.stop_asked) m.gate->Stop();
    m.gate->Run();
    // The library's stop is lost while it is only starting to listen.
    while (!m.finished && !m.server.is_running()) std::this_thread::yield();
    m.server.stop();
    behind.join();
    m.folder.Remove();
}

void WorkbenchServer::Stop() {
    Impl& m = *impl_;
    m.stop_asked = true;
    if (m.gate) m.gate->Stop();
}

}  // namespace tvk::workbench
