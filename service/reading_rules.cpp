#include "service/reading_rules.h"

#include <cmath>
#include <cstdio>

namespace tvk::service {

namespace {

// Q factors to three figures, as do the port's speed, the group delay, the
// power at XLIN and the impedance's points; levels to a tenth of a dB; the
// port and the box in whole millimetres; four figures for the rest
// (frequencies, volumes, excursions, and the driver's other values).
constexpr ReadingRule kRules[] = {
    {"QTC", 3},          {"QTCF", 3},         {"QMC", 3},         {"QMCF", 3},    {"QEC", 3},
    {"QECF", 3},         {"QL", 3},           {"QTAL", 3},        {"KQ", 3},      {"Z_PEAKS", 3},
    {"Z_MIN", 3},        {"SPLA", 0, 1},      {"DT", 0, 0},       {"LT", 0, 0},   {"BOX_INNER", 0, 0},
    {"BOX_OUTER", 0, 0}, {"DT_QUIET", 0, 0},  {"LT_QUIET", 0, 0}, {"VP_MAX", 3},  {"GD_PEAK", 3},
    {"GD_AT_F3", 3},     {"P_XLIN", 3},
    // The driver's Q factors and its level at 2.83 V, as the box's.
    {"QTS", 3},          {"QMS", 3},          {"QES", 3},         {"SPL", 0, 1},
    // The band-pass's and the radiator box's.
    {"GAIN_DB", 0, 1},   {"DT_REAR", 0, 0},   {"LT_MODEL", 0, 0}, {"LT_MODEL_REAR", 0, 0}, {"LT_MODEL_FRONT", 0, 0},
    {"BOX_REAR_INNER", 0, 0}, {"BOX_REAR_OUTER", 0, 0}, {"BOX_FRONT_INNER", 0, 0}, {"BOX_FRONT_OUTER", 0, 0},
    {"VP_MAX_REAR", 3},  {"VP_MAX_FRONT", 3}, {"QMP", 3},
};
constexpr ReadingRule kEveryOther{"", 4};

}  // namespace

std::span<const ReadingRule> ReadingRules() { return kRules; }

const ReadingRule& EveryOtherReading() { return kEveryOther; }

const ReadingRule& ReadingRuleOf(std::string_view name) {
    for (const ReadingRule& r : kRules)
        if (r.name == name) return r;
    return kEveryOther;
}

std::string CutForReading(double v, const ReadingRule& rule) {
    int decimals = rule.decimals;
    if (decimals < 0) {
        const int whole = v == 0 ? 1 : int(std::floor(std::log10(std::fabs(v)))) + 1;
        decimals = rule.figures - whole > 0 ? rule.figures - whole : 0;
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (rule.decimals < 0 && s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

}  // namespace tvk::service
