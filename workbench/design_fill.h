// A design's options filled from a page's inputs by the design's option
// table: a name the table does not give a page is refused, each other one
// put where the command's parser puts it, the build's and the chain's
// through their own forms, so that a row added to the table is taken with
// no change here.
#pragma once
#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "design/build_chain.h"
#include "service/design_driver.h"
#include "programs/tarvek_cli/model_design.h"
#include "service/design_options.h"
#include "workbench/design_desk.h"

namespace tvk::workbench {

// An option kept as a text in a member of the design's options.
template <typename Options>
struct TextField {
    const char* name;
    std::string Options::*text;
};

inline constexpr TextField<service::AnalysisOptions> kAnalysisFields[] = {
    {"xlin", &service::AnalysisOptions::xlin},   {"pe", &service::AnalysisOptions::pe},
    {"le", &service::AnalysisOptions::le},       {"wall", &service::AnalysisOptions::wall},
    {"ratio", &service::AnalysisOptions::ratio}, {"driver-volume", &service::AnalysisOptions::driver_volume},
};

template <typename Options, size_t N>
bool PutText(Options& o, const TextField<Options> (&fields)[N], const std::string& name, const std::string& text) {
    const auto f = std::find_if(std::begin(fields), std::end(fields), [&](const auto& field) { return name == field.name; });
    if (f == std::end(fields)) return false;
    o.*(f->text) = text;
    return true;
}

// The build and the chain, which every box's options hold alike.
template <typename Options>
bool PutBuildChain(Options& o, const std::string& name, const std::string& text) {
    return PutBuildChainOption(o.extra, name, text);
}

// Whether `inputs` give `name`.
inline bool Given(const DesignInputs& inputs, std::string_view name) {
    return std::any_of(inputs.begin(), inputs.end(), [&](const auto& input) { return input.first == name; });
}

// A driver's code as a page gives it: digits naming a record of the archive.
std::optional<int> DriverCodeOf(const std::string& text);

// The options of `inputs` by `table`; BadInput for a name the design does
// not take.
template <typename Options, size_t N>
std::optional<service::ServiceError> FillOptions(std::span<const service::DesignOption> table,
                                                 const TextField<Options> (&own)[N], const DesignInputs& inputs,
                                                 bool plot, Options& o) {
    using service::ServiceError;
    using service::ServiceErrorKind;
    // Each input not given at its default, as the command's parser sets it.
    for (const service::DesignOption& row : table)
        if (!row.default_text.empty()) PutText(o, own, std::string(row.name), std::string(row.default_text)) ||
                                           PutText(o.analysis, kAnalysisFields, std::string(row.name),
                                                   std::string(row.default_text));
    std::optional<std::string> code;
    for (const auto& [name, text] : inputs) {
        if (name == "code") {
            code = text;
            continue;
        }
        if (plot && name == "graph") {
            o.analysis.graph = text;
            continue;
        }
        const service::DesignOption* row = service::OptionNamed(table, name);
        if (!row) row = service::OptionNamed(service::GraphOptions(), name);
        if (!row || !(row->uses & service::kPage))
            return ServiceError{ServiceErrorKind::BadInput, name, "unknown input \"" + name + "\""};
        if (!PutText(o, own, name, text) && !PutText(o.analysis, kAnalysisFields, name, text) &&
            !PutBuildChain(o, name, text))
            return ServiceError{ServiceErrorKind::Storage, name, "\"" + name + "\" has no place in the design"};
    }
    const std::optional<int> number = DriverCodeOf(code.value_or(""));
    if (!number) return ServiceError{ServiceErrorKind::BadInput, "code", "not a driver code (1 to 999)"};
    o.code = *number;
    return std::nullopt;
}

}  // namespace tvk::workbench
