// The inputs of each design request, one table a request: the name (the
// command's option without its dashes, a page's field, a saved design's
// key), what kind of text it takes, the rule that bounds it, its default,
// its unit and its help.  The command registers its options from it, the
// workbench reads its bodies and addresses by it and serves it to the
// pages for their hints, and a saved design keeps the inputs it marks.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "design/input_rules.h"

namespace tvk::service {

enum class OptionType {
    Number,         // a number as the archive reads one
    NumberOrRange,  // a number, or FROM:TO:STEP (one design a step)
    Choice,         // one of a few words
    Proportion,     // H:W:D
    Flag,           // given or not, no text
    Form,           // a text of its form's pattern: TYPE:ORDER:HZ, WxH
};

// Where an input is taken, beyond the command itself.
enum OptionUse : unsigned {
    kPage = 1,   // a page's design (a body or an address)
    kSaved = 2,  // kept by --save and made again by tarvek plot
    kGraph = 4,  // the graph's, not the design's (a plot's address)
    kRepeats = 8,  // may be given more than once, each one kept
};

// Which part of a design an input belongs to, as a page gathers its
// fields: the box itself, the analyses beyond it, the drivers and ports,
// the signal chain, the graph.
enum class OptionGroup { Box, Analyses, Build, Chain, Graph };

struct DesignOption {
    std::string_view name;          // "pmax"
    OptionType type;
    const InputRule* rule;          // the bounds it is checked by, or none
    std::string_view default_text;  // "" for none
    std::string_view unit;          // "W", "Hz", "" for none
    std::string_view help;          // the command's help, which the page's hint shortens
    std::string_view type_name;     // the command's placeholder: "W", "HZ|RANGE"
    unsigned uses;
    OptionGroup group = OptionGroup::Box;
};

// Each request's whole table: its own rows, then those of the box's build
// (the drivers; the ports for a reflex box) and of the signal chain, made
// from their forms (design/box_inputs.h, design/chain_rules.h).
std::span<const DesignOption> ClosedDesignOptions();
std::span<const DesignOption> ReflexDesignOptions();
std::span<const DesignOption> BandPassDesignOptions();
std::span<const DesignOption> RadiatorDesignOptions();
// The request's own rows alone.
std::span<const DesignOption> ClosedOwnOptions();
std::span<const DesignOption> ReflexOwnOptions();
std::span<const DesignOption> BandPassOwnOptions();
std::span<const DesignOption> RadiatorOwnOptions();
// The graph and its frequency range, which every plot takes.
std::span<const DesignOption> GraphOptions();

// The option of the table by its name, or none.
const DesignOption* OptionNamed(std::span<const DesignOption> table, std::string_view name);

// The tables and the graph kinds as the pages read them:
// {"closed": [{"name", "type", "form", "group", "default", "unit", "help", "range"}, ...],
//  "reflex": [...], "bandpass": [...], "radiator": [...], "graph": [...],
//  "graphs": [{"name", "label", "boxes": ["closed", ...]}],
//  "results": [{"name", "unit", "words", "boxes": ["closed", ...], "when"}, ...] (service/result_labels.h)};
// "group" one of "box", "analyses", "build", "chain", "graph".
std::string DesignOptionsJson();

}  // namespace tvk::service
