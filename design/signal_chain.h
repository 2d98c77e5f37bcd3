// The signal before the driver as a design takes it, with its options: the
// filters (design/chain_inputs.h) and the amplifier's voltage in place of
// its power into 8 ohm.  The chain is kept as typed values and written
// back in the text forms it is read from, so that a design's JSON repeats
// it and a saved design makes it again:
//
//   {"highpass": "butterworth:2:20", "linkwitz": "45:0.9:25:0.707",
//    "peq": ["60:2:-3", "120:4:2"], "room": "30:10", "volts": 20}
//
// and the same chain as a saved design's options, each name without "--":
//   highpass=butterworth:2:20  linkwitz=...  peq=60:2:-3  peq=120:4:2 ...
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"
#include "design/refusal.h"
#include "domain/amplifier_drive.h"
#include "domain/filter_chain.h"

namespace tvk {

struct SignalChain {
    FilterChain filters;
    std::optional<AmplifierDrive> volts;  // --volts, in place of --pmax

    [[nodiscard]] bool empty() const { return filters.empty() && !volts; }
};

using ChainOption = std::pair<std::string, std::string>;  // name without "--", text

// Whether `name` ("peq" or "--peq") is one of the chain's options.
[[nodiscard]] bool IsChainOption(std::string_view name);

// The option `name` with its text added to the chain: refused for a text
// its form does not take, and for a second one of an option that does not
// repeat; the chain unchanged then.
[[nodiscard]] Result<void, Refusal> AddChainOption(SignalChain& chain, std::string_view name, std::string_view text);

// The chain as options, in the signal's order, the equalisers in theirs.
[[nodiscard]] std::vector<ChainOption> ChainOptions(const SignalChain& chain);

// The chain of a saved design's options, the options not the chain's
// left aside.
[[nodiscard]] Result<SignalChain, Refusal> ChainFromOptions(std::span<const ChainOption> options);

// The chain as a JSON object; "{}" for none.
[[nodiscard]] std::string ChainJson(const SignalChain& chain);

// The amplifier's drive of a design: --volts, or the power PMAX into
// 8 ohm; refused when both or neither are given.  The analyses written
// for PMAX take the drive's RatedPowerW.
[[nodiscard]] Result<AmplifierDrive, Refusal> DriveOf(const SignalChain& chain, std::optional<double> pmax);

}  // namespace tvk
