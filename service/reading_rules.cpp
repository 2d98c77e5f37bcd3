#include "service/reading_rules.h"

namespace tvk::service {

namespace {

// Q factors to three figures, as do the port's speed, the group delay, the
// power at XLIN and the impedance's points; levels to a tenth of a dB; the
// port and the box in whole millimetres; four figures for the rest
// (frequencies, volumes, excursions).
constexpr ReadingRule kRules[] = {
    {"QTC", 3},          {"QTCF", 3},         {"QMC", 3},         {"QMCF", 3},    {"QEC", 3},
    {"QECF", 3},         {"QL", 3},           {"QTAL", 3},        {"KQ", 3},      {"Z_PEAKS", 3},
    {"Z_MIN", 3},        {"SPLA", 0, 1},      {"DT", 0, 0},       {"LT", 0, 0},   {"BOX_INNER", 0, 0},
    {"BOX_OUTER", 0, 0}, {"DT_QUIET", 0, 0},  {"LT_QUIET", 0, 0}, {"VP_MAX", 3},  {"GD_PEAK", 3},
    {"GD_AT_F3", 3},     {"P_XLIN", 3},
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

}  // namespace tvk::service
