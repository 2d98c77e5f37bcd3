// Every analysis of one design of each box type, as the acoustic model
// gives their curves: the closed box (both boxes, without and with
// absorbent), the vented box, the band-passes of the 4th and the 6th order
// and the passive-radiator box.  A design's every key in a few
// microseconds keeps a JSON range of designs near the cost of its text.
#include <benchmark/benchmark.h>

#include "domain/closed_box_analyses.h"
#include "domain/driver_array.h"
#include "domain/model_analyses.h"
#include "domain/vented_box_analyses.h"
#include "tests/support/model_fixtures.h"

namespace tvk {
namespace {

void ClosedDesign(benchmark::State& state) {
    ClosedBoxValues v;
    v.FC = 55, v.QTC = 0.8, v.FCF = 50, v.QTCF = 0.75, v.QMC = 7, v.QMCF = 4.5;
    v.RE = 5.8, v.BL = 9.1, v.MSKG = 0.031, v.PMAX = 150, v.FLM = 25, v.SPLA = 88;
    v.rated.XLIN = 6;
    if (state.range(0)) v.rated.LE = 0.9;
    for (auto _ : state) benchmark::DoNotOptimize(AnalyseClosedBox(v));
}
BENCHMARK(ClosedDesign)->ArgName("LE")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void VentedDesign(benchmark::State& state) {
    VentedBoxValues v;
    v.FS = 28, v.QT = 0.38, v.QMS = 4.2, v.QES = 0.42, v.QL = 7, v.VB = 90, v.VAS = 110, v.FB = 31;
    v.DT = 75, v.LT = 120, v.SD = 0.034, v.RE = 6.1, v.BL = 8.3, v.MSKG = 0.024, v.PMAX = 100, v.FLM = 20, v.SPLA = 89;
    v.rated.XLIN = 5;
    if (state.range(0)) v.rated.LE = 1.5;
    for (auto _ : state) benchmark::DoNotOptimize(AnalyseVentedBox(v));
}
BENCHMARK(VentedDesign)->ArgName("LE")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BoxProject Project() { return testing::WooferProject(1.2e-3, 100, 20, 7); }
PortGeometry Port(double dt) { return testing::RoundPort(dt); }

// The model built and every analysis of it, its own keys with them, as a
// range of designs runs them.
void AnalyseSystem(benchmark::State& state, const AcousticSystem& s) {
    for (auto _ : state) {
        const AcousticModel m(s);
        const ModelSearch search(m);
        benchmark::DoNotOptimize(AnalyseModel(search));
        if (m.HasRadiator(kRear))
            benchmark::DoNotOptimize(RadiatorKeysOf(search));
        else
            benchmark::DoNotOptimize(BandPassKeysOf(search));
    }
}

void BandPass4Design(benchmark::State& state) { AnalyseSystem(state, *BandPass4System(Project(), 40, 25, 55, Port(80), 7)); }
BENCHMARK(BandPass4Design)->Unit(benchmark::kMicrosecond);

void BandPass6Design(benchmark::State& state) {
    AnalyseSystem(state, *BandPass6System(Project(), 60, 35, 30, 80, Port(80), Port(90), 7));
}
BENCHMARK(BandPass6Design)->Unit(benchmark::kMicrosecond);

void RadiatorDesign(benchmark::State& state) {
    PassiveRadiator r;
    r.SP = 0.05, r.MMP = 120, r.FP = 18, r.QMP = 6, r.added = 60;
    AcousticSystem s = *RadiatorSystem(Project(), 40, r, 7);
    s.XLIN_PR = 12;
    AnalyseSystem(state, s);
}
BENCHMARK(RadiatorDesign)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tvk

BENCHMARK_MAIN();
