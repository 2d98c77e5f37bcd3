/*
 * Turns data-sheet and weighing figures into driver quantities. The completions work on their own
 * copy of the driver and use QES only as a stepping stone to QMS.
 */
#include "domain/data_sheet_derivation.h"

#include "core/checked_math.h"
#include "domain/driver_model.h"

namespace tvk {

namespace {

constexpr float kNominalToCoil = 0.75f;              // RE from the nominal impedance
constexpr float kComplianceFromWeight = 102.04081f;  // mm/g to mm/N with g = 9.8
constexpr float kGravity = 9.8f;
constexpr float kLowRating = 4.0f, kHighRating = 8.0f;  // the nominal impedances, ohm

}  // namespace

float CoilResistanceFromNominal(float ZN, int place) { return Mul(ZN, kNominalToCoil, place); }

float NominalImpedanceOf(float RE) {
    // The dividing line is 6 ohm: RE 4.4 gives 5.87, so 4 ohm; RE 4.5 gives 6, so 8 ohm.
    return RE / kNominalToCoil < (kLowRating + kHighRating) / 2 ? kLowRating : kHighRating;
}

float ComplianceFromWeight(float XC, float PA, int place) {
    return Mul(Div(XC, PA, place), kComplianceFromWeight, place);
}

float ForceFactorFromBalance(float PO, float V, float RE, int place) {
    // The 1000 turns grams into kilograms: PO 100, V 1 and RE 6 give 0.1 * 6 * 9.8 = 5.88.
    return Mul(Mul(Div(PO, Mul(V, 1000.0f, place), place), RE, place), kGravity, place);
}

Driver ForceFactorCompletion(Driver d, float pi, int place) {
    d.QES = QesFromForceFactor(d, pi, place);
    d.QMS = QmsFromQtsQes(d.QTS, d.QES, place);
    d.QES = 0;
    return d;
}

Driver SensitivityCompletion(Driver d, float pi, int place) {
    // Has to come first, since the level route needs the SD, MSKG and CMS it sets.
    d = DeriveAreaComplianceVolume(d, pi, place);
    d = DeriveForceFactorSensitivityLevelRoute(d, pi, place);
    d.QMS = QmsFromQtsQes(d.QTS, d.QES, place);
    d.QES = 0;
    d.BL = 0;
    return d;
}

}  // namespace tvk
