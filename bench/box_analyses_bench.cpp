// Every analysis of one closed and one vented design, as the acoustic
// model now gives their curves.
#include <benchmark/benchmark.h>

#include "domain/closed_box_analyses.h"
#include "domain/vented_box_analyses.h"

namespace tvk {
namespace {

void ClosedDesign(benchmark::State& state) {
    ClosedBoxValues v;
    v.FC = 55, v.QTC = 0.8, v.FCF = 50, v.QTCF = 0.75, v.QMC = 7, v.QMCF = 4.5;
    v.RE = 5.8, v.BL = 9.1, v.MSKG = 0.031, v.PMAX = 150, v.FLM = 25, v.SPLA = 88;
    v.rated.XLIN = 6;
    for (auto _ : state) benchmark::DoNotOptimize(AnalyseClosedBox(v));
}
BENCHMARK(ClosedDesign)->Unit(benchmark::kMicrosecond);

void VentedDesign(benchmark::State& state) {
    VentedBoxValues v;
    v.FS = 28, v.QT = 0.38, v.QMS = 4.2, v.QES = 0.42, v.QL = 7, v.VB = 90, v.VAS = 110, v.FB = 31;
    v.DT = 75, v.LT = 120, v.SD = 0.034, v.RE = 6.1, v.BL = 8.3, v.MSKG = 0.024, v.PMAX = 100, v.FLM = 20, v.SPLA = 89;
    v.rated.XLIN = 5;
    for (auto _ : state) benchmark::DoNotOptimize(AnalyseVentedBox(v));
}
BENCHMARK(VentedDesign)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tvk

BENCHMARK_MAIN();
