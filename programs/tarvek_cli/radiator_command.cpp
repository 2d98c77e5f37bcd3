#include "programs/tarvek_cli/radiator_command.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "domain/vented_box.h"
#include "programs/tarvek_cli/model_answer.h"
#include "programs/tarvek_cli/saved_design.h"
#include "service/json_text.h"
#include "service/messages.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

constexpr const char* kCommand = "radiator";
constexpr double kCm2 = 1e-4;   // m^2
constexpr double kMmPerN = 1e-3;  // m/N


ServiceError Refused(const char* input, std::string why) { return {ServiceErrorKind::Refused, input, std::move(why)}; }

std::string Brief(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A radiator box's inputs once read.
struct RadiatorBox {
    std::optional<Alignment> alignment;
    RadiatorSpec spec;
    double VB = 0;
    std::optional<double> FB_target, XMAX_PR;
};

DesignFault ReadAlignment(const RadiatorOptions& o, RadiatorBox& b) {
    if (o.align.empty()) return std::nullopt;
    std::string upper = o.align;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (Alignment a : {Alignment::QB3, Alignment::B4, Alignment::C4})
        if (AlignmentName(a) == upper) b.alignment = a;
    if (!b.alignment) return ServiceError{ServiceErrorKind::BadInput, "align", "\"" + o.align + "\" is none of QB3, B4, C4"};
    for (const auto& [name, text] : {std::pair{"vb", &o.vb}, {"fb", &o.fb}, {"added-mass", &o.added_mass}})
        if (!text->empty()) return Refused(name, "a standard alignment sets --vb, --fb and the added mass itself");
    return std::nullopt;
}

// The radiator as sold, its count and its added mass as given.
DesignFault ReadSpec(const RadiatorOptions& o, RadiatorSpec& r) {
    if (o.sp.empty() || o.mmp.empty()) return Refused(o.sp.empty() ? "sp" : "mmp", "give the radiator's --sp CM2 and --mmp G");
    if (DesignFault bad = BothGiven("cmp", o.cmp, "fp", o.fp)) return bad;
    if (o.cmp.empty() && o.fp.empty()) return Refused("cmp", "give the radiator's --cmp MM/N or its --fp HZ");
    double sp = 0, count = 1;
    if (DesignFault bad = ReadModelNumber("sp", o.sp, sp)) return bad;
    if (DesignFault bad = ReadModelNumber("mmp", o.mmp, r.MMP)) return bad;
    if (!o.cmp.empty()) {
        if (DesignFault bad = ReadModelNumber("cmp", o.cmp, r.CMP)) return bad;
        r.CMP *= kMmPerN;
    }
    if (!o.fp.empty())
        if (DesignFault bad = ReadModelNumber("fp", o.fp, r.FP)) return bad;
    if (!o.qmp.empty())
        if (DesignFault bad = ReadModelNumber("qmp", o.qmp, r.QMP)) return bad;
    if (DesignFault bad = ReadModelNumber("count", o.count, count)) return bad;
    if (!o.added_mass.empty())
        if (DesignFault bad = ReadModelNumber("added-mass", o.added_mass, r.added)) return bad;
    r.SP = sp * kCm2;
    r.count = int(count);
    if (const Result<RadiatorElements> e = RadiatorElementsOf(r); !e) return Refused("mmp", e.why().text);
    return std::nullopt;
}

DesignFault ReadBox(const RadiatorOptions& o, const ModelRun& run, RadiatorBox& b) {
    if (DesignFault bad = ReadAlignment(o, b)) return bad;
    if (DesignFault bad = BothGiven("fb", o.fb, "added-mass", o.added_mass)) return bad;
    if (DesignFault bad = ReadSpec(o, b.spec)) return bad;
    if (!o.xmax_pr.empty()) {
        double x = 0;
        if (DesignFault bad = ReadModelNumber("xmax-pr", o.xmax_pr, x)) return bad;
        b.XMAX_PR = x;
    }
    if (b.alignment) {
        const Result<RadiatorAlignment> a = RadiatorFromAlignment(run.project.driver, *b.alignment, run.QL, b.spec);
        if (!a) return Refused("align", a.why().text);
        b.VB = a->VB;
        b.FB_target = a->FB;
        b.spec.added = a->added_g;
        return std::nullopt;
    }
    if (o.vb.empty()) return Refused("vb", "give the box's --vb L, or --align QB3|B4|C4");
    if (DesignFault bad = ReadModelNumber("vb", o.vb, b.VB)) return bad;
    if (!o.fb.empty()) {
        double fb = 0;
        if (DesignFault bad = ReadModelNumber("fb", o.fb, fb)) return bad;
        const Result<double> added = AddedMassForTuning(b.spec, b.VB, fb);
        if (!added) return Refused("fb", added.why().text);
        b.FB_target = fb;
        b.spec.added = *added;
    }
    return std::nullopt;
}

ServiceResult<ModelDesign> Design(const ModelRun& run, const RadiatorBox& b) {
    ModelDesign d;
    Result<AcousticSystem> system = RadiatorSystem(run.project, b.VB, b.spec, run.QL);
    if (!system) return Refused("mmp", system.why().text);
    d.system = *system;
    d.system.XLIN_PR = b.XMAX_PR;
    const AcousticModel m(d.system);
    const std::optional<RadiatorKeys> keys = RadiatorKeysOf(m);
    ResultSet& p = d.panel;
    const auto add = [&](const char* name, std::string value, const char* note) {
        p.values.push_back({name, std::move(value), note});
    };
    const auto number = [&](const char* name, double v, const char* note) { add(name, Number(v), note); };
    add("alignment", b.alignment ? JsonString(AlignmentName(*b.alignment)) : "null",
        b.alignment ? "      standard alignment, the radiator's mass as the port's" : "      none: the box is set by hand");
    number("PMAX", run.project.PMAX, "W     installed power into 8 ohm");
    number("FLM", run.project.FLM, "Hz    lowest frequency of the music");
    number("RA", run.project.driver.RA, "ohm   resistance added in series");
    number("SPLA", run.project.SPLA, "dB    the driver's level at 2.83 V and 1 m in an infinite baffle, with RA");
    number("QL", run.QL, "      box losses");
    number("VB", b.VB, "l     volume");
    number("COUNT", b.spec.count, "      passive radiators");
    number("SP", b.spec.SP / kCm2, "cm2   each radiator's piston area");
    number("MMP", b.spec.MMP, "g     each radiator's moving mass as sold");
    if (b.spec.CMP > 0) number("CMP", b.spec.CMP / kMmPerN, "mm/N  each radiator's compliance");
    if (b.spec.FP > 0) number("FP", b.spec.FP, "Hz    each radiator's free-air resonance, without the added mass");
    number("QMP", b.spec.QMP, "      each radiator's mechanical Q (0: lossless)");
    number("ADDED_MASS", b.spec.added, "g     mass added to each radiator");
    if (b.FB_target) number("FB_TARGET", *b.FB_target, "Hz    the tuning the added mass is worked out for");
    add("FB", keys ? Number(keys->FB) : "null", "Hz    tuning: the impedance's lowest point between its two peaks");
    add("NOTCH_F", keys ? Number(keys->NOTCH_F) : "null",
        "Hz    the response's notch: the radiator's own resonance with its added mass");
    add("XPR_MAX", keys ? Number(keys->XPR_MAX) : "null", "mm    the radiator's largest excursion at PMAX, from FLM up");
    add("XPR_MAX_F", keys ? Number(keys->XPR_MAX_F) : "null", "Hz    its frequency");
    if (b.XMAX_PR) {
        number("XMAX_PR", *b.XMAX_PR, "mm    the radiator's rated linear excursion");
        add("XPR_EXCEEDED", keys && keys->XPR_EXCEEDED ? (*keys->XPR_EXCEEDED ? "true" : "false") : "null",
            "      XPR_MAX beyond XMAX_PR at PMAX");
    }
    d.pass_band_edge = true;
    d.box = "Passive radiator" + (b.alignment ? " " + std::string(AlignmentName(*b.alignment)) : std::string());
    d.volume = b.VB;
    d.name = "radiator" + (keys ? " FB " + Brief(keys->FB, 1) : std::string()) + ", " +
             std::to_string(b.spec.count) + " x " + Brief(b.spec.SP / kCm2, 0) + " cm2";
    d.details = (keys ? "FB " + Brief(keys->FB, 2) + " Hz   notch " + Brief(keys->NOTCH_F, 1) + " Hz   " : "") +
                std::to_string(b.spec.count) + " x " + Brief(b.spec.SP / kCm2, 0) + " cm2, " +
                Brief(b.spec.MMP + b.spec.added, 1) + " g";
    return d;
}

struct Made {
    ModelRun run;
    ModelDesign design;
};

ServiceResult<Made> Make(const RadiatorOptions& o, std::ostream& notices) {
    Made m;
    if (!o.build.ports.empty() || !o.build.slot.empty() || !o.build.end.empty())
        return Refused(!o.build.ports.empty() ? "ports" : !o.build.slot.empty() ? "slot" : "end",
                       "a passive-radiator box has no port");
    if (DesignFault bad = PrepareModelRun(o, m.run, notices)) return *bad;
    RadiatorBox b;
    if (DesignFault bad = ReadBox(o, m.run, b)) return *bad;
    ServiceResult<ModelDesign> d = Design(m.run, b);
    if (!d) return d.why();
    m.design = std::move(d).value();
    return m;
}

SavedDesign SavedOf(const RadiatorOptions& o, const ModelRun& run) {
    SavedDesign s;
    s.command = kCommand;
    s.code = o.code;
    s.model = run.stored.model;
    s.options = {{"pmax", o.pmax}, {"flm", o.flm}, {"ra", o.ra}, {"ql", o.ql}, {"count", o.count}};
    for (const auto& [name, text] :
         {std::pair{"align", &o.align}, {"vb", &o.vb}, {"sp", &o.sp}, {"mmp", &o.mmp}, {"cmp", &o.cmp}, {"fp", &o.fp},
          {"qmp", &o.qmp}, {"added-mass", &o.added_mass}, {"fb", &o.fb}, {"xmax-pr", &o.xmax_pr},
          {"driver-volume", &o.analysis.driver_volume}})
        if (!text->empty()) s.options.emplace_back(name, *text);
    const auto build = BoxBuildOptions(run.build);
    s.options.insert(s.options.end(), build.begin(), build.end());
    s.options.insert(s.options.end(), {{"wall", o.analysis.wall}, {"ratio", o.analysis.ratio}});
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
    return WriteModelFiles(kCommand, o, made->run, made->design, SavedDesignText(SavedOf(o, made->run)), err) ? 0 : 1;
}

}  // namespace

int RunRadiator(const RadiatorOptions& given, std::ostream& out, std::ostream& err) {
    RadiatorOptions o = given;
    const std::vector<RangedText> inputs = {
        {"pmax", &o.pmax}, {"flm", &o.flm},   {"ra", &o.ra},   {"ql", &o.ql},       {"vb", &o.vb},
        {"sp", &o.sp},     {"mmp", &o.mmp},   {"cmp", &o.cmp}, {"fp", &o.fp},       {"qmp", &o.qmp},
        {"count", &o.count}, {"added-mass", &o.added_mass}, {"fb", &o.fb}, {"xmax-pr", &o.xmax_pr},
    };
    const ServiceResult<const RangedText*> ranged = RangedOf(inputs);
    if (!ranged) {
        Tell(err, o, ranged.why());
        return 2;
    }
    if (!*ranged) return RunOne(o, out, err);
    const RangedText& r = **ranged;
    const std::string text = *r.text;
    bool first = true;  // what the archive tells of the driver, once
    const StepDesign step = [&](const std::string& typed) -> ServiceResult<ModelReport> {
        *r.text = typed;
        std::ostringstream notices;
        const ServiceResult<Made> made = Make(o, notices);
        *r.text = text;
        if (first) err << notices.str();
        first = false;
        if (!made) return made.why();
        return ReportOf(made->run, made->design);
    };
    std::ostringstream quiet;
    const ServiceResult<StoredDriver> stored = ReadStoredDriver(o.source, o.archive, o.lock_wait_ms, o.code, quiet);
    if (!stored) {
        Tell(err, o, stored.why());
        return 1;
    }
    return RunModelRange(kCommand, o, r, kRadiatorRangeColumns, step, stored->model, out, err);
}

ServiceResult<std::vector<GraphDesign>> RadiatorGraphDesigns(const RadiatorOptions& o, std::ostream& notices) {
    ServiceResult<Made> made = Make(o, notices);
    if (!made) return made.why();
    return std::vector<GraphDesign>{ModelGraphDesign(made->run, o.code, made->design)};
}

ServiceResult<std::string> RadiatorAnswer(const RadiatorOptions& given, DesignPart part, std::ostream& notices) {
    RadiatorOptions o = given;
    o.json = part == DesignPart::Json;
    if (part == DesignPart::Plot) o.plot = "plot.svg";
    if (part == DesignPart::Curves) o.analysis.curves = "curves.json";
    if (part == DesignPart::Saved) o.analysis.save = "design.json";
    // The JSON of one design or of a range, as the command writes it; a
    // failure told by the design's own fault where it has one.
    std::ostringstream json, told;
    const int status = part == DesignPart::Json ? RunRadiator(o, json, told) : 0;
    if (part == DesignPart::Json && status == 0) return json.str();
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
