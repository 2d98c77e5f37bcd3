// What each value of a design's results is: its unit and its words, one
// row a key (and a row for each case that words it otherwise), for every
// designer's listing and for the workbench's pages, which show the same
// words beside the same keys.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace tvk::service {

// The designers whose results a row words, as a set.
enum ResultBox : unsigned {
    kClosedBox = 1,
    kReflexBox = 2,
    kBandPassBox = 4,
    kRadiatorBox = 8,
    kModelBoxes = kBandPassBox | kRadiatorBox,
    kPanelBoxes = kClosedBox | kReflexBox,
    kEveryBox = kPanelBoxes | kModelBoxes,
};

// The cases a key is worded otherwise in ("" the ordinary one).
inline constexpr std::string_view kByHand = "by-hand";          // a box set by hand, no standard alignment
inline constexpr std::string_view kNoPort = "no-port";          // the port too short to build (IRR)
inline constexpr std::string_view kNoExcursion = "no-excursion";  // FLM beyond the excursion curve
inline constexpr std::string_view kNoLe = "no-le";              // the coil's inductance not known

struct ResultLabel {
    std::string_view name;   // "PMAX"
    std::string_view unit;   // "W", "" for none
    std::string_view words;  // "installed power into 8 ohm"
    unsigned boxes;          // ResultBox bits
    std::string_view when;   // the case, "" for the ordinary one
};

// Every row, in the order the designers list their keys, the keys of a
// chamber's side (SidedName) among them.
std::span<const ResultLabel> ResultLabels();

// The designers of a row's set, by the names their commands have:
// "closed", "reflex", "bandpass", "radiator".
std::span<const std::string_view> ResultBoxNames();

// The row of `name` for `box` in case `when`, else its ordinary row;
// none for a key no row words.
const ResultLabel* ResultLabelOf(ResultBox box, std::string_view name, std::string_view when = "");

// The key's note as a listing lays it out: the unit in a column six wide,
// then the words ("W     installed power into 8 ohm"); "" for a key
// without either.
std::string ResultNote(ResultBox box, std::string_view name, std::string_view when = "");

// A key of one chamber's side, when both chambers have one: "VP_MAX" and
// "REAR" give "VP_MAX_REAR", a frequency's "VP_MAX_F" gives "VP_MAX_REAR_F".
std::string SidedName(std::string_view name, std::string_view side);

}  // namespace tvk::service
