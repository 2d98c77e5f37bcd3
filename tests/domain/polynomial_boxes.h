// The closed and vented boxes written as Thiele and Small's polynomials in
// s, the form the analyses were first computed in: the reference the
// acoustic model's closed and vented boxes must reproduce.
//   closed: H = s^2 T^2 / (T^2 s^2 + (T / QTC) s + 1)
//   vented: H = a4 s^4 / D(s), X = X0 |N| / |D|, v = w SD X / (|N| pi DT^2 / 4)
#pragma once
#include <cmath>
#include <numbers>

#include "domain/box_response.h"
#include "domain/closed_box_analyses.h"
#include "domain/data_sheet_derivation.h"
#include "domain/s_polynomial.h"
#include "domain/vented_box_analyses.h"

namespace tvk::polynomial {

// Builds every curve from one second-order denominator, with FC, QTC and QMC swapped together for
// the filled box's values. The lambdas capture copies, so the returned box does not depend on v or
// on any local.
inline BoxResponse ClosedBox(const ClosedBoxValues& v, Absorbent which) {
    constexpr double kPi = std::numbers::pi;
    const bool with = which == Absorbent::With;
    const double fc = with ? v.FCF : v.FC, q = with ? v.QTCF : v.QTC, qm = with ? v.QMCF : v.QMC;
    const double t = 1 / (2 * kPi * fc);
    // Coefficients run from s^0 upwards. At FC, w t is 1 and the outer terms cancel, leaving j /
    // q, so the response there has magnitude q.
    const SPolynomial d{{1, t / q, t * t}};
    const double x0 = ExcursionScaleMm(v.BL, v.PMAX, v.RE + v.RA, v.MSKG, fc);
    // The mechanical resistance and compliance are worked back from FC and QMC, so they already
    // include the air in the box. With FC 55, MSKG 0.031 and QMC 7, rms is 1.53.
    const double rms = 2 * kPi * fc * v.MSKG / qm;
    const double cmt = 1 / ((2 * kPi * fc) * (2 * kPi * fc) * v.MSKG);
    const double le = v.rated.LE.value_or(0) / 1000;
    BoxResponse box;
    box.transfer = [d, t](double f) {
        const double w = 2 * kPi * f;
        return -(w * t) * (w * t) / ValueAt(d, f);
    };
    // The numerator is a negative real number at every frequency above 0, so its phase is constant
    // and the denominator alone sets the delay.
    box.group_delay_s = [d](double f) { return PhaseDelay(d, f); };
    box.excursion_mm = [d, x0](double f) { return x0 / std::abs(ValueAt(d, f)); };
    // Only RE counts here, while the excursion scale uses RE + RA. The compliance term divides by
    // frequency, so f must be above 0.
    box.impedance = [v, rms, cmt, le](double f) {
        const std::complex<double> jw{0, 2 * kPi * f};
        return v.RE + jw * le + v.BL * v.BL / (rms + jw * v.MSKG + 1.0 / (jw * cmt));
    };
    box.PMAX = v.PMAX;
    box.SPLA = v.SPLA;
    box.FLM = v.FLM;
    box.ZN = NominalImpedanceOf(float(v.RE));
    box.rated = v.rated;
    // The motional impedance as a ratio of polynomials: BL^2 over the mechanical impedance, top
    // and bottom multiplied by s cmt.
    if (v.rated.LE)
        AddCoilInductance(box, {{0, v.BL * v.BL * cmt}}, {{1, rms * cmt, v.MSKG * cmt}}, v.RE + v.RA, le);
    return box;
}

// The expanded product (tb^2 s^2 + tb / QL s + 1)(ts^2 s^2 + ts / qt s + 1) + alfa tb^2 s^2,
// lowest power first. The caller's qt chooses the damping.
inline SPolynomial VentedDenominator(const VentedBoxValues& v, double tb, double ts, double qt) {
    const double alfa = v.VAS / v.VB;
    return {{1, tb / v.QL + ts / qt, (alfa + 1) * tb * tb + tb * ts / (qt * v.QL) + ts * ts,
             tb * tb * ts / qt + ts * ts * tb / v.QL, tb * tb * ts * ts}};
}

inline BoxResponse VentedBox(const VentedBoxValues& v) {
    constexpr double kPi = std::numbers::pi;
    const double tb = 1 / (2 * kPi * v.FB), ts = 1 / (2 * kPi * v.FS);
    const SPolynomial d = VentedDenominator(v, tb, ts, v.QT);
    // The impedance takes QMS in place of QT, since the electrical damping must not count twice.
    const SPolynomial dm = VentedDenominator(v, tb, ts, v.QMS);
    const SPolynomial n{{1, tb / v.QL, tb * tb}};
    const double a4 = d.c[4];
    const double x0 = ExcursionScaleMm(v.BL, v.PMAX, v.RE + v.RA, v.MSKG, v.FS);
    const double dt = v.DT / 1000;
    const double port_area = kPi * dt * dt / 4;
    // The height of the motional term in ohms: RE 6.1, QMS 4.2 and QES 0.42 give 61.
    const double res = v.RE * v.QMS / v.QES;
    const double le = v.rated.LE.value_or(0) / 1000;
    BoxResponse box;
    box.transfer = [d, a4](double f) {
        const double w = 2 * kPi * f;
        return a4 * (w * w) * (w * w) / ValueAt(d, f);
    };
    box.group_delay_s = [d](double f) { return PhaseDelay(d, f); };
    box.excursion_mm = [d, n, x0](double f) { return x0 * std::abs(ValueAt(n, f)) / std::abs(ValueAt(d, f)); };
    // Otherwise port_speed stays empty, and a caller must test it before use.
    if (PortBuildable(v))
        box.port_speed = [d, n, x0, sd = v.SD, port_area](double f) {
            const double x = x0 / 1000 * std::abs(ValueAt(n, f)) / std::abs(ValueAt(d, f));
            // Dividing by |N| cancels the cone's dip at FB, where |N| falls to 1 / QL.
            return 2 * kPi * f * sd * x / (std::abs(ValueAt(n, f)) * port_area);
        };
    box.impedance = [dm, n, ts, res, qms = v.QMS, re = v.RE, le](double f) {
        const std::complex<double> s{0, 2 * kPi * f};
        return re + s * le + res * (s * ts / qms) * ValueAt(n, f) / ValueAt(dm, f);
    };
    box.PMAX = v.PMAX;
    box.SPLA = v.SPLA;
    box.FLM = v.FLM;
    box.ZN = NominalImpedanceOf(float(v.RE));
    box.rated = v.rated;
    if (v.rated.LE) {
        const double k = res * ts / v.QMS;
        // The leading 0 shifts N up one power, which is the factor s of the motional term.
        AddCoilInductance(box, {{0, k * n.c[0], k * n.c[1], k * n.c[2]}}, dm, v.RE + v.RA, le);
    }
    return box;
}

}  // namespace tvk::polynomial
