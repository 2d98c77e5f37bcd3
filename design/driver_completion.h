// The completion of a driver from the values given: each value that the
// given ones determine and that is not given is derived by the relations
// the data-sheet entry and the designers use, in single precision; a value
// given is never changed.  Where the values given disagree with each other
// the completion says so with both figures.
#pragma once
#include <string_view>
#include <vector>

#include "domain/driver.h"

namespace tvk {

// A driver's values as given (0: not given), with those a data sheet gives
// that the record has no place for.
struct GivenDriver {
    DriverRecord record;
    float ZN = 0;   // nominal impedance, ohm: RE is three quarters of it
    float RMS = 0;  // mechanical resistance of the suspension, kg/s: QMS with MS and FS
};

using RecordValue = float DriverRecord::*;

// A value given that the other values (given, or derived from others
// given) put elsewhere: `others` names them.
struct Disagreement {
    RecordValue value;
    std::string_view others;
    float given;
    float follows;
};

struct CompletedValues {
    DriverRecord record;              // the given values and the derived ones
    std::vector<RecordValue> derived;  // the values derived, in the order they were
    std::vector<Disagreement> disagreements;
};

// Values more than this share apart disagree.
inline constexpr float kDisagreementShare = 0.01f;

// Every value the given ones determine, derived by the first relation of a
// fixed precedence whose inputs are known: RE from ZN; CMS from the weight
// test, from MS and FS, from VAS and DE; VAS and MS from CMS; two Q factors
// the third; QMS from RMS; BL from the balance test, from QES, from SPL;
// QES from BL; SPL from BL.  A relation that would fail (a division by
// zero, a value beyond the singles) derives nothing.
[[nodiscard]] CompletedValues CompleteGivenDriver(const GivenDriver& given, float pi);

}  // namespace tvk
