// The driver as each designer works with it once it is read from the
// archive.  The driver panel keeps the values as stored; the design uses
// the ones that follow from them.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "design/refusal.h"
#include "domain/driver.h"

namespace tvk {

enum class Designer { ClosedBox, ReflexBox };

// The closed-box designer's driver, from the current driver whose record
// has just been read: the piston area from DE, the compliance and volume
// from the mass and the resonance, MSKG, then the force factor and the
// level from the electrical Q.  A Failure at `place` when the stored values
// cannot give them.
[[nodiscard]] Driver PrepareClosedBoxDriver(Driver d, float pi, int place);

// The reflex designer's driver: MSKG, the piston area, then the force
// factor and the level from the electrical Q; the stored compliance and
// volume stay.  A Failure at `place` when the stored values cannot give them.
[[nodiscard]] Driver PrepareReflexBoxDriver(Driver d, float pi, int place);

// The driver after ApplyAddedMass in either designer: the force factor and
// the level again from the new electrical Q (failures at `level_place`),
// and the total Q from QMS and QES when it is 0 or not below QES (always,
// since ApplyAddedMass leaves it at 0; failures at `qts_place`).
[[nodiscard]] Driver RederiveAfterAddedMass(Driver d, float pi, int level_place, int qts_place);

// A current driver holding `stored` and no derived value yet.
[[nodiscard]] Driver DriverOf(const DriverRecord& stored);

// The values the reflex preparation derives, each when the stored values
// give it (a driver's view shows what it can).
struct DerivedOnReading {
    std::optional<float> SD, MSKG, P283;
};
[[nodiscard]] DerivedOnReading DeriveOnReading(const DriverRecord& stored, float pi);

// The record with every value it leaves out that its stored values
// determine (CompleteGivenDriver), as the designers take it.
[[nodiscard]] DriverRecord CompletedRecord(const DriverRecord& stored, float pi);

// The stored values a design of `designer` divides by or takes the
// logarithm of that the driver leaves at 0 ("QES", "QMS"), in the order of
// the archive's fields.  `by_alignment`: a reflex box fitted to a standard
// alignment, which needs VAS as well.
[[nodiscard]] std::vector<std::string> MissingDriverValues(const DriverRecord& stored, Designer designer,
                                                           bool by_alignment = false);

// The driver prepared for `designer` from the completed record, or why it
// cannot be: the values it lacks that nothing stored gives, or the failure
// its values give.
[[nodiscard]] Designed<Driver> PrepareDriver(const DriverRecord& stored, Designer designer, float pi,
                                             bool by_alignment = false);

}  // namespace tvk
