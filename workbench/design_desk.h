// The designs a page asks for: the closed, reflex, band-pass and
// passive-radiator boxes, their curves,
// their saved inputs and their graphs, and kept designs overlaid, each made
// in memory by the design commands' own code for the same inputs, so that
// every body is the command's bytes and no file is written for an answer.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "service/design_driver.h"
#include "workbench/answer_cache.h"
#include "workbench/archive_cache.h"

namespace tvk::workbench {

// A design's inputs: the command's option names without their dashes
// ("code", "pmax", "align", ...), each with its text as given.
using DesignInputs = std::vector<std::pair<std::string, std::string>>;

enum class DesignKind { Closed, Reflex, BandPass, Radiator };

// Every kind, and each one's name in the addresses and the option table:
// "closed", "reflex", "bandpass", "radiator".
constexpr DesignKind kDesignKinds[] = {DesignKind::Closed, DesignKind::Reflex, DesignKind::BandPass,
                                       DesignKind::Radiator};
const char* DesignKindName(DesignKind kind);

// The most designs of a range answered at once: a range beyond is refused
// (TooLarge) with its count, rather than answered with a body of tens of
// megabytes.
constexpr long kMostRangeSteps = 2000;

class DesignDesk {
public:
    DesignDesk(std::string archive, int lock_wait_ms);

    // The part of the design of `inputs`; a range's rows are worked out on
    // the caller's thread.  Every input of the kind's option table that a
    // page gives is taken; "graph" for a plot only.  An answer asked for
    // again, with the archive unchanged, is the one kept.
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

    // The archive's list of drivers as `tarvek drivers --json` writes it,
    // from the copy in memory; none when there is no copy of an archive
    // (the caller reads the file, and tells why it cannot).
    std::optional<std::string> DriverList() const;

    // How many answers are kept now.
    size_t KeptAnswers() const { return answers_.size(); }

private:
    // The answer made anew, its drivers from `source`.
    service::ServiceResult<std::string> Made(DesignKind kind, const DesignInputs& inputs, service::DesignPart part,
                                             const service::DriverSource& source) const;

    std::string archive_;
    int lock_wait_ms_;
    ArchiveCache drivers_;  // the archive as last read, for every design
    mutable AnswerCache answers_;
};

}  // namespace tvk::workbench
