/*
 * Takes typed options to a finished acoustic design's report, curves, graph and files.
 * PrepareModelRun fills a ModelRun in a fixed order: inputs, file options, the archive's driver,
 * then the project that joins them. A command makes a ModelDesign from that run, and ReportOf,
 * ModelCurvesText and ModelGraphDesign each build their own AcousticModel from its system.
 * RunModelRange shares one base run among its steps: the driver is read once, and each step copies
 * the base, reads the changing inputs again and makes the project anew. Faults travel back as
 * values, and the first one ends the work.
 */
#include "programs/tarvek_cli/model_design.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/shortest_text.h"
#include "design/chain_analyses.h"
#include "design/driver_preparation.h"
#include "domain/driver_array.h"
#include "domain/filter_chain.h"
#include "domain/model_response.h"
#include "domain/octave_grid.h"
#include "programs/tarvek_cli/box_chain_options.h"
#include "programs/tarvek_cli/design_fault.h"
#include "programs/tarvek_cli/design_files.h"
#include "programs/tarvek_cli/whole_file.h"
#include "service/curves_file.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "service/model_input_rules.h"
#include "service/range_table.h"
#include "service/reading_text.h"
#include "service/saved_design.h"
#include "service/value_range.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

std::string Num(double v) { return Number(v); }
std::string Num(const std::optional<double>& v) { return v ? Num(*v) : "null"; }
std::string Flag(bool v) { return v ? "true" : "false"; }

// Lists built by appending, as a literal before a temporary string sets
// off a false overlap alarm of the compiler.
std::string List(std::initializer_list<double> values) {
    std::string s(1, '[');
    for (double v : values) {
        if (s.size() > 1) s += ", ";
        s += Num(v);
    }
    s += ']';
    return s;
}

std::string Point(const ImpedancePoint& p) { return List({p.f, p.ohm}); }

std::string Triple(const std::array<double, 3>& v) { return List({v[0], v[1], v[2]}); }

// One driver's elements from the prepared record, SI units; the coil's
// inductance from the rated LE (mH) when known.
DriverElements ElementsOf(const Driver& d, const RatedValues& rated) {
    DriverElements e;
    e.RE = d.RE;
    // An inductance that is not known counts as 0; a known one goes from mH to H, so 0.5 becomes
    // 0.0005.
    e.LE = rated.LE ? *rated.LE / 1000 : 0;
    e.BL = d.BL;
    e.MMS = d.MSKG;
    e.CMS = double(d.CMS) / 1000;
    e.QMS = d.QMS;
    e.SD = d.SD;
    return e;
}

// The units each driver of the build counts for: its power rating adds up.
int Units(const DriverArray& a) { return a.count * (a.isobaric ? 2 : 1); }

constexpr std::string_view kSideNames[2] = {"REAR", "FRONT"};

// The ports' analyses of each side that has one, named without a side
// when only one has.
void AddPortSpeeds(const AcousticModel& m, const ModelAnalyses& a, ResultBox box, std::vector<NamedValue>& out) {
    const bool both = m.HasPort(kRear) && m.HasPort(kFront);
    for (int side : {kRear, kFront}) {
        if (!m.HasPort(side)) continue;
        const auto named = [&](std::string_view key) { return both ? SidedName(key, kSideNames[side]) : std::string(key); };
        const auto add = [&](std::string_view key, std::string value) {
            out.push_back({named(key), std::move(value), ResultNote(box, key)});
        };
        // A side with a port but no analysis keeps its keys with null, so the keys depend on the
        // ports alone and not on what could be computed.
        const auto& p = a.port_speed[size_t(side)];
        add("VP_MAX", p ? Num(p->VP_MAX) : "null");
        add("VP_MAX_F", p ? Num(p->VP_MAX_F) : "null");
        add("VP_NOISE", p ? Flag(p->VP_NOISE) : "null");
    }
}

void AddDimensions(const ModelRun& run, const ModelDesign& d, std::vector<NamedValue>& out) {
    const auto boxes = ChamberDimensions(d.system, d.ports, run.analysis.shape, run.analysis.driver_volume, run.DE);
    const bool both = boxes[0] && boxes[1];
    for (int side : {kRear, kFront}) {
        const auto& b = boxes[size_t(side)];
        if (!b) continue;
        // The side enters the key when both chambers have dimensions: BOX_REAR_INNER and
        // BOX_FRONT_INNER, against plain BOX_INNER for one chamber. The notes are looked up by
        // this same full key.
        const std::string name = both ? "BOX_" + std::string(kSideNames[side]) + "_" : "BOX_";
        for (const auto& [part, sides] : {std::pair{"INNER", &b->BOX_INNER}, {"OUTER", &b->BOX_OUTER}})
            out.push_back({name + part, Triple(*sides), ResultNote(d.labels, name + part)});
    }
}

bool Finite(const CurveSample& s) {
    for (double v : {s.f, s.level_db, s.spl_db, s.excursion_mm, s.group_delay_ms, s.impedance_ohm, s.impedance_deg,
                     s.phase_deg, s.radiator_excursion_mm})
        if (!std::isfinite(v)) return false;
    // A port speed or largest level that is absent passes; one that is present must be finite like
    // the rest.
    return (!s.port_speed_ms || std::isfinite(*s.port_speed_ms)) && (!s.max_spl_db || std::isfinite(*s.max_spl_db));
}

// Narrows a value for the graphs. The bound lies just under the largest float, about 3.4e38, as
// converting a double beyond that range is undefined; such a value, an infinity or a NAN comes out
// as NAN.
float Single(double v) { return std::isfinite(v) && std::abs(v) < 3e38 ? float(v) : NAN; }

}  // namespace

// The text is read as a float and widened, so the rule judges the float's value and not the exact
// decimal typed. An input without a rule takes whatever number ReadNumber accepts. The value is
// stored before the rule is asked, so after a refusal it holds the refused number.
DesignFault ReadModelNumber(std::string_view name, const std::string& text, double& value) {
    float typed = 0;
    if (DesignFault bad = ReadNumber(name, text, typed)) return bad;
    value = typed;
    const NumberRule* rule = ModelRuleOf(name);
    if (!rule || rule->Takes(value)) return std::nullopt;
    return ServiceError{ServiceErrorKind::Refused, std::string(name),
                        std::string(rule->words) + " must be " + rule->Range() + ", not " + text};
}

DesignFault BothGiven(const char* first, const std::string& a, const char* second, const std::string& b) {
    // An empty text means not given, so one of the two, or neither, passes here. When both are
    // given the fault carries the first as its input and names both in its words.
    if (a.empty() || b.empty()) return std::nullopt;
    return ServiceError{ServiceErrorKind::Refused, first,
                        std::string("give --") + first + " or --" + second + ", not both"};
}

DesignFault ReadModelInputs(const ModelOptions& o, std::string_view portless, ModelRun& run) {
    // The build and the chain come first because ReadDrive below takes the chain.
    if (DesignFault bad = ReadBuildChainOf(o.extra, portless, run.bc)) return bad;
    run.extended = !run.bc.plain();
    double pmax = 0, flm = 0, ra = 0;
    // An empty --pmax is left to ReadDrive, since the drive may come from --volts. When it is
    // given, its own rule is applied before the drive is read.
    if (!o.pmax.empty())
        if (DesignFault bad = ReadModelNumber("pmax", o.pmax, pmax)) return bad;
    float PMAX = 0;
    if (DesignFault bad = ReadDrive(o.pmax, run.bc.chain, run.drive, PMAX)) return bad;
    if (DesignFault bad = ReadModelNumber("flm", o.flm, flm)) return bad;
    if (DesignFault bad = ReadModelNumber("ra", o.ra, ra)) return bad;
    if (DesignFault bad = ReadModelNumber("ql", o.ql, run.QL)) return bad;
    // A typed power is kept as read by its rule; without one the power is worked out from the
    // drive. The PMAX that ReadDrive fills is not used further.
    run.project.PMAX = o.pmax.empty() ? RatedPowerW(run.drive) : pmax;
    run.project.FLM = flm;
    // RA waits in the project's driver until MakeModelProject builds the real driver and carries
    // it over, so this must run before that.
    run.project.driver.RA = ra;
    return std::nullopt;
}

namespace {

// What a run reads once, whatever the steps of a range: the analyses'
// numbers and the files.
DesignFault ReadModelFiles(const ModelOptions& o, ModelRun& run) {
    if (DesignFault bad = ReadAnalysisNumbers(o.analysis, run.analysis)) return bad;
    if (DesignFault bad = ReadGraphKind(o.analysis.graph, run.graph)) return bad;
    if (!o.plot.empty())
        if (DesignFault bad = ReadPlotRequest(o.plot, o.from, o.to, run.plot_range)) return bad;
    // The range is checked even when neither --curves nor --plot is given, so a bad --from or --to
    // is refused in every run.
    if (DesignFault bad = ReadFrequencyRange(o.from, o.to, run.curves_range)) return bad;
    if (!o.analysis.curves.empty())
        if (DesignFault bad = CheckCurvesFile(o.analysis.curves)) return bad;
    if (!o.analysis.save.empty())
        if (DesignFault bad = CheckSaveFile(o.analysis.save)) return bad;
    return std::nullopt;
}

// The driver of the archive, prepared, and its rated data.
DesignFault ReadModelDriver(const ModelOptions& o, ModelRun& run, std::ostream& notices) {
    ServiceResult<DesignDriver> stored = ReadDesignDriver(o.source, o.archive, o.lock_wait_ms, o.code);
    // The notices are passed on before the record is prepared, so they are told even when the
    // driver is then refused.
    if (!stored) return stored.why();
    notices << stored->notices;
    run.stored = std::move(stored).value();
    const Designed<Driver> driver = PrepareDriver(run.stored.record, Designer::ReflexBox, ComputePi());
    if (!driver.ok()) return RefusedBy(driver.refusal());
    // This compares the analyses' numbers with the stored driver, so ReadModelFiles must have read
    // those numbers and run.stored must be set.
    if (DesignFault refused = CheckAnalysisInputs(o.analysis, run.stored, run.analysis)) return refused;
    run.one = driver.design();
    run.DE = run.one.DE;
    return std::nullopt;
}

// The drivers of the build as one, for the box's project.
DesignFault MakeModelProject(ModelRun& run) {
    const Result<DriverElements> one = CombinedDriver(ElementsOf(run.one, run.analysis.rated), run.bc.build.array);
    if (!one) return ServiceError{ServiceErrorKind::Refused, "drivers", one.why().text};
    // The assignment replaces the whole driver, so RA is read out of the old one and handed to
    // ModelDriverOf as an argument.
    run.project.driver = ModelDriverOf(*one, run.project.driver.RA);
    run.project.SPLA = PassBandSplDb(*one, run.project.driver.RA);
    run.project.rated = run.analysis.rated;
    // The rated power grows with the units: 50 W each in two isobaric pairs make 200 W. The rated
    // data were copied afresh just above, so making the project again does not multiply the power
    // twice, and run.analysis.rated stays one driver's.
    if (run.project.rated.PE) *run.project.rated.PE *= Units(run.bc.build.array);
    return std::nullopt;
}

}  // namespace

DesignFault PrepareModelRun(const ModelOptions& o, std::string_view portless, ModelRun& run, std::ostream& notices) {
    // The options are read before the driver, so a mistyped one is told without reading the
    // archive. MakeModelProject comes last, as it needs the build, RA, the prepared driver and the
    // rated data.
    if (DesignFault bad = ReadModelInputs(o, portless, run)) return bad;
    if (DesignFault bad = ReadModelFiles(o, run)) return bad;
    if (DesignFault bad = ReadModelDriver(o, run, notices)) return bad;
    return MakeModelProject(run);
}

AcousticSystem OnChain(const ModelRun& run, AcousticSystem s) {
    ApplyChain(s, run.bc.chain, run.drive);
    return s;
}

// Copies the design's own keys into panel and gathers the analyses in beyond, in the order they
// are added. A key that does not apply to the box is left out, while one that applies but has no
// value is written as null.
ServiceResult<ModelReport> ReportOf(const ModelRun& run, const ModelDesign& d) {
    const AcousticModel m(d.system);
    const ModelSearch search(m);
    const ModelAnalyses a = AnalyseModel(search);
    ModelReport r{d.panel, {}};
    std::vector<NamedValue>& out = r.beyond.values;
    // Each value worded by the results' labels.
    const auto add = [&](const char* name, std::string value) {
        out.push_back({name, std::move(value), ResultNote(d.labels, name)});
    };
    // A design without a pass-band edge gets no F3_CURVE key at all; null means that the edge was
    // looked for and not found.
    if (d.pass_band_edge) add("F3_CURVE", a.edge ? Num(a.edge->F3_CURVE) : "null");
    add("GD_PEAK", a.group_delay ? Num(a.group_delay->GD_PEAK) : "null");
    add("GD_PEAK_F", a.group_delay ? Num(a.group_delay->GD_PEAK_F) : "null");
    AddPortSpeeds(m, a, d.labels, out);
    std::string peaks = "[";
    // Each peak is itself a list of frequency and ohms, so two peaks read [[f, ohm], [f, ohm]] and
    // none gives [].
    for (size_t i = 0; i < a.impedance.Z_PEAKS.size(); ++i) peaks += (i ? ", " : "") + Point(a.impedance.Z_PEAKS[i]);
    add("Z_PEAKS", peaks + "]");
    add("Z_MIN", a.impedance.Z_MIN ? Point(*a.impedance.Z_MIN) : "null");
    if (a.cone_excursion) {
        add("XMAX", Num(a.cone_excursion->value));
        add("FXM", Num(a.cone_excursion->f));
    }
    // The power at the excursion limit needs a limit: the driver's rated XLIN or the passive
    // radiator's.
    if (run.analysis.rated.XLIN || d.system.XLIN_PR) {
        add("P_XLIN", Num(a.P_XLIN));
        add("XLIN_EXCEEDED", a.XLIN_EXCEEDED ? Flag(*a.XLIN_EXCEEDED) : "null");
    }
    AddDimensions(run, d, out);
    if (run.extended)
        for (NamedValue& v : ChainValues(ModelDriveExtras(m, run.bc.chain.filters, run.drive), run.bc, d.labels))
            out.push_back(std::move(v));
    return r;
}

ServiceResult<std::string> ModelCurvesText(const ModelRun& run, const ModelDesign& d, const std::string& file) {
    const AcousticModel m(d.system);
    // Without a port side the flag is false, and kRear merely fills the argument.
    const BoxResponse box = ResponseOf(d.system, d.port_side.has_value(), d.port_side.value_or(kRear));
    std::vector<CurveSample> rows;
    for (double f : OctaveGrid(run.curves_range.from, run.curves_range.to)) {
        const ModelPoint p = m.At(f);
        CurveSample s;
        s.f = f;
        const double room = RoomGainDb(run.bc.chain.filters, f);
        s.level_db = m.LevelDb(f) + room;
        // The chain's room gain depends on the frequency and is added to the three levels of the
        // row; excursion, impedance and port speed stay as the model gives them.
        s.spl_db = SplAtPmaxDb(box, f) + d.system.room_gain_db + room;
        s.excursion_mm = p.excursion_mm;
        s.group_delay_ms = p.group_delay_s * 1000;
        s.impedance_ohm = std::abs(p.impedance);
        s.impedance_deg = std::arg(p.impedance) * kDegrees;
        s.phase_deg = std::arg(p.transfer) * kDegrees;
        // Of the two sides' radiators the one that moves further is shown.
        s.radiator_excursion_mm = std::max(p.radiator_excursion_mm[0], p.radiator_excursion_mm[1]);
        if (d.port_side) s.port_speed_ms = p.port_speed[size_t(*d.port_side)];
        s.max_spl_db = LargestLevelDb(m, f);
        if (s.max_spl_db) *s.max_spl_db += room;
        // One value that is not finite refuses the whole table, so a file with gaps is not made.
        if (!Finite(s))
            return ServiceError{ServiceErrorKind::Refused, "curves", "the curves of this box cannot be computed"};
        rows.push_back(s);
    }
    return CurvesText(file, rows);
}

// Fills a GraphDesign whose curves are functions of the frequency, called after this method has
// returned. They therefore capture copies and a shared pointer to the model, never a reference to
// the run or the design, which may be gone by then.
GraphDesign ModelGraphDesign(const ModelRun& run, int code, const ModelDesign& d) {
    const auto m = std::make_shared<const AcousticModel>(d.system);
    const AcousticSystem& s = d.system;
    GraphDesign g;
    g.title = std::to_string(code) + "  " + run.stored.model;
    g.box = d.box;
    std::string model = run.stored.model;
    while (!model.empty() && model.back() == ' ') model.pop_back();
    // The name uses the model without its trailing blanks, so that no gap opens before the
    // design's words; a model of blanks alone leaves the code and those words.
    g.name = std::to_string(code) + (model.empty() ? "" : " " + model) + " " + d.name;
    g.VB = d.volume;
    g.details = d.details;
    g.FLM = float(s.FLM);
    if (run.analysis.rated.XLIN) g.XLIN = float(*run.analysis.rated.XLIN);
    if (d.pass_band_edge)
        if (const auto edge = ModelSearch(*m).Edge()) g.F3_CURVE = Single(edge->F3_CURVE);
    GraphCurve c;
    c.label = d.box;
    const double spla = s.SPLA;
    // The room's gain on the level alone, as the chain gives it.
    const auto room = [filters = run.bc.chain.filters](double f) { return RoomGainDb(filters, f); };
    c.level_db = [m, spla, room](float f) { return Single(spla + m->LevelDb(f) + room(f)); };
    c.excursion_mm = [m](float f) { return Single(m->AtWithoutPhase(f).excursion_mm); };
    // The group delay is read through At; the other curves that need a model point use
    // AtWithoutPhase, the phase curve included, as it takes the angle of the transfer itself.
    c.group_delay_ms = [m](float f) { return Single(m->At(f).group_delay_s * 1000); };
    c.impedance_ohm = [m](float f) { return Single(std::abs(m->AtWithoutPhase(f).impedance)); };
    if (d.port_side)
        c.port_speed_ms = [m, side = size_t(*d.port_side)](float f) {
            return Single(m->AtWithoutPhase(f).port_speed[side]);
        };
    // Without an excursion limit the curve stays unset. With one, a frequency at which no largest
    // level is found gives NAN.
    if (run.analysis.rated.XLIN || s.XLIN_PR)
        c.max_spl_db = [m, room](float f) {
            const std::optional<double> v = LargestLevelDb(*m, f);
            return v ? Single(*v + room(f)) : NAN;
        };
    // The power as decibels over 1 W: 100 W gives 20, so an SPLA of 88 dB becomes 108 dB where the
    // model's level and the room's gain are 0. A power of 0 would give minus infinity, which
    // Single turns into NAN.
    const double pmax_db = 10 * std::log10(s.PMAX);
    c.spl_at_pmax_db = [m, spla, pmax_db, room](float f) { return Single(spla + pmax_db + m->LevelDb(f) + room(f)); };
    c.phase_deg = [m](float f) { return Single(std::arg(m->AtWithoutPhase(f).transfer) * kDegrees); };
    if (m->HasRadiator(kRear) || m->HasRadiator(kFront))
        c.radiator_excursion_mm = [m](float f) {
            const ModelPoint p = m->AtWithoutPhase(f);
            return Single(std::max(p.radiator_excursion_mm[0], p.radiator_excursion_mm[1]));
        };
    g.curves.push_back(std::move(c));
    if (const std::string label = BuildChainLabel(run.bc); !label.empty()) {
        g.name += " " + label;
        g.details += "   " + label;
    }
    return g;
}

// Writes what was asked for in the order curves, save, plot, and stops at the first failure; files
// written before it are not taken back here. The curves are computed whole before their file is
// written, so a refusal leaves that file untouched.
bool WriteModelFiles(const std::string& command, const ModelOptions& o, const ModelRun& run, const ModelDesign& d,
                     const std::string& saved, std::ostream& err) {
    if (!o.analysis.curves.empty()) {
        const ServiceResult<std::string> curves = ModelCurvesText(run, d, o.analysis.curves);
        if (!curves) {
            TellFault(err, command, o.archive, curves.why());
            return false;
        }
        if (!WriteDesignFile(o.analysis.curves, *curves, err)) return false;
    }
    if (!o.analysis.save.empty() && !WriteDesignFile(o.analysis.save, saved, err)) return false;
    if (!o.plot.empty() && !WriteDesignGraph(run.graph, {ModelGraphDesign(run, o.code, d)}, run.plot_range, o.plot, err))
        return false;
    return true;
}

std::string ModelListing(const std::string& what, int code, const ModelRun& run, const ModelReport& r) {
    return what + ", driver " + std::to_string(code) + " " + Shown(run.stored.model) + "\n" +
           Listing(ForReading(r.panel)) + BeyondListing(run.bc, r.beyond);
}

// A colon marks a range, as in 10:30:5. The answer is null when no input has one. Otherwise it
// points into `inputs`, so the caller must keep that vector alive while using it.
ServiceResult<const RangedText*> RangedOf(const std::vector<RangedText>& inputs) {
    const RangedText* ranged = nullptr;
    for (const RangedText& r : inputs) {
        if (r.text->find(':') == std::string::npos) continue;
        if (ranged)
            return ServiceError{ServiceErrorKind::BadInput, r.name,
                                std::string("one input at a time takes a range: --") + ranged->name + " and --" +
                                    r.name + " both do"};
        ranged = &r;
    }
    return ranged;
}

namespace {

// The options of a range checked as its first step types them: a refusal
// of another input than the ranged one, which every step would repeat,
// ends the range at once.
DesignFault CheckedOnce(const ModelRange& range, const ModelOptions& o, const RangedText& ranged, ModelRun& run) {
    // Drops a refusal that names the ranged input, as a later step may be accepted where the first
    // is not. The reading stops at that refusal, so the base run may lack the inputs after it;
    // StepReport reads them all again for each step.
    const auto once = [&](DesignFault fault) -> DesignFault {
        if (fault && fault->input != ranged.name) return fault;
        return std::nullopt;
    };
    if (DesignFault bad = once(ReadModelInputs(o, range.portless, run))) return bad;
    if (DesignFault bad = ReadModelFiles(o, run)) return bad;
    return once(range.choices());
}

// A step's report from the run the steps share, the ranged input typed
// in the options.
ServiceResult<ModelReport> StepReport(const ModelRange& range, const ModelOptions& o, const ModelRun& base) {
    // Each step works on its own copy, so nothing it reads reaches the next one, while the stored
    // and prepared driver come along without another read of the archive.
    ModelRun run = base;
    if (DesignFault bad = ReadModelInputs(o, range.portless, run)) return *bad;
    // The analyses' numbers again: one of them may be the ranged input.
    if (DesignFault bad = ReadAnalysisNumbers(o.analysis, run.analysis)) return *bad;
    if (DesignFault bad = CheckAnalysisInputs(o.analysis, run.stored, run.analysis)) return *bad;
    // The project is made after the inputs are read, since the number of drivers, RA and the drive
    // may differ from step to step.
    if (DesignFault bad = MakeModelProject(run)) return *bad;
    return range.design(run);
}

}  // namespace

// Runs the steps by writing each value into *ranged.text, which must be the very text inside `o`
// that the readers look at; otherwise every step would compute the same design. Returns 2 for bad
// usage, the fault's own status when the shared check or the driver fails, 1 when some step failed
// and 0 otherwise.
int RunModelRange(const ModelRange& range, const ModelOptions& o, const RangedText& ranged, std::ostream& out,
                  std::ostream& err) {
    const std::string& command = range.command;
    const auto usage = [&](const std::string& input, const std::string& why) {
        TellFault(err, command, o.archive, {ServiceErrorKind::BadInput, input, why});
        return 2;
    };
    for (const auto& [file, what] : {std::pair{&o.plot, "--plot draws"}, {&o.analysis.curves, "--curves tabulates"},
                                     {&o.analysis.save, "--save keeps"}})
        if (!file->empty()) return usage("", std::string(what) + " one design, not a range");
    const Result<ValueRange> steps = ValueRange::Read(std::string("--") + ranged.name, *ranged.text);
    if (!steps) return usage("", steps.why().text);
    std::vector<std::string> shown = range.columns;
    const bool chosen = !o.columns.empty();
    if (chosen) {
        const Result<std::vector<std::string>> read = ReadColumns(o.columns);
        if (!read) return usage("columns", read.why().text);
        shown = *read;
    }
    // The typed range is kept aside because the steps overwrite it; it is put back after the
    // shared check and again after the last step, so the caller finds its options unchanged.
    const std::string text = *ranged.text;
    // A step's value goes back to text so that it passes through the same readers and rules as a
    // value typed by hand.
    const auto typed = [&](long s) { return ShortestText(steps->At(s)); };
    // Checked once, the driver read once (what the archive tells of it told once).
    ModelRun base;
    *ranged.text = typed(0);
    DesignFault bad = CheckedOnce(range, o, ranged, base);
    if (!bad) bad = ReadModelDriver(o, base, err);
    *ranged.text = text;
    if (bad) {
        TellFault(err, command, o.archive, *bad);
        return AnswerFor(bad->kind).exit_status;
    }
    const std::string& model = base.stored.model;
    std::string input(ranged.name);
    // Makes the option's name a result key, so box-depth would become BOX_DEPTH; the test against
    // the panel's names below relies on this form. The cast is needed because toupper is undefined
    // for a negative char.
    for (char& c : input) c = c == '-' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    std::vector<RangeRow> rows;
    std::string objects;
    bool failed = false;
    for (long s = 0; s < steps->count(); ++s) {
        *ranged.text = typed(s);
        const ServiceResult<ModelReport> report = StepReport(range, o, base);
        std::string json;
        if (!report) {
            // A failed step keeps its place with its input and a sentence saying why, and the
            // range goes on to the next value.
            RangeRow row{{{input, *ranged.text, ""}}, Sentence(report.why())};
            json = JsonOf({{"code", std::to_string(o.code), ""}, {"model", JsonString(model), ""}},
                          ResultSet{row.values, row.failure});
            rows.push_back(row);
            failed = true;
        } else {
            json = DesignJson(o.code, model, report->panel, report->beyond);
            // The last character of the object's text is dropped so that the comma joining the
            // next object can follow it directly.
            json.pop_back();
            RangeRow row;
            const auto& panel = report->panel.values;
            // When the box already reports the input among its own keys, that value stands; adding
            // it again would give the row the same key twice.
            if (std::none_of(panel.begin(), panel.end(), [&](const NamedValue& v) { return v.name == input; }))
                row.values.push_back({input, *ranged.text, ""});
            row.values.insert(row.values.end(), report->panel.values.begin(), report->panel.values.end());
            row.values.insert(row.values.end(), report->beyond.values.begin(), report->beyond.values.end());
            rows.push_back(row);
        }
        objects += (s ? ",\n  " : "  ") + json;
    }
    *ranged.text = text;
    if (o.json) {
        out << "[\n" << objects << "\n]\n";
    } else {
        // The table is made after all the steps because it is built from their rows; a refusal of
        // the columns here still ends as bad usage, with nothing written to `out`.
        const Result<std::string> table = RangeTable(input, shown, chosen, rows);
        if (!table) return usage("columns", table.why().text);
        out << command << " box, driver " << o.code << " " << Shown(model) << "\n" << *table;
    }
    // The steps that worked have been written by now, so a partial range still gives its results,
    // and the exit status tells that some are missing.
    if (failed) TellFault(err, command, o.archive, {ServiceErrorKind::Refused, "", "some steps cannot be computed"});
    return failed ? 1 : 0;
}

}  // namespace tvk::cli
