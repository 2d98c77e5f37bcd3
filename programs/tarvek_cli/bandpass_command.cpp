#include "programs/tarvek_cli/bandpass_command.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <sstream>

#include "programs/tarvek_cli/model_answer.h"
#include "programs/tarvek_cli/saved_design.h"
#include "service/json_text.h"
#include "service/messages.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

constexpr const char* kCommand = "bandpass";


// A band-pass's inputs once read.
struct BandPassBox {
    int order = 4;
    double VR = 0, VF = 0, FB = 0, FBR = 0, FBF = 0, DT = 0, DT_REAR = 0;
    std::optional<double> gain, s;
};

ServiceError Refused(const char* input, std::string why) {
    return {ServiceErrorKind::Refused, input, std::move(why)};
}

// What one order takes and the other does not, each given where it is
// not taken a refusal naming it.
DesignFault NotTaken(const BandPassOptions& o, int order) {
    const std::pair<const char*, const std::string*> fourth[] = {{"fb", &o.fb}, {"gain", &o.gain}, {"s", &o.s}};
    const std::pair<const char*, const std::string*> sixth[] = {{"fbr", &o.fbr}, {"fbf", &o.fbf}, {"dt-rear", &o.dt_rear}};
    for (const auto& [name, text] : order == 4 ? std::span(sixth) : std::span(fourth))
        if (!text->empty())
            return Refused(name, std::string("a ") + (order == 4 ? "4th" : "6th") + "-order band-pass takes no --" + name);
    return std::nullopt;
}

DesignFault ReadBox(const BandPassOptions& o, const ModelRun& run, BandPassBox& b) {
    if (o.order != "4" && o.order != "6") return ServiceError{ServiceErrorKind::BadInput, "order", "\"" + o.order + "\" is none of 4, 6"};
    b.order = o.order == "4" ? 4 : 6;
    if (DesignFault bad = NotTaken(o, b.order)) return bad;
    if (DesignFault bad = BothGiven("dt", o.dt, "slot", o.build.slot)) return bad;
    if (o.dt.empty() && o.build.slot.empty())
        return Refused("dt", "a band-pass is heard through its port: give --dt MM or --slot WxH");
    if (!o.dt.empty())
        if (DesignFault bad = ReadModelNumber("dt", o.dt, b.DT)) return bad;
    b.DT_REAR = b.DT;
    if (!o.dt_rear.empty())
        if (DesignFault bad = ReadModelNumber("dt-rear", o.dt_rear, b.DT_REAR)) return bad;
    if (!o.gain.empty() || !o.s.empty()) {
        if (o.gain.empty()) return Refused("s", "--s shapes a design from targets: give --gain DB with it");
        for (const auto& [name, text] : {std::pair{"vr", &o.vr}, {"vf", &o.vf}, {"fb", &o.fb}})
            if (!text->empty()) return Refused(name, std::string("a design from --gain sets --vr, --vf and --fb itself"));
        double gain = 0, s = 0;
        if (DesignFault bad = ReadModelNumber("gain", o.gain, gain)) return bad;
        if (DesignFault bad = ReadModelNumber("s", o.s, s)) return bad;
        b.gain = gain;
        b.s = s;
        const Result<BandPass4Design> design = BandPass4FromTargets(run.project.driver, s, gain);
        if (!design) return Refused("gain", design.why().text);
        b.VR = design->VR;
        b.VF = design->VF;
        b.FB = design->FB;
        return std::nullopt;
    }
    const std::vector<std::pair<const char*, const std::string*>> needed =
        b.order == 4 ? std::vector<std::pair<const char*, const std::string*>>{{"vr", &o.vr}, {"vf", &o.vf}, {"fb", &o.fb}}
                     : std::vector<std::pair<const char*, const std::string*>>{
                           {"vr", &o.vr}, {"vf", &o.vf}, {"fbr", &o.fbr}, {"fbf", &o.fbf}};
    for (const auto& [name, text] : needed)
        if (text->empty())
            return Refused(name, b.order == 4 ? "give --vr, --vf and --fb, or --gain for a design from targets"
                                              : "a 6th-order band-pass needs --vr, --vf, --fbr and --fbf");
    if (DesignFault bad = ReadModelNumber("vr", o.vr, b.VR)) return bad;
    if (DesignFault bad = ReadModelNumber("vf", o.vf, b.VF)) return bad;
    if (b.order == 4) return ReadModelNumber("fb", o.fb, b.FB);
    if (DesignFault bad = ReadModelNumber("fbr", o.fbr, b.FBR)) return bad;
    return ReadModelNumber("fbf", o.fbf, b.FBF);
}

std::string Brief(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// One chamber's port keys, named with `suffix`, and the warning of a pipe
// resonance near the band.
void AddPort(const PortKeys& k, double fb, const std::string& suffix, ResultSet& panel, std::vector<std::string>& warnings) {
    panel.values.push_back({"LT_MODEL" + suffix, Number(k.LT_MODEL), "mm    the port's length for the tuning"});
    panel.values.push_back({"PORT_RESONANCE" + suffix, Number(k.PORT_RESONANCE),
                            "Hz    the port's first pipe resonance, c / (2 Leff)"});
    panel.values.push_back({"PORT_RESONANCE_LOW" + suffix, k.RESONANCE_LOW ? "true" : "false",
                            "      that resonance below 4 times the tuning: it may colour the output"});
    if (k.RESONANCE_LOW)
        warnings.push_back("the port's first pipe resonance, " + Brief(k.PORT_RESONANCE, 0) + " Hz, lies below 4 x " +
                           Brief(fb, 1) + " Hz: it may colour the output (a shorter port, a larger chamber)");
    if (k.LT_MODEL <= 0)
        warnings.push_back("the port's ends alone tune the chamber below " + Brief(fb, 1) +
                           " Hz: no length can be cut (a wider port, or more of them)");
}

struct Designed4or6 {
    ModelDesign design;
    std::vector<std::string> warnings;
};

ServiceResult<Designed4or6> Design(const BandPassOptions& o, const ModelRun& run, const BandPassBox& b) {
    Designed4or6 out;
    ModelDesign& d = out.design;
    ResultSet& p = d.panel;
    const auto add = [&](const char* name, std::string value, const char* note) {
        p.values.push_back({name, std::move(value), note});
    };
    const auto number = [&](const char* name, double v, const char* note) { add(name, Number(v), note); };
    add("order", std::to_string(b.order), "      4: sealed rear chamber, vented front; 6: both vented");
    number("PMAX", run.project.PMAX, "W     installed power into 8 ohm");
    number("FLM", run.project.FLM, "Hz    lowest frequency of the music");
    number("RA", run.project.driver.RA, "ohm   resistance added in series");
    number("SPLA", run.project.SPLA, "dB    the driver's level at 2.83 V and 1 m in an infinite baffle, with RA");
    number("QL", run.QL, "      the vented chambers' losses");
    if (b.gain) {
        number("GAIN", *b.gain, "dB    the gain asked for");
        number("S", *b.s, "      the passband's ripple parameter asked for");
    }
    number("VR", b.VR, "l     rear chamber's volume");
    number("VF", b.VF, "l     front chamber's volume");
    const PortGeometry front = PortsOf(run.build, b.DT, 0), rear = PortsOf(run.build, b.DT_REAR, 0);
    if (!run.build.slot) number("DT", b.DT, "mm    the (front) port's diameter");
    Result<AcousticSystem> system = Reason{""};
    if (b.order == 4) {
        number("FB", b.FB, "Hz    the front chamber's tuning");
        system = BandPass4System(run.project, b.VR, b.VF, b.FB, front, run.QL);
    } else {
        number("FBR", b.FBR, "Hz    the rear chamber's tuning");
        number("FBF", b.FBF, "Hz    the front chamber's tuning");
        if (!run.build.slot) number("DT_REAR", b.DT_REAR, "mm    the rear chamber's port diameter");
        system = BandPass6System(run.project, b.VR, b.FBR, b.VF, b.FBF, rear, front, run.QL);
    }
    if (!system) return Refused(run.build.slot ? "slot" : "dt", system.why().text);
    d.system = *system;
    const AcousticModel m(d.system);
    const std::optional<BandPassKeys> keys = BandPassKeysOf(m);
    add("GAIN_DB", keys ? Number(keys->GAIN_DB) : "null", "dB    the peak's level over the driver's pass band in an infinite baffle");
    add("PEAK_F", keys ? Number(keys->PEAK_F) : "null", "Hz    its frequency");
    add("F3_LOW", keys ? Number(keys->F3_LOW) : "null", "Hz    the band's lower edge, 3 dB below the peak");
    add("F3_HIGH", keys ? Number(keys->F3_HIGH) : "null", "Hz    the band's upper edge, 3 dB below the peak");
    PortGeometry cut_front = front, cut_rear = rear;
    if (b.order == 4) {
        const PortKeys k = PortKeysOf(front, b.VF, b.FB);
        AddPort(k, b.FB, "", p, out.warnings);
        cut_front.LT = std::max(0.0, k.LT_MODEL);
        d.ports.front = cut_front;
        d.port_side = kFront;
    } else {
        const PortKeys kr = PortKeysOf(rear, b.VR, b.FBR), kf = PortKeysOf(front, b.VF, b.FBF);
        AddPort(kr, b.FBR, "_REAR", p, out.warnings);
        AddPort(kf, b.FBF, "_FRONT", p, out.warnings);
        cut_rear.LT = std::max(0.0, kr.LT_MODEL);
        cut_front.LT = std::max(0.0, kf.LT_MODEL);
        d.ports.rear = cut_rear;
        d.ports.front = cut_front;
        d.port_side = kFront;
    }
    d.pass_band_edge = false;
    d.box = b.order == 4 ? "Band-pass, 4th order" : "Band-pass, 6th order";
    d.volume = b.VR + b.VF;
    d.name = b.order == 4 ? "band-pass 4th, VR " + Brief(b.VR, 1) + " VF " + Brief(b.VF, 1) + " FB " + Brief(b.FB, 1)
                          : "band-pass 6th, VR " + Brief(b.VR, 1) + " VF " + Brief(b.VF, 1) + " FBR " + Brief(b.FBR, 1) +
                                " FBF " + Brief(b.FBF, 1);
    d.details = "VR " + Brief(b.VR, 1) + " l   VF " + Brief(b.VF, 1) + " l" +
                (keys ? "   " + Brief(keys->F3_LOW, 1) + " to " + Brief(keys->F3_HIGH, 1) + " Hz, gain " +
                            Brief(keys->GAIN_DB, 1) + " dB"
                      : "");
    (void)o;
    return out;
}

struct Made {
    ModelRun run;
    BandPassBox box;
    Designed4or6 designed;
};

ServiceResult<Made> Make(const BandPassOptions& o, std::ostream& notices) {
    Made m;
    if (DesignFault bad = PrepareModelRun(o, m.run, notices)) return *bad;
    if (DesignFault bad = ReadBox(o, m.run, m.box)) return *bad;
    ServiceResult<Designed4or6> d = Design(o, m.run, m.box);
    if (!d) return d.why();
    m.designed = std::move(d).value();
    return m;
}

SavedDesign SavedOf(const BandPassOptions& o, const ModelRun& run) {
    SavedDesign s;
    s.command = kCommand;
    s.code = o.code;
    s.model = run.stored.model;
    s.options = {{"pmax", o.pmax}, {"flm", o.flm}, {"ra", o.ra}, {"ql", o.ql}, {"order", o.order}};
    for (const auto& [name, text] :
         {std::pair{"vr", &o.vr}, {"vf", &o.vf}, {"fb", &o.fb}, {"fbr", &o.fbr}, {"fbf", &o.fbf}, {"dt", &o.dt},
          {"dt-rear", &o.dt_rear}, {"gain", &o.gain}, {"s", &o.s}, {"driver-volume", &o.analysis.driver_volume}})
        if (!text->empty()) s.options.emplace_back(name, *text);
    const auto build = BoxBuildOptions(run.build);
    s.options.insert(s.options.end(), build.begin(), build.end());
    s.options.insert(s.options.end(), {{"wall", o.analysis.wall}, {"ratio", o.analysis.ratio}});
    s.rated = run.analysis.rated;
    return s;
}

void Tell(std::ostream& err, const BandPassOptions& o, const ServiceError& e) { TellFault(err, kCommand, o.archive, e); }

int RunOne(const BandPassOptions& o, std::ostream& out, std::ostream& err) {
    const ServiceResult<Made> made = Make(o, err);
    if (!made) {
        Tell(err, o, made.why());
        return AnswerFor(made.why().kind).exit_status;
    }
    const ServiceResult<ModelReport> report = ReportOf(made->run, made->designed.design);
    if (!report) {
        Tell(err, o, report.why());
        return 1;
    }
    for (const std::string& w : made->designed.warnings) err << "tarvek bandpass: warning: " << w << "\n";
    if (o.json)
        out << DesignJson(o.code, made->run.stored.model, report->panel, report->beyond);
    else
        out << ModelListing("band-pass box", o.code, made->run, *report);
    return WriteModelFiles(kCommand, o, made->run, made->designed.design, SavedDesignText(SavedOf(o, made->run)), err)
               ? 0
               : 1;
}

}  // namespace

int RunBandPass(const BandPassOptions& given, std::ostream& out, std::ostream& err) {
    BandPassOptions o = given;
    const std::vector<RangedText> inputs = {
        {"pmax", &o.pmax}, {"flm", &o.flm}, {"ra", &o.ra}, {"ql", &o.ql},   {"vr", &o.vr},
        {"vf", &o.vf},     {"fb", &o.fb},   {"fbr", &o.fbr}, {"fbf", &o.fbf}, {"gain", &o.gain},
        {"s", &o.s},       {"dt", &o.dt},   {"dt-rear", &o.dt_rear},
    };
    const ServiceResult<const RangedText*> ranged = RangedOf(inputs);
    if (!ranged) {
        Tell(err, o, ranged.why());
        return 2;
    }
    if (!*ranged) return RunOne(o, out, err);
    const RangedText& r = **ranged;
    const std::string text = *r.text;
    // What the archive tells of the driver is told once, for the first step.
    bool first = true;
    const StepDesign step = [&](const std::string& typed) -> ServiceResult<ModelReport> {
        *r.text = typed;
        std::ostringstream notices;
        const ServiceResult<Made> made = Make(o, notices);
        *r.text = text;
        if (first) err << notices.str();
        first = false;
        if (!made) return made.why();
        return ReportOf(made->run, made->designed.design);
    };
    std::ostringstream quiet;
    const ServiceResult<StoredDriver> stored = ReadStoredDriver(o.source, o.archive, o.lock_wait_ms, o.code, quiet);
    if (!stored) {
        Tell(err, o, stored.why());
        return 1;
    }
    return RunModelRange(kCommand, o, r, kBandPassRangeColumns, step, stored->model, out, err);
}

ServiceResult<std::vector<GraphDesign>> BandPassGraphDesigns(const BandPassOptions& o, std::ostream& notices) {
    ServiceResult<Made> made = Make(o, notices);
    if (!made) return made.why();
    return std::vector<GraphDesign>{ModelGraphDesign(made->run, o.code, made->designed.design)};
}

ServiceResult<std::string> BandPassAnswer(const BandPassOptions& given, DesignPart part, std::ostream& notices) {
    BandPassOptions o = given;
    o.json = part == DesignPart::Json;
    if (part == DesignPart::Plot) o.plot = "plot.svg";
    if (part == DesignPart::Curves) o.analysis.curves = "curves.json";
    if (part == DesignPart::Saved) o.analysis.save = "design.json";
    // The JSON of one design or of a range, as the command writes it; a
    // failure told by the design's own fault where it has one.
    std::ostringstream json, told;
    const int status = part == DesignPart::Json ? RunBandPass(o, json, told) : 0;
    if (part == DesignPart::Json && status == 0) return json.str();
    const ServiceResult<Made> made = Make(o, notices);
    if (!made) return made.why();
    switch (part) {
    case DesignPart::Json: return ModelRunFault(status, told.str());
    case DesignPart::Curves: return ModelCurvesText(made->run, made->designed.design, o.analysis.curves);
    case DesignPart::Saved: return SavedDesignText(SavedOf(o, made->run));
    case DesignPart::Plot:
        return DesignGraphDocument(made->run.graph, {ModelGraphDesign(made->run, o.code, made->designed.design)},
                                   made->run.plot_range, PlotFormat::Svg);
    }
    return ServiceError{ServiceErrorKind::Storage, "", "no such part of a design"};
}

}  // namespace tvk::cli
