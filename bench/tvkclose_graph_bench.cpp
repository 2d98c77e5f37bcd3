// The closed-box designer's option 2 as the program runs it: the graph of
// the worked example drawn (open, two curves, capture with its PNG copy),
// shown on the terminal in each way the terminal can show it, left with a
// key, and the text screen with the results drawn again.  The whole path
// should take well under 50 ms of processor time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/devices/device_factory.h"
#include "platform/devices/terminal_session.h"
#include "programs/tvkclose/closed_box_design.h"
#include "programs/tvkclose/closed_box_graph.h"
#include "tests/support/memory/test_platform.h"

namespace tvk {
namespace {

// An 80x25 terminal that swallows what it is sent.
class NullSession : public TerminalSession {
public:
    int Lines() const override { return 25; }
    int Columns() const override { return 80; }
    void CellPixels(int& w, int& h) const override { w = 10, h = 20; }
    void WriteRaw(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
    void SetPictureMode(std::function<void()>) override {}
};

// The worked example: SPLA 93.28 dB, both resonances at 80 Hz.
void SetWorkedExample(ClosedBox& b) {
    b.SPLA = 93.284f;
    b.FC = b.FCF = 80;
    b.F = {80, 80};
    b.Q = {1.0097f, 0.8062f};
}

void BM_Option2(benchmark::State& state, const char* kind) {
    TestPlatform t;
    NullSession session;
    Settings settings;
    settings.graphics = kind;
    const std::string png = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/TVKCLOSE-BENCH.PNG";
    auto graphics = MakeTerminalGraphics(session, settings, png);
    Platform p{t.console, t.keyboard, *graphics, t.printer, t.archive, t.start, settings};
    auto w = std::make_unique<ClosedBoxDesign>(p);
    SetWorkedExample(w->box);
    for (auto _ : state) {
        t.keyboard.Add(Char('x'));  // the key that leaves the graph
        DrawClosedBoxGraph(*w);
        FinishGraphDisplay(*w);
        benchmark::DoNotOptimize(w->store.bytes.data());
    }
    std::remove(png.c_str());
}
BENCHMARK_CAPTURE(BM_Option2, symbols, "symbols")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Option2, sixel, "sixel")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Option2, kitty, "kitty")->Unit(benchmark::kMillisecond);

// Drawing alone, on the in-memory graphics screen.
void BM_DrawClosedBoxGraph(benchmark::State& state) {
    TestPlatform t;
    auto w = std::make_unique<ClosedBoxDesign>(t.platform);
    SetWorkedExample(w->box);
    for (auto _ : state) {
        DrawClosedBoxGraph(*w);
        w->plot.Abandon();
        t.graphics.kept.clear();
        benchmark::DoNotOptimize(w->store.bytes.data());
    }
}
BENCHMARK(BM_DrawClosedBoxGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tvk

BENCHMARK_MAIN();
