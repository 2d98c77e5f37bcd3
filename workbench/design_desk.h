// The designs a page asks for: the closed and reflex boxes, their curves,
// their saved inputs and their graphs, and kept designs overlaid, each made
// in memory by the design commands' own code for the same inputs, so that
// every body is the command's bytes and no file is written for an answer.
#pragma once
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "service/design_driver.h"
#include "workbench/archive_cache.h"

namespace tvk::workbench {

// A design's inputs: the command's option names without their dashes
// ("code", "pmax", "align", ...), each with its text as given.
using DesignInputs = std::vector<std::pair<std::string, std::string>>;

enum class DesignKind { Closed, Reflex };

// The most designs of a range answered at once: a range beyond is refused
// (TooLarge) with its count, rather than answered with a body of tens of
// megabytes.
constexpr long kMostRangeSteps = 2000;

class DesignDesk {
public:
    DesignDesk(std::string archive, int lock_wait_ms);

    // The part of the design of `inputs`; a range's rows are worked out on
    // the caller's thread.  "graph" is taken for a plot only.
    service::ServiceResult<std::string> Design(DesignKind kind, const DesignInputs& inputs, service::DesignPart part) const;

    // The designs as --save writes them (their texts, in the legend's
    // order) made again and drawn in one SVG; `plot_inputs` are "graph",
    // "from" and "to".  A design made again for a driver changed since is
    // drawn, and told on `notices`.  A design without the graph's quantity
    // (a closed box's port air speed) is left out while another has it,
    // its place (from 0) in `not_drawn`.
    service::ServiceResult<std::string> Overlay(const std::vector<std::string>& designs,
                                                const DesignInputs& plot_inputs, std::ostream& notices,
                                                std::vector<size_t>& not_drawn) const;

private:
    std::string archive_;
    int lock_wait_ms_;
    ArchiveCache drivers_;  // the archive as last read, for every design
};

}  // namespace tvk::workbench
