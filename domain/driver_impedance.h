// The electrical impedance of a driver in free air (or in any enclosure
// that only moves its resonance and its Q): the voice coil's resistance and
// inductance in series with the motional impedance of the moving system,
// a parallel resonant circuit of peak RES = RE QMS / QES at FS.
//
//   Z(f) = RE + Zcoil(f) + RES / (1 + j QMS (f / FS - FS / f))
//
// The coil is either a plain inductance, Zcoil = j w LE, or the
// semi-inductance of a coil in an iron pole (its eddy currents), Zcoil =
// j w LE + (R2 || j w L2), which rises less steeply than a plain one.
#pragma once
#include <array>
#include <complex>
#include <string_view>

namespace tvk {

// A measured (or computed) impedance at one frequency.
struct MeasuredImpedance {
    double hz = 0;
    double ohm = 0;  // magnitude
    double deg = 0;  // phase

    std::complex<double> Z() const;
};

enum class CoilModel { Inductance, SemiInductance };

// The model's parameters, in the order of the fit; inductances in mH.
enum class ImpedanceParameter { RE, FS, QMS, QES, LE, R2, L2 };
inline constexpr int kImpedanceParameters = 7;

using ImpedanceValues = std::array<double, kImpedanceParameters>;

// "RE", "FS", "QMS", "QES", "LE", "R2", "L2".
std::string_view NameOf(ImpedanceParameter p);

// How many parameters the coil model has: LE alone, or LE, R2 and L2.
int ParametersOf(CoilModel coil);

inline double& At(ImpedanceValues& v, ImpedanceParameter p) { return v[size_t(p)]; }
inline double At(const ImpedanceValues& v, ImpedanceParameter p) { return v[size_t(p)]; }

// The model's impedance at `hz`.
std::complex<double> DriverImpedance(const ImpedanceValues& v, CoilModel coil, double hz);

// The model's impedance and its derivatives with respect to the logarithm
// of each parameter (x dZ/dx), for a fit that keeps every parameter
// positive by fitting its logarithm.
struct ImpedanceWithSlopes {
    std::complex<double> Z;
    std::array<std::complex<double>, kImpedanceParameters> slope;
};
ImpedanceWithSlopes DriverImpedanceWithSlopes(const ImpedanceValues& v, CoilModel coil, double hz);

// QTS of QMS and QES in parallel.
inline double TotalQ(double QMS, double QES) { return QMS * QES / (QMS + QES); }

}  // namespace tvk
