#include "domain/acoustic_model.h"

#include <cmath>
#include <numbers>

#include "core/physical_constants.h"
#include "domain/driver_array.h"

namespace tvk {

namespace {

constexpr double kPi = std::numbers::pi;
using C = std::complex<double>;

// Complex arithmetic written out: the library's product and quotient guard
// against infinities at the cost of a call each, and its magnitude is a
// hypot; the network's values stay far inside the range of a double.
[[gnu::always_inline]] inline C Mul(C a, C b) { return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()}; }
double Norm(C a) { return a.real() * a.real() + a.imag() * a.imag(); }
[[gnu::always_inline]] inline C Recip(C b) {
    const double n = 1 / Norm(b);
    return {b.real() * n, -b.imag() * n};
}
C Div(C a, C b) { return Mul(a, Recip(b)); }
double Abs(C a) { return std::sqrt(Norm(a)); }

// A value of s and, with D, its derivative d/ds, carried through the
// network so that the group delay -Re(H'(s) / H(s)) comes exactly with the
// response; without D only the value, for the curves that need no phase.
template <bool D>
struct JetT {
    C v, d;
};
template <bool D>
[[gnu::always_inline]] inline JetT<D> operator+(JetT<D> a, JetT<D> b) {
    if constexpr (D) return {a.v + b.v, a.d + b.d};
    return {a.v + b.v, {}};
}
template <bool D>
[[gnu::always_inline]] inline JetT<D> operator-(JetT<D> a, JetT<D> b) {
    if constexpr (D) return {a.v - b.v, a.d - b.d};
    return {a.v - b.v, {}};
}
template <bool D>
[[gnu::always_inline]] inline JetT<D> operator*(JetT<D> a, JetT<D> b) {
    if constexpr (D) return {Mul(a.v, b.v), Mul(a.d, b.v) + Mul(a.v, b.d)};
    return {Mul(a.v, b.v), {}};
}
template <bool D>
[[gnu::always_inline]] inline JetT<D> operator/(JetT<D> a, JetT<D> b) {
    if constexpr (D) {
        const C r = Recip(b.v), q = Mul(a.v, r);
        return {q, Mul(a.d - Mul(q, b.d), r)};
    }
    return {Div(a.v, b.v), {}};
}
template <bool D>
[[gnu::always_inline]] inline JetT<D> operator+(JetT<D> a, double x) { return {a.v + x, a.d}; }
template <bool D>
[[gnu::always_inline]] inline JetT<D> operator*(double x, JetT<D> a) {
    if constexpr (D) return {x * a.v, x * a.d};
    return {x * a.v, {}};
}
template <bool D>
[[gnu::always_inline]] inline JetT<D> Inverse(JetT<D> a) {
    const C r = Recip(a.v);
    if constexpr (D) return {r, -Mul(a.d, Mul(r, r))};
    return {r, {}};
}

// The acoustic compliance of VAS, m^5/N.
double ComplianceOfVolume(double vas_dmc) {
    const double rho = kAirDensity, c = kSoundSpeed;
    return vas_dmc / 1000 / (rho * c * c);
}

AcousticModel::Chamber ChamberOf(const ModelChamber& m, const ModelDriver& d, double ws) {
    AcousticModel::Chamber ch;
    ch.present = true;
    ch.c = m.VB / d.VAS;
    const double cas = ComplianceOfVolume(d.VAS);
    if (m.fill == Fill::Absorbent && !m.vent_mass && !m.vent_tuning && !m.radiator) {
        // As large as an empty chamber 1 / 0.6 times its volume, and 0.25
        // more on 1 / Q at the resonance it gives the driver.
        ch.c /= kAbsorbentVolume;
        const double wc = ws * std::sqrt(1 + 1 / ch.c);
        ch.r = kAbsorbentLoss * wc / (ws * ws);
    }
    if (m.vent_tuning) {
        const double wb = 2 * kPi * *m.vent_tuning;
        ch.vent_m = 1 / (wb * wb * ch.c);
    } else if (m.vent_mass) {
        ch.vent_m = *m.vent_mass * cas;
    }
    if (ch.vent_m > 0) {
        ch.vent_area = m.vent_area;
        ch.tuning = 1 / std::sqrt(ch.vent_m * ch.c);
    }
    if (m.radiator) {
        const RadiatorElements& p = *m.radiator;
        const double n = p.count, sp2 = p.SP * p.SP;
        ch.pr_m = p.MMP / sp2 / n * cas;
        ch.pr_k = cas / (p.CMP * sp2 * n);
        if (p.QMP > 0) {
            const double wp = 1 / std::sqrt(p.MMP * p.CMP);
            ch.pr_r = wp * p.MMP / p.QMP / sp2 / n * cas;
        }
        ch.pr_area = p.SP * n;
        ch.tuning = std::sqrt((1 / ch.c + ch.pr_k) / ch.pr_m);
    }
    if (m.QL > 0 && ch.tuning > 0) ch.g = ch.c * ch.tuning / m.QL;
    return ch;
}

// A chamber's normalised admittance, split into what radiates (the vent,
// the radiator and the leaks, which let the air out to the room as Small
// counts them) and what does not (the compliance of the air inside).
template <bool D>
struct Admittance {
    using Jet = JetT<D>;
    Jet inner, outlet, vent, radiator;  // inner: the walls; outlet: the vent, the radiator and the leaks
    [[nodiscard]] Jet total() const { return inner + outlet; }
};

template <bool D>
Admittance<D> AdmittanceAt(const AcousticModel::Chamber& ch, JetT<D> s) {
    using Jet = JetT<D>;
    Admittance<D> y;
    y.inner = ch.r > 0 ? (ch.c * s) / ((ch.c * ch.r) * s + 1.0) : ch.c * s;
    y.vent = ch.vent_m > 0 ? Inverse(ch.vent_m * s) : Jet{};
    y.radiator = ch.pr_m > 0 ? Inverse(ch.pr_m * s + ch.pr_r + ch.pr_k * Inverse(s)) : Jet{};
    y.outlet = y.vent + y.radiator + ch.g;
    return y;
}

template <bool D>
JetT<D> CascadeJet(const std::vector<AnalogSection>& sections, JetT<D> s) {
    JetT<D> h{1.0, 0.0};
    for (const AnalogSection& q : sections)
        h = h * (s * (q.b2 * s + q.b1) + q.b0) / (s * (q.a2 * s + q.a1) + q.a0);
    return h;
}

template <bool D>
double Magnitude(JetT<D> a) { return Norm(a.v); }  // compared only: squared

}  // namespace

ModelDriver ModelDriverOf(const DriverElements& d, double ra) {
    ModelDriver m;
    m.FS = ResonanceHz(d);
    const double ws = 2 * kPi * m.FS;
    const double rms = ws * d.MMS / d.QMS;
    const double rtot = d.RE + ra;
    m.QT = ws * d.MMS / (rms + d.BL * d.BL / rtot);
    m.QMS = d.QMS;
    m.VAS = EquivalentVolumeDmc(d);
    m.SD = d.SD;
    m.RE = d.RE;
    m.RA = ra;
    m.LE = d.LE;
    m.RES = d.BL * d.BL / rms;
    m.BL = d.BL;
    m.MMS = d.MMS;
    return m;
}

AcousticModel::AcousticModel(const AcousticSystem& s) : sys_(s) {
    const ModelDriver& d = sys_.driver;
    ws_ = 2 * kPi * d.FS;
    if (sys_.rear) chamber_[kRear] = ChamberOf(*sys_.rear, d, ws_);
    if (sys_.front) chamber_[kFront] = ChamberOf(*sys_.front, d, ws_);
    const double rtot = d.RE + d.RA;
    drive_ = std::sqrt(2.0) * d.BL * std::sqrt(double(kRatingLoadOhms) * sys_.PMAX) / rtot / d.MMS;
}

ModelPoint AcousticModel::At(double f) const { return Evaluate<true>(f, kEverything); }
ModelPoint AcousticModel::AtWithoutPhase(double f, unsigned need) const { return Evaluate<false>(f, need); }

template <bool D>
ModelPoint AcousticModel::Evaluate(double f, unsigned need) const {
    using Jet = JetT<D>;
    const ModelDriver& d = sys_.driver;
    const double w = 2 * kPi * f;
    const Jet s{C{0, w}, 1.0};
    const Jet one{1.0, 0.0}, zero{};
    const double ws2 = ws_ * ws_;
    const bool level = need & kLevel, cone = need & (kLevel | kExcursion | kPorts);

    // Each side: its admittance, and the parts of the cone's volume
    // velocity that leave through the outlets (radiating) and that stay
    // (inner), both as fractions of it.
    std::array<Admittance<D>, 2> y{};
    std::array<Jet, 2> total{};
    Jet load = zero;
    // Radiated volume velocity over the cone's, in two forms that are
    // equal: the outlets' sum, and what the chambers keep; the one with
    // the smaller terms is taken, so that neither a port's cancellation of
    // the cone far below the tuning nor a band-pass's two ports far above
    // it lose digits.
    Jet radiated_front = one, kept_front = zero;  // the cone's front faces the room
    Jet radiated_rear = zero, kept_rear = one;    // an infinite baffle
    for (int side : {kRear, kFront}) {
        if (!chamber_[side].present) continue;
        y[side] = AdmittanceAt(chamber_[side], s);
        const Jet inverse = Inverse(y[side].total());
        total[side] = y[side].total();
        load = load + ws2 * inverse;
        if (!level) continue;
        Jet& radiated = side == kRear ? radiated_rear : radiated_front;
        Jet& kept = side == kRear ? kept_rear : kept_front;
        radiated = y[side].outlet * inverse;
        kept = y[side].inner * inverse;
    }

    ModelPoint p;
    const Jet held = s + ws_ / d.QMS + ws2 * Inverse(s) + load;  // current drive
    const Jet zmot = (d.RES * ws_ / d.QMS) * Inverse(held);
    p.impedance = C{d.RE + zmot.v.real(), w * d.LE + zmot.v.imag()};
    if (!cone) return p;

    const Jet motion = s + ws_ / d.QT + ws2 * Inverse(s) + load;  // voltage drive, LE aside
    const double rtot = d.RE + d.RA;
    Jet drive = CascadeJet(sys_.cascade, s);
    if (d.LE > 0) drive = drive * (zmot + rtot) / (zmot + rtot + d.LE * s);
    const Jet velocity = drive / motion;  // the cone's velocity over the drive's acceleration
    if (level) {
        const double by_outlets = std::max(Magnitude(radiated_front), Magnitude(radiated_rear));
        const double by_kept = std::max(Magnitude(kept_front), Magnitude(kept_rear));
        const Jet out = by_kept < by_outlets ? kept_rear - kept_front : radiated_front - radiated_rear;
        const Jet h = s * velocity * out;
        p.transfer = h.v;
        if constexpr (D) p.group_delay_s = -Div(h.d, h.v).real();
    }
    const double speed = drive_ * Abs(velocity.v);  // m/s
    p.excursion_mm = speed / w * 1000;
    if (!(need & kPorts)) return p;
    const double flow = d.SD * speed;  // m^3/s
    for (int side : {kRear, kFront}) {
        const Chamber& ch = chamber_[side];
        if (!ch.present) continue;
        const C inverse = Recip(total[side].v);
        if (ch.vent_m > 0) p.port_speed[side] = flow * Abs(Mul(y[side].vent.v, inverse)) / ch.vent_area;
        if (ch.pr_m > 0)
            p.radiator_excursion_mm[side] = flow * Abs(Mul(y[side].radiator.v, inverse)) / ch.pr_area / w * 1000;
    }
    return p;
}

double AcousticModel::LevelDb(double f) const {
    return 20 * std::log10(std::abs(AtWithoutPhase(f, kLevel).transfer)) + sys_.room_gain_db;
}

}  // namespace tvk
