// Each input of the signal before the driver read from its text form, and
// written back in the form it is read from:
//   butterworth:2:20       the high-pass TYPE:ORDER:HZ
//   45:0.9:25:0.707        the Linkwitz transform F0:Q0:FP:QP
//   60:2:-3                a parametric equaliser HZ:Q:DB
//   30:10                  the room's gain HZ:DB
//   20                     the amplifier's voltage V
// A text that is not of the form, a number out of its rule's range or an
// unknown type is refused, naming the option (design/chain_rules.h).  The
// text written reads back to the same value.
#pragma once
#include <string>
#include <string_view>

#include "core/result.h"
#include "design/refusal.h"
#include "domain/amplifier_drive.h"
#include "domain/equaliser_sections.h"
#include "domain/high_pass_filter.h"
#include "domain/room_gain.h"

namespace tvk {

[[nodiscard]] Result<HighPassFilter, Refusal> ReadHighPass(std::string_view text);
[[nodiscard]] Result<LinkwitzTransform, Refusal> ReadLinkwitz(std::string_view text);
[[nodiscard]] Result<ParametricEq, Refusal> ReadEqualiser(std::string_view text);
[[nodiscard]] Result<RoomGain, Refusal> ReadRoom(std::string_view text);
[[nodiscard]] Result<AmplifierDrive, Refusal> ReadVolts(std::string_view text);

[[nodiscard]] std::string TextOf(const HighPassFilter& filter);
[[nodiscard]] std::string TextOf(const LinkwitzTransform& transform);
[[nodiscard]] std::string TextOf(const ParametricEq& eq);
[[nodiscard]] std::string TextOf(const RoomGain& room);
[[nodiscard]] std::string TextOf(const AmplifierDrive& drive);

}  // namespace tvk
