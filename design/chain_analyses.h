// The analyses and curves of a closed or reflex design whose box holds
// more than the panels know (design/build_chain.h): the panels' design
// for the array's equivalent driver, analysed on the acoustic model of
// the array, its real ports and the signal before it.  The panels' values
// stay the procedures'; only what the model gives follows the build and
// the chain.
#pragma once
#include <optional>
#include <vector>

#include "design/build_chain.h"
#include "design/design_analyses.h"
#include "design/reflex_procedure.h"
#include "domain/closed_box.h"
#include "domain/port_geometry.h"

namespace tvk {

// Below this many times FB a port's first pipe resonance colours the
// upper bass the box is meant to play.
inline constexpr double kLowestPortResonanceOverFB = 4;

// What the build and the chain add to a design.
struct ChainDesign {
    const BuildChain* bc = nullptr;
    AmplifierDrive drive;
    float one_RE = 0;   // one driver's RE, ohm: its nominal impedance
    double one_DE = 0;  // one cone's diameter, mm: the baffle it needs
    RatedValues one_rated;
};

// The values beyond the analyses the plain design has.
struct ChainExtras {
    double VOLTS = 0;         // the amplifier's r.m.s. voltage, V
    double SPL_AT_VOLTS = 0;  // the pass band's level at it, dB SPL at 1 m
    std::optional<double> P_REAL;  // W, the most it puts into the box's impedance with RA, FLM to 20 kHz
    // Reflex: the ports as built.
    std::optional<double> LT_MODEL;        // mm, each port's length for FB with its real ends
    std::optional<double> PORT_RESONANCE;  // Hz, its first pipe resonance c / (2 Leff)
    std::optional<bool> PORT_RESONANCE_LOW;  // below kLowestPortResonanceOverFB x FB
};

struct ChainAnalyses {
    DesignAnalyses analyses;
    ChainExtras extras;
};

// The drive's values for a box of the acoustic model whose system has the
// chain on it already: its voltage, the pass band's level at it, and the
// most power it puts into the box.
[[nodiscard]] ChainExtras ModelDriveExtras(const AcousticModel& m, const FilterChain& filters,
                                           const AmplifierDrive& drive);

// The reflex procedure's port for the build: one round port of the
// ports' whole area, mm; none to let the procedure take its default.
// `dt` is each round port's diameter as typed.
[[nodiscard]] std::optional<float> PanelPortDiameter(const BoxBuild& build, std::optional<float> dt);
// The ports as built for the panel's diameter `panel_dt` and length `lt`.
[[nodiscard]] PortGeometry BuiltPorts(const BoxBuild& build, double panel_dt, double lt);

// The closed box `b` the panel designed for the equivalent driver `d`.
[[nodiscard]] ChainAnalyses AnalyseClosedChain(const ClosedBox& b, const Driver& d, const AnalysisInputs& in,
                                               const ChainDesign& x);
// Its two curves, without absorbent and with it, through the chain.
[[nodiscard]] std::vector<DesignBoxCurves> ClosedChainCurves(const ClosedBox& b, const Driver& d,
                                                             const ChainDesign& x, float pi);

[[nodiscard]] ChainAnalyses AnalyseReflexChain(const ReflexResult& r, const Driver& d, const ReflexInputs& project,
                                               const AnalysisInputs& in, const ChainDesign& x);
// The reflex box's curves and the closed box's of the same volume, both
// through the chain.
[[nodiscard]] std::vector<DesignBoxCurves> ReflexChainCurves(const ReflexResult& r, const Driver& d,
                                                             const ReflexInputs& project, const ChainDesign& x,
                                                             float pi);

}  // namespace tvk
