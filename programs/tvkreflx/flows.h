// The screens of the reflex designer's cycle.  Each runs on the working set
// and tells which comes next.
#pragma once
#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

enum class Flow {
    DriverChoice,    // a fresh first screen: no design, empty driver panel
    DriverCode,      // the code question on the screen as it stands
    ProjectInputs,   // PMAX, FLM and RA
    AlignmentMenu,
    VariantsMenu,
    MassVariation,
    GraphMenu,
    Leave,
};

// The first screen: no design, the frame, the empty driver panel and the
// input panel.  Goes on with DriverCode.
Flow DrawFirstScreen(ReflexDesign& w);
// The code, the record read and the confirmation; then the driver's derived
// values.  ProjectInputs, or Leave after Esc.
Flow ChooseDriver(ReflexDesign& w);
// The three project inputs field by field; AlignmentMenu (a new design),
// VariantsMenu (inputs unchanged, the design survives) or DriverCode (up
// arrow on the first field).
Flow EditProjectInputs(ReflexDesign& w);
Flow RunAlignmentMenu(ReflexDesign& w);
Flow RunVariantsMenu(ReflexDesign& w);
Flow RunMassVariation(ReflexDesign& w);
Flow RunGraphMenu(ReflexDesign& w);

// The input panel of rows 14 to 17 with the current PMAX, FLM and RA.
void ShowInputPanel(ReflexDesign& w);

}  // namespace tvk
