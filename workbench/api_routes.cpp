// The driver routes of the API: each the service's report for the same
// inputs as the tarvek command's, in the same encoding.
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

constexpr const char* kJson = "application/json";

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
    if (!driver) return SendServiceError(res, driver.why());
    res.set_header("ETag", driver->tag);
    res.status = 200;
    res.set_content(body ? std::string(body) : service::DriverJson(*driver), kJson);
}

void SendExport(httplib::Response& res, const service::ArchivePlace& place, bool json) {
    const service::ServiceResult<service::DriverExport> drivers = service::ExportDrivers(place);
    if (!drivers) return SendServiceError(res, drivers.why());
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

void AddDriverRoutes(httplib::Server& server, const service::ArchivePlace& place, const DesignDesk& desk) {
    const std::string driver_path = DriverPath();
    // The list from the designs' copy of the archive, which every page
    // asks for as it opens; the file read only when there is no copy.
    server.Get("/api/drivers", [place, &desk](const httplib::Request&, httplib::Response& res) {
        if (std::optional<std::string> kept = desk.DriverList()) {
            res.status = 200;
            return res.set_content(std::move(*kept), kJson);
        }
        const service::ServiceResult<service::DriverList> list = service::ListDrivers(place);
        if (!list) return SendServiceError(res, list.why());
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
