/*
 * Turns two fitted impedance curves into a driver's mechanical values with their standard errors.
 * Each entry point first checks that the second resonance moved the right way, then builds a
 * function from the five measured inputs to a compliance, which FromCompliance extends to the
 * other outputs. Carried evaluates that function at the fitted values and again with each input
 * nudged, so values and errors follow from the same relations. MA, VB and SD are captured as exact
 * constants and add nothing to the errors.
 */
#include "domain/moving_mass_fit.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "core/physical_constants.h"

namespace tvk {

namespace {

using P = ImpedanceParameter;
constexpr double kPi = std::numbers::pi;
const double kRhoC2 = double(kAirDensity) * double(kSoundSpeed) * double(kSoundSpeed);
constexpr double kTestVoltage = 2.83;

// The measured quantities the mechanics come from: the free-air fit's
// FS, QES and RE, and the second fit's resonance and electrical Q.
enum Input { kFS, kQES, kRE, kF2, kQ2, kInputs };
using Inputs = std::array<double, kInputs>;
using Outputs = std::array<double, 5>;  // MS, CMS, VAS, BL, SPL

// From the compliance (m/N) on: mass, volume, force factor and level.
Outputs FromCompliance(const Inputs& u, double CMS, double SD) {
    const double w = 2 * kPi * u[kFS];
    const double MMS = 1 / (w * w * CMS);
    const double BL = std::sqrt(w * MMS * u[kRE] / u[kQES]);
    // The current 2.83 V / RE times BL is the force, and over MMS the acceleration; rho SD / (2
    // pi) makes it the pressure at 1 m in half space.
    const double pressure = BL * SD * double(kAirDensity) * kTestVoltage / (2 * kPi * MMS * u[kRE]);
    const double SPL = 20 * std::log10(pressure / double(kRefPressure));
    // Kilograms, m/N and m^3 all take the factor 1000 to reach g, mm/N and dmc; Carried unpacks
    // the outputs in this order.
    return {MMS * 1e3, CMS * 1e3, kRhoC2 * SD * SD * CMS * 1e3, BL, SPL};
}

// The inputs of each fit, with their covariance, by the parameters fitted.
Inputs InputsOf(const ImpedanceFit& free, const ImpedanceFit& second) {
    return {At(free.value, P::FS), At(free.value, P::QES), At(free.value, P::RE), At(second.value, P::FS),
            At(second.value, P::QES)};
}

// i and j are Input values: those below kF2 belong to the free-air fit, the rest to the second, so
// the enum must stay grouped by fit.
double Covariance(const ImpedanceFit& free, const ImpedanceFit& second, int i, int j) {
    static constexpr P kFree[] = {P::FS, P::QES, P::RE};
    static constexpr P kSecond[] = {P::FS, P::QES};
    if (i < kF2 && j < kF2) return free.covariance[size_t(kFree[i])][size_t(kFree[j])];
    if (i >= kF2 && j >= kF2) return second.covariance[size_t(kSecond[i - kF2])][size_t(kSecond[j - kF2])];
    return 0;
}

// The values and their standard errors: the slopes of each output by
// central differences, against the inputs' covariance.
FittedMechanics Carried(const std::function<Outputs(const Inputs&)>& g, const ImpedanceFit& free,
                        const ImpedanceFit& second) {
    const Inputs u = InputsOf(free, second);
    const Outputs y = g(u);
    std::array<Outputs, kInputs> slope{};
    for (int i = 0; i < kInputs; ++i) {
        // The step is relative, to suit inputs of different size; an input of 0 would make the
        // slope 0 / 0.
        const double h = 1e-6 * u[size_t(i)];
        Inputs up = u, down = u;
        up[size_t(i)] += h;
        down[size_t(i)] -= h;
        const Outputs a = g(up), b = g(down);
        for (size_t k = 0; k < y.size(); ++k) slope[size_t(i)][k] = (a[k] - b[k]) / (2 * h);
    }
    std::array<FittedValue, 5> out{};
    for (size_t k = 0; k < y.size(); ++k) {
        double var = 0;
        for (int i = 0; i < kInputs; ++i)
            for (int j = 0; j < kInputs; ++j)
                var += slope[size_t(i)][k] * slope[size_t(j)][k] * Covariance(free, second, i, j);
        // Rounding among cancelling cross terms can leave var just below 0, where the root would
        // be NaN.
        out[k] = {y[k], std::sqrt(std::max(var, 0.0))};
    }
    return {out[0], out[1], out[2], out[3], out[4]};
}

}  // namespace

double PistonAreaOf(double DE) { return kPi * (DE / 1000) * (DE / 1000) / 4; }

Result<FittedMechanics> MechanicsFromAddedMass(const ImpedanceFit& free, const ImpedanceFit& loaded, double MA,
                                               double SD) {
    if (!(At(loaded.value, P::FS) < At(free.value, P::FS)))
        return Reason{"the curve with the added mass resonates at or above the free-air resonance"};
    const auto g = [MA, SD](const Inputs& u) {
        const double fs2 = u[kFS] * u[kFS], fm2 = u[kF2] * u[kF2];
        // FS = 50, FM = 40 and MA = 10 g give 5.7e-4 m/N, hence a moving mass of 17.8 g.
        return FromCompliance(u, (fs2 - fm2) / (4 * kPi * kPi * fs2 * fm2 * (MA / 1000)), SD);
    };
    return Carried(g, free, loaded);
}

Result<FittedMechanics> MechanicsFromTestBox(const ImpedanceFit& free, const ImpedanceFit& boxed, double VB,
                                             double SD) {
    if (!(At(boxed.value, P::FS) > At(free.value, P::FS)))
        return Reason{"the curve in the test box resonates at or below the free-air resonance"};
    const auto g = [VB, SD](const Inputs& u) {
        // VB = 20, FS QES = 20 and FC QEC = 51.2 give 20 (2.56 - 1) = 31.2 dmc, held here in m^3.
        const double VAS = (VB / 1000) * ((u[kF2] * u[kQ2]) / (u[kFS] * u[kQES]) - 1);
        return FromCompliance(u, VAS / (kRhoC2 * SD * SD), SD);
    };
    return Carried(g, free, boxed);
}

}  // namespace tvk
