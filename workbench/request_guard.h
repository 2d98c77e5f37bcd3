// Who may use the workbench: the checks every request passes before any
// route sees it, so that another user of the machine, or a page of another
// site open in the same browser, can neither read the archive nor change it.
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

// What the guard looks at in a request.
struct RequestFacts {
    std::string method;
    std::string host;          // the Host header
    std::string origin;        // the Origin header, "" when absent
    std::string query_token;   // ?token=
    std::string cookie_token;  // the workbench's cookie
    std::string header_token;  // X-Tarvek-Token
};

struct GuardAnswer {
    bool allowed = false;
    bool set_cookie = false;  // the token came in the query: hand it over as a cookie
    std::string reason;       // why a request is refused (English)
};

GuardAnswer CheckRequest(const GuardSettings& s, const RequestFacts& r);

// A write changes the archive (or may, as an import does).
bool IsWrite(const std::string& method);

// The cookie's name: one a port, so that two workbenches of the same
// machine keep their own.
std::string CookieName(int port);

}  // namespace tvk::workbench
