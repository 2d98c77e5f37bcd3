#include "domain/driver_model.h"

#include "core/checked_math.h"
#include "core/physical_constants.h"

namespace tvk {

namespace {

constexpr float kThousand = 1000.0f;          // mm<->m, g<->kg, dmc<->m^3
constexpr float kQuarter = 0.25f;             // piston area; fourth root of BL
constexpr float kMillion = 1000000.0f;        // mass in grams <-> compliance in mm/N
constexpr float kPressure = 1.6697f;          // 1.18 * 2.83 / 2
constexpr float kPressureInv = 0.59891f;      // 1 / 1.6697
constexpr float kHalf = 0.5f;
constexpr float kFallbackQms = 5.0f;
constexpr float kMaxQms = 20.0f;

// ((pi * FS) * 2)^2: the angular resonance frequency squared.
float OmegaSquared(const Driver& d, float pi, int place) {
    return Square(Mul(Mul(pi, d.FS, place), 2.0f, place), place);
}

// (344^2 * (SD^2 * CMS)) * 1.18
float VolumeFromCompliance(const Driver& d, int place) {
    return Mul(Mul(Square(kSoundSpeed, place), Mul(Square(d.SD, place), d.CMS, place), place), kAirDensity, place);
}

// 1000000 / (((pi * FS) * 2)^2 * CMS), grams
float MassFromCompliance(const Driver& d, float pi, int place) {
    return Div(kMillion, Mul(OmegaSquared(d, pi, place), d.CMS, place), place);
}

// ((((MSKG * RE) * pi) * FS) * 2) / BL^2
float QesFromForceFactor(const Driver& d, float pi, int place) {
    return Div(Mul(Mul(Mul(Mul(d.MSKG, d.RE, place), pi, place), d.FS, place), 2.0f, place), Square(d.BL, place),
               place);
}

// P283 and SPL from BL.
void LevelFromForceFactor(Driver& d, float pi, int place) {
    d.P283 = Mul(Mul(Div(d.BL, Mul(Mul(pi, d.MSKG, place), d.RE, place), place), d.SD, place), kPressure, place);
    d.SPL = Mul(Log10(Mul(d.P283, kRefPressureInv, place), place), 20.0f, place);
}

void QesRoute(Driver& d, float pi, int place) {
    // MS in grams over CMS in mm/N is the same ratio as in kg over m/N.
    const float base =
        Mul(Div(Square(d.RE, place), Mul(Square(d.QES, place), d.CMS, place), place), d.MS, place);
    d.BL = Pow(base, kQuarter, place);
    LevelFromForceFactor(d, pi, place);
}

void BlRoute(Driver& d, float pi, int place) {
    d.QES = QesFromForceFactor(d, pi, place);
    LevelFromForceFactor(d, pi, place);
}

void LevelRoute(Driver& d, float pi, int place) {
    d.P283 = Mul(Pow(10.0f, Div(d.SPL, 20.0f, place), place), kRefPressure, place);
    d.BL = Mul(Div(Mul(Mul(Mul(d.P283, d.RE, place), d.MSKG, place), pi, place), d.SD, place), kPressureInv, place);
    d.QES = QesFromForceFactor(d, pi, place);
}

// Runs `step` on a copy and keeps the result only when it completes, so a
// failure leaves the driver as it was.
template <typename Step>
void Commit(Driver& d, Step&& step) {
    Driver work = d;
    step(work);
    d = work;
}

}  // namespace

void PistonArea(Driver& d, float pi, int place) {
    d.SD = Mul(Mul(Square(Div(d.DE, kThousand, place), place), pi, place), kQuarter, place);
}

void DeriveAreaComplianceVolume(Driver& d, float pi, int place) {
    Commit(d, [&](Driver& w) {
        PistonArea(w, pi, place);
        if (w.MS != 0.0f) {
            w.MSKG = Div(w.MS, kThousand, place);
            w.CMS = Div(kThousand, Mul(OmegaSquared(w, pi, place), w.MSKG, place), place);
            w.VAS = VolumeFromCompliance(w, place);
        } else if (w.VAS != 0.0f) {
            const float c = Mul(Div(Div(w.VAS, kThousand, place), Square(kSoundSpeed, place), place),
                                kAirDensityInv, place);
            w.CMS = Mul(Div(c, Square(w.SD, place), place), kThousand, place);
            w.MS = MassFromCompliance(w, pi, place);
            w.MSKG = Div(w.MS, kThousand, place);
        } else if (w.CMS != 0.0f) {
            w.VAS = VolumeFromCompliance(w, place);
            w.MS = MassFromCompliance(w, pi, place);
            w.MSKG = Div(w.MS, kThousand, place);
        } else {
            // Neither mass, volume nor compliance: every route would divide by zero.
            Fail(kDivisionByZero, place);
        }
    });
}

void DeriveAreaComplianceVolumeFromMass(Driver& d, float pi, int place) {
    Commit(d, [&](Driver& w) {
        PistonArea(w, pi, place);
        w.CMS = Div(kMillion, Mul(OmegaSquared(w, pi, place), w.MS, place), place);
        w.VAS = VolumeFromCompliance(w, place);
        w.MSKG = Div(w.MS, kThousand, place);
    });
}

void DeriveForceFactorSensitivity(Driver& d, float pi, int place) {
    Commit(d, [&](Driver& w) {
        if (w.QES != 0.0f) QesRoute(w, pi, place);
        else if (w.BL != 0.0f) BlRoute(w, pi, place);
        else if (w.SPL != 0.0f) LevelRoute(w, pi, place);
        else Fail(kDivisionByZero, place);  // no QES, BL or level: nothing to start from
    });
}

void DeriveForceFactorSensitivityQesRoute(Driver& d, float pi, int place) {
    Commit(d, [&](Driver& w) { QesRoute(w, pi, place); });
}

void DeriveForceFactorSensitivityBlRoute(Driver& d, float pi, int place) {
    Commit(d, [&](Driver& w) { BlRoute(w, pi, place); });
}

void DeriveForceFactorSensitivityLevelRoute(Driver& d, float pi, int place) {
    Commit(d, [&](Driver& w) { LevelRoute(w, pi, place); });
}

void AddMass(Driver& d, float pi, int place) {
    Commit(d, [&](Driver& w) {
        w.MA = Add(w.MA, w.MAStep, place);
        // The mechanical resistance of the suspension, which the added mass
        // does not change: r is BL^2 / RMS.
        const float a = Div(w.MSKG, Square(w.BL, place), place);
        const float r = Mul(Div(w.QMS, Mul(Mul(a, w.FS, place), pi, place), place), kHalf, place);
        const float rms = Div(w.MSKG, Mul(r, a, place), place);

        w.MS = Add(w.MS, w.MAStep, place);
        w.MSKG = Div(w.MS, kThousand, place);
        w.FS = Mul(Div(Sqrt(Div(kThousand, Mul(w.CMS, w.MSKG, place), place), place), pi, place), kHalf, place);
        w.QMS = Div(Mul(Mul(Mul(pi, w.FS, place), w.MSKG, place), 2.0f, place), rms, place);
        w.QES = QesFromForceFactor(w, pi, place);
        w.QTS = 0.0f;
    });
}

void QtsFromQmsQes(Driver& d, int place) {
    d.QTS = Div(1.0f, Add(Div(1.0f, d.QMS, place), Div(1.0f, d.QES, place), place), place);
}

void QesFromQtsQms(Driver& d, int place) {
    d.QES = Div(1.0f, Sub(Div(1.0f, d.QTS, place), Div(1.0f, d.QMS, place), place), place);
}

void QmsFromQtsQes(Driver& d, int place) {
    float qms = Div(1.0f, Sub(Div(1.0f, d.QTS, place), Div(1.0f, d.QES, place), place), place);
    if (qms <= 0.0f || qms > kMaxQms) qms = kFallbackQms;
    d.QMS = qms;
}

}  // namespace tvk
