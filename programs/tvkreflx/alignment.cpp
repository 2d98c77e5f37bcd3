/*
 * Fits a standard alignment to the design held in the shared working set and shows the outcome.
 * TryAlignment reads the QT that ComputeRaDependents stores, so a changed driver or RA needs that
 * call first.
 */
#include "programs/tvkreflx/alignment.h"

#include "design/reflex_procedure.h"
#include "programs/tvkreflx/places.h"
#include "programs/tvkreflx/result_panel.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr std::string_view kGoOn = "per proseguire premi <RETURN>";

// Why an alignment is not obtained, as the alignment menu writes it.
constexpr std::string_view kNotObtainable = "RISPOSTA NON OTTENIBILE !!";
std::string_view AlignmentHint(AlignmentFit fit) {
    return fit == AlignmentFit::QtTooLow ? "QTS,RA e/o QL troppo bassi" : "QTS,RA e/o QL troppo alti";
}

}  // namespace

void ComputeRaDependents(ReflexDesign& w) {
    constexpr int place = reflex_places::kRaDependents;
    const ReflexSeries s = ReflexSeriesOf(w.driver, w.project.RA, place);
    w.series = s.series;
    w.QT = s.QT;
}

AlignmentFit TryAlignment(ReflexDesign& w, Alignment type) {
    const AlignedBox aligned = AlignBox(w.box, type, w.QT, w.driver, reflex_places::kAlignment);
    // Copied before the box is replaced, which happens even on a refusal, so that an excursion
    // found for the old box is dropped either way.
    const VentedBox before = w.box;
    w.box = aligned.box;
    ForgetExcursionOfAnotherBox(w, before);
    // A refusal leaves the alignment type, state and GraphFlag as they were.
    if (aligned.fit.fit != AlignmentFit::Obtained) return aligned.fit.fit;

    w.AlignmentType = type;
    w.state = DesignState::StandardAlignment;
    // LastAlignmentType starts empty, so the first success clears GraphFlag too; QB3 after QB3
    // keeps it, B4 after QB3 clears it.
    if (w.LastAlignmentType != type) {
        w.LastAlignmentType = type;
        w.GraphFlag = false;
    }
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
