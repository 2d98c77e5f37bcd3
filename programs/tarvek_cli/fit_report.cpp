/*
 * Turns the findings of a fit into text for people or for programs. FittedValues gathers the
 * values with their standard errors into one list, and both the listing and the JSON walk it, so a
 * value added there appears in both, in the same order. RecordsListing stands apart: it compares
 * the finished records of the two routes.
 */
#include "programs/tarvek_cli/fit_report.h"

#include <cstdio>

#include "service/driver_columns.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "service/number_text.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

using P = ImpedanceParameter;

// A fitted value by its record name, with its unit.
struct Fitted {
    const char* name;
    const char* unit;
    // The standard error is in the unit of the value.
    double value, se;
};

// QTS is a member of the fit itself, not one of its parameters. R2 and L2 are listed only for the
// semi-inductance coil, and the mechanical values only when a second curve has given them.
std::vector<Fitted> FittedValues(const FitFindings& f) {
    const ImpedanceFit& z = f.free;
    std::vector<Fitted> v = {
        {"FS", "Hz", At(z.value, P::FS), At(z.se, P::FS)},
        {"QMS", "", At(z.value, P::QMS), At(z.se, P::QMS)},
        {"QES", "", At(z.value, P::QES), At(z.se, P::QES)},
        {"QTS", "", z.QTS, z.QTS_se},
        {"RE", "ohm", At(z.value, P::RE), At(z.se, P::RE)},
        {"LE", "mH", At(z.value, P::LE), At(z.se, P::LE)},
    };
    if (z.coil == CoilModel::SemiInductance) {
        v.push_back({"R2", "ohm", At(z.value, P::R2), At(z.se, P::R2)});
        v.push_back({"L2", "mH", At(z.value, P::L2), At(z.se, P::L2)});
    }
    if (const auto& m = f.mechanics) {
        v.push_back({"MS", "g", m->MS.value, m->MS.se});
        v.push_back({"CMS", "mm/N", m->CMS.value, m->CMS.se});
        v.push_back({"VAS", "l", m->VAS.value, m->VAS.se});
        v.push_back({"BL", "Wb/m", m->BL.value, m->BL.se});
        v.push_back({"SPL", "dB", m->SPL.value, m->SPL.se});
    }
    return v;
}

// By default five significant digits, with trailing zeros dropped: 1234.567 becomes 1234.6 and
// 32.50 becomes 32.5.
std::string Brief(double v, const char* format = "%.5g") {
    char text[48];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// Text wider than the column is kept whole, so it pushes the rest of its line to the right.
std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string CurveLine(const std::string& file, const ImpedanceFit& z) {
    return Shown(file) + ": " + std::to_string(z.points) + " points from " + Brief(z.band.from_hz, "%.4g") +
           " to " + Brief(z.band.to_hz, "%.4g") + " Hz, coil " +
           (z.coil == CoilModel::SemiInductance ? "LE + R2 || L2" : "LE") + ", residual " +
           Brief(z.residual_pct, "%.2f") + "%\n";
}

}  // namespace

std::string FitListing(const FitFindings& f, const FitSources& sources, const std::vector<BenchReading>& bench) {
    std::string text = CurveLine(sources.free, f.free);
    if (f.second) {
        text += CurveLine(sources.second, *f.second);
        // The resonance is the FS parameter of the second fit in both cases; only its label
        // changes with the way the curve was taken.
        text += std::string("  ") + (f.test_box ? "in the test box: FC " : "with the added mass: FM ") +
                Brief(At(f.second->value, P::FS)) + " Hz, QES " + Brief(At(f.second->value, P::QES)) + "\n";
    }
    for (const Fitted& v : FittedValues(f))
        text += "  " + Padded(v.name, 5) + Padded(Brief(v.value), 10) + Padded(v.unit, 6) + "+/- " + Brief(v.se, "%.2g") +
                "\n";
    text += "bench readings:";
    // Shows the text as typed, whereas FitJson gives the number taken from it.
    for (const BenchReading& r : bench) text += "  " + std::string(NameOf(r.field)) + " " + r.text;
    return text + "\n";
}

std::string RecordsListing(const std::optional<DriverRecord>& bench, const std::optional<DriverRecord>& fitted,
                           double LE) {
    std::string text = "       bench       fitted\n";
    // Index i must mean the same value in kRecordValues as in kValueNames, since the row's label
    // comes from one and its number from the other.
    const auto cell = [](const std::optional<DriverRecord>& r, size_t i) {
        return r ? ShortestText((*r).*kRecordValues[i]) : std::string("-");
    };
    for (size_t i = 0; i < kValueNames.size(); ++i)
        text += "  " + Padded(kValueNames[i], 5) + Padded(cell(bench, i), 12) + cell(fitted, i) + "\n";
    return text + "  LE   " + ShortestText(float(LE)) + " mH (to the side file)\n";
}

std::string FitJson(const FitFindings& f, const std::vector<BenchReading>& bench) {
    JsonObject o;
    for (const Fitted& v : FittedValues(f)) {
        o.Number(v.name, float(v.value));
        o.Number(std::string(v.name) + "_SE", float(v.se));
    }
    o.Number("RESIDUAL_PCT", float(f.free.residual_pct));
    JsonObject b;
    // The readings get an object of their own, so that the bench FS and RE do not clash with the
    // fitted values of the same names.
    for (const BenchReading& r : bench) b.Number(NameOf(r.field), r.value);
    o.Raw("BENCH", b.str());
    return o.str() + "\n";
}

}  // namespace tvk::cli
