/*
 * Holds the table that gives a design's named results their unit and explanation, and looks rows
 * up by box, name and circumstance. MakeLabels writes the rows and adds the per-chamber ones,
 * Labels indexes them by name, and TheLabels builds that object once, on first use. The lookups go
 * through it, and ResultNote lays a found row out as text. Rows hold views, not strings: they
 * point at literals or at the strings in Labels::texts, so the rows and those strings have to live
 * together.
 */
#include "service/result_labels.h"

#include <deque>
#include <unordered_map>
#include <vector>

#include "core/physical_constants.h"
#include "design/chain_analyses.h"
#include "design/chain_rules.h"

namespace tvk::service {

namespace {

// Box masks under short names for the table. A row may join several with |, and ResultLabelOf
// accepts it when it shares a bit with the box asked for.
constexpr unsigned kAll = kEveryBox, kPanels = kPanelBoxes, kModels = kModelBoxes;
constexpr unsigned kClosed = kClosedBox, kReflex = kReflexBox, kBandPass = kBandPassBox, kRadiator = kRadiatorBox;

// The words of a port analysis a box without a buildable port does not have.
constexpr std::string_view kNoPortWords = "none: the port is too short to build (IRR)";

constexpr int kUnitColumn = 6;  // the unit's column in a listing's note

// The keys a band-pass box of two vented chambers has for each of them.
constexpr std::string_view kSidedKeys[] = {"VP_MAX",         "VP_MAX_F",          "VP_NOISE",
                                           "LT_MODEL",       "PORT_RESONANCE",    "PORT_RESONANCE_LOW"};
// The rear row of a key is added before the front one; SidedName puts these words into the key.
constexpr std::string_view kSides[] = {"REAR", "FRONT"};

constexpr std::string_view kBoxNames[] = {"closed", "reflex", "bandpass", "radiator"};

// `texts` receives the strings put together at run time, and the returned rows point into it. The
// caller must keep it alive, and leave its strings unchanged, for as long as the rows are used.
std::vector<ResultLabel> MakeLabels(std::deque<std::string>& texts) {
    // Relies on a deque leaving its elements where they are when one is added at the end. A vector
    // could move its strings as it grows, and the views of short strings, whose characters may sit
    // inside the string object, would then dangle.
    const auto keep = [&](std::string text) -> std::string_view { return texts.emplace_back(std::move(text)); };
    // The limits are printed from the constants themselves, so the words follow when a constant
    // changes.
    const std::string_view noise = keep("above " + NumberText(kPortNoiseSpeed) + " m/s: the port may be heard");
    const std::string_view quiet =
        keep("smallest port diameter that keeps VP_MAX at " + NumberText(kPortNoiseSpeed) + " m/s");
    const std::string_view pipe =
        keep("below " + NumberText(kLowestPortResonanceOverFB) + " x FB: the pipe may colour the bass");
    // Each row is name, unit, words, boxes and circumstance. A name may come several times, for
    // different boxes or for a special circumstance in the last field; an empty one marks the
    // ordinary row. Within one box and circumstance the first row wins, so a second one there
    // would never be found. A special row needs to cover only the boxes whose wording differs,
    // since the lookup otherwise falls back to the ordinary row.
    std::vector<ResultLabel> rows = {
        {"code", "", "the driver's code in the archive", kAll, ""},
        {"model", "", "the driver's model", kAll, ""},
        // The panels' inputs and the boxes' own.
        {"alignment", "", "standard alignment", kReflex, ""},
        {"alignment", "", "standard alignment, the radiator's mass as the port's", kRadiator, ""},
        {"alignment", "", "none: the box is set by hand", kReflex | kRadiator, kByHand},
        {"order", "", "4: sealed rear chamber, vented front; 6: both vented", kBandPass, ""},
        {"PMAX", "W", "installed power into 8 ohm", kAll, ""},
        {"FLM", "Hz", "lowest frequency of the music", kClosed | kModels, ""},
        {"FLM", "Hz", "lowest frequency of the music, as the excursion search takes it", kReflex, ""},
        {"RA", "ohm", "resistance added in series", kAll, ""},
        {"SPLA", "dB", "level at 2.83 V and 1 m with RA", kPanels, ""},
        {"SPLA", "dB", "the driver's level at 2.83 V and 1 m in an infinite baffle, with RA", kModels, ""},
        {"QL", "", "box losses", kReflex | kRadiator, ""},
        {"QL", "", "the vented chambers' losses", kBandPass, ""},
        {"QTAL", "", "total Q the alignment calls for", kReflex, ""},
        {"KQ", "", "(QTAL / QT)^2", kReflex, ""},
        {"GAIN", "dB", "the gain asked for", kBandPass, ""},
        {"S", "", "the passband's ripple parameter asked for", kBandPass, ""},
        {"VB", "l", "volume", kClosed | kReflex | kRadiator, ""},
        {"VBF", "l", "volume with absorbent", kClosed, ""},
        {"VR", "l", "rear chamber's volume", kBandPass, ""},
        {"VF", "l", "front chamber's volume", kBandPass, ""},
        {"FC", "Hz", "resonance", kClosed, ""},
        {"FCF", "Hz", "resonance with absorbent", kClosed, ""},
        {"FXM", "Hz", "frequency of the largest excursion", kClosed, ""},
        {"FXM", "Hz", "its frequency", kReflex | kModels, ""},
        {"FXMF", "Hz", "the same with absorbent", kClosed, ""},
        {"XMAX", "mm", "largest cone excursion", kClosed, ""},
        {"XMAX", "mm", "largest cone excursion from FLM on", kReflex, ""},
        {"XMAX", "mm", "none: FLM lies beyond the excursion curve", kReflex, kNoExcursion},
        {"XMAX", "mm", "largest cone excursion at PMAX, from FLM up", kModels, ""},
        {"XMF", "mm", "the same with absorbent", kClosed, ""},
        {"QTC", "", "total Q", kClosed, ""},
        {"QTCF", "", "total Q with absorbent", kClosed, ""},
        {"QMC", "", "mechanical Q", kClosed, ""},
        {"QMCF", "", "mechanical Q with absorbent", kClosed, ""},
        {"QEC", "", "electrical Q", kClosed, ""},
        {"QECF", "", "electrical Q with absorbent", kClosed, ""},
        {"FB", "Hz", "tuning frequency", kReflex, ""},
        {"FB", "Hz", "the front chamber's tuning", kBandPass, ""},
        {"FB", "Hz", "tuning: the impedance's lowest point between its two peaks", kRadiator, ""},
        {"FBR", "Hz", "the rear chamber's tuning", kBandPass, ""},
        {"FBF", "Hz", "the front chamber's tuning", kBandPass, ""},
        {"F3", "Hz", "-3 dB frequency", kReflex, ""},
        {"F3", "Hz", "-3 dB frequency (not known for a box set by hand)", kReflex, kByHand},
        {"DT", "mm", "port diameter", kReflex, ""},
        {"DT", "mm", "the (front) port's diameter", kBandPass, ""},
        {"DT_REAR", "mm", "the rear chamber's port diameter", kBandPass, ""},
        {"LT", "mm", "port length", kReflex, ""},
        {"LT", "mm", "port length: IRR., too short to build (DT small, FB or VB high)", kReflex, kNoPort},
        {"IRR", "", "the port too short to build", kReflex, ""},
        {"closed", "", "the closed box of the same volume: VB, FC, QTC", kReflex, ""},
        {"GAIN_DB", "dB", "the peak's level over the driver's pass band in an infinite baffle", kBandPass, ""},
        {"PEAK_F", "Hz", "its frequency", kBandPass, ""},
        {"F3_LOW", "Hz", "the band's lower edge, 3 dB below the peak", kBandPass, ""},
        {"F3_HIGH", "Hz", "the band's upper edge, 3 dB below the peak", kBandPass, ""},
        {"COUNT", "", "passive radiators", kRadiator, ""},
        {"SP", "cm2", "each radiator's piston area", kRadiator, ""},
        {"MMP", "g", "each radiator's moving mass as sold", kRadiator, ""},
        {"CMP", "mm/N", "each radiator's compliance", kRadiator, ""},
        {"FP", "Hz", "each radiator's free-air resonance, without the added mass", kRadiator, ""},
        {"QMP", "", "each radiator's mechanical Q (0: lossless)", kRadiator, ""},
        {"ADDED_MASS", "g", "mass added to each radiator", kRadiator, ""},
        {"FB_TARGET", "Hz", "the tuning the added mass is worked out for", kRadiator, ""},
        {"NOTCH_F", "Hz", "the response's notch: the radiator's own resonance with its added mass", kRadiator, ""},
        {"XPR_MAX", "mm", "the radiator's largest excursion at PMAX, from FLM up", kRadiator, ""},
        {"XPR_MAX_F", "Hz", "its frequency", kRadiator, ""},
        {"XMAX_PR", "mm", "the radiator's rated linear excursion", kRadiator, ""},
        {"XPR_EXCEEDED", "", "XPR_MAX beyond XMAX_PR at PMAX", kRadiator, ""},
        // The ports of a band-pass box.
        {"LT_MODEL", "mm", "the port's length for the tuning", kBandPass, ""},
        {"PORT_RESONANCE", "Hz", "the port's first pipe resonance, c / (2 Leff)", kReflex | kBandPass, ""},
        {"PORT_RESONANCE_LOW", "", "that resonance below 4 times the tuning: it may colour the output", kBandPass, ""},
        // The analyses on the acoustic model.
        {"F3_CURVE", "Hz", "where the response comes up to 3 dB below its pass band", kAll, ""},
        {"F3_CROSSINGS", "Hz", "every -3 dB crossing up to F3_CURVE: the response dips back", kPanels, ""},
        {"F3F_CURVE", "Hz", "the same with absorbent", kClosed, ""},
        {"GD_AT_F3", "ms", "group delay at F3_CURVE", kPanels, ""},
        {"GD_PEAK", "ms", "largest group delay, 10 Hz to 1 kHz, within 10 dB of the pass band", kAll, ""},
        {"GD_PEAK_F", "Hz", "its frequency", kAll, ""},
        {"VP_MAX", "m/s", "fastest air in the port at PMAX, from FLM up", kReflex | kBandPass, ""},
        {"VP_MAX", "m/s", kNoPortWords, kReflex, kNoPort},
        {"VP_MAX_F", "Hz", "its frequency", kReflex | kBandPass, ""},
        {"VP_MAX_F", "Hz", kNoPortWords, kReflex, kNoPort},
        {"VP_NOISE", "", noise, kReflex | kBandPass, ""},
        {"VP_NOISE", "", kNoPortWords, kReflex, kNoPort},
        {"DT_QUIET", "mm", quiet, kReflex, ""},
        {"DT_QUIET", "mm", kNoPortWords, kReflex, kNoPort},
        {"LT_QUIET", "mm", "its length for the same FB", kReflex, ""},
        {"LT_QUIET", "mm", kNoPortWords, kReflex, kNoPort},
        {"DT_QUIET_FITS", "", "that tube can be built and fits the box, grown by its volume", kReflex, ""},
        {"DT_QUIET_FITS", "", kNoPortWords, kReflex, kNoPort},
        {"Z_PEAKS", "", "peaks of the impedance, without RA", kAll, ""},
        {"Z_MIN", "", "its lowest above the highest peak", kAll, ""},
        {"Z_MIN", "", "its lowest above the highest peak: without LE, RE approached at 20 kHz", kPanels, kNoLe},
        {"P_XLIN", "W", "power into 8 ohm at which the cone reaches XLIN, from FLM up", kPanels, ""},
        {"P_XLIN", "W", "power into 8 ohm at which the cone (or a radiator) reaches its XLIN, from FLM up", kModels, ""},
        {"XLIN_EXCEEDED", "", "the cone beyond XLIN at PMAX (P_XLIN below PMAX)", kPanels, ""},
        {"XLIN_EXCEEDED", "", "the cone or a radiator beyond its XLIN at PMAX", kModels, ""},
        {"BOX_INNER", "mm", "inside: height, width, depth", kAll, ""},
        {"BOX_OUTER", "mm", "outside, with the walls", kAll, ""},
        {"BOX_REAR_INNER", "mm", "inside of the rear chamber: height, width, depth", kBandPass, ""},
        {"BOX_REAR_OUTER", "mm", "outside of the rear chamber, with the walls", kBandPass, ""},
        {"BOX_FRONT_INNER", "mm", "inside of the front chamber: height, width, depth", kBandPass, ""},
        {"BOX_FRONT_OUTER", "mm", "outside of the front chamber, with the walls", kBandPass, ""},
        {"DRIVER_FITS", "", "the cone's diameter DE fits the baffle (height and width)", kPanels, ""},
        {"PORT_FITS", "", "the tube fits along its axis, a diameter's room beyond its end", kReflex, ""},
        {"PORT_FITS", "", kNoPortWords, kReflex, kNoPort},
        // What the build and the signal chain add.
        {"VOLTS", "V", "the amplifier's voltage, r.m.s.", kAll, ""},
        {"SPL_AT_VOLTS", "dB", "level in the pass band at VOLTS and 1 m with RA", kAll, ""},
        {"P_REAL", "W", "most power VOLTS puts into the box's impedance with RA, FLM to 20 kHz", kAll, ""},
        {"LT_MODEL", "mm", "each port's length for FB with its real ends (LT is the panel's)", kReflex, ""},
        {"PORT_RESONANCE_LOW", "", pipe, kReflex, ""},
        {"build", "", "the drivers and ports beyond one, as given", kAll, ""},
        {"chain", "", "the filters, the room and the amplifier's voltage, as given", kAll, ""},
    };
    // Each chamber's own port keys, worded as the one chamber's.
    const size_t own = rows.size();
    // Runs over the first `own` rows only, so the rows it adds are not looked at again, and by
    // index, because push_back may move the vector and would invalidate iterators. Each of the six
    // sided keys has one band-pass row, which gives twelve new rows, such as VP_MAX_REAR and
    // VP_MAX_FRONT. A row shared with the reflex box, as VP_MAX is, yields copies for the
    // band-pass box alone. The original stays in the table for boxes with one port.
    for (size_t i = 0; i < own; ++i)
        for (std::string_view key : kSidedKeys)
            if (rows[i].name == key && (rows[i].boxes & kBandPass))
                for (std::string_view side : kSides)
                    rows.push_back({keep(SidedName(key, side)), rows[i].unit, rows[i].words, kBandPass, rows[i].when});
    return rows;
}

// The order of the members matters: `texts` is declared first, so it exists when MakeLabels fills
// it and is destroyed after the rows that point into it. The object must not be copied, since the
// copy's rows would still point at the strings of the first.
struct Labels {
    std::deque<std::string> texts;
    std::vector<ResultLabel> rows;
    // Positions in `rows` for each name; the keys are views as well and rest on the same strings.
    std::unordered_map<std::string_view, std::vector<size_t>> by_name;

    Labels() : rows(MakeLabels(texts)) {
        // Going upwards keeps the positions of a name in table order, which is what lets the first
        // suitable row win in ResultLabelOf.
        for (size_t i = 0; i < rows.size(); ++i) by_name[rows[i].name].push_back(i);
    }
};

// A local static is built on the first call, and the language makes that safe when several threads
// come at once. It lasts until the program ends, so the spans and row pointers handed out by the
// functions below stay valid.
const Labels& TheLabels() {
    static const Labels kLabels;
    return kLabels;
}

}  // namespace

// Includes the per-chamber rows, which stand after the written ones.
std::span<const ResultLabel> ResultLabels() { return TheLabels().rows; }

std::span<const std::string_view> ResultBoxNames() { return kBoxNames; }

// Finds the row for exactly this circumstance, or else the ordinary row of the same box. Z_MIN
// with kNoLe gets its special words for a panel box, while a box outside kPanels gets the ordinary
// ones. The result is null when the name is unknown, or when the box has neither an exact nor an
// ordinary row for it, so callers must test it.
const ResultLabel* ResultLabelOf(ResultBox box, std::string_view name, std::string_view when) {
    const Labels& l = TheLabels();
    const auto at = l.by_name.find(name);
    if (at == l.by_name.end()) return nullptr;
    const ResultLabel* ordinary = nullptr;
    for (size_t i : at->second) {
        const ResultLabel& row = l.rows[i];
        // Checked before the circumstance, so the words of another box are never used, not even as
        // the fallback.
        if (!(row.boxes & box)) continue;
        if (row.when == when) return &row;
        // Only remembered, not returned: the special row may stand further down, as it does for
        // "alignment" set by hand.
        if (row.when.empty() && !ordinary) ordinary = &row;
    }
    return ordinary;
}

// Pads the unit to six characters so that the words of successive notes line up: "Hz" is followed
// by four blanks, "mm/N" by two, and a row without a unit starts with six. An unknown name gives
// an empty note rather than an error.
std::string ResultNote(ResultBox box, std::string_view name, std::string_view when) {
    const ResultLabel* row = ResultLabelOf(box, name, when);
    if (!row || (row->unit.empty() && row->words.empty())) return "";
    std::string note(row->unit);
    // A unit of six characters or more gets a single blank. The comparison comes first because the
    // subtraction is unsigned and would wrap round to a huge count for a longer unit.
    note.append(size_t(kUnitColumn) > note.size() ? size_t(kUnitColumn) - note.size() : 1, ' ');
    note += row->words;
    return note;
}

// Puts the side at the end of a name but keeps a closing "_F" last: VP_NOISE with FRONT gives
// VP_NOISE_FRONT, and VP_MAX_F with REAR gives VP_MAX_REAR_F. MakeLabels names its per-chamber
// rows with it, so a value is found in the table only if its name is formed the same way.
std::string SidedName(std::string_view name, std::string_view side) {
    std::string sided(name);
    const bool frequency = name.ends_with("_F");
    if (frequency) sided.resize(sided.size() - 2);
    sided += "_";
    sided += side;
    if (frequency) sided += "_F";
    return sided;
}

}  // namespace tvk::service
