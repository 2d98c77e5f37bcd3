#include "domain/vented_box.h"

#include <array>
#include <cmath>

#include "core/checked_math.h"

namespace tvk {

namespace {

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
float QlTerm(float a, float b, float QL, int place) { return Add(a, Div(b, QL, place), place); }

constexpr float kTuningConstant = 2362.0f;  // Helmholtz relation, mm, Hz and dmc, c = 344.6 m/s
constexpr float kEndCorrection = 0.85f;     // times DT
constexpr float kShortestPort = 18.0f;      // mm

}  // namespace

std::string_view AlignmentName(Alignment type) { return kAlignments[size_t(type)].name; }

AlignmentResult FitAlignment(Alignment type, float QL, float QT, float FS, float VAS, int place) {
    const AlignmentConstants& c = kAlignments[size_t(type)];
    AlignmentResult r;
    r.QL = type == Alignment::C4 && QL < kC4LeastQL ? kC4LeastQL : QL;
    r.QTAL = Div(1.0f, Sub(c.K, Div(1.0f, r.QL, place), place), place);
    r.KQ = Square(Div(r.QTAL, QT, place), place);
    if (r.KQ > kKqHigh) {
        r.fit = AlignmentFit::QtTooLow;
        return r;
    }
    if (r.KQ < kKqLow) {
        r.fit = AlignmentFit::QtTooHigh;
        return r;
    }
    const float root = Sqrt(r.KQ, place);
    if (type == Alignment::B4) {
        r.FB = Mul(root, FS, place);
        r.F3 = r.FB;
    } else {
        r.FB = Mul(Mul(QlTerm(c.fb_a, c.fb_b, r.QL, place), root, place), FS, place);
        r.F3 = Mul(Mul(QlTerm(c.f3_a, c.f3_b, r.QL, place), root, place), FS, place);
    }
    r.VB = Div(VAS, Mul(QlTerm(c.vb_a, c.vb_b, r.QL, place), r.KQ, place), place);
    return r;
}

float DefaultPortDiameter(float DE, int place) {
    return std::floor(Sqrt(Div(Mul(DE, DE, place), 6.0f, place), place)) + 1.0f;
}

PortLength ComputePortLength(float DT, float FB, float VB, int place) {
    const float raw = Mul(Div(Mul(DT, DT, place), Mul(Mul(FB, FB, place), VB, place), place), kTuningConstant, place);
    PortLength p;
    p.LT = std::floor(Sub(raw, Mul(kEndCorrection, DT, place), place)) + 1.0f;
    p.realizable = p.LT >= kShortestPort;
    return p;
}

}  // namespace tvk
