#include "workbench/request_guard.h"

#include <algorithm>
#include <cctype>

#include "workbench/access_token.h"

namespace tvk::workbench {

namespace {

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The token of an "Authorization: Bearer TOKEN" header ("" for any other
// scheme); the scheme's name in any letter case, as HTTP has it.
std::string BearerToken(const std::string& authorization) {
    static const std::string kScheme = "bearer ";
    if (authorization.size() <= kScheme.size()) return {};
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(authorization[i])) != kScheme[i]) return {};
    const size_t start = authorization.find_first_not_of(' ', kScheme.size());
    return start == std::string::npos ? std::string() : authorization.substr(start);
}

GuardAnswer Refused(int status, std::string reason) { return {false, status, std::move(reason)}; }

}  // namespace

bool IsWrite(const std::string& method) { return method != "GET" && method != "HEAD" && method != "OPTIONS"; }

Resource ResourceOf(const std::string& method, const std::string& path) {
    if (path == kSessionPath) return Resource::Session;
    if (StartsWith(path, "/api/") || StartsWith(path, "/plot/")) return Resource::Data;
    return method == "GET" || method == "HEAD" ? Resource::Page : Resource::Data;
}

GuardAnswer CheckRequest(const GuardSettings& s, const RequestFacts& r) {
    const auto named = [&](const std::string& host) {
        if (!s.any_host_port.empty()) return host == r.host && EndsWith(host, s.any_host_port);
        return std::find(s.hosts.begin(), s.hosts.end(), host) != s.hosts.end();
    };
    // A browser names the page a request comes from; only this server's own
    // pages may change the archive or trade the key.
    const bool own_origin = StartsWith(r.origin, "http://") && named(r.origin.substr(7));
    if (!named(r.host)) return Refused(403, "the Host header does not name this server");
    switch (r.resource) {
    case Resource::Page: return {true, 0, ""};
    case Resource::Session:
        // The key is the route's to check, once: the guard only sees that
        // the trade comes from a page of this server.
        if (!own_origin) return Refused(403, "the key is traded only by a page of this server");
        return {true, 0, ""};
    case Resource::Data: break;
    }
    if (!SameToken(BearerToken(r.authorization), s.token) && !SameToken(r.header_token, s.token))
        return Refused(401, "no valid access token: send the token tarvek serve printed in an "
                            "Authorization: Bearer or X-Tarvek-Token header");
    // A script sends no Origin; a page of another origin never changes the
    // archive, whatever it holds.
    if (IsWrite(r.method) && !r.origin.empty() && !own_origin)
        return Refused(403, "a change from another origin is refused");
    return {true, 0, ""};
}

}  // namespace tvk::workbench
