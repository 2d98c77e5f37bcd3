/*
 * Reads the options of the signal before the driver into typed slots and writes them back as
 * option pairs or JSON. The table of forms drives both directions: a name finds its form, the
 * form's input picks the slot and the reader, and TextsOf turns the slot back into text. Output
 * follows the table's order, not the order in which options were added, except that equalisers
 * keep theirs among themselves. DriveOf settles the amplifier's voltage from the chain or from a
 * rated power.
 */
#include "design/signal_chain.h"

#include "design/chain_inputs.h"
#include "design/chain_rules.h"
#include "core/physical_constants.h"
#include "design/input_rules.h"

namespace tvk {

namespace {

// Each option's text forms in the chain, as written back; none when the
// chain lacks it.
std::vector<std::string> TextsOf(const SignalChain& chain, ChainInput input) {
    const FilterChain& f = chain.filters;
    std::vector<std::string> texts;
    switch (input) {
        case ChainInput::HighPass:
            if (f.high_pass) texts.push_back(TextOf(*f.high_pass));
            break;
        case ChainInput::Linkwitz:
            if (f.linkwitz) texts.push_back(TextOf(*f.linkwitz));
            break;
        case ChainInput::Equaliser:
            for (const ParametricEq& eq : f.equalisers) texts.push_back(TextOf(eq));
            break;
        case ChainInput::Room:
            if (f.room) texts.push_back(TextOf(*f.room));
            break;
        case ChainInput::Volts:
            if (chain.volts) texts.push_back(TextOf(*chain.volts));
            break;
    }
    return texts;
}

// Reads `text` by its form into `slot`; refused when the slot is taken.
template <typename T, typename Reader>
Result<void, Refusal> Fill(std::optional<T>& slot, const ChainForm& form, std::string_view text, Reader read) {
    // Tested before the text is read, so a repeat is refused as given twice even when its text is
    // bad too. The slot is written only after a good read, which keeps the chain unchanged on a
    // refusal.
    if (slot) return GivenTwice(form);
    Result<T, Refusal> value = read(text);
    if (!value) return value.why();
    slot = *value;
    return {};
}

// "\"a\"" for a text of the forms' own alphabet, which needs no escape.
std::string JsonString(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool IsChainOption(std::string_view name) { return FindForm(name) != nullptr; }

Result<void, Refusal> AddChainOption(SignalChain& chain, std::string_view name, std::string_view text) {
    const ChainForm* form = FindForm(name);
    if (!form) return Refusal{std::string(name), "not an option of the signal chain"};
    FilterChain& f = chain.filters;
    switch (form->input) {
        case ChainInput::HighPass: return Fill(f.high_pass, *form, text, ReadHighPass);
        case ChainInput::Linkwitz: return Fill(f.linkwitz, *form, text, ReadLinkwitz);
        case ChainInput::Room: return Fill(f.room, *form, text, ReadRoom);
        case ChainInput::Volts: return Fill(chain.volts, *form, text, ReadVolts);
        // Equalisers have no slot that can be taken: each text that reads well is appended, so the
        // list keeps the order of arrival.
        case ChainInput::Equaliser: {
            Result<ParametricEq, Refusal> eq = ReadEqualiser(text);
            if (!eq) return eq.why();
            f.equalisers.push_back(*eq);
            return {};
        }
    }
    return {};
}

std::vector<ChainOption> ChainOptions(const SignalChain& chain) {
    std::vector<ChainOption> options;
    for (const ChainForm& form : ChainForms())
        for (std::string& text : TextsOf(chain, form.input))
            options.emplace_back(std::string(form.key), std::move(text));
    return options;
}

Result<SignalChain, Refusal> ChainFromOptions(std::span<const ChainOption> options) {
    SignalChain chain;
    for (const auto& [name, text] : options) {
        if (!IsChainOption(name)) continue;
        Result<void, Refusal> added = AddChainOption(chain, name, text);
        // The first refusal ends the reading, and the chain filled so far is dropped with it.
        if (!added) return added.why();
    }
    return chain;
}

std::string ChainJson(const SignalChain& chain) {
    std::string json;
    for (const ChainForm& form : ChainForms()) {
        const std::vector<std::string> texts = TextsOf(chain, form.input);
        if (texts.empty()) continue;
        // An empty json marks the first key, which opens the brace; later keys get a comma
        // instead.
        json += (json.empty() ? "{" : ", ") + JsonString(std::string(form.key)) + ": ";
        if (form.input == ChainInput::Volts) {
            json += texts.front();  // a number
        } else if (form.repeats) {
            // A repeating option is written as a list even with a single entry, as in ["60:2:-3"].
            std::string list;
            for (const std::string& t : texts) list += (list.empty() ? "" : ", ") + JsonString(t);
            json += "[" + list + "]";
        } else {
            json += JsonString(texts.front());
        }
    }
    return json.empty() ? "{}" : json + "}";
}

Result<AmplifierDrive, Refusal> DriveOf(const SignalChain& chain, std::optional<double> pmax) {
    const std::string volts(FormOf(ChainInput::Volts).option);
    const std::string power(RuleOf(ReflexInput::PMAX).option);
    if (chain.volts && pmax) return Refusal{volts, "give either " + volts + " or " + power + ", not both"};
    if (chain.volts) return *chain.volts;
    // Negated so that a NaN is refused along with zero and negative powers, before
    // DriveOfRatedPower takes a square root of it.
    if (pmax && !(*pmax > 0)) return RuleOf(ReflexInput::PMAX).Refused();
    if (pmax) return DriveOfRatedPower(*pmax);
    return Refusal{power, "give the amplifier's power (" + power + " W into " + NumberText(double(kRatingLoadOhms)) +
                              " ohm) or its voltage (" + volts + " V)"};
}

}  // namespace tvk
