// Impedance curves of known drivers, as a sound card would measure them:
// the points of a 1/48-octave sweep, 1% noise on the magnitude and 1
// degree on the phase from a generator of fixed seed, so that every run
// sees the same curve.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include "domain/impedance_fit.h"

namespace tvk::test {

// A driver by its Thiele-Small parameters and its coil.
struct KnownDriver {
    double RE = 6.2, FS = 38, QMS = 4.1, QES = 0.42;
    double LE = 0.35, R2 = 2.5, L2 = 0.9;  // mH, ohm, mH
    double MMS = 25;                       // g
    double DE = 200;                       // mm

    double QTS() const { return QMS * QES / (QMS + QES); }
    ImpedanceValues Values() const { return {RE, FS, QMS, QES, LE, R2, L2}; }
    double SD() const { return std::numbers::pi * DE * DE / 4e6; }
    double CMS() const { return 1 / (std::pow(2 * std::numbers::pi * FS, 2) * MMS / 1000) * 1000; }  // mm/N
    double VAS() const { return 1.18 * 344.0 * 344.0 * SD() * SD() * CMS(); }                         // dmc
    double BL() const { return std::sqrt(2 * std::numbers::pi * FS * (MMS / 1000) * RE / QES); }

    // The same driver with `MA` grams on its cone: the resonance falls and
    // both Q factors grow with the mass over the lower frequency.
    KnownDriver WithAddedMass(double MA) const {
        KnownDriver d = *this;
        d.MMS = MMS + MA;
        d.FS = FS * std::sqrt(MMS / d.MMS);
        const double q = (d.FS / FS) * (d.MMS / MMS);
        d.QMS = QMS * q;
        d.QES = QES * q;
        return d;
    }
    // The same driver on the air of a sealed box of VB dmc: the stiffness
    // grows, and the Q factors with the resonance.
    KnownDriver InTestBox(double VB) const {
        KnownDriver d = *this;
        d.FS = FS * std::sqrt(1 + VAS() / VB);
        d.QMS = QMS * d.FS / FS;
        d.QES = QES * d.FS / FS;
        return d;
    }
};

// Normal deviates from a 64-bit linear congruential generator, by
// Box-Muller: the same on every machine.
class FixedNoise {
public:
    explicit FixedNoise(uint64_t seed) : state_(seed) {}
    double Normal() {
        const double u1 = (double(Next() >> 11) + 1) / 9007199254740993.0;
        const double u2 = double(Next() >> 11) / 9007199254740992.0;
        return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
    }

private:
    uint64_t Next() { return state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL; }
    uint64_t state_;
};

// The 1/48-octave sweep from `from` to `to` Hz of the driver's impedance
// with its LR-2 coil, noisy as measured (no noise with `noisy` false).
inline ImpedanceCurve MeasuredCurve(const KnownDriver& d, uint64_t seed, double from = 10, double to = 20000,
                                    bool noisy = true) {
    FixedNoise noise(seed);
    ImpedanceCurve curve;
    for (double f = from; f <= to * 1.0001; f *= std::pow(2.0, 1.0 / 48)) {
        const std::complex<double> z = DriverImpedance(d.Values(), CoilModel::SemiInductance, f);
        MeasuredImpedance p{f, std::abs(z), std::arg(z) * 180 / std::numbers::pi};
        if (noisy) {
            p.ohm *= 1 + 0.01 * noise.Normal();
            p.deg += 1.0 * noise.Normal();
        }
        curve.push_back(p);
    }
    return curve;
}

// The curve as a measurement program saves it: a comment, a header, one
// point a line.
inline std::string CurveText(const ImpedanceCurve& curve) {
    std::string text = "* synthetic sweep, 1/48 octave\n\"Freq\"\t\"Ohm\"\t\"Deg\"\n";
    char line[96];
    for (const MeasuredImpedance& p : curve) {
        std::snprintf(line, sizeof line, "%.4f\t%.5f\t%.4f\n", p.hz, p.ohm, p.deg);
        text += line;
    }
    return text;
}

}  // namespace tvk::test
