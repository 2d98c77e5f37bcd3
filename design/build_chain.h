// What a design holds beyond the 1986 panels' one driver and one round
// port with nothing before it: the box's build (several drivers, real
// ports) and the signal chain (the filters, the room, the amplifier's
// voltage), read from their options alike for every box type, and laid
// on the acoustic model.
//
// The panels' procedures design for the drivers as one equivalent driver:
// the same FS, QTS, QMS and QES, N x VAS and N x SD for N drivers in
// parallel or in series, VAS / 2 and one cone's SD for an isobaric pair,
// with the resistance, force factor and moving mass of the wiring (RE / N,
// BL, N MMS in parallel; N RE, N BL, N MMS in series) and their level at
// 2.83 V.  The model then analyses that array with its coils' inductance,
// its nominal impedance and its drivers' rated power together.
#pragma once
#include <complex>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "design/box_inputs.h"
#include "design/refusal.h"
#include "design/signal_chain.h"
#include "domain/acoustic_model.h"
#include "domain/box_response.h"
#include "domain/driver.h"

namespace tvk {

// The build's and the chain's options as given: "" for one of the build
// not given, the chain's in the order given (name without "--", text).
struct BuildChainTexts {
    BoxInputTexts build;
    std::vector<ChainOption> chain;
};

// Puts an option of a saved design or a page ("drivers", "peq", the flag
// "isobaric" with "true") into the texts; false for a name that is
// neither the build's nor the chain's.
bool PutBuildChainOption(BuildChainTexts& texts, std::string_view name, const std::string& text);

struct BuildChain {
    BoxBuild build;
    SignalChain chain;
    bool given = false;  // an option of the build given, even at its default

    // No option of the build given and nothing before the driver: the
    // design as the panels alone give it.
    [[nodiscard]] bool plain() const;
};

// The texts read, each refused naming its option.
[[nodiscard]] Result<BuildChain, Refusal> ReadBuildChain(const BuildChainTexts& texts);

// The build's options, then the chain's, as read.
[[nodiscard]] std::vector<ChainOption> BuildChainOptions(const BuildChain& bc);
// The options as given, as a saved design keeps them: the build's in
// their forms' order (the flag "true"), then the chain's in the order given.
[[nodiscard]] std::vector<ChainOption> GivenOptions(const BuildChainTexts& texts);

// How many drivers the array holds, an isobaric pair counting two.
[[nodiscard]] int DriversIn(const DriverArray& array);

// The array as one driver for the panels' procedures (in single
// precision, as they compute).
[[nodiscard]] Driver EquivalentDriver(const Driver& one, const DriverArray& array);

// The array's rated data from one driver's: the coils' inductance as
// they are wired, every driver's rated power together (XLIN is a cone's).
[[nodiscard]] RatedValues ArrayRated(const RatedValues& one, const DriverArray& array);

// The array's nominal impedance, the load its rated power goes into, from
// one driver's resistance RE.
[[nodiscard]] double ArrayNominalImpedance(float one_RE, const DriverArray& array);

// The filters' sections on the system's input, and the drive as its PMAX.
void ApplyChain(AcousticSystem& s, const SignalChain& chain, const AmplifierDrive& drive);

// A response through the chain's filters (every curve that follows the
// cone) and with the room's gain on its level alone.  Exact with any
// coil: the sections multiply the drive at the model's input.
[[nodiscard]] BoxResponse ThroughChain(BoxResponse r, const FilterChain& chain);

// The filters' transfer at f Hz, 1 without filters.
[[nodiscard]] std::complex<double> FiltersAt(const FilterChain& chain, double f);

}  // namespace tvk
