// The variant form: QL, VB, FB and the port diameter DT set by hand.
#pragma once
#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

// On the variants-menu screen: the result panel, then the four fields with
// their range tests.  A change of QL, VB or FB makes the design a variant
// (a variant) and clears GraphFlag; a new DT alone keeps the state.  Any
// change of the four forgets the excursion of the box as it was.
void VariantForm(ReflexDesign& w);

}  // namespace tvk
