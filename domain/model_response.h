// A model's curves in the form the analyses of domain/box_response.h read
// them: each function of frequency evaluates the one shared model.
#pragma once
#include "domain/acoustic_model.h"
#include "domain/box_response.h"

namespace tvk {

// The response, group delay, cone excursion and impedance of the model,
// and the air speed in the ports of `port_side` (kRear or kFront) when
// `with_port`.
[[nodiscard]] BoxResponse ResponseOf(const AcousticSystem& s, bool with_port, int port_side = kRear);

}  // namespace tvk
