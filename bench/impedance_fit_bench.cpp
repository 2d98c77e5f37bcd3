// One fit of a measured impedance curve of 2,000 points in the band around
// the resonance, with the LR-2 coil (the slower of the two models).
#include <benchmark/benchmark.h>

#include "domain/impedance_fit.h"
#include "tests/fit/synthetic_curves.h"

namespace {

void BM_FitOf2000Points(benchmark::State& state) {
    const tvk::test::KnownDriver d;
    // FS/4 to 10 FS in 2,000 points.
    tvk::ImpedanceCurve dense;
    const double step = std::pow(40.0, 1.0 / 1999);
    tvk::test::FixedNoise noise(9);
    for (double f = d.FS / 4; dense.size() < 2000; f *= step) {
        const std::complex<double> z = tvk::DriverImpedance(d.Values(), tvk::CoilModel::SemiInductance, f);
        dense.push_back({f, std::abs(z) * (1 + 0.01 * noise.Normal()), std::arg(z) * 180 / M_PI + noise.Normal()});
    }
    const tvk::ImpedanceFitRequest request{tvk::CoilModel::SemiInductance, std::nullopt,
                                           tvk::FrequencyBand{d.FS / 4 * 0.999, d.FS * 10 * 1.001}};
    for (auto _ : state) {
        tvk::Result<tvk::ImpedanceFit> fit = tvk::FitImpedance(dense, request);
        if (!fit || fit->points != 2000) state.SkipWithError("no fit of 2000 points");
        benchmark::DoNotOptimize(fit);
    }
}
BENCHMARK(BM_FitOf2000Points)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
