/*
 * Turns the analyses of a design into an ordered list of named values, each already worded as
 * text, with a note that opens with its unit. Small helpers format numbers, flags, points and
 * arrays, and AnalysisValues chooses the keys by the kind of box and by what is known of the
 * driver. An analysis that gave no result shows as null, while a key that does not apply is left
 * out.
 */
#include "programs/tarvek_cli/analysis_values.h"

#include <string>

namespace tvk::cli {

namespace {

std::string Num(double v) { return Number(v); }
std::string Num(const std::optional<double>& v) { return v ? Num(*v) : "null"; }
std::string Flag(const std::optional<bool>& v) { return v ? (*v ? "true" : "false") : "null"; }

// Built by appending, as a literal before a temporary string sets off a
// false overlap alarm of the compiler.
std::string Point(const ImpedancePoint& p) {
    // Count and character in parentheses give the single bracket; braces would be read as a list
    // of two characters.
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

// An empty vector gives "[]", and the separator goes before each element but the first.
std::string List(const std::vector<double>& v) {
    std::string s(1, '[');
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ", ";
        s += Num(v[i]);
    }
    s += ']';
    return s;
}

constexpr const char* kNoPort = "none: the port is too short to build (IRR)";

}  // namespace

std::vector<NamedValue> AnalysisValues(const DesignAnalyses* a, const AnalysisKeys& keys) {
    // Stands in for a null pointer, so the code below reads one reference and needs no further
    // null checks.
    static const DesignAnalyses kNone;
    const DesignAnalyses& v = a ? *a : kNone;
    std::vector<NamedValue> out;
    const auto add = [&](const char* name, std::string value, std::string note) {
        out.push_back({name, std::move(value), std::move(note)});
    };
    add("F3_CURVE", Num(v.F3_CURVE), "Hz    where the response comes up to 3 dB below its pass band");
    // With one crossing or none the key is missing from the list, not null.
    if (v.F3_CROSSINGS.size() > 1)
        add("F3_CROSSINGS", List(v.F3_CROSSINGS), "Hz    every -3 dB crossing up to F3_CURVE: the response dips back");
    if (keys.closed) add("F3F_CURVE", Num(v.F3F_CURVE), "Hz    the same with absorbent");
    add("GD_AT_F3", Num(v.GD_AT_F3), "ms    group delay at F3_CURVE");
    add("GD_PEAK", v.group_delay ? Num(v.group_delay->GD_PEAK) : "null",
        "ms    largest group delay, 10 Hz to 1 kHz, within 10 dB of the pass band");
    add("GD_PEAK_F", v.group_delay ? Num(v.group_delay->GD_PEAK_F) : "null", "Hz    its frequency");
    const bool port = v.port_buildable;
    // The unit stays even when the port cannot be built; only the words after it give way to
    // kNoPort.
    const auto port_note = [&](const char* unit, const char* note) {
        return std::string(unit) + (port ? note : kNoPort);
    };
    if (!keys.closed) {
        const auto& p = v.port_speed;
        add("VP_MAX", p ? Num(p->VP_MAX) : "null", port_note("m/s   ", "fastest air in the port at PMAX, from FLM up"));
        add("VP_MAX_F", p ? Num(p->VP_MAX_F) : "null", port_note("Hz    ", "its frequency"));
        add("VP_NOISE", p ? (p->VP_NOISE ? "true" : "false") : "null",
            port_note("      ", "above 17 m/s: the port may be heard"));
        // Held apart from the port speed, so either group can be null while the other has numbers.
        const auto& q = v.quiet_port;
        add("DT_QUIET", q ? Num(q->DT) : "null", port_note("mm    ", "smallest port diameter that keeps VP_MAX at 17 m/s"));
        add("LT_QUIET", q ? Num(q->LT) : "null", port_note("mm    ", "its length for the same FB"));
        add("DT_QUIET_FITS", q ? (q->fits ? "true" : "false") : "null",
            port_note("      ", "that tube can be built and fits the box, grown by its volume"));
    }
    // Three outcomes: no impedance leaves both null, an impedance without peaks gives "[]", and
    // Z_MIN can still be null beside listed peaks.
    std::string peaks = "null", least = "null";
    if (v.impedance) {
        peaks = "[";
        for (size_t i = 0; i < v.impedance->Z_PEAKS.size(); ++i)
            peaks += (i ? ", " : "") + Point(v.impedance->Z_PEAKS[i]);
        peaks += "]";
        if (v.impedance->Z_MIN) least = Point(*v.impedance->Z_MIN);
    }
    add("Z_PEAKS", peaks, "      peaks of the impedance, without RA");
    add("Z_MIN", least,
        keys.le ? "      its lowest above the highest peak"
                : "      its lowest above the highest peak: without LE, RE approached at 20 kHz");
    if (keys.xlin) {
        add("P_XLIN", Num(v.P_XLIN), "W     power into 8 ohm at which the cone reaches XLIN, from FLM up");
        add("XLIN_EXCEEDED", Flag(v.XLIN_EXCEEDED), "      the cone beyond XLIN at PMAX (P_XLIN below PMAX)");
    }
    const auto& d = v.dimensions;
    add("BOX_INNER", d ? Triple(d->BOX_INNER) : "null", "mm    inside: height, width, depth");
    add("BOX_OUTER", d ? Triple(d->BOX_OUTER) : "null", "mm    outside, with the walls");
    add("DRIVER_FITS", d ? (d->DRIVER_FITS ? "true" : "false") : "null",
        "      the cone's diameter DE fits the baffle (height and width)");
    // Needs both the dimensions and a buildable port; if either is lacking the value is null.
    if (!keys.closed)
        add("PORT_FITS", d && port ? (d->PORT_FITS ? "true" : "false") : "null",
            port_note("      ", "the tube fits along its axis, a diameter's room beyond its end"));
    return out;
}

}  // namespace tvk::cli
