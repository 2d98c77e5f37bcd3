#include "programs/tarvek_cli/closed_command.h"

#include "archive/driver_record.h"
#include "core/failure.h"
#include "programs/tarvek_cli/closed_design.h"
#include "programs/tarvek_cli/design_driver.h"
#include "programs/tarvek_cli/design_plot.h"
#include "programs/tarvek_cli/json_text.h"
#include "programs/tarvek_cli/messages.h"
#include "programs/tarvek_cli/number_text.h"
#include "programs/tarvek_cli/result_text.h"
#include "programs/tarvek_cli/value_range.h"

namespace tvk::cli {

namespace {

struct Item {
    const char* name;
    float ClosedBox::*value;
    const char* note;
};

// The result panel's values, the empty box and the box with absorbent.
constexpr Item kItems[] = {
    {"PMAX", &ClosedBox::PMAX, "W     installed power into 8 ohm"},
    {"FLM", &ClosedBox::FLM, "Hz    lowest frequency of the music"},
    {"VB", &ClosedBox::VB, "dmc   volume"},
    {"VBF", &ClosedBox::VBF, "dmc   volume with absorbent"},
    {"FC", &ClosedBox::FC, "Hz    resonance"},
    {"FCF", &ClosedBox::FCF, "Hz    resonance with absorbent"},
    {"FXM", &ClosedBox::FXM, "Hz    frequency of the largest excursion"},
    {"FXMF", &ClosedBox::FXMF, "Hz    the same with absorbent"},
    {"XMAX", &ClosedBox::XMAX, "mm    largest cone excursion"},
    {"XMF", &ClosedBox::XMF, "mm    the same with absorbent"},
    {"QTC", &ClosedBox::QTC, "      total Q"},
    {"QTCF", &ClosedBox::QTCF, "      total Q with absorbent"},
    {"QMC", &ClosedBox::QMC, "      mechanical Q"},
    {"QMCF", &ClosedBox::QMCF, "      mechanical Q with absorbent"},
    {"QEC", &ClosedBox::QEC, "      electrical Q"},
    {"QECF", &ClosedBox::QECF, "      electrical Q with absorbent"},
    {"RA", &ClosedBox::RA, "ohm   resistance added in series"},
    {"SPLA", &ClosedBox::SPLA, "dB    level at 2.83 V and 1 m with RA"},
};

// The results of one design; the inputs alone when it failed.
ResultSet Results(const ClosedBox& b, const ClosedInputs& in, const std::string& failure) {
    ResultSet r;
    r.failure = failure;
    for (const Item& item : kItems) {
        std::string value = Number(b.*item.value);
        if (!failure.empty()) {
            const std::string name = item.name;
            const bool given = name == "PMAX" || name == "FLM" || name == "RA" ||
                               (name == "FC" && in.sizing == Sizing::ByFrequency) ||
                               (name == "VB" && in.sizing == Sizing::ByVolume);
            if (!given) value = "null";
        }
        r.values.push_back({item.name, value, item.note});
    }
    return r;
}

}  // namespace

int RunClosed(const ClosedOptions& o, std::ostream& out, std::ostream& err) {
    ClosedInputs in;
    std::string reason;
    std::vector<float> steps;
    const bool by_frequency = !o.fc.empty();
    in.sizing = by_frequency ? Sizing::ByFrequency : Sizing::ByVolume;
    // An option that is not a number, or not a range, is bad usage.
    if (!ReadOption("--pmax", o.pmax, in.PMAX, err) || !ReadOption("--flm", o.flm, in.FLM, err) ||
        !ReadOption("--ra", o.ra, in.RA, err))
        return 2;
    if (!ReadValues(by_frequency ? "--fc" : "--vb", by_frequency ? o.fc : o.vb, steps, reason)) {
        err << "tarvek closed: " << Shown(reason) << "\n";
        return 2;
    }

    {
        // The fields that do not change from step to step.
        ClosedInputs first = in;
        (by_frequency ? first.FC : first.VB) = 1;
        if (const std::string refused = RefusedClosedInputs(first); !refused.empty()) {
            err << "tarvek closed: " << refused << "\n";
            return 1;
        }
    }
    const bool ranged = (by_frequency ? o.fc : o.vb).find(':') != std::string::npos;
    PlotRange plot_range;
    if (!o.plot.empty()) {
        if (ranged) {
            err << "tarvek closed: --plot draws one design, not a range\n";
            return 2;
        }
        if (!ReadPlotRequest(o.plot, o.from, o.to, plot_range, err)) return 2;
    }
    StoredDriver stored;
    if (!ReadStoredDriver(o.archive, o.lock_wait_ms, o.code, stored, err)) return 1;
    const float pi = ComputePi();
    Driver driver;
    std::string driver_failure;
    try {
        driver = DesignDriver(stored.record, pi);
    } catch (const Failure& f) {
        driver_failure = "the driver's values give " + FailureText(f.number);
    }
    std::vector<ResultSet> results;
    ClosedBox last;
    bool failed = false;
    for (float v : steps) {
        (by_frequency ? in.FC : in.VB) = v;
        ClosedBox b;
        b.PMAX = in.PMAX;
        b.FLM = in.FLM;
        b.RA = in.RA;
        b.FC = in.FC;
        b.VB = in.VB;
        std::string failure = RefusedClosedInputs(in);
        if (failure.empty()) failure = driver_failure;
        if (failure.empty()) {
            try {
                b = DesignClosedBox(driver, in, pi);
            } catch (const Failure& f) {
                failure = FailureText(f.number);
            }
        }
        failed = failed || !failure.empty();
        results.push_back(Results(b, in, failure));
        last = b;
    }

    const std::vector<NamedValue> head = {{"code", std::to_string(o.code), ""},
                                          {"model", JsonString(stored.model), ""}};
    if (!ranged && failed) {
        err << "tarvek closed: " << Shown(results.front().failure) << "\n";
        return 1;
    }
    if (o.json) {
        if (!ranged) {
            out << JsonOf(head, results.front()) << "\n";
        } else {
            std::vector<std::string> rows;
            for (const ResultSet& r : results) rows.push_back(JsonOf(head, r));
            out << JsonArray(rows);
        }
    } else {
        out << "closed box, driver " << o.code << " " << Shown(stored.model) << "\n";
        out << (ranged ? Table(results) : Listing(results.front()));
    }
    if (failed) err << "tarvek closed: some steps cannot be computed\n";
    if (!o.plot.empty() && !WriteDesignPlot(ClosedBoxPlot(plot_range, o.code, stored, last), o.plot, err)) return 1;
    return failed ? 1 : 0;
}

}  // namespace tvk::cli
