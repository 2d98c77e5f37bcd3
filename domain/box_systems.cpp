/*
 * Builds band-pass and passive-radiator boxes as systems of the acoustic model, and reads their
 * key figures back off the model's curves. The builders check their inputs first and return a
 * reason at the first one that fails; otherwise they start from the shared project data and fill
 * in the chambers. AddedMassForTuning and BandPass4FromTargets work the other way, from a wanted
 * tuning or gain to the parts. The readers for band-pass and radiator keys return nothing when the
 * curve lacks the features they need.
 */
#include "domain/box_systems.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/figures_text.h"
#include "core/physical_constants.h"
#include "domain/curve_search.h"
#include "domain/model_search.h"

namespace tvk {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLowPortResonance = 4;  // times FB

AcousticSystem Base(const BoxProject& p) {
    AcousticSystem s;
    s.driver = p.driver;
    s.PMAX = p.PMAX;
    s.FLM = p.FLM;
    s.SPLA = p.SPLA;
    s.ZN = p.ZN;
    s.rated = p.rated;
    return s;
}

// The ports act as one vent of their summed area, and the chamber is given the tuning FB rather
// than a tube length.
ModelChamber Vented(double vb, double fb, const PortGeometry& ports, double ql) {
    ModelChamber c;
    c.VB = vb;
    c.QL = ql;
    c.vent_tuning = fb;
    c.vent_area = ports.count * PortArea(ports);
    return c;
}

ModelChamber Sealed(double vb) {
    ModelChamber c;
    c.VB = vb;
    return c;
}

Result<double> Positive(const char* what, double x) {
    if (!(std::isfinite(x) && x > 0)) return Reason{std::string(what) + " must be above 0, not " + FiguresText(x)};
    return x;
}

// The air a radiator replaces, kg.
double ReplacedAir(double sp) {
    // A radiator of 0.0314 m² has r = 0.1 m; the air is then 0.146 m long and fills 0.0046 m³,
    // about 5.5 g at 1.2 kg/m³.
    const double r = std::sqrt(sp / kPi);
    return double(kAirDensity) * sp * (0.85 + 0.61) * r;
}

}  // namespace

Result<AcousticSystem> BandPass4System(const BoxProject& p, double VR, double VF, double FB, const PortGeometry& ports,
                                       double QL) {
    const Result<PortGeometry> cut = CheckedPorts(ports);
    if (!cut) return Reason{"a band-pass needs a port: " + cut.why().text};
    // The name travels with its value so that the reason can say which input failed; the first bad
    // one ends the check.
    for (auto [what, x] : {std::pair{"VR", VR}, std::pair{"VF", VF}, std::pair{"FB", FB}})
        if (const Result<double> ok = Positive(what, x); !ok) return ok.why();
    AcousticSystem s = Base(p);
    s.rear = Sealed(VR);
    s.front = Vented(VF, FB, ports, QL);
    return s;
}

Result<AcousticSystem> BandPass6System(const BoxProject& p, double VR, double FBR, double VF, double FBF,
                                       const PortGeometry& rear_ports, const PortGeometry& front_ports, double QL) {
    for (const PortGeometry* ports : {&rear_ports, &front_ports})
        if (const Result<PortGeometry> cut = CheckedPorts(*ports); !cut)
            return Reason{"a band-pass needs a port: " + cut.why().text};
    for (auto [what, x] : {std::pair{"VR", VR}, std::pair{"FBR", FBR}, std::pair{"VF", VF}, std::pair{"FBF", FBF}})
        if (const Result<double> ok = Positive(what, x); !ok) return ok.why();
    AcousticSystem s = Base(p);
    s.rear = Vented(VR, FBR, rear_ports, QL);
    s.front = Vented(VF, FBF, front_ports, QL);
    return s;
}

Result<RadiatorElements> RadiatorElementsOf(const PassiveRadiator& r) {
    if (r.count < 1) return Reason{"the number of radiators must be at least 1, not " + std::to_string(r.count)};
    if (const Result<double> ok = Positive("the radiator's area SP", r.SP); !ok) return ok.why();
    RadiatorElements e;
    e.count = r.count;
    e.SP = r.SP;
    e.MMP = (r.MMP + r.added) / 1000;
    const double air = ReplacedAir(r.SP);
    // The added mass is counted in before this test, so a light radiator can pass once it is
    // weighted.
    if (!(e.MMP > air))
        return Reason{"the radiator's moving mass " + FiguresText(e.MMP * 1000) +
                      " g is no heavier than the air it replaces, " + FiguresText(air * 1000) + " g"};
    if (r.CMP > 0) {
        e.CMP = r.CMP;
    } else {
        if (const Result<double> ok = Positive("the radiator's CMP or FP", r.FP); !ok) return ok.why();
        const double wp = 2 * kPi * r.FP;
        // FP is the resonance as sold, so MMP enters without the added mass: 100 g at 20 Hz gives
        // a stiffness of 1579 N/m and a CMP of 0.00063 m/N.
        e.CMP = 1 / (wp * wp * r.MMP / 1000);
    }
    e.QMP = r.QMP;
    return e;
}

Result<AcousticSystem> RadiatorSystem(const BoxProject& p, double VB, const PassiveRadiator& r, double QL) {
    const Result<RadiatorElements> e = RadiatorElementsOf(r);
    if (!e) return e.why();
    if (const Result<double> ok = Positive("VB", VB); !ok) return ok.why();
    AcousticSystem s = Base(p);
    ModelChamber c = Sealed(VB);
    c.QL = QL;
    c.radiator = *e;
    s.rear = c;
    return s;
}

constexpr double kTuningRounding = 1e-6;  // of the radiator's mass

Result<double> AddedMassForTuning(const PassiveRadiator& r, double vb, double fb) {
    // Any mass already in r.added is left out, so the answer is the whole mass to fit, not a
    // further amount on top.
    PassiveRadiator bare = r;
    bare.added = 0;
    const Result<RadiatorElements> e = RadiatorElementsOf(bare);
    if (!e) return e.why();
    const double rho = kAirDensity, c = kSoundSpeed;
    const double cab = vb / 1000 / (rho * c * c);
    // Radiators side by side add their compliances, and SP² takes each from the mechanical to the
    // acoustic side, where it can be combined with the air's.
    const double cap = e->count * e->CMP * e->SP * e->SP;
    const double w = 2 * kPi * fb;
    // The radiators in parallel weigh MAP = MMP / (N SP^2) together: each
    // one's mass, kg.
    const double mass = (1 / cab + 1 / cap) / (w * w) * e->count * e->SP * e->SP;
    // A tuning read back off the impedance curve holds its last digits'
    // rounding: a radiator's own tuning gives no added mass, not a refusal.
    double added = mass - e->MMP;
    // For a 100 g radiator this forgives 0.1 mg.
    if (added < 0 && added > -kTuningRounding * e->MMP) added = 0;
    if (added < 0)
        return Reason{"the radiator is already too heavy for FB " + FiguresText(fb) + " Hz: it tunes the box to " +
                      FiguresText(std::sqrt((1 / cab + 1 / cap) / (e->MMP / (e->count * e->SP * e->SP))) /
                                     (2 * kPi)) +
                      " Hz"};
    return added * 1000;
}

Result<BandPass4Design> BandPass4FromTargets(const ModelDriver& d, double s, double gain_db) {
    if (const Result<double> ok = Positive("s", s); !ok) return ok.why();
    // alfa_f is VAS / VF and alfa_r is VAS / VR. With QT 0.35, s 0.7 and 0 dB, alfa_f = 4 and
    // alfa_r = 3, so VF = VAS / 4, VR = VAS / 3 and FB = 2 FS. A gain of 1 / alfa_f, here -12 dB,
    // would need an endless VR, hence the refusal below.
    const double alfa_f = (s / d.QT) * (s / d.QT);
    const double gain = std::pow(10.0, gain_db / 20);
    const double alfa_r = gain * alfa_f - 1;
    if (!(alfa_r > 0))
        return Reason{"no band-pass of s " + FiguresText(s) + " reaches a gain of " + FiguresText(gain_db) +
                      " dB with this driver: the least is " + FiguresText(20 * std::log10(1 / alfa_f)) + " dB"};
    return BandPass4Design{d.VAS / alfa_r, d.VAS / alfa_f, d.FS * std::sqrt(1 + alfa_r)};
}

std::optional<BandPassKeys> BandPassKeysOf(const AcousticModel& m) { return BandPassKeysOf(ModelSearch(m)); }

std::optional<BandPassKeys> BandPassKeysOf(const ModelSearch& search) {
    const AcousticModel& m = search.model();
    const CurvePoint peak = search.HighestLevel();
    // The room gain enters the reported peak only; the edges are sought 3 dB below peak.value as
    // found, so it does not move them.
    BandPassKeys k{peak.value + m.system().room_gain_db, peak.f, 0, 0};
    bool low = false, high = false;
    for (const LevelCrossing& c : search.LevelCrossings(peak.value - 3)) {
        // With the crossings in order of frequency, the low edge is overwritten up to the last
        // rise before the peak, while the high edge keeps the first fall after it: the two enclose
        // the peak's own band even when a ripple crosses elsewhere.
        if (c.rising && c.f < peak.f) k.F3_LOW = c.f, low = true;
        if (!c.rising && c.f > peak.f && !high) k.F3_HIGH = c.f, high = true;
    }
    if (!low || !high) return std::nullopt;
    return k;
}

std::optional<RadiatorKeys> RadiatorKeysOf(const AcousticModel& m) { return RadiatorKeysOf(ModelSearch(m)); }

std::optional<RadiatorKeys> RadiatorKeysOf(const ModelSearch& search) {
    const AcousticModel& m = search.model();
    if (!m.HasRadiator(kRear)) return std::nullopt;
    const std::vector<ImpedancePoint> peaks = search.Impedance().Z_PEAKS;
    if (peaks.size() < 2) return std::nullopt;
    RadiatorKeys k;
    k.FB = search.LowestImpedance(peaks[0].f, peaks[1].f).f;
    // The notch: the deepest dip of the level below FB.
    const std::vector<CurvePoint> dips = search.Dips(kImpedanceFrom, k.FB);
    if (dips.empty()) return std::nullopt;
    k.NOTCH_F = std::max_element(dips.begin(), dips.end(), [](auto& a, auto& b) { return a.value < b.value; })->f;
    if (const std::optional<CurvePoint> most = search.RadiatorExcursion(kRear)) {
        k.XPR_MAX = most->value;
        k.XPR_MAX_F = most->f;
        if (m.system().XLIN_PR) k.XPR_EXCEEDED = most->value > *m.system().XLIN_PR;
    }
    return k;
}

PortKeys PortKeysOf(const PortGeometry& p, double vb, double fb) {
    PortGeometry cut = p;
    // The length given in p is replaced by the one the tuning needs, so the resonance is that of
    // the tube as the model cuts it.
    cut.LT = PortLengthForTuningMm(p, vb, fb);
    PortKeys k;
    k.LT_MODEL = cut.LT;
    k.PORT_RESONANCE = PortResonanceHz(cut);
    k.RESONANCE_LOW = k.PORT_RESONANCE < kLowPortResonance * fb;
    return k;
}

}  // namespace tvk
