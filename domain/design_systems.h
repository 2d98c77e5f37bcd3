// Today's closed and vented designs as systems of the acoustic model, from
// the values their procedures computed, so that the model reproduces the
// design's own numbers: the design's total Q with RA and its resonances
// enter as they are.
#pragma once
#include "domain/acoustic_model.h"
#include "domain/closed_box_analyses.h"
#include "domain/vented_box_analyses.h"

namespace tvk {

// The closed box drawn with (FC, QTC, QMC) or, with absorbent, (FCF,
// QTCF, QMCF).  Only the total stiffness of the moving system shows in a
// closed box's curves, not its split between the suspension and the air:
// the driver is taken to resonate at FC / sqrt(2) in free air and the box
// as stiff as its suspension.
[[nodiscard]] AcousticSystem ClosedBoxSystem(const ClosedBoxValues& v, Absorbent which);

// The vented box: the driver's FS, QT, QMS, QES and VAS, the chamber VB
// with its losses QL, tuned to FB by a port of diameter DT.
[[nodiscard]] AcousticSystem VentedBoxSystem(const VentedBoxValues& v);

}  // namespace tvk
