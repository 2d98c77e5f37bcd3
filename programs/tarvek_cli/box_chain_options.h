// What the design commands share of the box's build and the signal
// chain: their options registered from the design's option table, the
// amplifier's drive read from --pmax or --volts, the build and chain told
// in the listing, the JSON and the graphs, and the values the model adds.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "design/build_chain.h"
#include "design/chain_analyses.h"
#include "service/design_driver.h"
#include "service/design_options.h"
#include "service/result_labels.h"
#include "service/result_text.h"

namespace CLI {
class App;
}

namespace tvk::cli {

// Registers every option of `table` that is the build's or the chain's,
// each given into `texts` as typed (--peq as often as it is given).
void AddBuildChainOptions(CLI::App* sub, std::span<const service::DesignOption> table, BuildChainTexts& texts);

// The build and the chain read; Refused naming the option.  A box without
// ports (`portless` its name, "a closed box"; "" for a box with ports)
// takes no port option.
service::DesignFault ReadBuildChainOf(const BuildChainTexts& texts, std::string_view portless, BuildChain& bc);

// The drive of --pmax (its text, "" when not given) or --volts, and the
// power into 8 ohm the panel is designed for: BadInput when neither is
// given or --pmax is not a number, Refused when both are.
service::DesignFault ReadDrive(const std::string& pmax, const SignalChain& chain, AmplifierDrive& drive, float& PMAX);

// "--drivers 2 --wiring series --highpass butterworth:4:25": the build
// and the chain as given, for the listing and the graphs; "" for none.
std::string BuildChainLabel(const BuildChain& bc);

// The values the model adds, in their order, for the designer `box` (a
// reflex box's ports as built among them), then the build and the chain
// as given (JSON).
std::vector<service::NamedValue> ChainValues(const ChainExtras& e, const BuildChain& bc, service::ResultBox box);

// The warnings of the extras (a port's pipe resonance in the bass) on
// `err`, after "tarvek COMMAND: ".
void TellChainWarnings(std::ostream& err, std::string_view command, const ChainExtras& e, double FB);

// Whether a value of the listing is the build's or the chain's JSON,
// which the listing tells in words (BuildChainLabel).
bool IsBuildChainMember(const service::NamedValue& v);

// The listing of the values after the panel's: the build's and the
// chain's JSON left out, told in words on a line of their own.
std::string BeyondListing(const BuildChain& bc, const service::ResultSet& beyond);

}  // namespace tvk::cli
