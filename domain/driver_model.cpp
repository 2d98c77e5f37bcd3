/*
 * Derives a driver's missing quantities from those that are known, in single precision with
 * checked operations. The area step comes first: it fills SD, MSKG, CMS and VAS, which the
 * force-factor step then uses to link QES, BL and the level. In both steps a stored 0 means
 * unknown, and the first nonzero value in a fixed order decides the route and overwrites the
 * others. ApplyAddedMass works on a driver that has been through both.
 */
#include "domain/driver_model.h"

#include "core/checked_math.h"
#include "core/physical_constants.h"
#include "domain/series_resistance.h"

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
    // No factor of 1000 is needed: CMS in mm/N and a volume in dmc each carry one, and they
    // cancel. SD 0.02 and CMS 1 give about 55.9 dmc.
    return Mul(Mul(Square(kSoundSpeed, place), Mul(Square(d.SD, place), d.CMS, place), place), kAirDensity, place);
}

// 1000000 / (((pi * FS) * 2)^2 * CMS), grams
float MassFromCompliance(const Driver& d, float pi, int place) {
    return Div(kMillion, Mul(OmegaSquared(d, pi, place), d.CMS, place), place);
}

// P283 and SPL from BL.
void LevelFromForceFactor(Driver& d, float pi, int place) {
    d.P283 = Mul(Mul(Div(d.BL, Mul(Mul(pi, d.MSKG, place), d.RE, place), place), d.SD, place), kPressure, place);
    d.SPL = Mul(Log10(Mul(d.P283, kRefPressureInv, place), place), 20.0f, place);
}

void QesRoute(Driver& d, float pi, int place) {
    // Reads CMS and MS, and the level needs MSKG and SD, so the area step must have run.
    d.BL = ForceFactorFromQes(d.RE, d.QES, d.CMS, d.MS, place);
    LevelFromForceFactor(d, pi, place);
}

void BlRoute(Driver& d, float pi, int place) {
    d.QES = QesFromForceFactor(d, pi, place);
    LevelFromForceFactor(d, pi, place);
}

void LevelRoute(Driver& d, float pi, int place) {
    // Runs LevelFromForceFactor backwards. The order is fixed: BL needs the new P283, and QES
    // needs the new BL.
    d.P283 = Mul(Pow(10.0f, Div(d.SPL, 20.0f, place), place), kRefPressure, place);
    d.BL = Mul(Div(Mul(Mul(Mul(d.P283, d.RE, place), d.MSKG, place), pi, place), d.SD, place), kPressureInv, place);
    d.QES = QesFromForceFactor(d, pi, place);
}

// 1 / ((1 / a) - (1 / b))
float ReciprocalDifference(float a, float b, int place) {
    // The result is positive only when a is below b; equal values make the last divisor 0.
    return Div(1.0f, Sub(Div(1.0f, a, place), Div(1.0f, b, place), place), place);
}

}  // namespace

float PistonArea(float DE, float pi, int place) {
    return Mul(Mul(Square(Div(DE, kThousand, place), place), pi, place), kQuarter, place);
}

float MassInKilograms(float MS, int place) { return Div(MS, kThousand, place); }

Driver DeriveAreaComplianceVolume(Driver d, float pi, int place) {
    d.SD = PistonArea(d.DE, pi, place);
    // Mass wins over volume, and volume over compliance. With MS given, any CMS and VAS already in
    // the driver are replaced, so the three stay consistent at this FS.
    if (d.MS != 0.0f) {
        d.MSKG = MassInKilograms(d.MS, place);
        d.CMS = Div(kThousand, Mul(OmegaSquared(d, pi, place), d.MSKG, place), place);
        d.VAS = VolumeFromCompliance(d, place);
    } else if (d.VAS != 0.0f) {
        // This is CMS times SD^2 in SI units; the next line divides the area out and converts to
        // mm/N.
        const float c =
            Mul(Div(Div(d.VAS, kThousand, place), Square(kSoundSpeed, place), place), kAirDensityInv, place);
        d.CMS = Mul(Div(c, Square(d.SD, place), place), kThousand, place);
        // Must follow the line above, because the mass is computed from the new CMS.
        d.MS = MassFromCompliance(d, pi, place);
        d.MSKG = MassInKilograms(d.MS, place);
    } else if (d.CMS != 0.0f) {
        d.VAS = VolumeFromCompliance(d, place);
        d.MS = MassFromCompliance(d, pi, place);
        d.MSKG = MassInKilograms(d.MS, place);
    } else {
        // Neither mass, volume nor compliance: every route would divide by zero.
        Fail(kDivisionByZero, place);
    }
    return d;
}

Driver DeriveAreaComplianceVolumeFromMass(Driver d, float pi, int place) {
    d.SD = PistonArea(d.DE, pi, place);
    // Uses the mass in grams, hence the million, where the route above uses kilograms and a
    // thousand; the last digits can differ. There is no other route here, so MS must not be 0.
    d.CMS = Div(kMillion, Mul(OmegaSquared(d, pi, place), d.MS, place), place);
    d.VAS = VolumeFromCompliance(d, place);
    d.MSKG = MassInKilograms(d.MS, place);
    return d;
}

Driver DeriveForceFactorSensitivity(Driver d, float pi, int place) {
    // A caller that wants BL or SPL to decide must first set the quantities tested before it to 0.
    if (d.QES != 0.0f) QesRoute(d, pi, place);
    else if (d.BL != 0.0f) BlRoute(d, pi, place);
    else if (d.SPL != 0.0f) LevelRoute(d, pi, place);
    else Fail(kDivisionByZero, place);  // no QES, BL or level: nothing to start from
    return d;
}

Driver DeriveForceFactorSensitivityQesRoute(Driver d, float pi, int place) {
    QesRoute(d, pi, place);
    return d;
}

Driver DeriveForceFactorSensitivityLevelRoute(Driver d, float pi, int place) {
    LevelRoute(d, pi, place);
    return d;
}

float ForceFactorFromQes(float RE, float QES, float CMS, float MS, int place) {
    // This is BL^4, as BL^2 = (RE / QES) sqrt(MS / CMS). Grams over mm/N equals kilograms over
    // m/N, so no conversion is needed. RE 6, QES 0.5, CMS 1 and MS 25 give 3600, so BL is about
    // 7.75.
    const float base = Mul(Div(Square(RE, place), Mul(Square(QES, place), CMS, place), place), MS, place);
    return Pow(base, kQuarter, place);
}

float QesFromForceFactor(const Driver& d, float pi, int place) {
    return Div(Mul(Mul(Mul(Mul(d.MSKG, d.RE, place), pi, place), d.FS, place), 2.0f, place), Square(d.BL, place),
               place);
}

Driver ApplyAddedMass(Driver d, float pi, int place) {
    d.MA = Add(d.MA, d.MAStep, place);
    // The mechanical resistance of the suspension, which the added mass
    // does not change: r is BL^2 / RMS.
    const float a = Div(d.MSKG, Square(d.BL, place), place);
    // Needs the old FS, QMS and MSKG, so it must stay ahead of the updates below.
    const float r = Mul(Div(d.QMS, Mul(Mul(a, d.FS, place), pi, place), place), kHalf, place);
    const float rms = Div(d.MSKG, Mul(r, a, place), place);

    d.MS = Add(d.MS, d.MAStep, place);
    d.MSKG = MassInKilograms(d.MS, place);
    // CMS stays fixed, so FS falls with the root of the mass: doubling the mass takes 40 Hz to
    // about 28.3 Hz. MSKG must be updated before this, and both Q factors after it.
    d.FS = Mul(Div(Sqrt(Div(kThousand, Mul(d.CMS, d.MSKG, place), place), place), pi, place), kHalf, place);
    d.QMS = Div(Mul(Mul(Mul(pi, d.FS, place), d.MSKG, place), 2.0f, place), rms, place);
    d.QES = QesFromForceFactor(d, pi, place);
    // The old QTS belongs to the lighter cone, so it is cleared instead of being kept beside the
    // new QMS and QES.
    d.QTS = 0.0f;
    return d;
}

float QtsFromQmsQes(float QMS, float QES, int place) { return ParallelQ(QMS, QES, place); }

float QesFromQtsQms(float QTS, float QMS, int place) { return ReciprocalDifference(QTS, QMS, place); }

float QmsFromQtsQes(float QTS, float QES, int place) {
    const float qms = ReciprocalDifference(QTS, QES, place);
    // QTS 0.4 with QES 0.5 gives 2, which is kept. QTS 0.395 with QES 0.4 gives about 31.6, above
    // the limit, so 5 is returned; a QTS above QES gives a negative value and also returns 5.
    return qms <= 0.0f || qms > kMaxQms ? kFallbackQms : qms;
}

}  // namespace tvk
