// The one place where the workbench asks the tarvek command's own code for
// its answers, so that every JSON body, row report and plot is the
// command's for the same inputs, byte for byte.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tvk::workbench {

enum class Outcome {
    Done,
    BadInput,  // inputs the command would not take (its exit status 2)
    Missing,   // no such driver, or no archive
    Changed,   // the record is no longer what the page loaded: nothing written
    Refused,   // refused as the command refuses (its exit status 1)
    Failed,    // the archive could not be read or written
};

struct Answer {
    Outcome outcome = Outcome::Failed;
    std::string body;   // what the command writes on standard output
    std::string error;  // what it writes on standard error, English
    std::string tag;    // a driver's record validator, where one is read or written
};

// A design's inputs: the command's option names without their dashes
// ("code", "pmax", "align", ...), each with its text as given.
using DesignInputs = std::vector<std::pair<std::string, std::string>>;

enum class DesignKind { Closed, Reflex };

class CommandBridge {
public:
    CommandBridge(std::string archive, int lock_wait_ms);

    Answer Design(DesignKind kind, const DesignInputs& inputs) const;  // closed|reflex ... --json
    // The --plot SVG as the body; "graph" among the inputs chooses it.
    Answer Plot(DesignKind kind, const DesignInputs& inputs) const;
    // What --curves FILE.json writes for the design, as the body.
    Answer Curves(DesignKind kind, const DesignInputs& inputs) const;
    // What --save DESIGN.json writes for the design, as the body.
    Answer Saved(DesignKind kind, const DesignInputs& inputs) const;
    // tarvek plot over designs as --save wrote them (the texts, in the
    // legend's order), the SVG as the body; `plot_inputs` are "graph",
    // "from" and "to".  A warning of a design made again (its driver
    // changed since) comes in `error` beside a drawn graph.
    Answer Overlay(const std::vector<std::string>& designs, const DesignInputs& plot_inputs) const;


private:
    Answer Run(std::vector<std::string> args) const;
    Answer DesignFile(DesignKind kind, const DesignInputs& inputs, bool plot, const char* option, const char* name,
                      const char* shown_as) const;
    std::string archive_;
    int lock_wait_ms_;
};

}  // namespace tvk::workbench
