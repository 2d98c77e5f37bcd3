/*
 * Designs a passive-radiator box from option texts and gives it as a listing, JSON, curves, a
 * graph or a saved design. Each form goes the same way: the driver's run is prepared, the box is
 * read against it, and the acoustic model is worked out from both. The box depends on the run
 * because a standard alignment needs the driver and QL. When one input holds a range, reading and
 * design are repeated through callbacks instead. Faults travel up as values, and the run functions
 * turn them into messages and exit statuses.
 */
#include "programs/tarvek_cli/radiator_command.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "domain/vented_box.h"
#include "programs/tarvek_cli/design_fault.h"
#include "programs/tarvek_cli/model_answer.h"
#include "service/saved_design.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "service/saved_design.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

constexpr const char* kCommand = "radiator";
// Areas are given in cm2 and kept in m2: 250 becomes 0.025, and dividing by the same constant
// gives 250 back for the results.
constexpr double kCm2 = 1e-4;   // m^2
constexpr double kMmPerN = 1e-3;  // m/N
constexpr std::string_view kPortless = "a passive-radiator box";


ServiceError Refused(const char* input, std::string why) { return {ServiceErrorKind::Refused, input, std::move(why)}; }

// For titles only, with a fixed number of decimals: 24.96 with one decimal gives "25.0". The
// panel's values go through Number instead.
std::string Brief(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A radiator box's inputs once read.
struct RadiatorBox {
    // Empty for a box given by hand.
    std::optional<Alignment> alignment;
    PassiveRadiator radiator;
    double VB = 0;
    // FB_target is the tuning asked for, by --fb or by an alignment. It stays empty when the
    // tuning merely follows from the added mass, and is then left out of the results.
    std::optional<double> FB_target, XMAX_PR;
};

DesignFault ReadAlignment(const RadiatorOptions& o, RadiatorBox& b) {
    if (o.align.empty()) return std::nullopt;
    std::string upper = o.align;
    // Lets "qb3" match QB3. The cast is needed because toupper is undefined for a negative char.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (Alignment a : {Alignment::QB3, Alignment::B4, Alignment::C4})
        if (AlignmentName(a) == upper) b.alignment = a;
    if (!b.alignment) return ServiceError{ServiceErrorKind::BadInput, "align", "\"" + o.align + "\" is none of QB3, B4, C4"};
    // These three are results of an alignment, so a given one is refused instead of being silently
    // overwritten in ReadBox.
    for (const auto& [name, text] : {std::pair{"vb", &o.vb}, {"fb", &o.fb}, {"added-mass", &o.added_mass}})
        if (!text->empty()) return Refused(name, "a standard alignment sets --vb, --fb and the added mass itself");
    return std::nullopt;
}

// The radiator as sold, its count and its added mass as given.
DesignFault ReadRadiator(const RadiatorOptions& o, PassiveRadiator& r) {
    // The area is held in cm2 until all numbers are read; r.SP gets its value in m2 further down,
    // before the radiator is checked.
    double sp = 0, count = 1;
    if (DesignFault bad = ReadModelNumber("sp", o.sp, sp)) return bad;
    if (DesignFault bad = ReadModelNumber("mmp", o.mmp, r.MMP)) return bad;
    if (!o.cmp.empty()) {
        if (DesignFault bad = ReadModelNumber("cmp", o.cmp, r.CMP)) return bad;
        r.CMP *= kMmPerN;
    }
    // CMP and FP are two ways to describe the suspension. The one not given keeps its default, and
    // Design lists only those above zero.
    if (!o.fp.empty())
        if (DesignFault bad = ReadModelNumber("fp", o.fp, r.FP)) return bad;
    if (!o.qmp.empty())
        if (DesignFault bad = ReadModelNumber("qmp", o.qmp, r.QMP)) return bad;
    if (DesignFault bad = ReadModelNumber("count", o.count, count)) return bad;
    if (!o.added_mass.empty())
        if (DesignFault bad = ReadModelNumber("added-mass", o.added_mass, r.added)) return bad;
    r.SP = sp * kCm2;
    r.count = int(count);
    // The elements themselves are thrown away. The call is made to find a radiator whose numbers
    // do not work together, and the fault is laid to "mmp".
    if (const Result<RadiatorElements> e = RadiatorElementsOf(r); !e) return Refused("mmp", e.why().text);
    return std::nullopt;
}

// Which inputs go together, whatever their numbers: an alignment or a
// box by hand, the tuning or the added mass, the radiator as sold.
DesignFault CheckChoices(const RadiatorOptions& o) {
    // A scratch box, needed only to learn whether an alignment was named; its contents are dropped
    // on return.
    RadiatorBox b;
    if (DesignFault bad = ReadAlignment(o, b)) return bad;
    if (DesignFault bad = BothGiven("fb", o.fb, "added-mass", o.added_mass)) return bad;
    if (o.sp.empty() || o.mmp.empty()) return Refused(o.sp.empty() ? "sp" : "mmp", "give the radiator's --sp CM2 and --mmp G");
    if (DesignFault bad = BothGiven("cmp", o.cmp, "fp", o.fp)) return bad;
    if (o.cmp.empty() && o.fp.empty()) return Refused("cmp", "give the radiator's --cmp MM/N or its --fp HZ");
    if (!b.alignment && o.vb.empty()) return Refused("vb", "give the box's --vb L, or --align QB3|B4|C4");
    return std::nullopt;
}

// The order matters. CheckChoices comes first, so that later steps can count on the required texts
// being there, and the radiator is read before the alignment or the tuning, since both compute
// from it.
DesignFault ReadBox(const RadiatorOptions& o, const ModelRun& run, RadiatorBox& b) {
    if (DesignFault bad = CheckChoices(o)) return bad;
    if (DesignFault bad = ReadAlignment(o, b)) return bad;
    if (DesignFault bad = ReadRadiator(o, b.radiator)) return bad;
    if (!o.xmax_pr.empty()) {
        double x = 0;
        if (DesignFault bad = ReadModelNumber("xmax-pr", o.xmax_pr, x)) return bad;
        b.XMAX_PR = x;
    }
    if (b.alignment) {
        const Result<RadiatorAlignment> a = RadiatorFromAlignment(run.project.driver, *b.alignment, run.QL, b.radiator);
        if (!a) return Refused("align", a.why().text);
        b.VB = a->VB;
        b.FB_target = a->FB;
        // Replaces the added mass that ReadRadiator left. No given value is lost, because an
        // alignment together with --added-mass has been refused by now.
        b.radiator.added = a->added_g;
        return std::nullopt;
    }
    if (DesignFault bad = ReadModelNumber("vb", o.vb, b.VB)) return bad;
    // With --fb the added mass is solved for from the radiator and the volume. Without it the mass
    // read by ReadRadiator stands, and the tuning is whatever comes out of the model.
    if (!o.fb.empty()) {
        double fb = 0;
        if (DesignFault bad = ReadModelNumber("fb", o.fb, fb)) return bad;
        const Result<double> added = AddedMassForTuning(b.radiator, b.VB, fb);
        if (!added) return Refused("fb", added.why().text);
        b.FB_target = fb;
        b.radiator.added = *added;
    }
    return std::nullopt;
}

ServiceResult<ModelDesign> Design(const ModelRun& run, const RadiatorBox& b) {
    ModelDesign d;
    Result<AcousticSystem> system = RadiatorSystem(run.project, b.VB, b.radiator, run.QL);
    if (!system) return Refused("mmp", system.why().text);
    d.system = OnChain(run, *system);
    // Set after OnChain, whose result replaces the whole system, and before the model is built
    // from that system.
    d.system.XLIN_PR = b.XMAX_PR;
    const AcousticModel m(d.system);
    // May be empty. The four key figures are then listed as null, and the name and details leave
    // the tuning out.
    const std::optional<RadiatorKeys> keys = RadiatorKeysOf(m);
    ResultSet& p = d.panel;
    // Each value worded by the results' labels, in the case `when`.
    const auto add = [&](const char* name, std::string value, std::string_view when = "") {
        p.values.push_back({name, std::move(value), ResultNote(kRadiatorBox, name, when)});
    };
    const auto number = [&](const char* name, double v) { add(name, Number(v)); };
    // The values are JSON text already, hence the quoting of the alignment's name and the bare
    // null for a box by hand.
    add("alignment", b.alignment ? JsonString(AlignmentName(*b.alignment)) : "null", b.alignment ? "" : kByHand);
    number("PMAX", run.project.PMAX);
    number("FLM", run.project.FLM);
    number("RA", run.project.driver.RA);
    number("SPLA", run.project.SPLA);
    number("QL", run.QL);
    number("VB", b.VB);
    number("COUNT", b.radiator.count);
    number("SP", b.radiator.SP / kCm2);
    number("MMP", b.radiator.MMP);
    if (b.radiator.CMP > 0) number("CMP", b.radiator.CMP / kMmPerN);
    if (b.radiator.FP > 0) number("FP", b.radiator.FP);
    number("QMP", b.radiator.QMP);
    number("ADDED_MASS", b.radiator.added);
    if (b.FB_target) number("FB_TARGET", *b.FB_target);
    add("FB", keys ? Number(keys->FB) : "null");
    add("NOTCH_F", keys ? Number(keys->NOTCH_F) : "null");
    add("XPR_MAX", keys ? Number(keys->XPR_MAX) : "null");
    add("XPR_MAX_F", keys ? Number(keys->XPR_MAX_F) : "null");
    if (b.XMAX_PR) {
        number("XMAX_PR", *b.XMAX_PR);
        // Has three outcomes: true, false, or null when the model could not tell. It is listed
        // only when a limit was given.
        add("XPR_EXCEEDED", keys && keys->XPR_EXCEEDED ? (*keys->XPR_EXCEEDED ? "true" : "false") : "null");
    }
    d.labels = kRadiatorBox;
    d.pass_band_edge = true;
    d.box = "Passive radiator" + (b.alignment ? " " + std::string(AlignmentName(*b.alignment)) : std::string());
    d.volume = b.VB;
    // Reads like "radiator FB 25.0, 2 x 250 cm2".
    d.name = "radiator" + (keys ? " FB " + Brief(keys->FB, 1) : std::string()) + ", " +
             std::to_string(b.radiator.count) + " x " + Brief(b.radiator.SP / kCm2, 0) + " cm2";
    // The mass shown is the radiator's own plus the added one: 100 g with 50 g added shows as
    // "150.0 g".
    d.details = (keys ? "FB " + Brief(keys->FB, 2) + " Hz   notch " + Brief(keys->NOTCH_F, 1) + " Hz   " : "") +
                std::to_string(b.radiator.count) + " x " + Brief(b.radiator.SP / kCm2, 0) + " cm2, " +
                Brief(b.radiator.MMP + b.radiator.added, 1) + " g";
    return d;
}

struct Made {
    ModelRun run;
    ModelDesign design;
};

// The path shared by the command, the graph and the answers. It writes no files itself; remarks
// made while preparing the run go to `notices`.
ServiceResult<Made> Make(const RadiatorOptions& o, std::ostream& notices) {
    Made m;
    if (DesignFault bad = PrepareModelRun(o, kPortless, m.run, notices)) return *bad;
    RadiatorBox b;
    if (DesignFault bad = ReadBox(o, m.run, b)) return *bad;
    ServiceResult<ModelDesign> d = Design(m.run, b);
    if (!d) return d.why();
    m.design = std::move(d).value();
    return m;
}

// Keeps the inputs as typed, not the computed results, so that tarvek plot can make the design
// again. A name added here also has to be known to the option tables in plot_command.cpp.
SavedDesign SavedOf(const RadiatorOptions& o, const ModelRun& run) {
    SavedDesign s;
    s.command = kCommand;
    s.code = o.code;
    s.model = run.stored.model;
    s.options = {{"flm", o.flm}, {"ra", o.ra}, {"ql", o.ql}, {"count", o.count}};
    // Options left empty are not saved, so they stay empty when the design is made again.
    for (const auto& [name, text] :
         {std::pair{"pmax", &o.pmax}, {"align", &o.align}, {"vb", &o.vb}, {"sp", &o.sp}, {"mmp", &o.mmp}, {"cmp", &o.cmp}, {"fp", &o.fp},
          {"qmp", &o.qmp}, {"added-mass", &o.added_mass}, {"fb", &o.fb}, {"xmax-pr", &o.xmax_pr},
          {"driver-volume", &o.analysis.driver_volume}})
        if (!text->empty()) s.options.emplace_back(name, *text);
    s.options.insert(s.options.end(), {{"wall", o.analysis.wall}, {"ratio", o.analysis.ratio}});
    for (auto& option : GivenOptions(o.extra)) s.options.push_back(std::move(option));
    // Taken from the run, not from the options, so the design carries the rated data the run held.
    s.rated = run.analysis.rated;
    return s;
}

void Tell(std::ostream& err, const RadiatorOptions& o, const ServiceError& e) { TellFault(err, kCommand, o.archive, e); }

int RunOne(const RadiatorOptions& o, std::ostream& out, std::ostream& err) {
    const ServiceResult<Made> made = Make(o, err);
    if (!made) {
        Tell(err, o, made.why());
        return AnswerFor(made.why().kind).exit_status;
    }
    const ServiceResult<ModelReport> report = ReportOf(made->run, made->design);
    if (!report) {
        Tell(err, o, report.why());
        return 1;
    }
    if (o.json)
        out << DesignJson(o.code, made->run.stored.model, report->panel, report->beyond);
    else
        out << ModelListing("passive-radiator box", o.code, made->run, *report);
    // The results are already on `out` by now, so status 1 here can follow a complete listing.
    return WriteModelFiles(kCommand, o, made->run, made->design, SavedDesignText(SavedOf(o, made->run)), err) ? 0 : 1;
}

}  // namespace

int RunRadiator(const RadiatorOptions& given, std::ostream& out, std::ostream& err) {
    // A copy, because the inputs below point at its texts and the range callbacks refer to it. A
    // value put into it for one step of a range is thus seen by ReadBox.
    RadiatorOptions o = given;
    const std::vector<RangedText> inputs = {
        {"pmax", &o.pmax}, {"flm", &o.flm},   {"ra", &o.ra},   {"ql", &o.ql},       {"vb", &o.vb},
        {"sp", &o.sp},     {"mmp", &o.mmp},   {"cmp", &o.cmp}, {"fp", &o.fp},       {"qmp", &o.qmp},
        {"count", &o.count}, {"added-mass", &o.added_mass}, {"fb", &o.fb}, {"xmax-pr", &o.xmax_pr},
        {"xlin", &o.analysis.xlin}, {"pe", &o.analysis.pe}, {"le", &o.analysis.le}, {"wall", &o.analysis.wall},
        {"driver-volume", &o.analysis.driver_volume},
    };
    const ServiceResult<const RangedText*> ranged = RangedOf(inputs);
    if (!ranged) {
        Tell(err, o, ranged.why());
        return 2;
    }
    // A null pointer means that no input holds a range, so one design is made.
    if (!*ranged) return RunOne(o, out, err);
    // CheckChoices looks only at which inputs are given, not at their numbers, so it can run while
    // one of them still holds a range.
    ModelRange range{kCommand, kPortless, kRadiatorRangeColumns, [&o] { return CheckChoices(o); },
                     [&o](const ModelRun& run) -> ServiceResult<ModelReport> {
                         RadiatorBox b;
                         if (DesignFault bad = ReadBox(o, run, b)) return *bad;
                         const ServiceResult<ModelDesign> d = Design(run, b);
                         if (!d) return d.why();
                         return ReportOf(run, *d);
                     }};
    return RunModelRange(range, o, **ranged, out, err);
}

ServiceResult<std::vector<GraphDesign>> RadiatorGraphDesigns(const RadiatorOptions& o, std::ostream& notices) {
    ServiceResult<Made> made = Make(o, notices);
    if (!made) return made.why();
    return std::vector<GraphDesign>{ModelGraphDesign(made->run, o.code, made->design)};
}

ServiceResult<std::string> RadiatorAnswer(const RadiatorOptions& given, DesignPart part, std::ostream& notices) {
    RadiatorOptions o = given;
    o.json = part == DesignPart::Json;
    // Only the JSON part runs the command below; the other parts are returned as text and do not
    // pass through WriteModelFiles here.
    if (part == DesignPart::Plot) o.plot = "plot.svg";
    if (part == DesignPart::Curves) o.analysis.curves = "curves.json";
    if (part == DesignPart::Saved) o.analysis.save = "design.json";
    // The JSON of one design or of a range, as the command writes it; a
    // failure told by the design's own fault where it has one.
    std::ostringstream json, told;
    const int status = part == DesignPart::Json ? RunRadiator(o, json, told) : 0;
    if (part == DesignPart::Json && status == 0) return json.str();
    // Also reached after a failed JSON run. Making the design again yields its own fault, with
    // kind and input. If that succeeds, the trouble lay elsewhere, and the status and the text
    // told are turned into a fault instead.
    const ServiceResult<Made> made = Make(o, notices);
    if (!made) return made.why();
    switch (part) {
    case DesignPart::Json: return ModelRunFault(status, told.str());
    case DesignPart::Curves: return ModelCurvesText(made->run, made->design, o.analysis.curves);
    case DesignPart::Saved: return SavedDesignText(SavedOf(o, made->run));
    case DesignPart::Plot:
        return DesignGraphDocument(made->run.graph, {ModelGraphDesign(made->run, o.code, made->design)},
                                   made->run.plot_range, PlotFormat::Svg);
    }
    return ServiceError{ServiceErrorKind::Storage, "", "no such part of a design"};
}

}  // namespace tvk::cli
