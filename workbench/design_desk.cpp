#include "workbench/design_desk.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "archive/whole_archive.h"
#include "programs/tarvek_cli/closed_command.h"
#include "programs/tarvek_cli/plot_command.h"
#include "programs/tarvek_cli/reflex_command.h"

namespace tvk::workbench {

namespace {

using service::ServiceError;
using service::ServiceErrorKind;
using service::ServiceResult;

// The options a page may give a design, by name: every option of the
// command but those naming files and the output form, which the workbench
// chooses.
template <typename Options>
struct Field {
    const char* name;
    std::string Options::*text = nullptr;
    std::string service::AnalysisOptions::*analysis = nullptr;
};

#define TVK_ANALYSIS_FIELDS(Options)                                                                      \
    Field<Options>{"from", &Options::from}, Field<Options>{"to", &Options::to},                            \
        Field<Options>{"xlin", nullptr, &service::AnalysisOptions::xlin},                                      \
        Field<Options>{"pe", nullptr, &service::AnalysisOptions::pe},                                          \
        Field<Options>{"le", nullptr, &service::AnalysisOptions::le},                                          \
        Field<Options>{"wall", nullptr, &service::AnalysisOptions::wall},                                      \
        Field<Options>{"ratio", nullptr, &service::AnalysisOptions::ratio},                                    \
        Field<Options>{"driver-volume", nullptr, &service::AnalysisOptions::driver_volume}

const Field<cli::ClosedOptions> kClosedFields[] = {
    {"pmax", &cli::ClosedOptions::pmax}, {"flm", &cli::ClosedOptions::flm}, {"fc", &cli::ClosedOptions::fc},
    {"vb", &cli::ClosedOptions::vb},     {"ra", &cli::ClosedOptions::ra},   TVK_ANALYSIS_FIELDS(cli::ClosedOptions),
};
const Field<cli::ReflexOptions> kReflexFields[] = {
    {"pmax", &cli::ReflexOptions::pmax}, {"flm", &cli::ReflexOptions::flm},  {"ra", &cli::ReflexOptions::ra},
    {"align", &cli::ReflexOptions::align}, {"ql", &cli::ReflexOptions::ql}, {"vb", &cli::ReflexOptions::vb},
    {"fb", &cli::ReflexOptions::fb},     {"dt", &cli::ReflexOptions::dt},    TVK_ANALYSIS_FIELDS(cli::ReflexOptions),
};
#undef TVK_ANALYSIS_FIELDS

ServiceError Unknown(const std::string& name) {
    return {ServiceErrorKind::BadInput, name, "unknown input \"" + name + "\""};
}

// A driver's code as a page gives it: digits naming a record of the archive.
std::optional<int> CodeOf(const std::string& text) {
    int code = 0;
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || text.size() > 3 || std::from_chars(text.data(), text.data() + text.size(), code).ec != std::errc() ||
        code < 1 || code > kArchiveRecords)
        return std::nullopt;
    return code;
}

// The options of `inputs`; BadInput for a name the design does not take.
template <typename Options, size_t N>
std::optional<ServiceError> Fill(const Field<Options> (&fields)[N], const DesignInputs& inputs, bool plot,
                                 Options& o) {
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
        const auto f = std::find_if(std::begin(fields), std::end(fields), [&](const auto& field) { return name == field.name; });
        if (f == std::end(fields)) return Unknown(name);
        (f->text ? o.*(f->text) : o.analysis.*(f->analysis)) = text;
    }
    const std::optional<int> number = CodeOf(code.value_or(""));
    if (!number) return ServiceError{ServiceErrorKind::BadInput, "code", "not a driver code (1 to 999)"};
    o.code = *number;
    return std::nullopt;
}

// A refusal that names its input only in its words ("--fc: the box
// resonance must be above ..."), as one design of a range tells it, with
// the input named apart, so that a page shows it at its field.
ServiceError InputNamedApart(ServiceError e) {
    if (!e.input.empty() || !e.reason.starts_with("--")) return e;
    const size_t colon = e.reason.find(": ");
    const std::string name = e.reason.substr(2, colon == std::string::npos ? 0 : colon - 2);
    const bool option = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '-';
    });
    if (!option) return e;
    e.input = name;
    e.reason.erase(0, colon + 2);
    return e;
}

ServiceResult<std::string> WithInputNamed(ServiceResult<std::string> answer) {
    if (answer) return answer;
    return InputNamedApart(answer.why());
}

// A box set by hand takes VB, FB and QL: the first of them missing, once
// any is given, is named as the input to give (the command's parser tells
// the choice of box as a whole).
std::optional<ServiceError> MissingHandSetInput(const cli::ReflexOptions& o) {
    if (!o.align.empty() || (o.vb.empty() && o.fb.empty() && o.ql.empty())) return std::nullopt;
    const std::pair<const char*, const std::string*> kHandSet[] = {{"vb", &o.vb}, {"fb", &o.fb}, {"ql", &o.ql}};
    for (const auto& [name, text] : kHandSet)
        if (text->empty()) {
            std::string upper = name;
            for (char& c : upper) c = char(c - 'a' + 'A');
            return ServiceError{ServiceErrorKind::BadInput, name, "a box set by hand needs " + upper};
        }
    return std::nullopt;
}

}  // namespace

DesignDesk::DesignDesk(std::string archive, int lock_wait_ms)
    : archive_(std::move(archive)), lock_wait_ms_(lock_wait_ms), drivers_(archive_, lock_wait_ms_) {}

ServiceResult<std::string> DesignDesk::Design(DesignKind kind, const DesignInputs& inputs, service::DesignPart part) const {
    // What a design only tells (a side file not used) is for the command's
    // reader; a page is shown the driver's own notices on its page.
    std::ostringstream notices;
    const bool plot = part == service::DesignPart::Plot;
    if (kind == DesignKind::Closed) {
        cli::ClosedOptions o;
        o.archive = archive_;
        o.lock_wait_ms = lock_wait_ms_;
        o.source = &drivers_;
        o.most_threads = 1;
        if (auto bad = Fill(kClosedFields, inputs, plot, o)) return *bad;
        return WithInputNamed(cli::ClosedAnswer(o, part, kMostRangeSteps, notices));
    }
    cli::ReflexOptions o;
    o.archive = archive_;
    o.lock_wait_ms = lock_wait_ms_;
    o.source = &drivers_;
    if (auto bad = Fill(kReflexFields, inputs, plot, o)) return *bad;
    if (auto missing = MissingHandSetInput(o)) return *missing;
    return WithInputNamed(cli::ReflexAnswer(o, part, notices));
}

ServiceResult<std::string> DesignDesk::Overlay(const std::vector<std::string>& designs, const DesignInputs& plot_inputs,
                                               std::ostream& notices, std::vector<size_t>& not_drawn) const {
    cli::PlotOptions o;
    o.archive = archive_;
    o.lock_wait_ms = lock_wait_ms_;
    o.source = &drivers_;
    for (const auto& [name, text] : plot_inputs) {
        if (name == "graph") o.graph = text;
        else if (name == "from") o.from = text;
        else if (name == "to") o.to = text;
        else return Unknown(name);
    }
    return WithInputNamed(cli::OverlayAnswer(o, designs, notices, &not_drawn));
}

}  // namespace tvk::workbench
