// The port tube and the cone excursion at full power.
#pragma once
#include "plot/response_plot.h"
#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

// The port diameter of a new design: INT(sqrt(DE^2 / 6)) + 1 mm.
float DefaultPortDiameter(float DE);

// LT from DT, FB and VB (the Helmholtz tuning of the tube, less its end
// correction, rounded down, plus 1), and its text: the number, or " IRR. "
// when the tube would be shorter than 18 mm.
void ComputePortLength(ReflexDesign& w);

// X0, the cone excursion in mm of the peak force at PMAX against
// `stiffness` (N/m); sets VMAX and FPK on the way.
float ExcursionScale(ReflexDesign& w, float stiffness);

// The search for XMAX and FXM over the samples of the reflex excursion
// curve, at or above FLM.  Start raises FLM to 20 Hz and sets ExcursionFlag;
// each sample comes with its row before clipping (a smaller row is a larger
// excursion); Finish sets XMAX.  When FLM lies beyond the last sample there
// is no excursion to report: Finish clears ExcursionFlag again, so neither
// XMAX nor FXM is shown.
class ExcursionSearch {
public:
    ExcursionSearch(ReflexDesign& w, const PlotScales& scales);
    void Sample(int x, float f, float y);
    void Finish();

private:
    ReflexDesign& w_;
    float x_flm_ = 0;
    float reference_y_ = 0;
    bool found_ = false;
};

}  // namespace tvk
