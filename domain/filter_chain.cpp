/*
 * Builds the cascade from whichever filters are present; the room gain stays outside it.
 */
#include "domain/filter_chain.h"

namespace tvk {

std::vector<AnalogSection> InputSections(const FilterChain& chain) {
    std::vector<AnalogSection> sections;
    // This assignment replaces the whole vector, so it must precede the push_back calls.
    if (chain.high_pass) sections = HighPassSections(*chain.high_pass);
    if (chain.linkwitz) sections.push_back(LinkwitzSection(*chain.linkwitz));
    for (const ParametricEq& eq : chain.equalisers) sections.push_back(PeakingSection(eq));
    return sections;
}

double RoomGainDb(const FilterChain& chain, double f) { return chain.room ? RoomGainDb(*chain.room, f) : 0; }

}  // namespace tvk
