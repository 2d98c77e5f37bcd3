// The three standard reflex alignments fitted to the driver with the added
// resistance in series, and the quantities that depend on that resistance.
#pragma once
#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

// RTOT, SPLA, QE and QT from the current driver and RA.
void ComputeRaDependents(ReflexDesign& w);

// An alignment tried on the design: QTAL and KQ always (and QL raised to
// 2.4 for C4); when obtained, the type, the standard-alignment state, FB,
// F3 and VB, and GraphFlag cleared when the type differs from the last one;
// the excursion of another box forgotten once the box has changed.
AlignmentFit TryAlignment(ReflexDesign& w, Alignment type);

// TryAlignment on the alignment-menu screen: the result panel below the
// menu when obtained (true), or the refusal with its reason and the wait
// for a key (false).
bool ComputeAlignment(ReflexDesign& w, Alignment type);

}  // namespace tvk
