// The pages: fixed files compiled into the program, each driver, design
// and report filled in by the page's script from the API, so that no text
// of the archive or of a request is ever written into a page's markup.
#include <algorithm>

#include "workbench/embedded_pages.h"
#include "workbench/routes.h"

namespace tvk::workbench {

namespace {

const EmbeddedPage* Find(std::string_view name) {
    const auto& pages = EmbeddedPages();
    const auto it = std::find_if(pages.begin(), pages.end(), [&](const EmbeddedPage& p) { return p.name == name; });
    return it == pages.end() ? nullptr : &*it;
}

std::string TypeOf(std::string_view name) {
    const auto ends = [&](std::string_view e) { return name.size() >= e.size() && name.substr(name.size() - e.size()) == e; };
    if (ends(".html")) return "text/html; charset=utf-8";
    if (ends(".css")) return "text/css; charset=utf-8";
    if (ends(".js")) return "text/javascript; charset=utf-8";
    if (ends(".svg")) return "image/svg+xml";
    return "application/octet-stream";
}

void Send(httplib::Response& res, std::string_view name) {
    const EmbeddedPage* page = Find(name);
    if (!page) {
        res.status = 404;
        res.set_content("not found\n", "text/plain; charset=utf-8");
        return;
    }
    res.set_content(std::string(page->bytes), TypeOf(name).c_str());
}

struct PageRoute {
    const char* path;  // a pattern of the address
    const char* file;
};

constexpr PageRoute kPages[] = {
    {"/", "drivers.html"},         {R"(/drivers/[1-9][0-9]{0,2})", "driver.html"},
    {"/import", "import.html"},    {"/closed", "closed.html"},
    {"/reflex", "reflex.html"},    {"/bandpass", "bandpass.html"},
    {"/radiator", "radiator.html"}, {"/compare", "compare.html"},
    {"/fit", "fit.html"},          {"/glossary", "glossary.html"},
};

}  // namespace

void AddPageRoutes(httplib::Server& server) {
    for (const PageRoute& p : kPages) {
        const std::string file = p.file;
        server.Get(p.path, [file](const httplib::Request&, httplib::Response& res) { Send(res, file); });
    }
    // Styles and scripts by their names alone: a name with anything but
    // letters, digits, "-" and one dot matches no route.
    server.Get(R"(/static/([a-z0-9-]+\.(css|js|svg)))", [](const httplib::Request& req, httplib::Response& res) {
        Send(res, req.matches[1].str());
    });
}

}  // namespace tvk::workbench
