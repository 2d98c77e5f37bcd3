/*
 * Turns the analyses of a design into a list of named values, each already formatted as text with
 * a note on its unit and meaning. The keys decide which names appear at all; a name that appears
 * without a result has the value null. So the set of names depends on the keys alone, not on which
 * analyses succeeded.
 */
#include "programs/tarvek_cli/analysis_values.h"

#include <string>

namespace tvk::cli {

namespace {

std::string Num(double v) { return Number(v); }
// An empty optional becomes null, which keeps it apart from a real 0.
std::string Num(const std::optional<double>& v) { return v ? Num(*v) : "null"; }
// Three outcomes: true, false, or null when the question was not answered.
std::string Flag(const std::optional<bool>& v) { return v ? (*v ? "true" : "false") : "null"; }

// Built by appending, as a literal before a temporary string sets off a
// false overlap alarm of the compiler.
std::string Point(const ImpedancePoint& p) {
    std::string s(1, '[');
    s += Num(p.f);
    s += ", ";
    s += Num(p.ohm);
    s += ']';
    return s;
}

std::string Triple(const std::array<double, 3>& v) {
    std::string s(1, '[');
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ", ";
        s += Num(v[i]);
    }
    s += ']';
    return s;
}

}  // namespace

std::vector<NamedValue> AnalysisValues(const DesignAnalyses* a, const AnalysisKeys& keys) {
    // Stands in for a null pointer, so that the code below needs no second path for a design
    // without analyses.
    static const DesignAnalyses kNone;
    const DesignAnalyses& v = a ? *a : kNone;
    std::vector<NamedValue> out;
    const auto add = [&](const char* name, std::string value, const char* note) {
        out.push_back({name, std::move(value), note});
    };
    add("F3_CURVE", Num(v.F3_CURVE), "Hz    where the drawn response is 3 dB down");
    if (keys.closed) add("F3F_CURVE", Num(v.F3F_CURVE), "Hz    the same with absorbent");
    add("GD_PEAK", v.group_delay ? Num(v.group_delay->GD_PEAK) : "null", "ms    largest group delay, 10 Hz to 1 kHz");
    add("GD_PEAK_F", v.group_delay ? Num(v.group_delay->GD_PEAK_F) : "null", "Hz    its frequency");
    // A closed box has no port, so the port's names are left out and not given as null.
    if (!keys.closed) {
        const auto& p = v.port_speed;
        add("VP_MAX", p ? Num(p->VP_MAX) : "null", "m/s   fastest air in the port at PMAX, from FLM up");
        add("VP_MAX_F", p ? Num(p->VP_MAX_F) : "null", "Hz    its frequency");
        add("VP_NOISE", p ? (p->VP_NOISE ? "true" : "false") : "null", "      above 17 m/s: the port may be heard");
    }
    std::string peaks = "null", least = "null";
    // An impedance without peaks gives [], while no impedance at all gives null. Several peaks
    // read [[f, ohm], [f, ohm]]. The minimum can be missing by itself and then stays null.
    if (v.impedance) {
        peaks = "[";
        for (size_t i = 0; i < v.impedance->Z_PEAKS.size(); ++i)
            peaks += (i ? ", " : "") + Point(v.impedance->Z_PEAKS[i]);
        peaks += "]";
        if (v.impedance->Z_MIN) least = Point(*v.impedance->Z_MIN);
    }
    add("Z_PEAKS", peaks, "Hz, ohm  peaks of the impedance, without RA");
    add("Z_MIN", least, "Hz, ohm  its lowest above the highest peak");
    if (keys.xlin) {
        add("P_XLIN", Num(v.P_XLIN), "W     power at which the cone reaches XLIN, from FLM up");
        add("XLIN_EXCEEDED", Flag(v.XLIN_EXCEEDED), "      XMAX at PMAX beyond XLIN");
    }
    const auto& d = v.dimensions;
    add("BOX_INNER", d ? Triple(d->BOX_INNER) : "null", "mm    inside: height, width, depth");
    add("BOX_OUTER", d ? Triple(d->BOX_OUTER) : "null", "mm    outside, with the walls");
    if (!keys.closed) add("PORT_FITS", d ? (d->PORT_FITS ? "true" : "false") : "null", "      the port tube fits inside");
    return out;
}

}  // namespace tvk::cli
