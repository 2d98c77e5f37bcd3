#include "workbench/design_desk.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "archive/whole_archive.h"
#include "programs/tarvek_cli/bandpass_command.h"
#include "programs/tarvek_cli/closed_command.h"
#include "programs/tarvek_cli/plot_command.h"
#include "programs/tarvek_cli/radiator_command.h"
#include "programs/tarvek_cli/reflex_command.h"
#include "service/value_range.h"
#include "service/driver_views.h"
#include "workbench/design_fill.h"

namespace tvk::workbench {

std::optional<int> DriverCodeOf(const std::string& text) {
    int code = 0;
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || text.size() > 3 || std::from_chars(text.data(), text.data() + text.size(), code).ec != std::errc() ||
        code < 1 || code > kArchiveRecords)
        return std::nullopt;
    return code;
}

namespace {

using service::ServiceError;
using service::ServiceErrorKind;
using service::ServiceResult;

// Each box's own options kept as texts, by name; the analyses', the
// build's and the chain's are every box's alike (design_fill.h).
#define TVK_COMMON_FIELDS(Options)                                                                 \
    {"pmax", &Options::pmax}, {"flm", &Options::flm}, {"ra", &Options::ra}, {"from", &Options::from}, \
        {"to", &Options::to}
const TextField<cli::ClosedOptions> kClosedFields[] = {
    TVK_COMMON_FIELDS(cli::ClosedOptions), {"fc", &cli::ClosedOptions::fc}, {"vb", &cli::ClosedOptions::vb}};
const TextField<cli::ReflexOptions> kReflexFields[] = {
    TVK_COMMON_FIELDS(cli::ReflexOptions), {"align", &cli::ReflexOptions::align}, {"ql", &cli::ReflexOptions::ql},
    {"vb", &cli::ReflexOptions::vb},       {"fb", &cli::ReflexOptions::fb},       {"dt", &cli::ReflexOptions::dt}};
const TextField<cli::BandPassOptions> kBandPassFields[] = {
    TVK_COMMON_FIELDS(cli::BandPassOptions), {"ql", &cli::BandPassOptions::ql},   {"order", &cli::BandPassOptions::order},
    {"vr", &cli::BandPassOptions::vr},       {"vf", &cli::BandPassOptions::vf},   {"fb", &cli::BandPassOptions::fb},
    {"fbr", &cli::BandPassOptions::fbr},     {"fbf", &cli::BandPassOptions::fbf}, {"dt", &cli::BandPassOptions::dt},
    {"dt-rear", &cli::BandPassOptions::dt_rear}, {"gain", &cli::BandPassOptions::gain}, {"s", &cli::BandPassOptions::s}};
const TextField<cli::RadiatorOptions> kRadiatorFields[] = {
    TVK_COMMON_FIELDS(cli::RadiatorOptions), {"ql", &cli::RadiatorOptions::ql},   {"align", &cli::RadiatorOptions::align},
    {"vb", &cli::RadiatorOptions::vb},       {"sp", &cli::RadiatorOptions::sp},   {"mmp", &cli::RadiatorOptions::mmp},
    {"cmp", &cli::RadiatorOptions::cmp},     {"fp", &cli::RadiatorOptions::fp},   {"qmp", &cli::RadiatorOptions::qmp},
    {"count", &cli::RadiatorOptions::count}, {"added-mass", &cli::RadiatorOptions::added_mass},
    {"fb", &cli::RadiatorOptions::fb},       {"xmax-pr", &cli::RadiatorOptions::xmax_pr}};
#undef TVK_COMMON_FIELDS

ServiceError Unknown(const std::string& name) {
    return {ServiceErrorKind::BadInput, name, "unknown input \"" + name + "\""};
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

// A range of a band-pass or radiator box beyond what one answer holds,
// refused with its count as the closed box's is; a text that is no range
// is left to the design to refuse.
std::optional<ServiceError> RangeBeyondBound(std::span<const service::DesignOption> table, const DesignInputs& inputs) {
    for (const auto& [name, text] : inputs) {
        const service::DesignOption* row = service::OptionNamed(table, name);
        if (!row || row->type != service::OptionType::NumberOrRange || text.find(':') == std::string::npos) continue;
        const Result<service::ValueRange> range = service::ValueRange::Read("--" + name, text);
        if (range && range->count() > kMostRangeSteps)
            return ServiceError{ServiceErrorKind::TooLarge, name,
                                "the range gives " + std::to_string(range->count()) + " designs; at most " +
                                    std::to_string(kMostRangeSteps) + " are answered at once"};
    }
    return std::nullopt;
}

// The options of a design of the archive at `archive`, its drivers from
// `source`, the part's own outputs left to the answer.
template <typename Options>
Options OptionsFor(const std::string& archive, int lock_wait_ms, const service::DriverSource* source) {
    Options o;
    o.archive = archive;
    o.lock_wait_ms = lock_wait_ms;
    o.source = source;
    return o;
}

// What identifies an answer: the kind, the part and the inputs as given.
std::string KeyOf(DesignKind kind, service::DesignPart part, const DesignInputs& inputs) {
    std::string key{char('0' + int(kind)), char('0' + int(part))};
    for (const auto& [name, text] : inputs) {
        key += '\0';
        key += name;
        key += '\0';
        key += text;
    }
    return key;
}

}  // namespace

const char* DesignKindName(DesignKind kind) {
    switch (kind) {
    case DesignKind::Closed: return "closed";
    case DesignKind::Reflex: return "reflex";
    case DesignKind::BandPass: return "bandpass";
    case DesignKind::Radiator: return "radiator";
    }
    return "";
}

DesignDesk::DesignDesk(std::string archive, int lock_wait_ms)
    : archive_(std::move(archive)), lock_wait_ms_(lock_wait_ms), drivers_(archive_, lock_wait_ms_) {}

ServiceResult<std::string> DesignDesk::Design(DesignKind kind, const DesignInputs& inputs, service::DesignPart part) const {
    const ServiceResult<ArchiveCopy> copy = drivers_.Current();
    // Without a copy the design tells why, as it reads the archive itself.
    if (!copy) return Made(kind, inputs, part, drivers_);
    const std::string key = KeyOf(kind, part, inputs);
    if (const std::shared_ptr<const std::string> kept = answers_.Find(key, copy->generation)) return *kept;
    ServiceResult<std::string> answer = Made(kind, inputs, part, CopySource(*copy, archive_));
    if (answer) answers_.Keep(key, std::make_shared<const std::string>(*answer), copy->generation);
    return answer;
}

std::optional<std::string> DesignDesk::DriverList() const {
    const ServiceResult<ArchiveCopy> copy = drivers_.Current();
    if (!copy || !copy->snapshot->image.exists) return std::nullopt;
    // No design's key is this one: theirs begin with their kind's digit.
    const std::string key = "drivers";
    if (const std::shared_ptr<const std::string> kept = answers_.Find(key, copy->generation)) return *kept;
    auto list = std::make_shared<const std::string>(service::DriverListJson(copy->snapshot->image));
    answers_.Keep(key, list, copy->generation);
    return *list;
}

ServiceResult<std::string> DesignDesk::Made(DesignKind kind, const DesignInputs& inputs, service::DesignPart part,
                                            const service::DriverSource& source) const {
    // What a design only tells (a side file not used) is for the command's
    // reader; a page is shown the driver's own notices on its page.
    std::ostringstream notices;
    const bool plot = part == service::DesignPart::Plot;
    switch (kind) {
    case DesignKind::Closed: {
        auto o = OptionsFor<cli::ClosedOptions>(archive_, lock_wait_ms_, &source);
        o.most_threads = 1;
        if (auto bad = FillOptions(service::ClosedDesignOptions(), kClosedFields, inputs, plot, o)) return *bad;
        return WithInputNamed(cli::ClosedAnswer(o, part, kMostRangeSteps, notices));
    }
    case DesignKind::Reflex: {
        auto o = OptionsFor<cli::ReflexOptions>(archive_, lock_wait_ms_, &source);
        if (auto bad = FillOptions(service::ReflexDesignOptions(), kReflexFields, inputs, plot, o)) return *bad;
        if (auto missing = MissingHandSetInput(o)) return *missing;
        return WithInputNamed(cli::ReflexAnswer(o, part, notices));
    }
    case DesignKind::BandPass: {
        auto o = OptionsFor<cli::BandPassOptions>(archive_, lock_wait_ms_, &source);
        if (auto bad = FillOptions(service::BandPassDesignOptions(), kBandPassFields, inputs, plot, o)) return *bad;
        // The ripple's default is a design from targets' alone, as the command takes it.
        if (!Given(inputs, "s") && o.gain.empty()) o.s.clear();
        if (auto beyond = RangeBeyondBound(service::BandPassDesignOptions(), inputs)) return *beyond;
        return WithInputNamed(cli::BandPassAnswer(o, part, notices));
    }
    case DesignKind::Radiator: {
        auto o = OptionsFor<cli::RadiatorOptions>(archive_, lock_wait_ms_, &source);
        if (auto bad = FillOptions(service::RadiatorDesignOptions(), kRadiatorFields, inputs, plot, o)) return *bad;
        if (auto beyond = RangeBeyondBound(service::RadiatorDesignOptions(), inputs)) return *beyond;
        return WithInputNamed(cli::RadiatorAnswer(o, part, notices));
    }
    }
    return ServiceError{ServiceErrorKind::Storage, "", "no such kind of design"};
}

ServiceResult<std::string> DesignDesk::Overlay(const std::vector<std::string>& designs, const DesignInputs& plot_inputs,
                                               std::ostream& notices, std::vector<size_t>& not_drawn) const {
    service::OverlayRequest o;
    o.archive = archive_;
    o.lock_wait_ms = lock_wait_ms_;
    o.source = &drivers_;
    for (const auto& [name, text] : plot_inputs) {
        if (name == "graph") o.graph = text;
        else if (name == "from") o.from = text;
        else if (name == "to") o.to = text;
        else return Unknown(name);
    }
    service::OverlayReport report;
    ServiceResult<std::string> svg = service::OverlaySvg(o, designs, cli::CommandRemakers(), report);
    if (!svg) return WithInputNamed(std::move(svg));
    // The designs left out are the caller's to tell, by their places.
    for (size_t i = 0; i < report.remade.size(); ++i) {
        notices << report.remade[i].notices;
        if (report.remade[i].changed)
            notices << "tarvek plot: "
                    << service::DriverChangedText("design " + std::to_string(i + 1), *report.remade[i].changed) << "\n";
    }
    not_drawn = report.not_drawn;
    return svg;
}

}  // namespace tvk::workbench
