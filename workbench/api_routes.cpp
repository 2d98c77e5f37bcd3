// The routes of the API: each one the tarvek command's answer for the same
// inputs, through the command bridge.
#include <nlohmann/json.hpp>

#include "archive/whole_archive.h"
#include "service/driver_import.h"
#include "service/driver_operations.h"
#include "service/driver_views.h"

#include "workbench/address_text.h"
#include "workbench/design_request.h"
#include "workbench/request_guard.h"
#include "workbench/routes.h"

namespace tvk::workbench {

namespace {

int StatusOf(Outcome o) {
    switch (o) {
    case Outcome::Done: return 200;
    case Outcome::BadInput: return 400;
    case Outcome::Missing: return 404;
    case Outcome::Changed: return 409;
    case Outcome::Refused: return 422;
    case Outcome::Failed: return 500;
    }
    return 500;
}

constexpr const char* kJson = "application/json";


constexpr const char* kSvg = "image/svg+xml";

// The parameters of the address alone: the library would add those of a
// form-encoded body, which a design's inputs never are.  False, with the
// refusal sent, when one holds a control character.
bool AddressInputs(const httplib::Request& req, httplib::Response& res, DesignInputs& inputs) {
    const size_t q = req.target.find('?');
    const std::string_view query = q == std::string::npos ? std::string_view() : std::string_view(req.target).substr(q + 1);
    std::string reason;
    if (QueryInputs(QueryParameters(query), inputs, reason)) return true;
    SendError(res, 400, reason);
    return false;
}

// A route that reads only flags from its address refuses the same.
bool PlainAddress(const httplib::Request& req, httplib::Response& res) {
    DesignInputs unused;
    return AddressInputs(req, res, unused);
}

// A design's answer of one kind: its --json, its --curves file, its --save
// file, each for the inputs of the request's JSON body.
using DesignAnswer = Answer (CommandBridge::*)(DesignKind, const DesignInputs&) const;

void SendDesign(const CommandBridge& bridge, DesignAnswer answer, DesignKind kind, const httplib::Request& req,
                httplib::Response& res) {
    DesignInputs inputs;
    std::string reason;
    if (!PlainAddress(req, res)) return;
    if (!ReadDesignInputs(req.body, inputs, reason)) return SendError(res, 400, reason);
    SendAnswer(res, (bridge.*answer)(kind, inputs), kJson);
}

void SendPlot(const CommandBridge& bridge, DesignKind kind, const httplib::Request& req, httplib::Response& res) {
    DesignInputs inputs;
    if (AddressInputs(req, res, inputs)) SendAnswer(res, bridge.Plot(kind, inputs), kSvg);
}

// The kept designs drawn in one graph: the body a JSON array of designs
// as --save writes them, the graph's kind and range in the address.  A
// design made again for a driver changed since is drawn, and told in a
// header (its text percent-encoded, as an address is).
void SendOverlay(const CommandBridge& bridge, const httplib::Request& req, httplib::Response& res) {
    std::vector<std::string> designs;
    std::string reason;
    DesignInputs plot_inputs;
    if (!AddressInputs(req, res, plot_inputs)) return;
    if (!ReadSavedDesigns(req.body, designs, reason)) return SendError(res, 400, reason);
    const Answer a = bridge.Overlay(designs, plot_inputs);
    SendAnswer(res, a, kSvg);
    if (a.outcome == Outcome::Done && !a.error.empty())
        res.set_header("X-Tarvek-Notice", PercentEncoded(a.error));
}

}  // namespace

void SendError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(nlohmann::json{{"error", message}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                    kJson);
}

void SendError(httplib::Response& res, const service::ServiceError& error) {
    SendError(res, service::AnswerFor(error.kind).http_status, error.reason);
}

void SendAnswer(httplib::Response& res, const Answer& a, const char* content_type) {
    if (!a.tag.empty()) res.set_header("ETag", a.tag);
    if (a.outcome != Outcome::Done) return SendError(res, StatusOf(a.outcome), a.error);
    res.status = 200;
    res.set_content(a.body, content_type);
}

void AddApiRoutes(httplib::Server& server, const CommandBridge& bridge) {
    struct DesignRoute {
        const char* path;
        DesignAnswer answer;
        DesignKind kind;
    };
    static constexpr DesignRoute kDesignRoutes[] = {
        {"/api/closed", &CommandBridge::Design, DesignKind::Closed},
        {"/api/reflex", &CommandBridge::Design, DesignKind::Reflex},
        {"/api/closed/curves", &CommandBridge::Curves, DesignKind::Closed},
        {"/api/reflex/curves", &CommandBridge::Curves, DesignKind::Reflex},
        {"/api/closed/saved", &CommandBridge::Saved, DesignKind::Closed},
        {"/api/reflex/saved", &CommandBridge::Saved, DesignKind::Reflex},
    };
    for (const DesignRoute& r : kDesignRoutes)
        server.Post(r.path, [&bridge, r](const httplib::Request& req, httplib::Response& res) {
            SendDesign(bridge, r.answer, r.kind, req, res);
        });
    server.Post("/plot/compare.svg", [&](const httplib::Request& req, httplib::Response& res) {
        SendOverlay(bridge, req, res);
    });
    server.Get("/plot/closed.svg", [&](const httplib::Request& req, httplib::Response& res) {
        SendPlot(bridge, DesignKind::Closed, req, res);
    });
    server.Get("/plot/reflex.svg", [&](const httplib::Request& req, httplib::Response& res) {
        SendPlot(bridge, DesignKind::Reflex, req, res);
    });
}

namespace {

bool Flag(const httplib::Request& req, const char* name) {
    return req.has_param(name) && req.get_param_value(name) != "0";
}

int CodeOf(const httplib::Request& req) { return std::stoi(req.matches[1].str()); }

// Every driver route names a code of the archive's range by digits only,
// as many as the highest code has.
std::string DriverPath() {
    return "/api/drivers/([1-9][0-9]{0," + std::to_string(std::to_string(kArchiveRecords).size() - 1) + "})";
}

// What the service tells beside a report, in a header (its text
// percent-encoded, as an address is).
void SendNotices(httplib::Response& res, std::string notices) {
    while (!notices.empty() && notices.back() == '\n') notices.pop_back();
    if (!notices.empty()) res.set_header("X-Tarvek-Notice", PercentEncoded(notices));
}

// A driver as the command's show --json gives it, with its validator.
void SendDriver(httplib::Response& res, const service::ServiceResult<service::DriverReport>& driver, const char* body = nullptr) {
    if (!driver) return SendError(res, driver.why());
    res.set_header("ETag", driver->tag);
    res.status = 200;
    res.set_content(body ? std::string(body) : service::DriverJson(*driver), kJson);
}

void SendExport(httplib::Response& res, const service::ArchivePlace& place, bool json) {
    const service::ServiceResult<service::DriverExport> drivers = service::ExportDrivers(place);
    if (!drivers) return SendError(res, drivers.why());
    res.status = 200;
    if (json) res.set_content(service::ExportJson(*drivers), kJson);
    else res.set_content(service::ExportCsv(*drivers), "text/csv; charset=utf-8");
    res.set_header("Content-Disposition", json ? "attachment; filename=\"drivers.json\"" : "attachment; filename=\"drivers.csv\"");
}

// The import's own report, its lines as the command writes them.
void SendImport(httplib::Response& res, const service::ServiceResult<service::ImportReport>& done) {
    res.status = done ? 200 : service::AnswerFor(done.why().kind).http_status;
    const nlohmann::json body{{"done", done.ok()},
                              {"report", done ? done->report : ""},
                              {"faults", done ? done->notices : done.why().reason + "\n"}};
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", kJson);
}

}  // namespace

void AddDriverRoutes(httplib::Server& server, const service::ArchivePlace& place) {
    const std::string driver_path = DriverPath();
    server.Get("/api/drivers", [place](const httplib::Request&, httplib::Response& res) {
        const service::ServiceResult<service::DriverList> list = service::ListDrivers(place);
        if (!list) return SendError(res, list.why());
        res.status = 200;
        res.set_content(service::DriverListJson(*list), kJson);
    });
    // A side file that cannot be used is told beside the driver.
    server.Get(driver_path, [place](const httplib::Request& req, httplib::Response& res) {
        const service::ServiceResult<service::DriverReport> driver = service::ShowDriver(place, CodeOf(req));
        SendDriver(res, driver);
        if (driver) SendNotices(res, driver->notices);
    });
    // A change names the record as the page loaded it; without that the
    // server cannot tell whether it would overwrite another program's save.
    server.Put(driver_path, [place](const httplib::Request& req, httplib::Response& res) {
        // If-None-Match: * asks for a new driver at a free code.
        if (!PlainAddress(req, res)) return;
        const bool insertion = req.get_header_value("If-None-Match") == "*";
        if (!insertion && !req.has_header("If-Match"))
            return SendError(res, 428, "If-Match: the ETag of the driver as loaded is needed (If-None-Match: * for a new one)");
        service::SaveRequest save{CodeOf(req), req.body, Flag(req, "derive"), std::nullopt};
        if (!insertion) save.expected = req.get_header_value("If-Match");
        SendDriver(res, service::SaveDriver(place, save));
    });
    server.Delete(driver_path, [place](const httplib::Request& req, httplib::Response& res) {
        if (!PlainAddress(req, res)) return;
        if (!req.has_header("If-Match")) return SendError(res, 428, "If-Match: the ETag of the driver as loaded is needed");
        SendDriver(res, service::DeleteDriver(place, CodeOf(req), req.get_header_value("If-Match")), "{}\n");
    });
    server.Post("/api/import", [place](const httplib::Request& req, httplib::Response& res) {
        if (!PlainAddress(req, res)) return;
        const service::ImportRequest request{req.body, "upload", Flag(req, "replace"), Flag(req, "derive"),
                                             Flag(req, "dry-run")};
        SendImport(res, service::ImportDrivers(place, request));
    });
    server.Get("/api/export.csv", [place](const httplib::Request&, httplib::Response& res) { SendExport(res, place, false); });
    server.Get("/api/export.json", [place](const httplib::Request&, httplib::Response& res) { SendExport(res, place, true); });
}

void AddSessionRoute(httplib::Server& server, KeyExchange& key) {
    // The body {"key": KEY}; the answer {"token": TOKEN} the first time
    // only.  A used key and a wrong one are refused alike: either way the
    // page has to be opened through a new address.
    server.Post(kSessionPath, [&key](const httplib::Request& req, httplib::Response& res) {
        const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
        const bool named = body.is_object() && body.contains("key") && body["key"].is_string();
        if (!named) return SendError(res, 400, "the body is {\"key\": KEY}, the key of the printed address");
        const std::optional<std::string> token = key.Trade(body["key"].get<std::string>());
        if (!token)
            return SendError(res, 403, "this address's key was used already, or is not this server's: start "
                                       "tarvek serve again for a new address, or go on in a page already open");
        res.status = 200;
        res.set_content(nlohmann::json{{"token", *token}}.dump() + "\n", kJson);
    });
}

}  // namespace tvk::workbench
