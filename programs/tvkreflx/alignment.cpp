#include "programs/tvkreflx/alignment.h"

#include "design/reflex_procedure.h"
#include "programs/tvkreflx/places.h"
#include "programs/tvkreflx/result_panel.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr std::string_view kGoOn = "per proseguire premi <RETURN>";

}  // namespace

void ComputeRaDependents(ReflexDesign& w) {
    constexpr int place = reflex_places::kRaDependents;
    const ReflexSeries s = ReflexSeriesOf(w.driver, w.project.RA, place);
    w.series = s.series;
    w.QT = s.QT;
}

AlignmentFit TryAlignment(ReflexDesign& w, Alignment type) {
    const AlignmentResult r =
        FitAlignment(type, w.box.QL, w.QT, w.driver.FS, w.driver.VAS, reflex_places::kAlignment);
    w.box.QL = r.QL;
    w.box.QTAL = r.QTAL;
    w.box.KQ = r.KQ;
    if (r.fit != AlignmentFit::Obtained) return r.fit;

    w.AlignmentType = type;
    w.state = DesignState::StandardAlignment;
    if (w.LastAlignmentType != type) {
        w.LastAlignmentType = type;
        w.GraphFlag = false;
    }
    w.box.FB = r.FB;
    w.box.F3 = r.F3;
    w.box.VB = r.VB;
    return AlignmentFit::Obtained;
}

bool ComputeAlignment(ReflexDesign& w, Alignment type) {
    const AlignmentFit fit = TryAlignment(w, type);
    if (fit == AlignmentFit::Obtained) {
        ShowResultPanel(w);
        return true;
    }
    Console& con = w.p.console;
    con.SetAttr(kNormal);
    con.PrintAt(15, 27, kNotObtainable);
    con.Beep();
    con.PrintAt(18, 27, AlignmentHint(fit));
    WaitForEnter(w.p, kGoOn);
    return false;
}

}  // namespace tvk
