/*
 * Designs a 4th- or 6th-order band-pass box from option texts and delivers it as a listing, JSON,
 * a graph, curves or a saved design. A single design runs through Make: the run is prepared,
 * ReadBox checks and parses the options into a BandPassBox, and Design builds the acoustic system,
 * the panel of values and the warnings. When one input is a range, RunBandPass hands the same
 * reading and design steps to RunModelRange instead. The first fault ends the path and travels
 * back as a ServiceError, so each step can rely on the ones before it.
 */
#include "programs/tarvek_cli/bandpass_command.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <sstream>

#include "programs/tarvek_cli/design_fault.h"
#include "programs/tarvek_cli/model_answer.h"
#include "service/saved_design.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "service/saved_design.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

constexpr const char* kCommand = "bandpass";


// A band-pass's inputs once read.
struct BandPassBox {
    int order = 4;
    // VR and VF serve both orders, FB only the 4th, and FBR, FBF and DT_REAR only the 6th.
    double VR = 0, VF = 0, FB = 0, FBR = 0, FBF = 0, DT = 0, DT_REAR = 0;
    // Set together, and only for a design from targets; Design tests gain alone before it reads
    // both.
    std::optional<double> gain, s;
};

ServiceError Refused(const char* input, std::string why) {
    return {ServiceErrorKind::Refused, input, std::move(why)};
}

// What one order takes and the other does not, each given where it is
// not taken a refusal naming it.
DesignFault NotTaken(const BandPassOptions& o, int order) {
    // An empty text means that the option was not given, so the checks work on the texts before a
    // number is read.
    const std::pair<const char*, const std::string*> fourth[] = {{"fb", &o.fb}, {"gain", &o.gain}, {"s", &o.s}};
    const std::pair<const char*, const std::string*> sixth[] = {{"fbr", &o.fbr}, {"fbf", &o.fbf}, {"dt-rear", &o.dt_rear}};
    // The list searched is that of the other order: order 4 with --fbr set is refused with "a
    // 4th-order band-pass takes no --fbr".
    for (const auto& [name, text] : order == 4 ? std::span(sixth) : std::span(fourth))
        if (!text->empty())
            return Refused(name, std::string("a ") + (order == 4 ? "4th" : "6th") + "-order band-pass takes no --" + name);
    return std::nullopt;
}

// Which inputs go together, whatever their numbers: the order's own, a
// port or a slot, the box by hand or from targets.
DesignFault CheckChoices(const BandPassOptions& o) {
    // Compared as text, so "4.0" is turned down as well; the later steps then take whatever is not
    // "4" to be 6.
    if (o.order != "4" && o.order != "6") return ServiceError{ServiceErrorKind::BadInput, "order", "\"" + o.order + "\" is none of 4, 6"};
    const int order = o.order == "4" ? 4 : 6;
    if (DesignFault bad = NotTaken(o, order)) return bad;
    const std::string& slot = o.extra.build.slot;
    if (DesignFault bad = BothGiven("dt", o.dt, "slot", slot)) return bad;
    if (o.dt.empty() && slot.empty())
        return Refused("dt", "a band-pass is heard through its port: give --dt MM or --slot WxH");
    // Only a 4th-order box can get here with either text set, as NotTaken has already refused both
    // for the 6th. That is why --fbr and --fbf need no check in this branch.
    if (!o.gain.empty() || !o.s.empty()) {
        if (o.gain.empty()) return Refused("s", "--s shapes a design from targets: give --gain DB with it");
        for (const auto& [name, text] : {std::pair{"vr", &o.vr}, {"vf", &o.vf}, {"fb", &o.fb}})
            if (!text->empty()) return Refused(name, std::string("a design from --gain sets --vr, --vf and --fb itself"));
        return std::nullopt;
    }
    // The first missing input in this order is the one the refusal names; the wording is the same
    // for every input of an order.
    const std::vector<std::pair<const char*, const std::string*>> needed =
        order == 4 ? std::vector<std::pair<const char*, const std::string*>>{{"vr", &o.vr}, {"vf", &o.vf}, {"fb", &o.fb}}
                   : std::vector<std::pair<const char*, const std::string*>>{
                         {"vr", &o.vr}, {"vf", &o.vf}, {"fbr", &o.fbr}, {"fbf", &o.fbf}};
    for (const auto& [name, text] : needed)
        if (text->empty())
            return Refused(name, order == 4 ? "give --vr, --vf and --fb, or --gain for a design from targets"
                                            : "a 6th-order band-pass needs --vr, --vf, --fbr and --fbf");
    return std::nullopt;
}

// Fills the box from the texts, by hand or from targets. The run must have been prepared before,
// since a design from targets is worked out from its driver.
DesignFault ReadBox(const BandPassOptions& o, const ModelRun& run, BandPassBox& b) {
    if (DesignFault bad = CheckChoices(o)) return bad;
    b.order = o.order == "4" ? 4 : 6;
    if (!o.dt.empty())
        if (DesignFault bad = ReadModelNumber("dt", o.dt, b.DT)) return bad;
    // The rear port takes the front diameter unless --dt-rear replaces it, so this has to follow
    // the reading of --dt: with --dt 100 alone, both are 100.
    b.DT_REAR = b.DT;
    if (!o.dt_rear.empty())
        if (DesignFault bad = ReadModelNumber("dt-rear", o.dt_rear, b.DT_REAR)) return bad;
    if (!o.gain.empty()) {
        double gain = 0, s = 0;
        if (DesignFault bad = ReadModelNumber("gain", o.gain, gain)) return bad;
        if (DesignFault bad = ReadModelNumber("s", o.s, s)) return bad;
        b.gain = gain;
        b.s = s;
        // The targets yield the three values that --vr, --vf and --fb would have given, so Design
        // treats both kinds of box alike. A failure is reported against gain, although s takes
        // part too.
        const Result<BandPass4Design> design = BandPass4FromTargets(run.project.driver, s, gain);
        if (!design) return Refused("gain", design.why().text);
        b.VR = design->VR;
        b.VF = design->VF;
        b.FB = design->FB;
        return std::nullopt;
    }
    if (DesignFault bad = ReadModelNumber("vr", o.vr, b.VR)) return bad;
    if (DesignFault bad = ReadModelNumber("vf", o.vf, b.VF)) return bad;
    if (b.order == 4) return ReadModelNumber("fb", o.fb, b.FB);
    if (DesignFault bad = ReadModelNumber("fbr", o.fbr, b.FBR)) return bad;
    return ReadModelNumber("fbf", o.fbf, b.FBF);
}

// Fixed decimals for warnings, names and details, where 41.26 with one decimal reads "41.3"; the
// panel values go through Number instead.
std::string Brief(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// One chamber's port keys, named after its side when both chambers have
// one, and the warning of a pipe resonance near the band.
void AddPort(const PortKeys& k, double fb, std::string_view side, ResultSet& panel, std::vector<std::string>& warnings) {
    // The note is looked up by the plain key even when the name carries a side, so front and rear
    // share one wording.
    const auto add = [&](std::string_view key, std::string value) {
        panel.values.push_back({side.empty() ? std::string(key) : SidedName(key, side), std::move(value),
                                ResultNote(kBandPassBox, key)});
    };
    // Listed as computed, so it can be zero or negative; only the length in the design's ports is
    // held at 0 or above.
    add("LT_MODEL", Number(k.LT_MODEL));
    add("PORT_RESONANCE", Number(k.PORT_RESONANCE));
    add("PORT_RESONANCE_LOW", k.RESONANCE_LOW ? "true" : "false");
    if (k.RESONANCE_LOW)
        warnings.push_back("the port's first pipe resonance, " + Brief(k.PORT_RESONANCE, 0) + " Hz, lies below 4 x " +
                           Brief(fb, 1) + " Hz: it may colour the output (a shorter port, a larger chamber)");
    if (k.LT_MODEL <= 0)
        warnings.push_back("the port's ends alone tune the chamber below " + Brief(fb, 1) +
                           " Hz: no length can be cut (a wider port, or more of them)");
}

// The warnings travel beside the design because RunOne alone prints them; the other callers take
// just the design.
struct Designed4or6 {
    ModelDesign design;
    std::vector<std::string> warnings;
};

// Builds the system, its panel and its ports from a box already read. The order of the add calls
// is the order of the values in the panel.
ServiceResult<Designed4or6> Design(const BandPassOptions& o, const ModelRun& run, const BandPassBox& b) {
    Designed4or6 out;
    ModelDesign& d = out.design;
    ResultSet& p = d.panel;
    // Each value worded by the results' labels.
    const auto add = [&](const char* name, std::string value) {
        p.values.push_back({name, std::move(value), ResultNote(kBandPassBox, name)});
    };
    const auto number = [&](const char* name, double v) { add(name, Number(v)); };
    add("order", std::to_string(b.order));
    number("PMAX", run.project.PMAX);
    number("FLM", run.project.FLM);
    number("RA", run.project.driver.RA);
    number("SPLA", run.project.SPLA);
    number("QL", run.QL);
    if (b.gain) {
        number("GAIN", *b.gain);
        number("S", *b.s);
    }
    number("VR", b.VR);
    number("VF", b.VF);
    // Both geometries are made for either order, but the rear one is used only by the 6th.
    const PortGeometry front = PortsOf(run.bc.build, b.DT, 0), rear = PortsOf(run.bc.build, b.DT_REAR, 0);
    if (!run.bc.build.slot) number("DT", b.DT);
    // Begins as a failure with an empty reason; each branch below assigns a real result before it
    // is tested.
    Result<AcousticSystem> system = Reason{""};
    if (b.order == 4) {
        number("FB", b.FB);
        system = BandPass4System(run.project, b.VR, b.VF, b.FB, front, run.QL);
    } else {
        number("FBR", b.FBR);
        number("FBF", b.FBF);
        if (!run.bc.build.slot) number("DT_REAR", b.DT_REAR);
        // Rear comes before front here, for tunings and ports alike. The two ports share a type,
        // so swapping them would compile and give another box.
        system = BandPass6System(run.project, b.VR, b.FBR, b.VF, b.FBF, rear, front, run.QL);
    }
    // The fault is laid to whichever input described the port, the slot or the diameter.
    if (!system) return Refused(run.bc.build.slot ? "slot" : "dt", system.why().text);
    // The model below is made from this result, not from the bare system, so the keys describe the
    // same system that the design carries on to its report.
    d.system = OnChain(run, *system);
    const AcousticModel m(d.system);
    // Without keys the four values are null and the details line leaves out the band and the gain.
    const std::optional<BandPassKeys> keys = BandPassKeysOf(m);
    add("GAIN_DB", keys ? Number(keys->GAIN_DB) : "null");
    add("PEAK_F", keys ? Number(keys->PEAK_F) : "null");
    add("F3_LOW", keys ? Number(keys->F3_LOW) : "null");
    add("F3_HIGH", keys ? Number(keys->F3_HIGH) : "null");
    // Copies that take the cut length, while the originals go unchanged into PortKeysOf.
    PortGeometry cut_front = front, cut_rear = rear;
    if (b.order == 4) {
        const PortKeys k = PortKeysOf(front, b.VF, b.FB);
        AddPort(k, b.FB, "", p, out.warnings);
        // A model length of -12 becomes 0 here; AddPort has already warned that no length can be
        // cut.
        cut_front.LT = std::max(0.0, k.LT_MODEL);
        d.ports.front = cut_front;
        d.port_side = kFront;
    } else {
        const PortKeys kr = PortKeysOf(rear, b.VR, b.FBR), kf = PortKeysOf(front, b.VF, b.FBF);
        AddPort(kr, b.FBR, "REAR", p, out.warnings);
        AddPort(kf, b.FBF, "FRONT", p, out.warnings);
        cut_rear.LT = std::max(0.0, kr.LT_MODEL);
        cut_front.LT = std::max(0.0, kf.LT_MODEL);
        d.ports.rear = cut_rear;
        d.ports.front = cut_front;
        d.port_side = kFront;
    }
    d.pass_band_edge = false;
    d.box = b.order == 4 ? "Band-pass, 4th order" : "Band-pass, 6th order";
    // Both chambers count: VR 20 and VF 15 make 35.
    d.volume = b.VR + b.VF;
    // Volumes and tunings are part of the name, as in "band-pass 4th, VR 20.0 VF 15.0 FB 50.0".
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

// The order matters: ReadBox needs the driver from the prepared run, and Design needs the filled
// box. Run, box and design are kept together because reports and graphs take the run along with
// the design.
ServiceResult<Made> Make(const BandPassOptions& o, std::ostream& notices) {
    Made m;
    if (DesignFault bad = PrepareModelRun(o, "", m.run, notices)) return *bad;
    if (DesignFault bad = ReadBox(o, m.run, m.box)) return *bad;
    ServiceResult<Designed4or6> d = Design(o, m.run, m.box);
    if (!d) return d.why();
    m.designed = std::move(d).value();
    return m;
}

// Saves the option texts as given, not the numbers read from them. A design from targets therefore
// keeps gain and s, without the volumes and tuning worked out from them.
SavedDesign SavedOf(const BandPassOptions& o, const ModelRun& run) {
    SavedDesign s;
    s.command = kCommand;
    s.code = o.code;
    s.model = run.stored.model;
    // These four are written whatever they hold, as are wall and ratio further down; those in the
    // loop between are written only when given.
    s.options = {{"flm", o.flm}, {"ra", o.ra}, {"ql", o.ql}, {"order", o.order}};
    for (const auto& [name, text] :
         {std::pair{"pmax", &o.pmax}, {"vr", &o.vr}, {"vf", &o.vf}, {"fb", &o.fb}, {"fbr", &o.fbr}, {"fbf", &o.fbf}, {"dt", &o.dt},
          {"dt-rear", &o.dt_rear}, {"gain", &o.gain}, {"s", &o.s}, {"driver-volume", &o.analysis.driver_volume}})
        if (!text->empty()) s.options.emplace_back(name, *text);
    s.options.insert(s.options.end(), {{"wall", o.analysis.wall}, {"ratio", o.analysis.ratio}});
    for (auto& option : GivenOptions(o.extra)) s.options.push_back(std::move(option));
    s.rated = run.analysis.rated;
    return s;
}

void Tell(std::ostream& err, const BandPassOptions& o, const ServiceError& e) { TellFault(err, kCommand, o.archive, e); }

// A fault in making the design sets its own exit status through AnswerFor; a failed report or a
// file that cannot be written gives 1.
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
    // Warnings go to the error stream, so that the output holds nothing but the JSON or the
    // listing.
    for (const std::string& w : made->designed.warnings) err << "tarvek bandpass: warning: " << w << "\n";
    if (o.json)
        out << DesignJson(o.code, made->run.stored.model, report->panel, report->beyond);
    else
        out << ModelListing("band-pass box", o.code, made->run, *report);
    // The files come last, so the answer is already on the output when writing one of them fails.
    return WriteModelFiles(kCommand, o, made->run, made->designed.design, SavedDesignText(SavedOf(o, made->run)), err)
               ? 0
               : 1;
}

}  // namespace

int RunBandPass(const BandPassOptions& given, std::ostream& out, std::ostream& err) {
    // A copy, because the table below holds pointers to its texts and the range callbacks read the
    // same object: a text changed through such a pointer is what CheckChoices and ReadBox then
    // see.
    BandPassOptions o = given;
    const std::vector<RangedText> inputs = {
        {"pmax", &o.pmax}, {"flm", &o.flm}, {"ra", &o.ra}, {"ql", &o.ql},   {"vr", &o.vr},
        {"vf", &o.vf},     {"fb", &o.fb},   {"fbr", &o.fbr}, {"fbf", &o.fbf}, {"gain", &o.gain},
        {"s", &o.s},       {"dt", &o.dt},   {"dt-rear", &o.dt_rear},
        {"xlin", &o.analysis.xlin}, {"pe", &o.analysis.pe}, {"le", &o.analysis.le}, {"wall", &o.analysis.wall},
        {"driver-volume", &o.analysis.driver_volume},
    };
    // Three outcomes: a fault ends with status 2, a null pointer means that no input is a range,
    // and otherwise it points to the ranged input. The order is not in the table, so it cannot be
    // ranged here.
    const ServiceResult<const RangedText*> ranged = RangedOf(inputs);
    if (!ranged) {
        Tell(err, o, ranged.why());
        return 2;
    }
    if (!*ranged) return RunOne(o, out, err);
    // The first callback checks only which options go together and needs no run; the second reads
    // the box and designs it anew from the run it is handed, leaving the warnings aside.
    ModelRange range{kCommand, "", kBandPassRangeColumns, [&o] { return CheckChoices(o); },
                     [&o](const ModelRun& run) -> ServiceResult<ModelReport> {
                         BandPassBox b;
                         if (DesignFault bad = ReadBox(o, run, b)) return *bad;
                         const ServiceResult<Designed4or6> d = Design(o, run, b);
                         if (!d) return d.why();
                         return ReportOf(run, d->design);
                     }};
    return RunModelRange(range, o, **ranged, out, err);
}

ServiceResult<std::vector<GraphDesign>> BandPassGraphDesigns(const BandPassOptions& o, std::ostream& notices) {
    ServiceResult<Made> made = Make(o, notices);
    if (!made) return made.why();
    return std::vector<GraphDesign>{ModelGraphDesign(made->run, o.code, made->designed.design)};
}

// Gives one part of a design as text. JSON is taken from the whole command, which also covers a
// range; the other parts are made directly from a single design.
ServiceResult<std::string> BandPassAnswer(const BandPassOptions& given, DesignPart part, std::ostream& notices) {
    BandPassOptions o = given;
    o.json = part == DesignPart::Json;
    // These names only mark the part as wanted: the parts other than JSON never reach RunOne,
    // which is where the model files are written.
    if (part == DesignPart::Plot) o.plot = "plot.svg";
    if (part == DesignPart::Curves) o.analysis.curves = "curves.json";
    if (part == DesignPart::Saved) o.analysis.save = "design.json";
    // The JSON of one design or of a range, as the command writes it; a
    // failure told by the design's own fault where it has one.
    std::ostringstream json, told;
    const int status = part == DesignPart::Json ? RunBandPass(o, json, told) : 0;
    if (part == DesignPart::Json && status == 0) return json.str();
    // After a failed JSON run the design is made once more to get its fault as a ServiceError
    // instead of printed text.
    const ServiceResult<Made> made = Make(o, notices);
    if (!made) return made.why();
    switch (part) {
    // Reached only when the command failed but the design itself could be made, so the status and
    // the printed message are what is left to report.
    case DesignPart::Json: return ModelRunFault(status, told.str());
    case DesignPart::Curves: return ModelCurvesText(made->run, made->designed.design, o.analysis.curves);
    case DesignPart::Saved: return SavedDesignText(SavedOf(o, made->run));
    case DesignPart::Plot:
        return DesignGraphDocument(made->run.graph, {ModelGraphDesign(made->run, o.code, made->designed.design)},
                                   made->run.plot_range, PlotFormat::Svg);
    }
    // Reached only by a value that matches none of the cases.
    return ServiceError{ServiceErrorKind::Storage, "", "no such part of a design"};
}

}  // namespace tvk::cli
