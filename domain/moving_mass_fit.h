// The moving mass and the compliance from two fitted impedance curves,
// which one free-air curve alone cannot give: the resonance falls from FS
// to FM when a known mass MA is put on the cone, or rises from FS to FC
// when the driver works on the air of a sealed box of known volume VB.
// With the piston area SD they give, by the relations of the bench method:
//
//   added mass  CMS = (FS^2 - FM^2) / (4 pi^2 FS^2 FM^2 MA)
//   test box    VAS = VB ((FC QEC) / (FS QES) - 1), CMS = VAS / (rho c^2 SD^2)
//   then        MMS = 1 / ((2 pi FS)^2 CMS), BL = sqrt(2 pi FS MMS RE / QES),
//               the level at 2.83 V and 1 m from BL, SD, MMS and RE.
//
// Each value comes with its standard error, carried from the two fits'
// covariances (the two measurements independent) through the slopes of
// the relations.
#pragma once
#include "core/result.h"
#include "domain/impedance_fit.h"

namespace tvk {

struct FittedValue {
    double value = 0, se = 0;
};

struct FittedMechanics {
    FittedValue MS;   // moving mass, g
    FittedValue CMS;  // compliance, mm/N
    FittedValue VAS;  // equivalent volume, dmc
    FittedValue BL;   // force factor, Wb/m
    FittedValue SPL;  // level at 2.83 V and 1 m, dB SPL
};

// `loaded` is the fit of the curve with MA grams on the cone; SD in m^2.
Result<FittedMechanics> MechanicsFromAddedMass(const ImpedanceFit& free, const ImpedanceFit& loaded, double MA,
                                               double SD);

// `boxed` is the fit of the curve in a sealed box of VB dmc (litres).
Result<FittedMechanics> MechanicsFromTestBox(const ImpedanceFit& free, const ImpedanceFit& boxed, double VB,
                                             double SD);

// The piston area of a cone of equivalent diameter DE (mm), m^2.
double PistonAreaOf(double DE);

}  // namespace tvk
