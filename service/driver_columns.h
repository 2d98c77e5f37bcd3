// The columns of a driver table in files: the record's code, model and
// sixteen values in record order, the rated data the record has no room
// for, and the other names an import accepts.
#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace tvk::service {

// The sixteen value names in record order (the order of kRecordValues).
// The member of a driver's JSON that holds the values derived on reading.
inline constexpr const char* kDerivedName = "derived";

inline constexpr std::array<const char*, 16> kValueNames = {
    "DE", "CMS", "FS", "QTS", "RE", "QMS", "MS", "QES", "MA", "BL", "VAS", "SPL", "PA", "XC", "PO", "V",
};
constexpr int kDE = 0, kMS = 6, kBL = 9;

enum class ColumnKind {
    Code,
    Model,
    Value,  // one of the sixteen, `value` its index
    Sd,     // piston area in cm^2, in place of DE
    ZN,     // nominal impedance, ohm: gives RE when completing
    Rms,    // mechanical resistance, kg/s: gives QMS with MS and FS when completing
    Vd,     // displaced volume SD x XMAX, cm^3: gives XLIN with DE when completing
    Rated,  // rated data kept beside the archive, `value` its index in kRatedFields
    Derived,  // what a reading derives from the record (the JSON of one driver): read past, never stored
};

struct Column {
    ColumnKind kind;
    int value = -1;
    bool operator==(const Column&) const = default;
};

// The column a name stands for, blanks around it and letter case ignored:
// the record's names, and Sd (for DE), Mms (for MS), ZN or Znom, Rms, Vd;
// XLIN, PE, LE, with Xmax (a data sheet's name for XLIN); "derived", the
// member under which a driver's JSON gives what is derived on reading.
// A unit after the name in parentheses or brackets ("Fs (Hz)", "Vas [l]")
// must be the one the column is read in.
std::optional<Column> FindColumn(std::string_view name);

// A header's unit that is not the one its column is read in ("Sd (m2)"):
// the reason, else "".  Values are never scaled.
std::string UnitRefusal(std::string_view name);

}  // namespace tvk::service
