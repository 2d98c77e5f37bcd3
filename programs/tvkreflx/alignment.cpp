#include "programs/tvkreflx/alignment.h"

#include <array>

#include "programs/tvkreflx/places.h"
#include "programs/tvkreflx/result_panel.h"
#include "core/checked_math.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr int kPlace = reflex_places::kAlignment;

constexpr float kRefPressureInv = 50000.0f;  // 1 / 20 uPa
constexpr float kKqLow = 0.25f, kKqHigh = 4.0f;
constexpr float kC4LeastQL = 2.4f;

// An alignment's constants.  K fixes the total Q the alignment calls for,
// QTAL = 1 / (K - 1 / QL); the fits of FB, F3 and VB are each a constant
// plus a term in 1 / QL (a + b / QL, b negative where the fit subtracts):
//   FB = (fb_a + fb_b / QL) * sqrt(KQ) * FS       (B4: sqrt(KQ) * FS)
//   F3 = (f3_a + f3_b / QL) * sqrt(KQ) * FS       (B4: F3 = FB)
//   VB = VAS / ((vb_a + vb_b / QL) * KQ)
struct AlignmentConstants {
    std::string_view name;
    float K;
    float fb_a, fb_b;
    float f3_a, f3_b;
    float vb_a, vb_b;
};

// K as stored: the single nearest 1 / 0.18 for QB3, one step above the
// single nearest 1 / 0.383 for B4, the single nearest 1 / 0.557 for C4.
constexpr std::array<AlignmentConstants, 3> kAlignments{{
    {"QB3", 5.5555553f, 2.0f, 0.75f, 2.68f, 0.6f, 10.48f, -8.0f},
    {"B4", 2.6109662f, 0, 0, 0, 0, 1.414f, -2.3f},
    {"C4", 1.7953322f, 0.716f, -0.26f, 0.6f, -0.24f, 0.485f, -1.15f},
}};

// a + b / QL.
float QlTerm(float a, float b, float QL) { return Fin(a + Div(b, QL, kPlace), kPlace); }

constexpr std::string_view kNotObtainable = "RISPOSTA NON OTTENIBILE !!";
constexpr std::string_view kTooLow = "QTS,RA e/o QL troppo bassi";
constexpr std::string_view kTooHigh = "QTS,RA e/o QL troppo alti";
constexpr std::string_view kGoOn = "per proseguire premi <RETURN>";

}  // namespace

void ComputeRaDependents(ReflexDesign& w) {
    constexpr int place = reflex_places::kRaDependents;
    const Driver& d = w.driver;
    w.RTOT = Fin(d.RE + w.RA, place);
    w.SPLA = Mul(Log10(Mul(Div(Mul(d.P283, d.RE, place), w.RTOT, place), kRefPressureInv, place), place),
                 20.0f, place);
    w.QE = Div(Mul(d.QES, w.RTOT, place), d.RE, place);
    w.QT = Div(1.0f, Fin(Div(1.0f, d.QMS, place) + Div(1.0f, w.QE, place), place), place);
}

AlignmentFit FitAlignment(ReflexDesign& w, Alignment type) {
    const AlignmentConstants& c = kAlignments[size_t(type)];
    if (type == Alignment::C4 && w.QL < kC4LeastQL) w.QL = kC4LeastQL;

    w.QTAL = Div(1.0f, Fin(c.K - Div(1.0f, w.QL, kPlace), kPlace), kPlace);
    w.KQ = Square(Div(w.QTAL, w.QT, kPlace), kPlace);
    if (w.KQ > kKqHigh) return AlignmentFit::QtTooLow;
    if (w.KQ < kKqLow) return AlignmentFit::QtTooHigh;

    w.AlignmentType = std::string(c.name);
    w.DesignState = kStandardAlignment;
    if (w.AlignmentType != w.LastAlignmentType) {
        w.LastAlignmentType = w.AlignmentType;
        w.GraphFlag = 0;
    }

    const Driver& d = w.driver;
    const float root = Sqrt(w.KQ, kPlace);
    if (type == Alignment::B4) {
        w.FB = Mul(root, d.FS, kPlace);
        w.F3 = w.FB;
    } else {
        w.FB = Mul(Mul(QlTerm(c.fb_a, c.fb_b, w.QL), root, kPlace), d.FS, kPlace);
        w.F3 = Mul(Mul(QlTerm(c.f3_a, c.f3_b, w.QL), root, kPlace), d.FS, kPlace);
    }
    w.VB = Div(d.VAS, Mul(QlTerm(c.vb_a, c.vb_b, w.QL), w.KQ, kPlace), kPlace);
    return AlignmentFit::Obtained;
}

bool ComputeAlignment(ReflexDesign& w, Alignment type) {
    const AlignmentFit fit = FitAlignment(w, type);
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
