// The inputs that say what a box holds beyond one driver and one round
// port, read from their text forms and written back in them, for every
// box type alike:
//   --drivers 2          how many drivers (or isobaric pairs), 1 to 16
//   --wiring series      parallel or series
//   --isobaric           each unit an isobaric pair (a flag, no text)
//   --ports 2            how many identical ports, 1 to 16
//   --slot 200x50        a slot port W x H, mm, in place of --dt
//   --end flanged        flanged (one end flush with a wall, one free),
//                        free (both ends free) or both-flanged
// A text not of its form or out of its rule's range is refused, naming
// the option; the text written reads back to the same value.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"
#include "design/chain_rules.h"
#include "design/refusal.h"
#include "domain/driver_array.h"
#include "domain/port_geometry.h"

namespace tvk {

enum class BoxInput { Drivers, Wiring, Isobaric, Ports, Slot, End };

struct BoxInputForm {
    BoxInput input;
    std::string_view key;      // the name in JSON and in a saved design: "drivers"
    std::string_view option;   // the command's option: "--drivers"
    std::string_view pattern;  // "N", "parallel|series", "WxH"; "" for a flag
    std::string_view example;  // "2", "series", "200x50"
    std::string_view help;     // the command's help
};

[[nodiscard]] std::span<const BoxInputForm> BoxInputForms();
[[nodiscard]] const BoxInputForm& FormOf(BoxInput input);
// The form whose key or option is `name`; none else.
[[nodiscard]] const BoxInputForm* FindBoxInput(std::string_view name);

// The rules of the counts and of the slot's sides, as data.
[[nodiscard]] const NumberRule& DriverCountRule();
[[nodiscard]] const NumberRule& PortCountRule();
[[nodiscard]] const NumberRule& SlotSideRule();

// A slot's cross-section, mm.
struct SlotSize {
    double W = 0, H = 0;
};

[[nodiscard]] Result<int, Refusal> ReadDriverCount(std::string_view text);
[[nodiscard]] Result<Wiring, Refusal> ReadWiring(std::string_view text);
[[nodiscard]] Result<int, Refusal> ReadPortCount(std::string_view text);
[[nodiscard]] Result<SlotSize, Refusal> ReadSlot(std::string_view text);
[[nodiscard]] Result<PortEnds, Refusal> ReadPortEnds(std::string_view text);

[[nodiscard]] std::string_view TextOf(Wiring wiring);
[[nodiscard]] std::string_view TextOf(PortEnds ends);
[[nodiscard]] std::string TextOf(const SlotSize& slot);

// The texts of a box's inputs as typed, "" for one not given (the flag:
// "" or any text for given), and what they make: the drivers as one
// array, the ports' count, shape and ends.  A slot takes the place of the
// round port's diameter, which the caller then leaves at 0.
struct BoxInputTexts {
    std::string drivers, wiring, ports, slot, end;
    bool isobaric = false;
};
struct BoxBuild {
    DriverArray array;
    int ports = 1;
    std::optional<SlotSize> slot;
    PortEnds ends = PortEnds::FlangedAndFree;
};
[[nodiscard]] Result<BoxBuild, Refusal> ReadBoxBuild(const BoxInputTexts& texts);

// The ports of a build with the round port's diameter `dt` (mm, unused
// for a slot) and the physical length `lt` (mm).
[[nodiscard]] PortGeometry PortsOf(const BoxBuild& build, double dt, double lt);

// The build as a JSON object of the inputs given, in the forms' order:
// {"drivers": 2, "wiring": "series", "isobaric": true, "ports": 2,
//  "slot": "200x50", "end": "free"}; the defaults are left out, "{}" for none.
[[nodiscard]] std::string BoxBuildJson(const BoxBuild& build);
// The build as a saved design's options (name without "--", text), the
// defaults left out; the flag with the text "true".
[[nodiscard]] std::vector<std::pair<std::string, std::string>> BoxBuildOptions(const BoxBuild& build);

}  // namespace tvk
