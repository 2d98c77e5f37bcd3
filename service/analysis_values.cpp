/*
 * Turns a design's analyses into an ordered list of named values, each already written as text: a
 * number, true, false, null or a bracketed list. Small formatters write the single values, and
 * AnalysisValues picks the keys the kind of box has and adds the note that goes with each. A
 * result missing from the analyses stays in the list as null, so it can be told from a key that
 * does not apply.
 */
#include "service/analysis_values.h"

#include <string>

#include "service/result_labels.h"

namespace tvk::service {


namespace {

std::string Num(double v) { return Number(v); }
std::string Num(const std::optional<double>& v) { return v ? Num(*v) : "null"; }
// The outer test asks whether there is an answer, the inner one what it is, so a known false never
// reads as null.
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

// No elements give "[]", not null.
std::string List(const std::vector<double>& v) {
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
    // A null `a` is read through this one default object, so the lines below need no pointer test.
    static const DesignAnalyses kNone;
    const DesignAnalyses& v = a ? *a : kNone;
    const ResultBox box = keys.closed ? kClosedBox : kReflexBox;
    std::vector<NamedValue> out;
    // Each value worded by the results' labels, in the case `when`.
    const auto add = [&](const char* name, std::string value, std::string_view when = "") {
        out.push_back({name, std::move(value), ResultNote(box, name, when)});
    };
    add("F3_CURVE", Num(v.F3_CURVE));
    if (v.F3_CROSSINGS.size() > 1) add("F3_CROSSINGS", List(v.F3_CROSSINGS));
    if (keys.closed) add("F3F_CURVE", Num(v.F3F_CURVE));
    add("GD_AT_F3", Num(v.GD_AT_F3));
    add("GD_PEAK", v.group_delay ? Num(v.group_delay->GD_PEAK) : "null");
    add("GD_PEAK_F", v.group_delay ? Num(v.group_delay->GD_PEAK_F) : "null");
    // This case only chooses the note; the speed and quiet-port values turn null by their own
    // optionals.
    const std::string_view port = v.port_buildable ? "" : kNoPort;
    if (!keys.closed) {
        const auto& p = v.port_speed;
        add("VP_MAX", p ? Num(p->VP_MAX) : "null", port);
        add("VP_MAX_F", p ? Num(p->VP_MAX_F) : "null", port);
        add("VP_NOISE", p ? (p->VP_NOISE ? "true" : "false") : "null", port);
        const auto& q = v.quiet_port;
        add("DT_QUIET", q ? Num(q->DT) : "null", port);
        add("LT_QUIET", q ? Num(q->LT) : "null", port);
        add("DT_QUIET_FITS", q ? (q->fits ? "true" : "false") : "null", port);
    }
    // Without an impedance both stay null; with one that has no peaks the list is "[]", and two
    // peaks give a list of two [f, ohm] pairs.
    std::string peaks = "null", least = "null";
    if (v.impedance) {
        peaks = "[";
        for (size_t i = 0; i < v.impedance->Z_PEAKS.size(); ++i)
            peaks += (i ? ", " : "") + Point(v.impedance->Z_PEAKS[i]);
        peaks += "]";
        if (v.impedance->Z_MIN) least = Point(*v.impedance->Z_MIN);
    }
    add("Z_PEAKS", peaks);
    add("Z_MIN", least, keys.le ? "" : kNoLe);
    if (keys.xlin) {
        add("P_XLIN", Num(v.P_XLIN));
        add("XLIN_EXCEEDED", Flag(v.XLIN_EXCEEDED));
    }
    const auto& d = v.dimensions;
    add("BOX_INNER", d ? Triple(d->BOX_INNER) : "null");
    add("BOX_OUTER", d ? Triple(d->BOX_OUTER) : "null");
    add("DRIVER_FITS", d ? (d->DRIVER_FITS ? "true" : "false") : "null");
    // The && binds before the ?:, so the flag needs both the dimensions and a buildable port;
    // DRIVER_FITS needs the dimensions alone.
    if (!keys.closed) add("PORT_FITS", d && v.port_buildable ? (d->PORT_FITS ? "true" : "false") : "null", port);
    return out;
}

}  // namespace tvk::service
