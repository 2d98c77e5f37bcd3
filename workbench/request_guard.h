// Who may use the workbench: the checks every request passes before any
// route sees it, so that another user of the machine, or a page of another
// site or of another port open in the same browser, can neither read the
// archive nor change it.
//
// The pages, styles and scripts hold no archive data and are served to
// whoever names the server in the Host header.  Everything else (the API,
// the plots) needs the access token in a header, which a browser sends
// only when the workbench's own script adds it: never a cookie, which the
// browser would hand to any port of the same host, and never a parameter
// of the address, which the browser's history keeps.
#pragma once
#include <string>
#include <vector>

namespace tvk::workbench {

// What the server knows of itself.
struct GuardSettings {
    std::string token;
    // The Host header values that name the bound address ("127.0.0.1:8086",
    // and "localhost:8086" on a loopback address); any other is a page that
    // reached this port through a name it does not own.
    std::vector<std::string> hosts;
    // Listening on every address: any Host ending in this ":PORT" names the
    // server ("" : only those above).  A change must then come from the
    // origin of the very name the request uses.
    std::string any_host_port;
};

// What a request asks for, as far as the guard cares.
enum class Resource {
    Page,     // a page, style or script: read by anyone who names the server
    Session,  // the trade of the one-time key for the token
    Data,     // the API and the plots: the token needed
};

// The resource of a request by its method and (decoded) path, the one the
// routes match: only a read outside /api/ and /plot/ is a page, so every
// route that answers with archive data lives under one of those two.
Resource ResourceOf(const std::string& method, const std::string& path);

// The path of the key's trade.
inline constexpr const char* kSessionPath = "/api/session";

// What the guard looks at in a request.
struct RequestFacts {
    std::string method;
    Resource resource = Resource::Data;
    std::string host;           // the Host header
    std::string origin;         // the Origin header, "" when absent
    std::string authorization;  // the Authorization header ("Bearer TOKEN")
    std::string header_token;   // X-Tarvek-Token
};

struct GuardAnswer {
    bool allowed = false;
    int status = 0;      // of a refusal: 401 for no valid token, 403 otherwise
    std::string reason;  // why a request is refused (English)
};

GuardAnswer CheckRequest(const GuardSettings& s, const RequestFacts& r);

// A write changes the archive (or may, as an import does).
bool IsWrite(const std::string& method);

}  // namespace tvk::workbench
