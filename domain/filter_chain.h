// The signal before the driver, as the acoustic model takes it: the
// protective high-pass, the Linkwitz transform and the equalisers, each
// optional, act on the model's input as one cascade of analog sections,
// so every curve that follows the cone follows them; the room's gain acts
// on the level alone.
#pragma once
#include <optional>
#include <vector>

#include "domain/analog_sections.h"
#include "domain/equaliser_sections.h"
#include "domain/high_pass_filter.h"
#include "domain/room_gain.h"

namespace tvk {

struct FilterChain {
    std::optional<HighPassFilter> high_pass;
    std::optional<LinkwitzTransform> linkwitz;
    std::vector<ParametricEq> equalisers;  // in the order given
    std::optional<RoomGain> room;

    [[nodiscard]] bool empty() const { return !high_pass && !linkwitz && equalisers.empty() && !room; }
};

// The cascade on the model's input: the high-pass's sections, the
// transform's, then each equaliser's; none for a chain without filters.
[[nodiscard]] std::vector<AnalogSection> InputSections(const FilterChain& chain);

// The room's gain at f, dB; 0 without a room.
[[nodiscard]] double RoomGainDb(const FilterChain& chain, double f);

}  // namespace tvk
