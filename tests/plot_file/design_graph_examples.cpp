// Draws one example of every design graph into a folder, as PNG pictures
// for reading and for the documentation:
//   design_graph_examples FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "tests/plot_file/design_fixture.h"

using namespace tvk;

namespace {

// Asks for the graph over 10 to 1000 Hz and writes it to `file`. A refused request and a failed
// write each print their reason to stderr and return false, and g.value() is read only once g.ok()
// holds.
bool Draw(GraphKind kind, const std::vector<GraphDesign>& designs, const std::string& file) {
    const Result<PlotRequest> g = DesignGraphOf(kind, designs, 10, 1000);
    if (!g.ok()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), g.why().text.c_str());
        return false;
    }
    const Result<void> out = WritePlot(g.value(), file);
    if (!out.ok()) std::fprintf(stderr, "%s\n", out.why().text.c_str());
    return out.ok();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: design_graph_examples FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    // At 30 W, where the example woofer stays near its rated excursion.
    const GraphDesign b4 = ReflexExample(Alignment::B4, 5, 30);
    const GraphDesign c4 = ReflexExample(Alignment::C4, 5, 30);
    bool ok = true;
    // `ok &=` calls Draw whatever came before, where `ok = ok && Draw(...)` would stop at the
    // first failure. One bad picture leaves the rest drawn, and the exit status is still 1.
    ok &= Draw(GraphKind::Level, {ClosedExample()}, dir + "/closed-level.png");
    ok &= Draw(GraphKind::Level, {c4}, dir + "/reflex-level.png");
    ok &= Draw(GraphKind::Excursion, {b4}, dir + "/reflex-excursion.png");
    ok &= Draw(GraphKind::GroupDelay, {b4}, dir + "/reflex-group-delay.png");
    ok &= Draw(GraphKind::Impedance, {b4}, dir + "/reflex-impedance.png");
    ok &= Draw(GraphKind::PortSpeed, {b4}, dir + "/reflex-port-speed.png");
    ok &= Draw(GraphKind::MaxSpl, {b4}, dir + "/reflex-max-spl.png");
    ok &= Draw(GraphKind::Level,
               {ReflexExample(Alignment::QB3, 5), ReflexExample(Alignment::B4, 5), ReflexExample(Alignment::C4, 5),
                ReflexExample(Alignment::B4, 10), ReflexExample(Alignment::B4, 3)},
               dir + "/overlay-level.png");
    std::vector<GraphDesign> closed;
    for (int i = 0; i < 6; ++i) {
        // Resonance and Q both scale with FC / 30, and the volume follows as 50 / ((FC / 30)^2 -
        // 1). FC 50 gives QTC 0.588 and 28.1 l, FC 100 gives 1.177 and 4.9 l. FC must stay above
        // 30, or the divisor is zero or negative.
        ClosedBoxValues v = ClosedExampleValues();
        v.FC = v.FCF = 50 + 10 * i;
        v.QTC = 0.353 * v.FC / 30;
        v.QTCF = v.QTC * 0.85;
        const double alfa = (v.FC / 30) * (v.FC / 30) - 1;
        closed.push_back(ClosedExample(v, 50 / alfa));
        char name[32];
        std::snprintf(name, sizeof name, "FC %d Hz", int(v.FC));
        // Replaces the name ClosedExample built from the rounded volume, so the designs are told
        // apart by resonance.
        closed.back().name = name;
    }
    ok &= Draw(GraphKind::GroupDelay, closed, dir + "/overlay-group-delay.png");
    return ok ? 0 : 1;
}
