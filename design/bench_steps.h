// The bench-measurement entry of a driver as a step machine: the coil
// resistance, the impedance peak and its half-power points, the added-mass
// test and the cone diameter, each derived value computed as soon as its
// readings are complete.
//
// The machine knows no screen and no keyboard.  A front end edits the
// field a step names its own way and hands the value to AdvanceBench,
// which returns the next step, the values as they now stand and what the
// form writes on the way.  The archive manager's bench form drives it from
// the keyboard; the command line's curve fit drives it from the readings
// it takes off a measured impedance curve.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/failure.h"
#include "domain/driver.h"

namespace tvk {

// Every value the bench form shows: the eight readings typed and the
// values derived from them.
enum class BenchField { RE, FS, ZM, Z12, F1, F2, QMS, QES, QTS, MA, FM, CMS, MS, BL, DE, SPL };

// The field's name, as the form's labels give it ("Z(1/2)" for Z12).
std::string_view NameOf(BenchField field);

// B1 to B8 edit the readings RE, FS, ZM, F1, F2, MA, FM, DE in this order.
// Model stands for the model field before the first step (where the up
// arrow from RE goes), Closing for the closing question after the last.
enum class BenchStep { Model, B1, B2, B3, B4, B5, B6, B7, B8, Closing };

inline constexpr BenchStep kFirstBenchStep = BenchStep::B1;

// The reading a step edits, and the step the up arrow goes to from it
// without taking its text (B1 to B8 only).
BenchField FieldOf(BenchStep step);
BenchStep UpFrom(BenchStep step);

// What the entry works on: the current driver and the readings the record
// has no place for (MA and DE are the driver's own).
struct BenchValues {
    Driver driver;
    float ZM = 0;   // impedance at the resonance, ohm
    float Z12 = 0;  // Z(1/2), the impedance at the half-power points, ohm
    float F1 = 0;   // half-power frequency below FS, Hz
    float F2 = 0;   // half-power frequency above FS, Hz
    float FM = 0;   // resonance with the added mass MA, Hz
};

float& ValueOf(BenchValues& values, BenchField field);

// What the form shows on the way through a step, in order: a beep, or a
// value written at its field's place.
struct BenchEffect {
    enum Kind { Beep, Write } kind;
    BenchField field;  // not used by a beep
    float value;       // the value written
};

class BenchEffects {
public:
    void Add(BenchEffect e) { effects_[count_++] = e; }
    const BenchEffect* begin() const { return effects_.data(); }
    const BenchEffect* end() const { return effects_.data() + count_; }
    size_t size() const { return count_; }

private:
    std::array<BenchEffect, 4> effects_{};
    size_t count_ = 0;
};

struct BenchMove {
    BenchStep next;
    BenchValues values;
    BenchEffects effects;
    // The reading was refused (a beep, and the same field is edited again
    // from the refused value); why, in English, for a front end that has
    // no second try.
    std::string_view refusal;
    // A computation of the step that failed (a root out of its domain, a
    // division by zero, an overflow): the values and effects are those up
    // to the failure, and the entry stays at the step.
    std::optional<Failure> failure;
};

// The step once its field was left without the up arrow: the reading
// stored in its field (kept even when refused), its check, and what
// follows from it.
BenchMove AdvanceBench(BenchStep step, float reading, BenchValues values, float pi);

// The places a failure of the entry's computations is reported at.
namespace bench_places {
constexpr int kHalfImpedance = 400;
constexpr int kQ = 410;
constexpr int kMass = 420;
constexpr int kLevel = 430;
}  // namespace bench_places

}  // namespace tvk
