#include "programs/tarvek_cli/reflex_command.h"

#include "core/failure.h"
#include "design/alignment_advice.h"
#include "design/design_analyses.h"
#include "design/driver_preparation.h"
#include "design/reflex_procedure.h"
#include "design/refusal.h"
#include "programs/tarvek_cli/analysis_values.h"
#include "programs/tarvek_cli/curves_file.h"
#include "programs/tarvek_cli/design_plot.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "programs/tarvek_cli/result_text.h"
#include "programs/tarvek_cli/saved_design.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

std::optional<Alignment> AlignmentNamed(const std::string& name) {
    for (Alignment a : {Alignment::QB3, Alignment::B4, Alignment::C4})
        if (AlignmentName(a) == name) return a;
    return std::nullopt;
}

ResultSet Results(const ReflexInputs& in, const ReflexResult& r) {
    ResultSet s;
    const auto add = [&](const char* name, std::string value, const char* note) {
        s.values.push_back({name, std::move(value), note});
    };
    const auto number = [&](const char* name, float v, const char* note) { add(name, Number(v), note); };
    add("alignment", in.alignment ? JsonString(AlignmentName(*in.alignment)) : "null",
        in.alignment ? "      standard alignment" : "      none: the box is set by hand");
    number("PMAX", in.PMAX, "W     installed power into 8 ohm");
    number("FLM", r.FLM, "Hz    lowest frequency of the music, as the excursion search takes it");
    number("RA", in.RA, "ohm   resistance added in series");
    number("SPLA", r.series.SPLA, "dB    level at 2.83 V and 1 m with RA");
    number("QL", r.box.QL, "      box losses");
    if (in.alignment) {
        number("QTAL", r.box.QTAL, "      total Q the alignment calls for");
        number("KQ", r.box.KQ, "      (QTAL / QT)^2");
    }
    number("VB", r.box.VB, "dmc   volume");
    number("FB", r.box.FB, "Hz    tuning frequency");
    add("F3", in.alignment ? Number(r.box.F3) : "null",
        in.alignment ? "Hz    -3 dB frequency" : "Hz    -3 dB frequency (not known for a box set by hand)");
    number("DT", r.box.DT, "mm    port diameter");
    number(
        "LT", r.box.LT,
        r.realizable ? "mm    port length" : "mm    port length: IRR., too short to build (DT small, FB or VB high)");
    add("IRR", r.realizable ? "false" : "true", "");
    add("XMAX", r.excursion ? Number(r.excursion->XMAX) : "null",
        r.excursion ? "mm    largest cone excursion from FLM on" : "mm    none: FLM lies beyond the excursion curve");
    add("FXM", r.excursion ? Number(r.excursion->FXM) : "null", "Hz    its frequency");
    JsonObject closed;
    closed.Number("VB", r.box.VB).Number("FC", r.closed.FC).Number("QTC", r.closed.QTC);
    s.values.push_back({"closed", closed.str(), ""});
    return s;
}

// Everything a run needs before the design.
struct ReflexRun {
    ReflexInputs in;
    PlotRange plot_range, curves_range;
    GraphKind graph = GraphKind::Level;
    StoredDriver stored;
    std::optional<Driver> driver;
    AnalysisInputs analysis;
    float pi = 0;
};

// The options read and checked: false with the message of bad usage.
bool ReadOptions(const ReflexOptions& o, ReflexRun& run, std::ostream& err) {
    ReflexInputs& in = run.in;
    if (!ReadOption("--pmax", o.pmax, in.PMAX, err) || !ReadOption("--flm", o.flm, in.FLM, err) ||
        !ReadOption("--ra", o.ra, in.RA, err))
        return false;
    if (!o.align.empty()) {
        in.alignment = AlignmentNamed(o.align);
        if (!o.ql.empty() && !ReadOption("--ql", o.ql, in.QL, err)) return false;
    } else if (!ReadOption("--ql", o.ql, in.QL, err) || !ReadOption("--vb", o.vb, in.VB, err) ||
               !ReadOption("--fb", o.fb, in.FB, err)) {
        return false;
    }
    if (!o.dt.empty()) {
        float dt = 0;
        if (!ReadOption("--dt", o.dt, dt, err)) return false;
        in.DT = dt;
    }
    if (!ReadAnalysisNumbers(o.analysis, run.analysis, err) || !ReadGraphKind(o.analysis.graph, run.graph, err))
        return false;
    if (!o.plot.empty() && !ReadPlotRequest(o.plot, o.from, o.to, run.plot_range, err)) return false;
    if (!o.analysis.curves.empty() &&
        (!CheckCurvesFile(o.analysis.curves, err) || !ReadFrequencyRange(o.from, o.to, run.curves_range, err)))
        return false;
    return o.analysis.save.empty() || CheckSaveFile(o.analysis.save, err);
}

// The options, then the driver and its rated data: 0, or the exit status.
int Prepare(const ReflexOptions& o, ReflexRun& run, std::ostream& err) {
    if (!ReadOptions(o, run, err)) return 2;
    if (!ReadStoredDriver(o.archive, o.lock_wait_ms, o.code, run.stored, err)) return 1;
    // The driver first, as the designer has it before any box value is
    // typed: a driver that lacks values is told as such, not as the first
    // input its missing values make impossible.
    run.pi = ComputePi();
    const Designed<Driver> driver =
        PrepareDriver(run.stored.record, Designer::ReflexBox, run.pi, run.in.alignment.has_value());
    if (!driver.ok()) {
        err << "tarvek reflex: " << driver.refusal().Message() << "\n";
        return 1;
    }
    if (const auto refused = RefusedReflexInputs(run.in, run.stored.record)) {
        err << "tarvek reflex: " << refused->Message() << "\n";
        return 1;
    }
    if (!CheckAnalysisInputs(o.analysis, run.stored, run.analysis, err)) return 1;
    run.driver = driver.design();
    return 0;
}

// The design, or the exit status with the refusal told.
std::optional<ReflexResult> Design(const ReflexRun& run, std::ostream& err) {
    const Designed<ReflexResult> designed = DesignReflexBox(*run.driver, run.in, run.pi);
    if (designed.ok()) return designed.design();
    const Refusal& why = designed.refusal();
    err << "tarvek reflex: " << (why.failure ? "cannot be computed: " : "") << why.Message() << "\n";
    // Which way to go, when a standard alignment is not obtained.
    if (const auto advice = AlignmentAdvice(*run.driver, run.in)) err << "tarvek reflex: " << *advice << "\n";
    return std::nullopt;
}

SavedDesign SavedOf(const ReflexOptions& o, const ReflexRun& run) {
    SavedDesign s;
    s.command = "reflex";
    s.code = o.code;
    s.model = run.stored.model;
    s.options = {{"pmax", o.pmax}, {"flm", o.flm}, {"ra", o.ra}};
    for (const auto& [name, text] : {std::pair{"align", &o.align}, {"ql", &o.ql}, {"vb", &o.vb}, {"fb", &o.fb},
                                     {"dt", &o.dt}, {"driver-volume", &o.analysis.driver_volume}})
        if (!text->empty()) s.options.emplace_back(name, *text);
    s.options.insert(s.options.end(), {{"wall", o.analysis.wall}, {"ratio", o.analysis.ratio}});
    s.rated = run.analysis.rated;
    return s;
}

GraphDesign GraphOf(const ReflexOptions& o, const ReflexRun& run, const ReflexResult& r) {
    const RatedValues& rated = run.analysis.rated;
    return ReflexGraphDesign(o.code, run.stored, run.in, r,
                             ReflexDesignCurves(r, *run.driver, run.in, rated, run.pi),
                             AnalyseReflexDesign(r, *run.driver, run.in, run.analysis), rated);
}

}  // namespace

int RunReflex(const ReflexOptions& o, std::ostream& out, std::ostream& err) {
    ReflexRun run;
    if (const int status = Prepare(o, run, err)) return status;
    const std::optional<ReflexResult> designed = Design(run, err);
    if (!designed) return 1;
    const ReflexResult& r = *designed;
    const Driver& d = *run.driver;

    const ResultSet results = Results(run.in, r);
    const DesignAnalyses analyses = AnalyseReflexDesign(r, d, run.in, run.analysis);
    ResultSet beyond;
    beyond.values = AnalysisValues(&analyses, {false, run.analysis.rated.XLIN.has_value(), run.analysis.rated.LE.has_value()});
    if (o.json) {
        ResultSet all = results;
        all.values.insert(all.values.end(), beyond.values.begin(), beyond.values.end());
        out << JsonOf({{"code", std::to_string(o.code), ""}, {"model", JsonString(run.stored.model), ""}}, all) << "\n";
    } else {
        out << "reflex box, driver " << o.code << " " << Shown(run.stored.model) << "\n";
        // The flag and the closed box are told in words.
        ResultSet listed;
        for (const NamedValue& v : results.values)
            if (v.name != "IRR" && v.name != "closed") listed.values.push_back(v);
        out << Listing(listed);
        out << "closed box of the same volume: FC " << Number(r.closed.FC) << " Hz, QTC " << Number(r.closed.QTC)
            << "\n";
        out << WideListing(beyond);
    }
    if (!o.analysis.curves.empty()) {
        std::optional<std::vector<CurveSample>> rows;
        try {
            const auto curves = ReflexDesignCurves(r, d, run.in, run.analysis.rated, run.pi);
            rows = DesignCurveSamples(curves.front(), run.curves_range.from, run.curves_range.to);
        } catch (const Failure&) {
        }
        if (!rows) {
            err << "tarvek reflex: --curves: the curves of this box cannot be computed\n";
            return 1;
        }
        if (!WriteCurvesFile(o.analysis.curves, *rows, err)) return 1;
    }
    if (!o.analysis.save.empty() && !WriteSavedDesign(o.analysis.save, SavedOf(o, run), err)) return 1;
    if (!o.plot.empty()) {
        std::vector<GraphDesign> designs;
        try {
            designs.push_back(GraphOf(o, run, r));
        } catch (const Failure& f) {
            err << "tarvek reflex: --plot: the curves cannot be computed: " << FailureReason(f.number) << "\n";
            return 1;
        }
        if (!WriteDesignGraph(run.graph, designs, run.plot_range, o.plot, err)) return 1;
    }
    return 0;
}

int ReflexGraphDesigns(const ReflexOptions& o, std::vector<GraphDesign>& designs, std::ostream& err) {
    ReflexRun run;
    if (const int status = Prepare(o, run, err)) return status;
    const std::optional<ReflexResult> r = Design(run, err);
    if (!r) return 1;
    try {
        designs.push_back(GraphOf(o, run, *r));
    } catch (const Failure& f) {
        err << "tarvek reflex: the curves cannot be computed: " << FailureReason(f.number) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace tvk::cli
