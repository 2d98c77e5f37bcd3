#include "programs/tarvek_cli/reflex_command.h"

#include "core/failure.h"
#include "design/driver_preparation.h"
#include "design/reflex_procedure.h"
#include "design/refusal.h"
#include "programs/tarvek_cli/design_driver.h"
#include "programs/tarvek_cli/design_plot.h"
#include "programs/tarvek_cli/json_text.h"
#include "programs/tarvek_cli/messages.h"
#include "programs/tarvek_cli/result_text.h"

namespace tvk::cli {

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

}  // namespace

int RunReflex(const ReflexOptions& o, std::ostream& out, std::ostream& err) {
    // An option that is not a number is bad usage.
    ReflexInputs in;
    if (!ReadOption("--pmax", o.pmax, in.PMAX, err) || !ReadOption("--flm", o.flm, in.FLM, err) ||
        !ReadOption("--ra", o.ra, in.RA, err))
        return 2;
    if (!o.align.empty()) {
        in.alignment = AlignmentNamed(o.align);
        if (!o.ql.empty() && !ReadOption("--ql", o.ql, in.QL, err)) return 2;
    } else if (!ReadOption("--ql", o.ql, in.QL, err) || !ReadOption("--vb", o.vb, in.VB, err) ||
               !ReadOption("--fb", o.fb, in.FB, err)) {
        return 2;
    }
    if (!o.dt.empty()) {
        float dt = 0;
        if (!ReadOption("--dt", o.dt, dt, err)) return 2;
        in.DT = dt;
    }

    PlotRange plot_range;
    if (!o.plot.empty() && !ReadPlotRequest(o.plot, o.from, o.to, plot_range, err)) return 2;

    StoredDriver stored;
    if (!ReadStoredDriver(o.archive, o.lock_wait_ms, o.code, stored, err)) return 1;
    if (const auto refused = RefusedReflexInputs(in, stored.record)) {
        err << "tarvek reflex: " << refused->Message() << "\n";
        return 1;
    }
    const float pi = ComputePi();
    const Designed<Driver> driver = PrepareDriver(stored.record, Designer::ReflexBox, pi, in.alignment.has_value());
    if (!driver.ok()) {
        err << "tarvek reflex: " << driver.refusal().Message() << "\n";
        return 1;
    }
    const Driver& d = driver.design();
    const Designed<ReflexResult> designed = DesignReflexBox(d, in, pi);
    if (!designed.ok()) {
        const Refusal& why = designed.refusal();
        err << "tarvek reflex: " << (why.failure ? "cannot be computed: " : "") << why.Message() << "\n";
        return 1;
    }
    const ReflexResult& r = designed.design();

    const ResultSet results = Results(in, r);
    if (o.json) {
        out << JsonOf({{"code", std::to_string(o.code), ""}, {"model", JsonString(stored.model), ""}}, results) << "\n";
    } else {
        out << "reflex box, driver " << o.code << " " << Shown(stored.model) << "\n";
        // The flag and the closed box are told in words.
        ResultSet listed;
        for (const NamedValue& v : results.values)
            if (v.name != "IRR" && v.name != "closed") listed.values.push_back(v);
        out << Listing(listed);
        out << "closed box of the same volume: FC " << Number(r.closed.FC) << " Hz, QTC " << Number(r.closed.QTC)
            << "\n";
    }
    if (!o.plot.empty()) {
        PlotRequest plot;
        try {
            plot = ReflexBoxPlot(plot_range, o.code, stored, d, in, r);
        } catch (const Failure& f) {
            err << "tarvek reflex: --plot: the curves cannot be computed: " << FailureReason(f.number) << "\n";
            return 1;
        }
        if (!WriteDesignPlot(plot, o.plot, err)) return 1;
    }
    return 0;
}

}  // namespace tvk::cli
