// The field sequences of the two entry forms, between the model field and
// the closing question.
#pragma once
#include "programs/tvkarch/arch_state.h"

namespace tvk {

enum class SequenceEnd {
    BackToModel,  // up arrow in the first field
    Complete,     // on to the closing question
};

// Bench measurements: RE, FS, ZM, F1, F2, MA, FM, DE with the derived Q
// factors, compliance, mass, force factor and sensitivity.
SequenceEnd RunBenchSequence(Arch& a);
// Data-sheet values, the steps D1 to D16 with their branches.
SequenceEnd RunSheetSequence(Arch& a);

}  // namespace tvk
