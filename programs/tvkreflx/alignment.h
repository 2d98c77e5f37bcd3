// The three standard reflex alignments fitted to the driver with the added
// resistance in series, and the quantities that depend on that resistance.
#pragma once
#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

enum class Alignment { QB3, B4, C4 };

// RTOT, SPLA, QE and QT from the current driver and RA.
void ComputeRaDependents(ReflexDesign& w);

// How an alignment attempt ended.
enum class AlignmentFit {
    Obtained,
    QtTooLow,   // KQ above 4: the driver's QT is below half of QTAL
    QtTooHigh,  // KQ below 0.25: QT is above twice QTAL
};

// The computation of an alignment: QTAL and KQ always (and QL raised to 2.4
// for C4); when KQ lies within 0.25 to 4, the type, DesignState 1, FB, F3
// and VB, and GraphFlag cleared when the type differs from the last one.
AlignmentFit FitAlignment(ReflexDesign& w, Alignment type);

// FitAlignment on the alignment-menu screen: the result panel below the
// menu when obtained (true), or the refusal with its reason and the wait
// for a key (false).
bool ComputeAlignment(ReflexDesign& w, Alignment type);

}  // namespace tvk
