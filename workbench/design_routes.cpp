// The design routes of the API: each body the tarvek command's output for
// the same inputs, made in memory; a failure's status chosen by its kind.
#include <nlohmann/json.hpp>
#include <sstream>

#include "service/design_options.h"
#include "workbench/address_text.h"
#include "workbench/design_request.h"
#include "workbench/routes.h"

namespace tvk::workbench {

namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kSvg = "image/svg+xml";

void SendResult(httplib::Response& res, const service::ServiceResult<std::string>& answer, const char* content_type) {
    if (!answer) return SendServiceError(res, answer.why());
    res.status = 200;
    res.set_content(*answer, content_type);
}

// A design's part for the inputs of the request's JSON body.
void SendDesign(const DesignDesk& desk, service::DesignPart part, DesignKind kind, const httplib::Request& req,
                httplib::Response& res) {
    DesignInputs inputs;
    std::string reason;
    if (!PlainAddress(req, res)) return;
    if (!ReadDesignInputs(req.body, inputs, reason)) return SendError(res, 400, reason);
    SendResult(res, desk.Design(kind, inputs, part), kJson);
}

void SendPlot(const DesignDesk& desk, DesignKind kind, const httplib::Request& req, httplib::Response& res) {
    DesignInputs inputs;
    if (AddressInputs(req, res, inputs)) SendResult(res, desk.Design(kind, inputs, service::DesignPart::Plot), kSvg);
}

// The kept designs drawn in one graph: the body a JSON array of designs
// as --save writes them, the graph's kind and range in the address.  A
// design made again for a driver changed since is drawn, and told in a
// header (its text percent-encoded, as an address is); the designs left
// out for want of the graph's quantity are named in another by their
// places in the list, from 1 ("2,3").
void SendOverlay(const DesignDesk& desk, const httplib::Request& req, httplib::Response& res) {
    std::vector<std::string> designs;
    std::string reason;
    DesignInputs plot_inputs;
    if (!AddressInputs(req, res, plot_inputs)) return;
    if (!ReadSavedDesigns(req.body, designs, reason)) return SendError(res, 400, reason);
    std::ostringstream notices;
    std::vector<size_t> not_drawn;
    const service::ServiceResult<std::string> svg = desk.Overlay(designs, plot_inputs, notices, not_drawn);
    SendResult(res, svg, kSvg);
    if (!svg) return;
    if (!notices.str().empty()) res.set_header("X-Tarvek-Notice", PercentEncoded(notices.str()));
    std::string places;
    for (size_t n : not_drawn) {
        if (!places.empty()) places += ',';
        places += std::to_string(n + 1);
    }
    if (!places.empty()) res.set_header("X-Tarvek-Not-Drawn", places);
}

}  // namespace

void SendServiceError(httplib::Response& res, const service::ServiceError& e) {
    nlohmann::json body{{"error", e.reason}};
    if (!e.input.empty()) body["input"] = e.input;
    res.status = service::AnswerFor(e.kind).http_status;
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", kJson);
}

void AddDesignRoutes(httplib::Server& server, const DesignDesk& desk) {
    // The inputs of the designs, their defaults and units, and the graph
    // kinds, for the pages' fields and choices.
    static const std::string options = service::DesignOptionsJson();
    server.Get("/api/options", [](const httplib::Request&, httplib::Response& res) {
        res.status = 200;
        res.set_content(options, kJson);
    });
    // Each kind's design, curves and saved inputs from a JSON body, and
    // its graph from an address (an image's own fetch).
    struct DesignRoute {
        const char* suffix;
        service::DesignPart part;
    };
    static constexpr DesignRoute kDesignRoutes[] = {
        {"", service::DesignPart::Json}, {"/curves", service::DesignPart::Curves}, {"/saved", service::DesignPart::Saved}};
    for (const DesignKind kind : kDesignKinds) {
        const std::string name = DesignKindName(kind);
        for (const DesignRoute& r : kDesignRoutes)
            server.Post("/api/" + name + r.suffix, [&desk, kind, part = r.part](const httplib::Request& req,
                                                                              httplib::Response& res) {
                SendDesign(desk, part, kind, req, res);
            });
        server.Get("/plot/" + name + R"(\.svg)", [&desk, kind](const httplib::Request& req, httplib::Response& res) {
            SendPlot(desk, kind, req, res);
        });
    }
    server.Post("/plot/compare.svg", [&](const httplib::Request& req, httplib::Response& res) {
        SendOverlay(desk, req, res);
    });
}

}  // namespace tvk::workbench
