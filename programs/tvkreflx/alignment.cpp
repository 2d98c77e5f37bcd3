#include "programs/tvkreflx/alignment.h"

#include "programs/tvkreflx/places.h"
#include "programs/tvkreflx/result_panel.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr std::string_view kNotObtainable = "RISPOSTA NON OTTENIBILE !!";
constexpr std::string_view kTooLow = "QTS,RA e/o QL troppo bassi";
constexpr std::string_view kTooHigh = "QTS,RA e/o QL troppo alti";
constexpr std::string_view kGoOn = "per proseguire premi <RETURN>";

}  // namespace

void ComputeRaDependents(ReflexDesign& w) {
    constexpr int place = reflex_places::kRaDependents;
    w.series = ApplyAddedResistance(w.driver, w.project.RA, place);
    w.QT = ParallelQ(w.driver.QMS, w.series.QE, place);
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
    con.PrintAt(18, 27, fit == AlignmentFit::QtTooLow ? kTooLow : kTooHigh);
    WaitForEnter(w.p, kGoOn);
    return false;
}

}  // namespace tvk
