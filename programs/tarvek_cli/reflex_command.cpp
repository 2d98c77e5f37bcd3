#include "programs/tarvek_cli/reflex_command.h"

#include <algorithm>
#include <sstream>

#include "core/failure.h"
#include "core/shortest_text.h"
#include "design/alignment_advice.h"
#include "design/design_analyses.h"
#include "design/driver_preparation.h"
#include "design/reflex_procedure.h"
#include "design/refusal.h"
#include "programs/tarvek_cli/box_chain_options.h"
#include "programs/tarvek_cli/design_fault.h"
#include "programs/tarvek_cli/design_files.h"
#include "programs/tarvek_cli/design_plot.h"
#include "service/analysis_values.h"
#include "service/curves_file.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "service/range_table.h"
#include "service/reading_text.h"
#include "service/result_labels.h"
#include "service/result_text.h"
#include "service/saved_design.h"
#include "service/value_range.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

// The name must match AlignmentName exactly, case included; without a match the result is empty.
std::optional<Alignment> AlignmentNamed(const std::string& name) {
    for (Alignment a : {Alignment::QB3, Alignment::B4, Alignment::C4})
        if (AlignmentName(a) == name) return a;
    return std::nullopt;
}

ResultSet Results(const ReflexInputs& in, const ReflexResult& r) {
    ResultSet s;
    // Each value worded by the results' labels, in the case `when`.
    const auto add = [&](const char* name, std::string value, std::string_view when = "") {
        s.values.push_back({name, std::move(value), ResultNote(kReflexBox, name, when)});
    };
    const auto number = [&](const char* name, float v, std::string_view when = "") { add(name, Number(v), when); };
    const std::string_view by_hand = in.alignment ? "" : kByHand;
    add("alignment", in.alignment ? JsonString(AlignmentName(*in.alignment)) : "null", by_hand);
    number("PMAX", in.PMAX);
    number("FLM", r.FLM);
    number("RA", in.RA);
    number("SPLA", r.series.SPLA);
    number("QL", r.box.QL);
    if (in.alignment) {
        number("QTAL", r.box.QTAL);
        number("KQ", r.box.KQ);
    }
    number("VB", r.box.VB);
    number("FB", r.box.FB);
    add("F3", in.alignment ? Number(r.box.F3) : "null", by_hand);
    number("DT", r.box.DT);
    number("LT", r.box.LT, r.realizable ? "" : kNoPort);
    s.values.push_back({"IRR", r.realizable ? "false" : "true", ""});
    add("XMAX", r.excursion ? Number(r.excursion->XMAX) : "null", r.excursion ? "" : kNoExcursion);
    add("FXM", r.excursion ? Number(r.excursion->FXM) : "null");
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
    DesignDriver stored;
    std::optional<Driver> driver;  // as the panel designs for it: the drivers' equivalent
    std::optional<Driver> one;     // one of the drivers
    AnalysisInputs analysis;
    BuildChain bc;
    AmplifierDrive drive;
    bool extended = false;  // a build or a chain beyond the panel's one driver and port: the model analyses them
    float pi = 0;

    [[nodiscard]] ChainDesign Chain() const { return {&bc, drive, one->RE, one->DE, analysis.rated}; }
};

// The driver the box's inputs are checked against: the stored one, or
// the drivers' equivalent the panel designs for.
const DriverRecord& CheckedRecord(const ReflexRun& run) { return run.extended ? *run.driver : run.stored.record; }

ServiceError BadUsage(const char* input, std::string reason) {
    return {ServiceErrorKind::BadInput, input, std::move(reason)};
}

// What the command line's parser checks of the choice of box, for inputs
// that come from elsewhere (a page's): the alignment, or a box by hand.
DesignFault ReadBoxChoice(const ReflexOptions& o, ReflexInputs& in) {
    if (o.align.empty()) {
        if (o.vb.empty() || o.fb.empty() || o.ql.empty())
            return BadUsage("align", "give --align QB3|B4|C4, or --vb, --fb and --ql for a box set by hand");
        return std::nullopt;
    }
    std::string upper = o.align;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    in.alignment = AlignmentNamed(upper);
    if (!in.alignment) return BadUsage("align", "\"" + o.align + "\" is none of QB3, B4, C4");
    if (!o.vb.empty() || !o.fb.empty()) return BadUsage("align", "a standard alignment sets --vb and --fb itself");
    return std::nullopt;
}

// The box's inputs read, the drive by the chain: BadInput for bad usage.
DesignFault ReadDesignInputs(const ReflexOptions& o, const BuildChain& bc, ReflexInputs& in, AmplifierDrive& drive) {
    if (DesignFault bad = ReadBoxChoice(o, in)) return bad;
    if (DesignFault bad = ReadDrive(o.pmax, bc.chain, drive, in.PMAX)) return bad;
    if (DesignFault bad = ReadNumber("flm", o.flm, in.FLM)) return bad;
    if (DesignFault bad = ReadNumber("ra", o.ra, in.RA)) return bad;
    if (!o.ql.empty())
        if (DesignFault bad = ReadNumber("ql", o.ql, in.QL)) return bad;
    if (!in.alignment) {
        if (DesignFault bad = ReadNumber("vb", o.vb, in.VB)) return bad;
        if (DesignFault bad = ReadNumber("fb", o.fb, in.FB)) return bad;
    }
    std::optional<float> dt;
    if (!o.dt.empty()) {
        if (bc.build.slot) return BadUsage("slot", "a slot takes the place of the round port's --dt: give one of them");
        float typed = 0;
        if (DesignFault bad = ReadNumber("dt", o.dt, typed)) return bad;
        dt = typed;
    }
    // The panel's one round port of the ports' whole area.
    in.DT = PanelPortDiameter(bc.build, dt);
    return std::nullopt;
}

// The options read and checked: BadInput for bad usage.
DesignFault ReadOptions(const ReflexOptions& o, ReflexRun& run) {
    if (DesignFault bad = ReadBuildChainOf(o.extra, "", run.bc)) return bad;
    run.extended = !run.bc.plain();
    if (DesignFault bad = ReadDesignInputs(o, run.bc, run.in, run.drive)) return bad;
    if (DesignFault bad = ReadAnalysisNumbers(o.analysis, run.analysis)) return bad;
    if (DesignFault bad = ReadGraphKind(o.analysis.graph, run.graph)) return bad;
    if (!o.plot.empty())
        if (DesignFault bad = ReadPlotRequest(o.plot, o.from, o.to, run.plot_range)) return bad;
    if (!o.analysis.curves.empty()) {
        if (DesignFault bad = CheckCurvesFile(o.analysis.curves)) return bad;
        if (DesignFault bad = ReadFrequencyRange(o.from, o.to, run.curves_range)) return bad;
    }
    if (!o.analysis.save.empty()) return CheckSaveFile(o.analysis.save);
    return std::nullopt;
}

// The options, then the driver and its rated data; the box's inputs
// checked against the driver unless `check_box` is false (a range checks
// each step's).
DesignFault Prepare(const ReflexOptions& o, ReflexRun& run, std::ostream& notices, bool check_box = true) {
    if (DesignFault bad = ReadOptions(o, run)) return bad;
    ServiceResult<DesignDriver> stored = ReadDesignDriver(o.source, o.archive, o.lock_wait_ms, o.code);
    if (!stored) return stored.why();
    notices << stored->notices;
    run.stored = std::move(stored).value();
    // The driver first, as the designer has it before any box value is
    // typed: a driver that lacks values is told as such, not as the first
    // input its missing values make impossible.
    run.pi = ComputePi();
    const Designed<Driver> driver =
        PrepareDriver(run.stored.record, Designer::ReflexBox, run.pi, run.in.alignment.has_value());
    if (!driver.ok()) return RefusedBy(driver.refusal());
    run.one = driver.design();
    run.driver = run.extended ? EquivalentDriver(*run.one, run.bc.build.array) : *run.one;
    if (check_box)
        if (const auto refused = RefusedReflexInputs(run.in, CheckedRecord(run))) return RefusedBy(*refused);
    if (DesignFault refused = CheckAnalysisInputs(o.analysis, run.stored, run.analysis)) return refused;
    return std::nullopt;
}

// The analyses of a design, and what the build and the chain add to them.
DesignAnalyses AnalysesOf(const ReflexRun& run, const ReflexResult& r, ChainExtras* extras = nullptr) {
    if (!run.extended) return AnalyseReflexDesign(r, *run.driver, run.in, run.analysis);
    ChainAnalyses a = AnalyseReflexChain(r, *run.driver, run.in, run.analysis, run.Chain());
    if (extras) *extras = a.extras;
    return a.analyses;
}

std::vector<DesignBoxCurves> CurvesOfDesign(const ReflexRun& run, const ReflexResult& r) {
    if (!run.extended) return ReflexDesignCurves(r, *run.driver, run.in, run.analysis.rated, run.pi);
    return ReflexChainCurves(r, *run.driver, run.in, run.Chain(), run.pi);
}

// The design, or its refusal; with a standard alignment not obtained, the
// advice of which way to go follows the reason.
ServiceResult<ReflexResult> Design(const ReflexRun& run) {
    const Designed<ReflexResult> designed = DesignReflexBox(*run.driver, run.in, run.pi);
    if (designed.ok()) return designed.design();
    const Refusal& why = designed.refusal();
    ServiceError e = RefusedBy(why);
    if (why.failure) e.reason = "cannot be computed: " + e.reason;
    if (const auto advice = AlignmentAdvice(*run.driver, run.in)) e.reason += "\n" + *advice;
    return e;
}

// The refusal on the command's standard error: the advice on a line of
// its own, as the command has always told it.
void TellReflexFault(std::ostream& err, const std::string& archive, const ServiceError& e) {
    ServiceError first = e;
    const size_t line = e.reason.find('\n');
    if (line != std::string::npos) first.reason.resize(line);
    TellFault(err, "reflex", archive, first);
    if (line != std::string::npos) err << "tarvek reflex: " << e.reason.substr(line + 1) << "\n";
}

SavedDesign SavedOf(const ReflexOptions& o, const ReflexRun& run) {
    SavedDesign s;
    s.command = "reflex";
    s.code = o.code;
    s.model = run.stored.model;
    if (!o.pmax.empty()) s.options.emplace_back("pmax", o.pmax);
    s.options.insert(s.options.end(), {{"flm", o.flm}, {"ra", o.ra}});
    for (const auto& [name, text] : {std::pair{"align", &o.align}, {"ql", &o.ql}, {"vb", &o.vb}, {"fb", &o.fb},
                                     {"dt", &o.dt}, {"driver-volume", &o.analysis.driver_volume}})
        if (!text->empty()) s.options.emplace_back(name, *text);
    s.options.insert(s.options.end(), {{"wall", o.analysis.wall}, {"ratio", o.analysis.ratio}});
    for (auto& option : GivenOptions(o.extra)) s.options.push_back(std::move(option));
    s.rated = run.analysis.rated;
    return s;
}

GraphDesign GraphOf(const ReflexOptions& o, const ReflexRun& run, const ReflexResult& r) {
    const RatedValues& rated = run.analysis.rated;
    GraphDesign d = ReflexGraphDesign(o.code, run.stored, run.in, r, CurvesOfDesign(run, r), AnalysesOf(run, r), rated);
    if (const std::string label = BuildChainLabel(run.bc); !label.empty()) {
        d.name += " " + label;
        d.details += "   " + label;
    }
    return d;
}

// One design's report: the panel's values and the analyses beyond them.
struct ReflexReport {
    ReflexResult r;
    ResultSet results, beyond;
    ChainExtras extras;
};

ServiceResult<ReflexReport> DesignOne(const ReflexRun& run) {
    ServiceResult<ReflexResult> designed = Design(run);
    if (!designed) return designed.why();
    ReflexReport report{*designed, Results(run.in, *designed), {}, {}};
    const DesignAnalyses analyses = AnalysesOf(run, report.r, &report.extras);
    report.beyond.values =
        AnalysisValues(&analyses, {false, run.analysis.rated.XLIN.has_value(), run.analysis.rated.LE.has_value()});
    if (run.extended)
        for (NamedValue& v : ChainValues(report.extras, run.bc, kReflexBox)) report.beyond.values.push_back(std::move(v));
    return report;
}

// The one encoder of a design's JSON, --json's and the workbench's.
std::string ReportJson(const ReflexOptions& o, const ReflexRun& run, const ReflexReport& report) {
    return DesignJson(o.code, run.stored.model, report.results, report.beyond);
}

ServiceResult<std::string> CurvesOf(const ReflexRun& run, const ReflexResult& r, const std::string& file) {
    std::optional<std::vector<CurveSample>> rows;
    try {
        const auto curves = CurvesOfDesign(run, r);
        rows = DesignCurveSamples(curves.front(), run.curves_range.from, run.curves_range.to);
    } catch (const Failure&) {
    }
    if (!rows) return ServiceError{ServiceErrorKind::Refused, "curves", "the curves of this box cannot be computed"};
    return CurvesText(file, *rows);
}

ServiceResult<GraphDesign> GraphDesignOf(const ReflexOptions& o, const ReflexRun& run, const ReflexResult& r) {
    try {
        return GraphOf(o, run, r);
    } catch (const Failure& f) {
        return ServiceError{ServiceErrorKind::Refused, "", "the curves cannot be computed: " + FailureReason(f.number)};
    }
}

ReflexOptions ForPart(ReflexOptions o, DesignPart part) {
    o.json = part == DesignPart::Json;
    if (part == DesignPart::Plot) o.plot = "plot.svg";
    if (part == DesignPart::Curves) o.analysis.curves = "curves.json";
    if (part == DesignPart::Saved) o.analysis.save = "design.json";
    return o;
}

// The inputs that take a range, by their option's name: the box's, and
// the analyses' numbers (the rated data and the outside of the box).
struct RangedInput {
    const char* name;
    std::string ReflexOptions::*text = nullptr;
    std::string AnalysisOptions::*analysis = nullptr;

    [[nodiscard]] const std::string& Of(const ReflexOptions& o) const { return text ? o.*text : o.analysis.*analysis; }
    [[nodiscard]] std::string& Of(ReflexOptions& o) const { return text ? o.*text : o.analysis.*analysis; }
};
constexpr RangedInput kRangedInputs[] = {
    {"pmax", &ReflexOptions::pmax},  {"flm", &ReflexOptions::flm},  {"ra", &ReflexOptions::ra},
    {"ql", &ReflexOptions::ql},      {"vb", &ReflexOptions::vb},    {"fb", &ReflexOptions::fb},
    {"dt", &ReflexOptions::dt},      {"xlin", nullptr, &AnalysisOptions::xlin},
    {"pe", nullptr, &AnalysisOptions::pe}, {"le", nullptr, &AnalysisOptions::le},
    {"wall", nullptr, &AnalysisOptions::wall}, {"driver-volume", nullptr, &AnalysisOptions::driver_volume},
};

// The input given as FROM:TO:STEP, or none; bad usage for two of them.
ServiceResult<const RangedInput*> RangedInputOf(const ReflexOptions& o) {
    const RangedInput* ranged = nullptr;
    for (const RangedInput& r : kRangedInputs) {
        if (r.Of(o).find(':') == std::string::npos) continue;
        if (ranged)
            return BadUsage(r.name, std::string("one input at a time takes a range: --") + ranged->name + " and --" +
                                        r.name + " both do");
        ranged = &r;
    }
    return ranged;
}

struct ReflexRange {
    const RangedInput* input = nullptr;
    ValueRange steps;
    PlotRange plot_range;  // with --plot: one curve a step
    GraphKind graph = GraphKind::Level;
    std::vector<std::string> columns = kReflexRangeColumns;
    bool chosen = false;  // the columns given by --columns
};

// The range read and checked; the files a single design writes are not
// made for a range.
DesignFault ReadRange(const ReflexOptions& o, const RangedInput& input, ReflexRange& range) {
    range.input = &input;
    Result<ValueRange> steps = ValueRange::Read(std::string("--") + input.name, input.Of(o));
    if (!steps) {
        // The reason begins with the option, which the fault names anyway.
        const std::string named = std::string("--") + input.name + ": ";
        const std::string& why = steps.why().text;
        return BadUsage(input.name, why.starts_with(named) ? why.substr(named.size()) : why);
    }
    range.steps = *steps;
    if (!o.columns.empty()) {
        Result<std::vector<std::string>> columns = ReadColumns(o.columns);
        if (!columns) return BadUsage("columns", columns.why().text);
        range.columns = *columns;
        range.chosen = true;
    }
    for (const auto& [file, what] :
         {std::pair{&o.analysis.curves, "--curves tabulates"}, {&o.analysis.save, "--save keeps"}})
        if (!file->empty()) return BadUsage("", std::string(what) + " one reflex design, not a range");
    if (o.plot.empty()) return std::nullopt;
    if (range.steps.count() > kMostOverlaid)
        return BadUsage("", "--plot draws at most " + std::to_string(kMostOverlaid) +
                                " steps of a range in one graph; this range has " + std::to_string(range.steps.count()));
    if (DesignFault bad = ReadGraphKind(o.analysis.graph, range.graph)) return bad;
    return ReadPlotRequest(o.plot, o.from, o.to, range.plot_range);
}

// The options of step `s`: the ranged input typed as that step's value.
ReflexOptions StepOptions(const ReflexOptions& o, const ReflexRange& range, long s) {
    ReflexOptions step = o;
    range.input->Of(step) = ShortestText(range.steps.At(s));
    return step;
}

// Step s designed with the run's driver and rated data: its values as the
// JSON of one design has them, or its inputs and why it has no design.
RangeRow StepRow(const ReflexOptions& o, const ReflexRun& base, const ReflexRange& range, long s,
                 std::string& json) {
    const ReflexOptions step = StepOptions(o, range, s);
    ReflexRun run = base;
    run.in = ReflexInputs{};
    std::string input(range.input->name);
    for (char& c : input) c = char(std::toupper(static_cast<unsigned char>(c)));
    const auto failed = [&](const ServiceError& why) {
        RangeRow row{{{input, range.input->Of(step), ""}}, why.reason};
        json = JsonOf({{"code", std::to_string(o.code), ""}, {"model", JsonString(run.stored.model), ""}},
                      ResultSet{row.values, why.reason});
        return row;
    };
    if (DesignFault bad = ReadDesignInputs(step, run.bc, run.in, run.drive)) return failed(*bad);
    if (range.input->analysis) {
        if (DesignFault bad = ReadAnalysisNumbers(step.analysis, run.analysis)) return failed(*bad);
        if (DesignFault bad = CheckAnalysisInputs(step.analysis, run.stored, run.analysis)) return failed(*bad);
    }
    if (const auto refused = RefusedReflexInputs(run.in, CheckedRecord(run))) return failed(RefusedBy(*refused));
    const ServiceResult<ReflexReport> report = DesignOne(run);
    if (!report) {
        ServiceError why = report.why();
        why.reason.resize(std::min(why.reason.size(), why.reason.find('\n')));
        return failed(why);
    }
    json = ReportJson(o, run, *report);
    json.pop_back();
    RangeRow row{report->results.values, ""};
    row.values.insert(row.values.end(), report->beyond.values.begin(), report->beyond.values.end());
    // An analysis input is no value of the report: its column shows it as typed.
    if (range.input->analysis) row.values.insert(row.values.begin(), {input, range.input->Of(step), ""});
    return row;
}

// The steps' graph, one curve a step that can be designed (the others
// told in the table already); false when it cannot be written.
bool WriteRangeGraph(const ReflexOptions& o, const ReflexRange& range, std::ostream& err) {
    std::vector<GraphDesign> designs;
    for (long s = 0; s < range.steps.count(); ++s) {
        const ReflexOptions step = StepOptions(o, range, s);
        ReflexRun run;
        std::ostringstream told;  // the side file's notices, told once by the table's run
        if (Prepare(step, run, told)) continue;
        const ServiceResult<ReflexResult> designed = Design(run);
        if (!designed) continue;
        if (ServiceResult<GraphDesign> graph = GraphDesignOf(step, run, *designed)) designs.push_back(*graph);
    }
    if (designs.empty()) {
        err << "tarvek reflex: --plot: no step of the range can be drawn\n";
        return false;
    }
    return WriteDesignGraph(range.graph, designs, range.plot_range, o.plot, err);
}

// The range's report, table or JSON array; 1 when a step failed (every
// row written all the same), 2 for columns no design has.
int RunReflexRange(const ReflexOptions& o, const ReflexRange& range, std::ostream& out, std::ostream& err) {
    ReflexRun run;
    const ReflexOptions first = StepOptions(o, range, 0);
    if (DesignFault bad = Prepare(first, run, err, false)) {
        TellReflexFault(err, o.archive, *bad);
        return AnswerFor(bad->kind).exit_status;
    }
    std::vector<RangeRow> rows;
    std::string objects;
    bool failed = false;
    for (long s = 0; s < range.steps.count(); ++s) {
        std::string json;
        rows.push_back(StepRow(o, run, range, s, json));
        failed = failed || !rows.back().failure.empty();
        objects += (s ? ",\n  " : "  ") + json;
    }
    if (o.json) {
        out << "[\n" << objects << "\n]\n";
    } else {
        std::string input(range.input->name);
        for (char& c : input) c = char(std::toupper(static_cast<unsigned char>(c)));
        const Result<std::string> table = RangeTable(input, range.columns, range.chosen, rows);
        if (!table) {
            TellReflexFault(err, o.archive, BadUsage("columns", table.why().text));
            return 2;
        }
        out << "reflex box, driver " << o.code << " " << Shown(run.stored.model) << "\n" << *table;
    }
    if (failed) TellReflexFault(err, o.archive, {ServiceErrorKind::Refused, "", "some steps cannot be computed"});
    if (!o.plot.empty() && !WriteRangeGraph(o, range, err)) return 1;
    return failed ? 1 : 0;
}

}  // namespace

int RunReflex(const ReflexOptions& o, std::ostream& out, std::ostream& err) {
    const ServiceResult<const RangedInput*> ranged = RangedInputOf(o);
    if (!ranged) {
        TellReflexFault(err, o.archive, ranged.why());
        return 2;
    }
    if (*ranged) {
        ReflexRange range;
        if (DesignFault bad = ReadRange(o, **ranged, range)) {
            TellReflexFault(err, o.archive, *bad);
            return AnswerFor(bad->kind).exit_status;
        }
        return RunReflexRange(o, range, out, err);
    }
    ReflexRun run;
    if (DesignFault bad = Prepare(o, run, err)) {
        TellReflexFault(err, o.archive, *bad);
        return AnswerFor(bad->kind).exit_status;
    }
    const ServiceResult<ReflexReport> report = DesignOne(run);
    if (!report) {
        TellReflexFault(err, o.archive, report.why());
        return 1;
    }
    const ReflexResult& r = report->r;
    if (o.json) {
        out << ReportJson(o, run, *report);
    } else {
        out << "reflex box, driver " << o.code << " " << Shown(run.stored.model) << "\n";
        // The flag and the closed box are told in words.
        ResultSet listed;
        for (const NamedValue& v : report->results.values)
            if (v.name != "IRR" && v.name != "closed") listed.values.push_back(v);
        out << Listing(ForReading(listed));
        out << "closed box of the same volume: FC " << ReadingText("FC", Number(r.closed.FC)) << " Hz, QTC "
            << ReadingText("QTC", Number(r.closed.QTC))
            << "\n";
        out << BeyondListing(run.bc, report->beyond);
    }
    TellChainWarnings(err, "reflex", report->extras, r.box.FB);
    if (!o.analysis.curves.empty()) {
        const ServiceResult<std::string> curves = CurvesOf(run, r, o.analysis.curves);
        if (!curves) {
            TellReflexFault(err, o.archive, curves.why());
            return 1;
        }
        if (!WriteDesignFile(o.analysis.curves, *curves, err)) return 1;
    }
    if (!o.analysis.save.empty() && !WriteDesignFile(o.analysis.save, SavedDesignText(SavedOf(o, run)), err)) return 1;
    if (!o.plot.empty()) {
        ServiceResult<GraphDesign> graph = GraphDesignOf(o, run, r);
        if (!graph) {
            err << "tarvek reflex: --plot: " << graph.why().reason << "\n";
            return 1;
        }
        if (!WriteDesignGraph(run.graph, {*graph}, run.plot_range, o.plot, err)) return 1;
    }
    return 0;
}

ServiceResult<std::string> ReflexAnswer(const ReflexOptions& given, DesignPart part, std::ostream& notices) {
    const ReflexOptions o = ForPart(given, part);
    ReflexRun run;
    if (DesignFault bad = Prepare(o, run, notices)) return *bad;
    if (part == DesignPart::Plot) {
        // The graph's design alone: its analyses are the graph's own.
        const ServiceResult<ReflexResult> designed = Design(run);
        if (!designed) return designed.why();
        ServiceResult<GraphDesign> graph = GraphDesignOf(o, run, *designed);
        if (!graph) return graph.why();
        return DesignGraphDocument(run.graph, {*graph}, run.plot_range, PlotFormat::Svg);
    }
    const ServiceResult<ReflexReport> report = DesignOne(run);
    if (!report) return report.why();
    switch (part) {
    case DesignPart::Json: return ReportJson(o, run, *report);
    case DesignPart::Curves: return CurvesOf(run, report->r, o.analysis.curves);
    case DesignPart::Saved: return SavedDesignText(SavedOf(o, run));
    case DesignPart::Plot: break;
    }
    return ServiceError{ServiceErrorKind::Storage, "", "no such part of a design"};
}

ServiceResult<std::vector<GraphDesign>> ReflexGraphDesigns(const ReflexOptions& o, std::ostream& notices) {
    ReflexRun run;
    if (DesignFault bad = Prepare(o, run, notices)) return *bad;
    const ServiceResult<ReflexResult> designed = Design(run);
    if (!designed) return designed.why();
    ServiceResult<GraphDesign> graph = GraphDesignOf(o, run, *designed);
    if (!graph) return graph.why();
    return std::vector<GraphDesign>{*graph};
}

}  // namespace tvk::cli
