// The data-sheet entry of a driver as a step machine.  A data sheet seldom
// gives every parameter, so the entry asks for the quantities one field at
// a time and branches past the ones that follow from those given: the coil
// resistance or the nominal impedance; the moving mass, the equivalent
// volume, the compliance or a static compliance test; two of the three Q
// factors; the electrical Q, the force factor, a static force-factor test
// or the sensitivity.
//
// The machine knows no screen and no keyboard.  A front end asks which
// field a step edits, edits it its own way, and hands the value to
// AdvanceSheet, which returns the next step, the values as they now stand
// and what the form shows on the way.  The archive manager's form drives it
// from the keyboard; the command line's import drives it from a row.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/failure.h"
#include "domain/driver.h"

namespace tvk {

// The fields of the entry, each asked by one step.
enum class SheetField { DE, FS, RE, ZN, MS, VAS, CMS, PA, XC, QTS, QMS, QES, BL, PO, V, SPL };

// The field's name, as the form's labels and the archive's columns give it.
std::string_view NameOf(SheetField field);

// D1 to D16 edit one field each, in the order of SheetField.  Model stands
// for the model field before the first step (where the up arrow from DE
// goes), Closing for the closing question after the last one.
enum class SheetStep { Model, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, D11, D12, D13, D14, D15, D16, Closing };

inline constexpr SheetStep kFirstSheetStep = SheetStep::D1;

// The field a step edits, and where the up arrow goes from it without
// taking its text (D1 to D16 only, as for AdvanceSheet).
SheetField FieldOf(SheetStep step);
SheetStep UpFrom(SheetStep step);

// What the entry works on: the current driver, the nominal impedance (only
// the form uses it; a coil resistance typed later clears it) and the two
// ties of a value to its static measurement.  The ties outlive a driver:
// they carry over from one entry to the next.
struct SheetValues {
    Driver driver;
    float ZN = 0;
    bool CmsFromPaXcFlag = false;  // CMS comes from the PA/XC test
    bool BlFromPoVFlag = false;    // BL comes from the PO/V test
};

float& ValueOf(SheetValues& values, SheetField field);

// A value handed to a step: the number taken from the field, and the number
// the field showed as its edit began (what a tie compares the new value
// with: a field left as it showed stays tied to its measurement).
struct SheetEntry {
    float value;
    float shown;
};

// What the form shows on the way through a step, in order: a beep, a value
// written at its field's place, or a zero written at a field's place while
// the value itself stays.
struct SheetEffect {
    enum Kind { Beep, Write, WriteZero } kind;
    SheetField field;  // not used by a beep
    float value;       // the value written, as it stood when it was written
};

class SheetEffects {
public:
    void Add(SheetEffect e) { effects_[count_++] = e; }
    const SheetEffect* begin() const { return effects_.data(); }
    const SheetEffect* end() const { return effects_.data() + count_; }
    size_t size() const { return count_; }

private:
    std::array<SheetEffect, 6> effects_{};
    size_t count_ = 0;
};

// Why a step did not go on: its field must be given again, or the entry
// went back to an earlier field that the same values would only lead round
// to again.  The form just beeps (or goes back silently); a front end that
// has no second try reports the field and the reason.
enum class SheetHold {
    None,
    NoDiameter,
    NoResonance,
    NoResistance,
    NoWeight,
    NoDisplacement,
    QmsNotAboveQts,
    NoQFactor,
    QesEqualsQts,
    NoForceFactorOrLevel,
};

struct SheetHoldReason {
    std::string_view field;   // the field to give again, by its name
    std::string_view reason;  // in English, for a front end that reports it
};
SheetHoldReason ReasonOf(SheetHold hold);

struct SheetMove {
    SheetStep next;
    SheetValues values;
    SheetEffects effects;
    SheetHold hold = SheetHold::None;
    // A computation of the step that failed (division by zero, overflow, a
    // root or logarithm out of its domain): the values and effects are
    // those up to the failure, and the entry stays at the step.
    std::optional<Failure> failure;
};

// The step once its field was left without the up arrow: the entry's value
// stored in the step's field, its checks, and what follows from it.  Every
// move that is not held goes on to a later step, so a front end that hands
// each field one value reaches the closing question or a hold.
SheetMove AdvanceSheet(SheetStep step, SheetEntry entry, SheetValues values, float pi);

// The places a failure of the entry's computations is reported at.
namespace sheet_places {
constexpr int kResistance = 500;
constexpr int kMass = 510;
constexpr int kCompliance = 520;
constexpr int kQ = 530;
constexpr int kForceFactor = 540;
constexpr int kLevel = 550;
}  // namespace sheet_places

}  // namespace tvk
