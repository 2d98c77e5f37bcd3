// The front of the workbench's server: a few threads that own the TCP
// port, each with the connections it took, that read each request whole
// (its head and its body under one deadline) before the server behind them
// sees it, and hand the answers back in the order the requests came.  A
// slow or idle client holds a place in the gate's table, never one of the
// server's workers; the server is reached by a socket in a folder of this
// user alone.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "workbench/request_head.h"
#include "workbench/request_log.h"

namespace tvk::workbench {

struct GateLimits {
    // A request's head and body, from its first byte (for the first request
    // of a connection, from the connection).
    std::chrono::milliseconds request;
    // A connection kept open waiting for its next request.
    std::chrono::milliseconds idle;
    // The handing over of an answer to its client.
    std::chrono::milliseconds answer;
    // At a stop, for the requests received whole to be answered.
    std::chrono::milliseconds grace;
    HeadLimits sizes;
    // Open connections: when the table is full, a new one takes the place
    // of the oldest whose request has not come whole.
    int connections;
    // Requests handed on to the server at once (its workers), by all the
    // gate's threads together.
    int forwarded;
    // The gate's threads, each taking connections as they come.
    int threads;
};

class Gate {
public:
    Gate(const GateLimits& limits, std::string server_socket, RequestLog& log);
    ~Gate();
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // Listens on `address` and `port` (0: any free port); false with the
    // reason.
    bool Listen(const std::string& address, int port, std::string& error);
    int port() const;
    // Serves until Stop (on this thread and the gate's others), then stops
    // taking connections, drops the requests not yet received whole and
    // answers the others within the grace.
    void Run();
    // From any thread, before Run or during it.
    void Stop();

private:
    struct Impl;
    struct Loop;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tvk::workbench
