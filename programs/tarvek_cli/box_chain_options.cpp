/*
 * Carries the box build and signal chain options from the command line to the design and back into
 * text. The registered options collect their raw texts, ReadBuildChainOf turns those into one
 * BuildChain, and ReadDrive, which needs that chain, settles the amplifier's drive and the panel's
 * PMAX. After the design, ChainValues appends the model's values with the build and chain as JSON,
 * and BeyondListing takes that JSON out again to tell it as option words.
 */
#include "programs/tarvek_cli/box_chain_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "core/physical_constants.h"
#include "design/chain_inputs.h"
#include "design/chain_rules.h"
#include "service/reading_text.h"
#include "service/result_labels.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

// ChainValues writes these names and IsBuildChainMember finds them again, so both must use the
// same constants.
constexpr std::string_view kBuildKey = "build", kChainKey = "chain";

// The text goes into the JSON unquoted, so a value the model lacks stays in its place as a JSON
// null.
std::string Num(const std::optional<double>& v) { return v ? Number(*v) : "null"; }
std::string Flag(const std::optional<bool>& v) { return v ? (*v ? "true" : "false") : "null"; }

}  // namespace

// The callbacks keep a reference to `texts`, which must therefore outlive the parsing of `sub`;
// each takes its own copy of the loop's `name`.
void AddBuildChainOptions(CLI::App* sub, std::span<const service::DesignOption> table, BuildChainTexts& texts) {
    for (const service::DesignOption& o : table) {
        const std::string name(o.name), option = "--" + name;
        const BoxInputForm* box = FindBoxInput(name);
        if (box && box->input == BoxInput::Isobaric) {
            sub->add_flag_function(option, [&texts, name](std::int64_t) { PutBuildChainOption(texts, name, "true"); },
                                   std::string(o.help));
            continue;
        }
        if (!box && !IsChainOption(name)) continue;
        // Without extra arguments each occurrence takes one value: --peq A --peq B gives both,
        // while in --peq A B the B is not taken as a second value.
        sub->add_option_function<std::vector<std::string>>(
               option,
               [&texts, name](const std::vector<std::string>& given) {
                   for (const std::string& text : given) PutBuildChainOption(texts, name, text);
               },
               std::string(o.help))
            ->type_name(std::string(o.type_name))
            ->allow_extra_args(false);
    }
}

DesignFault ReadBuildChainOf(const BuildChainTexts& texts, std::string_view portless, BuildChain& bc) {
    Result<BuildChain, Refusal> read = ReadBuildChain(texts);
    if (!read) return RefusedBy(read.why());
    bc = *read;
    // `bc` is already filled when a port option is refused here, so a caller must go by the
    // returned fault.
    if (!portless.empty())
        for (const BoxInput input : {BoxInput::Ports, BoxInput::Slot, BoxInput::End}) {
            const BoxInputForm& form = FormOf(input);
            for (const auto& [name, text] : BoxBuildOptions(bc.build))
                if (name == form.key) return RefusedBy({std::string(form.option), std::string(portless) + " has no port"});
        }
    return std::nullopt;
}

DesignFault ReadDrive(const std::string& pmax, const SignalChain& chain, AmplifierDrive& drive, float& PMAX) {
    std::optional<double> power;
    if (!pmax.empty()) {
        float p = 0;
        if (DesignFault bad = ReadNumber("pmax", pmax, p)) return bad;
        power = p;
    }
    // DriveOf supplies the wording for both refusals; giving neither is told as BadInput, giving
    // both as Refused.
    if (!power && !chain.volts) {
        const Refusal why = DriveOf(chain, power).why();
        return ServiceError{ServiceErrorKind::BadInput, "pmax", why.reason};
    }
    if (power && chain.volts) return RefusedBy(DriveOf(chain, power).why());
    // The power's own bounds are the panel's rules, which the design checks.
    if (power) {
        // A negative power drives with 0 W, but PMAX keeps it as typed for the design to judge:
        // --pmax -5 gives a drive of 0 W and a PMAX of -5.
        drive = DriveOfRatedPower(std::max(*power, 0.0));
        PMAX = float(*power);
    } else {
        drive = *chain.volts;
        PMAX = float(RatedPowerW(drive));
    }
    return std::nullopt;
}

std::string BuildChainLabel(const BuildChain& bc) {
    std::string label;
    for (const auto& [name, text] : BuildChainOptions(bc)) {
        if (!label.empty()) label += ' ';
        label += "--" + name;
        const BoxInputForm* form = FindBoxInput(name);
        // The isobaric option is a flag, so its name stands alone, without the "true" stored for
        // it.
        if (!form || form->input != BoxInput::Isobaric) label += " " + text;
    }
    return label;
}

std::vector<NamedValue> ChainValues(const ChainExtras& e, const BuildChain& bc, service::ResultBox box) {
    std::vector<NamedValue> out;
    const auto add = [&](const char* name, std::string value) {
        out.push_back({name, std::move(value), service::ResultNote(box, name)});
    };
    add("VOLTS", Number(e.VOLTS));
    add("SPL_AT_VOLTS", Number(e.SPL_AT_VOLTS));
    add("P_REAL", Num(e.P_REAL));
    if (box == service::kReflexBox) {
        add("LT_MODEL", Num(e.LT_MODEL));
        add("PORT_RESONANCE", Num(e.PORT_RESONANCE));
        add("PORT_RESONANCE_LOW", Flag(e.PORT_RESONANCE_LOW));
    }
    out.push_back({std::string(kBuildKey), BoxBuildJson(bc.build), ""});
    out.push_back({std::string(kChainKey), ChainJson(bc.chain), ""});
    return out;
}

void TellChainWarnings(std::ostream& err, std::string_view command, const ChainExtras& e, double FB) {
    // A box for which the flag was not worked out gets no warning.
    if (e.PORT_RESONANCE_LOW.value_or(false))
        err << "tarvek " << command << ": warning: the port's pipe resonance, " << Number(*e.PORT_RESONANCE)
            << " Hz, lies below " << Number(kLowestPortResonanceOverFB) << " x FB (" << Number(FB)
            << " Hz): the pipe may colour the bass\n";
}

bool IsBuildChainMember(const NamedValue& v) { return v.name == kBuildKey || v.name == kChainKey; }

std::string BeyondListing(const BuildChain& bc, const ResultSet& beyond) {
    ResultSet listed;
    for (const NamedValue& v : beyond.values)
        if (!IsBuildChainMember(v)) listed.values.push_back(v);
    std::string text = WideListing(ForReading(listed));
    if (const std::string label = BuildChainLabel(bc); !label.empty()) text += "with " + label + "\n";
    return text;
}

}  // namespace tvk::cli
