#include "workbench/request_guard.h"

#include <algorithm>

#include "workbench/access_token.h"

namespace tvk::workbench {

bool IsWrite(const std::string& method) { return method != "GET" && method != "HEAD" && method != "OPTIONS"; }

std::string CookieName(int port) { return "tarvek_token_" + std::to_string(port); }

GuardAnswer CheckRequest(const GuardSettings& s, const RequestFacts& r) {
    GuardAnswer a;
    const auto ends_with = [](const std::string& text, const std::string& end) {
        return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    const auto named = [&](const std::string& host) {
        if (!s.any_host_port.empty()) return host == r.host && ends_with(host, s.any_host_port);
        return std::find(s.hosts.begin(), s.hosts.end(), host) != s.hosts.end();
    };
    if (!named(r.host)) {
        a.reason = "the Host header does not name this server";
        return a;
    }
    const bool by_query = SameToken(r.query_token, s.token);
    const bool by_cookie = SameToken(r.cookie_token, s.token);
    const bool by_header = SameToken(r.header_token, s.token);
    if (!by_query && !by_cookie && !by_header) {
        a.reason = "no valid access token: open the address tarvek serve printed";
        return a;
    }
    if (IsWrite(r.method)) {
        // A browser names the page a write comes from; a page of another
        // site may send the cookie along, never this server's own origin.
        // A script that sends no origin proves itself by the header.
        if (r.origin.empty() ? !by_header : !(r.origin.rfind("http://", 0) == 0 && named(r.origin.substr(7)))) {
            a.reason = r.origin.empty() ? "a change with no Origin needs the X-Tarvek-Token header"
                                        : "a change from another origin is refused";
            return a;
        }
    }
    a.allowed = true;
    a.set_cookie = by_query && !by_cookie;
    return a;
}

}  // namespace tvk::workbench
