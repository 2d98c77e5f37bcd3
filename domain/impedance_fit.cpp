#include "domain/impedance_fit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <unsupported/Eigen/NonLinearOptimization>

#include "core/figures_text.h"

namespace tvk {

namespace {

using P = ImpedanceParameter;

std::string Num(double v) { return FiguresText(v); }

// The points of the curve within the band.
ImpedanceCurve InBand(const ImpedanceCurve& curve, FrequencyBand band) {
    ImpedanceCurve in;
    for (const MeasuredImpedance& p : curve)
        if (p.hz >= band.from_hz && p.hz <= band.to_hz) in.push_back(p);
    return in;
}

size_t PeakIndex(const ImpedanceCurve& points) {
    return size_t(std::max_element(points.begin(), points.end(), [](const MeasuredImpedance& a, const MeasuredImpedance& b) {
                       return a.ohm < b.ohm;
                   }) -
                   points.begin());
}

Reason NoPeak(const std::string& why) { return {"no resonance to fit: " + why}; }

// The band to fit: the one asked for, or around the peak found between
// kResonanceSearchFromHz and kResonanceSearchToHz.
Result<FrequencyBand> BandOf(const ImpedanceCurve& curve, const ImpedanceFitRequest& r) {
    if (r.band) return *r.band;
    const ImpedanceCurve search = InBand(curve, {kResonanceSearchFromHz, kResonanceSearchToHz});
    if (search.size() < 3) return NoPeak("the curve has too few points between " + Num(kResonanceSearchFromHz) +
                                         " and " + Num(kResonanceSearchToHz) + " Hz");
    const MeasuredImpedance peak = search[PeakIndex(search)];
    return FrequencyBand{peak.hz / kBandBelowResonance, peak.hz * kBandAboveResonance};
}

// The frequency between two points where the magnitude passes `level`,
// read on a logarithmic frequency scale.
double Crossing(const MeasuredImpedance& a, const MeasuredImpedance& b, double level) {
    const double t = (level - a.ohm) / (b.ohm - a.ohm);
    return std::exp(std::log(a.hz) + t * (std::log(b.hz) - std::log(a.hz)));
}

// The starting point, read off the points as the bench method reads the
// meter: the peak gives FS and ZM, the lowest magnitude RE, the points
// where the magnitude is sqrt(ZM RE) the bandwidth and so the Q factors;
// the coil's reactance at the band's top its inductance.
Result<ImpedanceValues> StartingPoint(const ImpedanceCurve& pts, const ImpedanceFitRequest& r) {
    const size_t k = PeakIndex(pts);
    if (k == 0 || k + 1 == pts.size())
        return NoPeak("the highest impedance lies at the band's edge (" + Num(pts[k].hz) +
                      " Hz); widen the band or measure further");
    const double ZM = pts[k].ohm;
    double RE = r.RE.value_or(std::min_element(pts.begin(), pts.end(), [](const MeasuredImpedance& a,
                                                                          const MeasuredImpedance& b) {
                                  return a.ohm < b.ohm;
                              })->ohm);
    // A real peak rises well above the coil: ZM/RE is 2 or more for any
    // driver in free air or in a box.
    if (!(ZM > 1.5 * RE))
        return NoPeak("the impedance rises only to " + Num(ZM) + " ohm over " + Num(RE) + " ohm");
    const double half = std::sqrt(ZM * RE);
    size_t lo = k, hi = k;
    while (lo > 0 && pts[lo].ohm > half) --lo;
    while (hi + 1 < pts.size() && pts[hi].ohm > half) ++hi;
    if (pts[lo].ohm > half || pts[hi].ohm > half)
        return NoPeak("the impedance does not fall to sqrt(ZM RE) = " + Num(half) +
                      " ohm on both sides of the peak within the band");
    const double F1 = Crossing(pts[lo], pts[lo + 1], half), F2 = Crossing(pts[hi - 1], pts[hi], half);
    const double FS = std::sqrt(F1 * F2);
    const double QMS = std::sqrt(ZM / RE) * FS / (F2 - F1);
    const double QES = QMS * RE / (ZM - RE);
    ImpedanceValues v{};
    At(v, P::RE) = RE;
    At(v, P::FS) = FS;
    At(v, P::QMS) = QMS;
    At(v, P::QES) = QES;
    const MeasuredImpedance& top = pts.back();
    const double reactance = top.Z().imag() - DriverImpedance(v, CoilModel::Inductance, top.hz).imag();
    const double LE = std::max(reactance / (2 * std::numbers::pi * top.hz) * 1e3, 0.001);  // mH
    if (r.coil == CoilModel::Inductance) {
        At(v, P::LE) = LE;
    } else {
        At(v, P::LE) = LE / 2;
        At(v, P::R2) = RE;
        At(v, P::L2) = LE;
    }
    return v;
}

// The relative errors of the model against the points, real and imaginary
// parts in turn, as functions of the logarithms of the fitted parameters.
struct RelativeErrors {
    using Scalar = double;
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

    const ImpedanceCurve& points;
    CoilModel coil;
    ImpedanceValues fixed;           // the values not fitted
    std::vector<P> fitted;           // the parameters fitted, in x's order

    int inputs() const { return int(fitted.size()); }
    int values() const { return int(2 * points.size()); }

    ImpedanceValues ValuesOf(const Eigen::VectorXd& x) const {
        ImpedanceValues v = fixed;
        for (size_t i = 0; i < fitted.size(); ++i) At(v, fitted[i]) = std::exp(x[Eigen::Index(i)]);
        return v;
    }

    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& e) const {
        const ImpedanceValues v = ValuesOf(x);
        for (size_t k = 0; k < points.size(); ++k) {
            const std::complex<double> d = (DriverImpedance(v, coil, points[k].hz) - points[k].Z()) / points[k].ohm;
            e[Eigen::Index(2 * k)] = d.real();
            e[Eigen::Index(2 * k + 1)] = d.imag();
        }
        return 0;
    }

    int df(const Eigen::VectorXd& x, Eigen::MatrixXd& J) const {
        const ImpedanceValues v = ValuesOf(x);
        for (size_t k = 0; k < points.size(); ++k) {
            const ImpedanceWithSlopes z = DriverImpedanceWithSlopes(v, coil, points[k].hz);
            for (size_t i = 0; i < fitted.size(); ++i) {
                const std::complex<double> s = z.slope[size_t(fitted[i])] / points[k].ohm;
                J(Eigen::Index(2 * k), Eigen::Index(i)) = s.real();
                J(Eigen::Index(2 * k + 1), Eigen::Index(i)) = s.imag();
            }
        }
        return 0;
    }
};

bool Converged(Eigen::LevenbergMarquardtSpace::Status s) {
    using namespace Eigen::LevenbergMarquardtSpace;
    return s != ImproperInputParameters && s != TooManyFunctionEvaluation && s != UserAsked;
}

// The covariance of the fitted values: the residual's variance times the
// inverse of J'J, turned from logarithms into the values themselves.
void Uncertainties(const RelativeErrors& f, const Eigen::VectorXd& x, double ssr, ImpedanceFit& fit) {
    Eigen::MatrixXd J(f.values(), f.inputs());
    f.df(x, J);
    const Eigen::MatrixXd JtJ = J.transpose() * J;
    const double s2 = ssr / double(f.values() - f.inputs());
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(JtJ);
    const Eigen::MatrixXd inv = lu.isInvertible()
                                    ? Eigen::MatrixXd(lu.inverse())
                                    : Eigen::MatrixXd::Constant(f.inputs(), f.inputs(), HUGE_VAL);
    for (size_t i = 0; i < f.fitted.size(); ++i) {
        for (size_t j = 0; j < f.fitted.size(); ++j) {
            const size_t a = size_t(f.fitted[i]), b = size_t(f.fitted[j]);
            fit.covariance[a][b] = s2 * inv(Eigen::Index(i), Eigen::Index(j)) * fit.value[a] * fit.value[b];
        }
        const size_t a = size_t(f.fitted[i]);
        fit.se[a] = std::sqrt(std::max(fit.covariance[a][a], 0.0));
    }
    // QTS from QMS and QES: its logarithm's slopes are QES / (QMS + QES)
    // and QMS / (QMS + QES).
    const double QMS = At(fit.value, P::QMS), QES = At(fit.value, P::QES);
    const double gm = QES / (QMS + QES) / QMS, ge = QMS / (QMS + QES) / QES;
    const auto& C = fit.covariance;
    const size_t m = size_t(P::QMS), e = size_t(P::QES);
    const double var = gm * gm * C[m][m] + 2 * gm * ge * C[m][e] + ge * ge * C[e][e];
    fit.QTS = TotalQ(QMS, QES);
    fit.QTS_se = fit.QTS * std::sqrt(std::max(var, 0.0));
}

}  // namespace

Result<ImpedanceFit> FitImpedance(const ImpedanceCurve& curve, const ImpedanceFitRequest& r) {
    const Result<FrequencyBand> band = BandOf(curve, r);
    if (!band) return band.why();
    const ImpedanceCurve points = InBand(curve, *band);
    if (int(points.size()) < kFewestCurvePoints)
        return Reason{"the band " + Num(band->from_hz) + " to " + Num(band->to_hz) + " Hz holds " +
                      std::to_string(points.size()) + " points; the fit needs at least " +
                      std::to_string(kFewestCurvePoints)};
    const Result<ImpedanceValues> start = StartingPoint(points, r);
    if (!start) return start.why();

    RelativeErrors f{points, r.coil, *start, {}};
    for (int i = 0; i < ParametersOf(r.coil); ++i)
        if (P(i) != P::RE || !r.RE) f.fitted.push_back(P(i));
    Eigen::VectorXd x(f.inputs());
    for (size_t i = 0; i < f.fitted.size(); ++i) x[Eigen::Index(i)] = std::log(At(*start, f.fitted[i]));

    Eigen::LevenbergMarquardt<RelativeErrors> lm(f);
    lm.parameters.maxfev = 400;
    const Eigen::LevenbergMarquardtSpace::Status status = lm.minimize(x);
    ImpedanceFit fit;
    fit.coil = r.coil;
    fit.value = f.ValuesOf(x);
    fit.band = *band;
    fit.points = int(points.size());
    const bool finite = std::all_of(fit.value.begin(), fit.value.end(), [](double v) { return std::isfinite(v); });
    if (!Converged(status) || !finite) return Reason{"the fit did not converge on the curve"};
    const double FS = At(fit.value, P::FS);
    if (FS <= points.front().hz || FS >= points.back().hz)
        return NoPeak("the fitted resonance " + Num(FS) + " Hz lies outside the band");

    Eigen::VectorXd e(f.values());
    f(x, e);
    const double ssr = e.squaredNorm();
    fit.residual_pct = 100 * std::sqrt(ssr / double(points.size()));
    if (fit.residual_pct > kMostResidualPercent)
        return Reason{"the model misses the curve by " + Num(fit.residual_pct) + "% (at most " +
                      Num(kMostResidualPercent) + "% is a fit): is it a driver's impedance, and the band around "
                      "its resonance?"};
    Uncertainties(f, x, ssr, fit);
    return fit;
}

}  // namespace tvk
