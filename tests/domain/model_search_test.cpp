// The coarse-bracket searches of the model against the dense scan of its
// curves (400 points a decade, each extreme and crossing narrowed between
// neighbours), on a grid of designs of every box type: every key's value
// and frequency to 1e-7.  The closed box's closed forms are held to the
// dense scan the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/box_systems.h"
#include "domain/design_systems.h"
#include "domain/driver_array.h"
#include "domain/model_response.h"
#include "domain/model_search.h"
#include "tests/support/model_fixtures.h"

namespace tvk {
namespace {

// Far tighter than the sampling step of a 400 points a decade scan, so an extreme left on a sample
// instead of being narrowed between its neighbours would generally fail.
constexpr double kSame = 1e-7;

// The tolerance is relative above 1 and absolute below it: a dense 50 Hz allows 5e-6, while a
// dense 0.02 still allows 1e-7. The floor keeps a value at or near zero, such as a gain in dB,
// from asking for an exact match.
void ExpectSame(double dense, double fast, const std::string& what) {
    EXPECT_NEAR(fast, dense, kSame * std::max(1.0, std::abs(dense))) << what;
}

// Two empty results agree; one empty and one filled fail. An ASSERT here returns from this helper
// only, so the caller still goes on to its next comparison.
void ExpectSameEdge(const std::optional<PassBandEdge>& dense, const std::optional<PassBandEdge>& fast,
                    const std::string& name) {
    ASSERT_EQ(bool(dense), bool(fast)) << name << " F3";
    if (!dense) return;
    // The counts must match before the loop, which indexes both lists by the dense one's size.
    ASSERT_EQ(dense->crossings.size(), fast->crossings.size()) << name;
    for (size_t i = 0; i < dense->crossings.size(); ++i)
        ExpectSame(dense->crossings[i], fast->crossings[i], name + " crossing");
}

void ExpectSameDelay(const std::optional<GroupDelayPeak>& dense, const std::optional<GroupDelayPeak>& fast,
                     const std::string& name) {
    ASSERT_EQ(bool(dense), bool(fast)) << name << " GD";
    if (!dense) return;
    ExpectSame(dense->GD_PEAK, fast->GD_PEAK, name + " GD_PEAK");
    ExpectSame(dense->GD_PEAK_F, fast->GD_PEAK_F, name + " GD_PEAK_F");
}

void ExpectSameImpedance(const ImpedanceFeatures& dense, const ImpedanceFeatures& fast, const std::string& name) {
    // Peaks are compared pairwise by position, so the two searches must also list them in the same
    // order.
    ASSERT_EQ(dense.Z_PEAKS.size(), fast.Z_PEAKS.size()) << name << " Z_PEAKS";
    for (size_t i = 0; i < dense.Z_PEAKS.size(); ++i) {
        ExpectSame(dense.Z_PEAKS[i].f, fast.Z_PEAKS[i].f, name + " Z_PEAK f");
        ExpectSame(dense.Z_PEAKS[i].ohm, fast.Z_PEAKS[i].ohm, name + " Z_PEAK ohm");
    }
    ASSERT_EQ(bool(dense.Z_MIN), bool(fast.Z_MIN)) << name << " Z_MIN";
    if (!dense.Z_MIN) return;
    ExpectSame(dense.Z_MIN->f, fast.Z_MIN->f, name + " Z_MIN f");
    ExpectSame(dense.Z_MIN->ohm, fast.Z_MIN->ohm, name + " Z_MIN ohm");
}

void ExpectSameLimits(const std::optional<MaxSplLimits>& dense, const std::optional<MaxSplLimits>& fast,
                      const std::string& name) {
    ASSERT_EQ(bool(dense), bool(fast)) << name << " XMAX";
    if (!dense) return;
    ExpectSame(dense->XMAX, fast->XMAX, name + " XMAX");
    ExpectSame(dense->XMAX_F, fast->XMAX_F, name + " XMAX_F");
    ExpectSame(dense->P_XLIN, fast->P_XLIN, name + " P_XLIN");
    // A yes-or-no result has no tolerance: a design sitting right on the limit could differ here
    // even when its XMAX agrees.
    EXPECT_EQ(dense->XLIN_EXCEEDED, fast->XLIN_EXCEEDED) << name;
}

// Every search of one system, the dense one on the model's curves.
void ExpectSameSearches(const AcousticSystem& s, const std::string& name) {
    const AcousticModel m(s);
    const ModelSearch fast(m);
    // One dense response serves the four comparisons below; the port speeds need a response of
    // their own for each side.
    const BoxResponse dense = ResponseOf(s, false);
    ExpectSameEdge(PassBandEdgeOf(dense), fast.Edge(), name);
    ExpectSameDelay(PeakGroupDelay(dense), fast.GroupDelay(), name);
    ExpectSameImpedance(ImpedanceFeaturesOf(dense), fast.Impedance(), name);
    ExpectSameLimits(MaxSplLimitsOf(dense), fast.MaxSpl(), name);
    for (int side : {kRear, kFront}) {
        const std::string at = name + (side == kRear ? " rear" : " front");
        const std::optional<PortSpeedPeak> vp = fast.PortSpeed(side);
        // The search must return a value exactly where the model has a port. A mismatch leaves the
        // whole function, so the radiator check and any side still to come are skipped.
        ASSERT_EQ(m.HasPort(side), bool(vp)) << at;
        if (vp) {
            const std::optional<PortSpeedPeak> d = PeakPortSpeed(ResponseOf(s, true, side));
            ASSERT_TRUE(d) << at;
            ExpectSame(d->VP_MAX, vp->VP_MAX, at + " VP_MAX");
            ExpectSame(d->VP_MAX_F, vp->VP_MAX_F, at + " VP_MAX_F");
        }
        const std::optional<CurvePoint> xp = fast.RadiatorExcursion(side);
        ASSERT_EQ(m.HasRadiator(side), bool(xp)) << at;
        if (xp) {
            // The dense side is built here straight from the model's radiator excursion and
            // scanned from the system's FLM up to kAnalysisTop. The lambda refers to m and side,
            // so it must not outlive this pass of the loop.
            const Curve x = [&](double f) { return m.At(f).radiator_excursion_mm[size_t(side)]; };
            const CurvePoint d = HighestPoint(x, s.FLM, kAnalysisTop);
            ExpectSame(d.value, xp->value, at + " XPR_MAX");
            ExpectSame(d.f, xp->f, at + " XPR_MAX_F");
        }
    }
}

// The filled box is derived from the empty one: FC 55 and QTC 0.8 give FCF 49.5 and QTCF 0.752. An
// empty le means no inductance was given, which is a different case from a value of 0.
ClosedBoxValues Closed(double fc, double q, std::optional<double> le) {
    ClosedBoxValues v;
    v.FC = fc, v.QTC = q, v.FCF = fc * 0.9, v.QTCF = q * 0.94, v.QMC = 7, v.QMCF = 4.5;
    v.RE = 5.8, v.RA = 0.3, v.BL = 9.1, v.MSKG = 0.031, v.PMAX = 150, v.FLM = 25, v.SPLA = 88;
    v.rated.XLIN = 6;
    v.rated.LE = le;
    return v;
}

// The fields are set one by one and not reconciled: QMS 4.2 and QES 0.42 in parallel give 0.3818,
// not exactly the QT of 0.38, and the same DT and LT go with every VB and FB.
VentedBoxValues Vented(double vb, double fb, double ql, std::optional<double> le) {
    VentedBoxValues v;
    v.FS = 28, v.QT = 0.38, v.QMS = 4.2, v.QES = 0.42, v.QL = ql, v.VB = vb, v.VAS = 110, v.FB = fb;
    v.DT = 75, v.LT = 120, v.SD = 0.034, v.RE = 6.1, v.RA = 0.2, v.BL = 8.3, v.MSKG = 0.024;
    v.PMAX = 100, v.FLM = 20, v.SPLA = 89;
    v.rated.XLIN = 5;
    v.rated.LE = le;
    return v;
}

BoxProject Project() { return testing::WooferProject(1.2e-3, 100, 20, 7); }
PortGeometry Port(double dt) { return testing::RoundPort(dt); }

PassiveRadiator Radiator(double fp, double qmp, double added) {
    PassiveRadiator r;
    r.SP = 0.05, r.MMP = 120, r.FP = fp, r.QMP = qmp, r.added = added;
    return r;
}

// Seven Qs, three FCs, LE absent or given, and both fillings make 84 systems. The filling moves
// some across a threshold: QTC 0.58 has 1 / Q^2 = 2.97, below 3, but filled it is 0.545 and 3.36,
// above 3.
TEST(ModelSearch, ClosedBoxesGiveTheDenseScansKeys) {
    // Peaked and overdamped, below and above the group delay's peak
    // (1 / Q^2 < 3) and the excursion's (Q > 0.707), with and without LE.
    for (double q : {0.5, 0.58, 0.65, 0.707, 0.8, 1.1, 1.6})
        for (double fc : {28.0, 55.0, 120.0})
            for (std::optional<double> le : {std::optional<double>{}, std::optional<double>{0.9}}) {
                const ClosedBoxValues v = Closed(fc, q, le);
                for (Absorbent which : {Absorbent::Without, Absorbent::With}) {
                    // The label carries the empty box's FC and QTC even for a filled one, so "FC
                    // 55 QTC 0.8 filled" is really the box at 49.5 Hz and 0.752.
                    const std::string name = "closed FC " + std::to_string(fc) + " QTC " + std::to_string(q) +
                                             (le ? " LE" : "") + (which == Absorbent::With ? " filled" : "");
                    const AcousticSystem s = ClosedBoxSystem(v, which);
                    ExpectSameSearches(s, name);
                    // The closed forms (without LE) or the search (with it).
                    const BoxResponse dense = ResponseOf(s, false);
                    // This takes the box values rather than the system, so it is a second route to
                    // the same keys, held to the same dense response.
                    const ClosedBoxBox box = ClosedBoxSearches(v, which);
                    ExpectSameEdge(PassBandEdgeOf(dense), box.edge, name + " as analysed");
                    ExpectSameDelay(PeakGroupDelay(dense), box.group_delay, name + " as analysed");
                    ExpectSameImpedance(ImpedanceFeaturesOf(dense), box.impedance, name + " as analysed");
                    ExpectSameLimits(MaxSplLimitsOf(dense), box.max_spl, name + " as analysed");
                }
            }
}

// Three volumes, tunings and leakage Qs, with and without LE, make 54 systems. VAS / VB runs from
// 3.67 down to 0.44 and FB / FS from 0.79 to 1.61, so the tuning falls on both sides of the
// driver's resonance.
TEST(ModelSearch, VentedBoxesGiveTheDenseScansKeys) {
    for (double vb : {30.0, 90.0, 250.0})
        for (double fb : {22.0, 31.0, 45.0})
            for (double ql : {3.0, 7.0, 20.0})
                for (std::optional<double> le : {std::optional<double>{}, std::optional<double>{1.5}})
                    ExpectSameSearches(VentedBoxSystem(Vented(vb, fb, ql, le)),
                                       "vented VB " + std::to_string(vb) + " FB " + std::to_string(fb) + " QL " +
                                           std::to_string(ql) + (le ? " LE" : ""));
}

// A band-pass's peak and its -3 dB edges by the dense scan.
BandPassKeys DenseBandPassKeys(const AcousticModel& m) {
    const Curve level = [&](double f) { return m.LevelDb(f); };
    const CurvePoint peak = HighestPoint(level, kImpedanceFrom, kImpedanceTo);
    // An edge stays 0 when no crossing is found on its side of the peak.
    BandPassKeys k{peak.value, peak.f, 0, 0};
    // Relies on the crossings coming in rising frequency: the last rising one below the peak and
    // the first falling one above it are kept, which are the nearest on each side. With rises at
    // 30 and 75, falls at 60 and 110 and the peak at 85, the edges are 75 and 110.
    for (const LevelCrossing& c : Crossings(level, peak.value - 3, kImpedanceFrom, kImpedanceTo)) {
        if (c.rising && c.f < peak.f) k.F3_LOW = c.f;
        if (!c.rising && c.f > peak.f && k.F3_HIGH == 0) k.F3_HIGH = c.f;
    }
    return k;
}

void ExpectSameBandPassKeys(const AcousticSystem& s, const std::string& name) {
    const AcousticModel m(s);
    const std::optional<BandPassKeys> fast = BandPassKeysOf(m);
    // Checked before the dereferences below; a band-pass for which the search finds no keys is a
    // failure here, not an agreement.
    ASSERT_TRUE(fast) << name;
    const BandPassKeys dense = DenseBandPassKeys(m);
    ExpectSame(dense.GAIN_DB, fast->GAIN_DB, name + " GAIN_DB");
    ExpectSame(dense.PEAK_F, fast->PEAK_F, name + " PEAK_F");
    ExpectSame(dense.F3_LOW, fast->F3_LOW, name + " F3_LOW");
    ExpectSame(dense.F3_HIGH, fast->F3_HIGH, name + " F3_HIGH");
}

TEST(ModelSearch, BandPassesAndRadiatorsGiveTheDenseScansKeys) {
    const BoxProject p = Project();
    struct Four { double vr, vf, fb; };
    for (const Four c : {Four{30, 20, 60}, Four{60, 40, 45}, Four{15, 35, 90}, Four{100, 25, 70}}) {
        // The result is dereferenced unchecked, so a design added to the list must be one the
        // builder accepts.
        const AcousticSystem s = *BandPass4System(p, c.vr, c.vf, c.fb, Port(80), 7);
        const std::string name = "band-pass 4 VR " + std::to_string(c.vr) + " VF " + std::to_string(c.vf);
        ExpectSameSearches(s, name);
        ExpectSameBandPassKeys(s, name);
    }
    struct Six { double vr, fbr, vf, fbf; };
    for (const Six c : {Six{60, 35, 30, 80}, Six{40, 28, 25, 60}, Six{90, 40, 50, 110}}) {
        const AcousticSystem s = *BandPass6System(p, c.vr, c.fbr, c.vf, c.fbf, Port(80), Port(90), 7);
        // The label gives only the two tunings, so each new case needs its own pair to be told
        // apart in a failure.
        const std::string name = "band-pass 6 FBR " + std::to_string(c.fbr) + " FBF " + std::to_string(c.fbf);
        ExpectSameSearches(s, name);
        ExpectSameBandPassKeys(s, name);
    }
    struct Passive { double vb, fp, qmp, added; };
    // These boxes get the general searches only, without the band-pass keys. The cases run from no
    // added mass to 150, more than the radiator's own MMP of 120.
    for (const Passive c : {Passive{40, 18, 5, 0}, Passive{25, 22, 10, 60}, Passive{80, 15, 3, 150}})
        ExpectSameSearches(*RadiatorSystem(p, c.vb, Radiator(c.fp, c.qmp, c.added), 7),
                           "radiator VB " + std::to_string(c.vb) + " FP " + std::to_string(c.fp));
}

}  // namespace
}  // namespace tvk
