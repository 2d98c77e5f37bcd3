// A client speaking HTTP by hand on a connection of its own, to send what
// no library would: a request a byte at a time, two at once, a framing out
// of place.
#pragma once
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/workbench/workbench_fixture.h"

namespace tvk::workbench::test {

class RawClient {
public:
    explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    // False when the server no longer takes bytes.
    bool Send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // What the server sends until it closes the connection, or until
    // `enough` is in it, or `wait` passes with nothing new.
    std::string Read(std::chrono::milliseconds wait = std::chrono::seconds(5), const std::string& enough = "") {
        for (pollfd p{fd_, POLLIN, 0}; ::poll(&p, 1, int(wait.count())) == 1;) {
            char bytes[4096];
            const ssize_t n = ::recv(fd_, bytes, sizeof bytes, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            got_.append(bytes, size_t(n));
            if (!enough.empty() && got_.find(enough) != std::string::npos) break;
        }
        return got_;
    }
    // True once Read saw the server close the connection.
    bool closed() const { return closed_; }

private:
    int fd_;
    bool connected_ = false, closed_ = false;
    std::string got_;
};

// The head of a request with the token, as a script sends it.
inline std::string RequestWithToken(const std::string& method, const std::string& path, const std::string& host,
                                    const std::string& more = "") {
    return method + " " + path + " HTTP/1.1\r\nHost: " + host + "\r\nX-Tarvek-Token: " + kToken + "\r\n" + more + "\r\n";
}

}  // namespace tvk::workbench::test
