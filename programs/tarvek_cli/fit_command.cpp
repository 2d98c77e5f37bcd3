#include "programs/tarvek_cli/fit_command.h"

#include <string>

#include "programs/tarvek_cli/fit_plot.h"
#include "programs/tarvek_cli/fit_report.h"
#include "programs/tarvek_cli/fit_run.h"
#include "service/messages.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

// A curve file holds less than an import file of 999 drivers: the same
// limit serves.
constexpr InputLimit kCurveFileLimit{kImportFileLimit.bytes, "an impedance curve"};

int Usage(std::ostream& err, const std::string& text) {
    err << "tarvek fit: " << Shown(text) << "\nRun with --help for more information.\n";
    return 2;
}

bool ReadCurve(const std::string& file, FitCurveText& curve, std::ostream& err) {
    curve.name = file;
    Result<std::string> text = ReadInputFile(file, kCurveFileLimit);
    if (!text) {
        err << text.why().text << "\n";
        return false;
    }
    curve.text = std::move(text).value();
    return true;
}

// The records of the two routes, listed side by side, then the one asked
// for through the import's writing path (a dry run without --write).
int Store(const FitOptions& o, const FitInputs& in, const FitOutcome& fit, std::ostream& out, std::ostream& err) {
    std::string listing;
    const ServiceResult<ImportReport> stored = StoreFit(o, in, fit, o.free_curve, listing);
    out << listing;
    if (!stored) {
        err << stored.why().reason << "\n";
        return AnswerFor(stored.why().kind).exit_status;
    }
    out << stored->report;
    err << stored->notices;
    return 0;
}

}  // namespace

int RunFit(const FitOptions& o, std::ostream& out, std::ostream& err) {
    const ServiceResult<FitInputs> in = ReadFitInputs(o);
    if (!in) return Usage(err, in.why().reason);
    FitCurveText free, second;
    if (!ReadCurve(o.free_curve, free, err)) return 1;
    const std::vector<std::string>& second_option = o.added_mass.empty() ? o.test_box : o.added_mass;
    if (in->second && !ReadCurve(second_option[1], second, err)) return 1;
    const ServiceResult<FitOutcome> fit = FitCurves(*in, free, second);
    if (!fit) {
        err << fit.why().reason << "\n";
        return 1;
    }
    out << (o.json ? FitJson(fit->findings, fit->bench) : FitListing(fit->findings, {free.name, second.name}, fit->bench));
    if (!o.plot.empty() &&
        !WriteFitPlot(fit->free_curve, fit->findings.free, "Impedance of " + o.free_curve, o.plot, err))
        return 1;
    if (o.code == 0) return 0;
    // Beside JSON, what would be stored goes with the messages.
    return Store(o, *in, *fit, o.json ? err : out, err);
}

}  // namespace tvk::cli
