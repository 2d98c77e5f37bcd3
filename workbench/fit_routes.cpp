#include "workbench/fit_routes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "programs/tarvek_cli/fit_plot.h"
#include "programs/tarvek_cli/fit_report.h"
#include "workbench/fit_request.h"
#include "workbench/routes.h"

namespace tvk::workbench {

namespace {

constexpr const char* kJson = "application/json";

// The request read and its curves fitted; false with the refusal sent.
bool Fitted(const httplib::Request& req, httplib::Response& res, FitRequest& request, cli::FitInputs& inputs,
            cli::FitOutcome& outcome) {
    if (!PlainAddress(req, res)) return false;
    service::ServiceResult<FitRequest> read = ReadFitRequest(req.body);
    if (!read) return SendServiceError(res, read.why()), false;
    request = std::move(*read);
    service::ServiceResult<cli::FitInputs> in = cli::ReadFitInputs(request.options);
    if (!in) {
        // The input named as the body names it: added_mass for --added-mass.
        service::ServiceError e = in.why();
        std::replace(e.input.begin(), e.input.end(), '-', '_');
        return SendServiceError(res, e), false;
    }
    inputs = std::move(*in);
    service::ServiceResult<cli::FitOutcome> fit = cli::FitCurves(inputs, request.free, request.second);
    if (!fit) return SendServiceError(res, fit.why()), false;
    outcome = std::move(*fit);
    return true;
}

// The two routes' records and the import's report, as the import route
// tells its own: {"done", "report", "faults"}.
void SendStored(httplib::Response& res, const std::string& listing,
                const service::ServiceResult<service::ImportReport>& done) {
    res.status = done ? 200 : service::AnswerFor(done.why().kind).http_status;
    const nlohmann::json body{{"done", done.ok()},
                              {"report", listing + (done ? done->report : "")},
                              {"faults", done ? done->notices : done.why().reason + "\n"}};
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", kJson);
}

bool Flag(const httplib::Request& req, const char* name) {
    return req.has_param(name) && req.get_param_value(name) != "0";
}

}  // namespace

void AddFitRoutes(httplib::Server& server, const service::ArchivePlace& place) {
    // ?write=1 stores the driver under the body's code and model; without
    // it the answer is the fit's values as tarvek fit --json writes them.
    server.Post("/api/fit", [place](const httplib::Request& req, httplib::Response& res) {
        FitRequest request;
        cli::FitInputs inputs;
        cli::FitOutcome fit;
        if (!Fitted(req, res, request, inputs, fit)) return;
        if (!Flag(req, "write")) {
            res.status = 200;
            res.set_content(cli::FitJson(fit.findings, fit.bench), kJson);
            return;
        }
        cli::FitOptions& o = request.options;
        if (o.code == 0 || o.model.empty())
            return SendError(res, 400, "a code and a model are needed to store the driver");
        o.write = true;
        o.archive = place.path;
        o.lock_wait_ms = place.lock_wait_ms;
        std::string listing;
        const auto done = cli::StoreFit(o, inputs, fit, "upload", listing);
        SendStored(res, listing, done);
    });
    server.Post("/plot/fit.svg", [](const httplib::Request& req, httplib::Response& res) {
        FitRequest request;
        cli::FitInputs inputs;
        cli::FitOutcome fit;
        if (!Fitted(req, res, request, inputs, fit)) return;
        const service::ServiceResult<std::string> svg = cli::FitPlotDocument(
            fit.free_curve, fit.findings.free, "Impedance of the " + request.free.name, PlotFormat::Svg);
        if (!svg) return SendServiceError(res, svg.why());
        res.status = 200;
        res.set_content(*svg, "image/svg+xml");
    });
}

}  // namespace tvk::workbench
