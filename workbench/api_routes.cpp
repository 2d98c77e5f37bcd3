// The driver routes of the API: each one the tarvek command's answer for
// the same inputs, through the command bridge.
#include <nlohmann/json.hpp>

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

bool Flag(const httplib::Request& req, const char* name) {
    return req.has_param(name) && req.get_param_value(name) != "0";
}

int CodeOf(const httplib::Request& req) { return std::stoi(req.matches[1].str()); }

constexpr const char* kJson = "application/json";

// Every driver route names a code of the archive's range by digits only.
constexpr const char* kDriverPath = R"(/api/drivers/([1-9][0-9]{0,2}))";
}  // namespace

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

void SendError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(nlohmann::json{{"error", message}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                    kJson);
}

void SendAnswer(httplib::Response& res, const Answer& a, const char* content_type) {
    if (!a.tag.empty()) res.set_header("ETag", a.tag);
    if (a.outcome != Outcome::Done) return SendError(res, StatusOf(a.outcome), a.error);
    res.status = 200;
    res.set_content(a.body, content_type);
}

void AddApiRoutes(httplib::Server& server, const CommandBridge& bridge) {
    server.Get("/api/drivers", [&](const httplib::Request&, httplib::Response& res) {
        SendAnswer(res, bridge.Drivers(), kJson);
    });
    // A side file that cannot be used is told beside the driver, in a
    // header as the overlay's notice is.
    server.Get(kDriverPath, [&](const httplib::Request& req, httplib::Response& res) {
        const Answer a = bridge.Driver(CodeOf(req));
        SendAnswer(res, a, kJson);
        if (a.outcome == Outcome::Done && !a.error.empty()) res.set_header("X-Tarvek-Notice", PercentEncoded(a.error));
    });
    // A change names the record as the page loaded it; without that the
    // server cannot tell whether it would overwrite another program's save.
    server.Put(kDriverPath, [&](const httplib::Request& req, httplib::Response& res) {
        // If-None-Match: * asks for a new driver at a free code.
        if (!PlainAddress(req, res)) return;
        const bool insertion = req.get_header_value("If-None-Match") == "*";
        if (!insertion && !req.has_header("If-Match"))
            return SendError(res, 428, "If-Match: the ETag of the driver as loaded is needed (If-None-Match: * for a new one)");
        const std::string expected = insertion ? "" : req.get_header_value("If-Match");
        SendAnswer(res, bridge.Save(CodeOf(req), req.body, Flag(req, "derive"), expected), kJson);
    });
    server.Delete(kDriverPath, [&](const httplib::Request& req, httplib::Response& res) {
        if (!PlainAddress(req, res)) return;
        if (!req.has_header("If-Match")) return SendError(res, 428, "If-Match: the ETag of the driver as loaded is needed");
        Answer a = bridge.Remove(CodeOf(req), req.get_header_value("If-Match"));
        if (a.outcome == Outcome::Done) a.body = "{}\n";
        SendAnswer(res, a, kJson);
    });
    server.Post("/api/import", [&](const httplib::Request& req, httplib::Response& res) {
        if (!PlainAddress(req, res)) return;
        const Answer a = bridge.Import(req.body, Flag(req, "replace"), Flag(req, "derive"), Flag(req, "dry-run"));
        if (a.outcome == Outcome::Failed) return SendError(res, 500, a.error);
        // The import's own report, its lines as the command writes them.
        res.status = a.outcome == Outcome::Done ? 200 : 422;
        res.set_content(nlohmann::json{{"done", a.outcome == Outcome::Done}, {"report", a.body}, {"faults", a.error}}
                                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                            "\n",
                        kJson);
    });
    server.Get("/api/export.csv", [&](const httplib::Request&, httplib::Response& res) {
        SendAnswer(res, bridge.Export(false), "text/csv; charset=utf-8");
        if (res.status == 200) res.set_header("Content-Disposition", "attachment; filename=\"drivers.csv\"");
    });
    server.Get("/api/export.json", [&](const httplib::Request&, httplib::Response& res) {
        SendAnswer(res, bridge.Export(true), kJson);
        if (res.status == 200) res.set_header("Content-Disposition", "attachment; filename=\"drivers.json\"");
    });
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
