// The closed-box procedure: the box of a prepared driver for the project
// inputs, sized by the wanted resonance or the wanted volume, with and
// without absorbent, its Q factors, the largest excursion and the level
// with the added resistance.
#pragma once
#include "design/refusal.h"
#include "domain/closed_box.h"
#include "domain/driver.h"

namespace tvk {

// Where each step of the box reports a failure (the designer's places).
struct ClosedPlaces {
    int added_resistance = 0;
    int size_by_frequency = 0;
    int size_by_volume = 0;
    int excursion = 0;
    int box_q = 0;
};

// The box for its project inputs (PMAX, FLM, the sizing with FC or VB, RA)
// as they stand in `b`: the added resistance, the sizing, the excursion and
// the Q factors, in that order.  A Failure at the step's place when the
// values cannot give it.
[[nodiscard]] ClosedBox ComputeClosedBox(ClosedBox b, const Driver& d, float pi, const ClosedPlaces& at = {});

struct ClosedInputs {
    float PMAX = 0;
    float FLM = 0;
    Sizing sizing = Sizing::ByVolume;
    float FC = 0;  // by frequency
    float VB = 0;  // by volume
    float RA = 0;
};

// The first input the rules refuse, in the order of the fields, or none;
// the size (FC or VB) left out when `with_size` is false, for the inputs a
// range of sizes shares.  An FC at or below the driver's FS is refused: the
// box would need a volume below 0 (or an infinite one at FS itself).
[[nodiscard]] std::optional<Refusal> RefusedClosedInputs(const ClosedInputs& in, const DriverRecord& d,
                                                         bool with_size = true);

// The box of the inputs for the prepared driver, or why there is none: an
// input refused, or the failure of a step.
[[nodiscard]] Designed<ClosedBox> DesignClosedBox(const Driver& d, const ClosedInputs& in, float pi);

// The box holding the inputs alone, as the panel starts from.
[[nodiscard]] ClosedBox ClosedBoxOfInputs(const ClosedInputs& in);

}  // namespace tvk
