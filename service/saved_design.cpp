/*
 * Writes a design's inputs as one JSON object and reads such an object back. Both directions walk
 * kRatedFields, so a field added to that table is written and read alike. The reader checks each
 * member before using it and returns at the first fault with a reason, so a partly filled design
 * never reaches the caller.
 */
#include "service/saved_design.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "archive/json_document.h"
#include "archive/rated_data.h"
#include "archive/whole_archive.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "service/result_text.h"

namespace tvk::service {

namespace {

// The input stays empty because the fault lies in a file, not in an option; Sentence then gives
// the reason alone.
ServiceError Fail(std::string why) { return {ServiceErrorKind::BadInput, "", std::move(why)}; }

}  // namespace

std::optional<ServiceError> CheckSaveFile(const std::string& path) {
    std::string lower = path;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // The ending is compared in lower case, so "a.JSON" passes; the bare name ".json" has only 5
    // characters and is refused.
    if (lower.size() > 5 && lower.ends_with(".json")) return std::nullopt;
    return ServiceError{ServiceErrorKind::BadInput, "save", path + " must end in .json"};
}

std::string SavedDesignText(const SavedDesign& d) {
    JsonObject options, rated;
    // An option given more than once (an equaliser a band) is kept as the
    // array of its texts, in their order.
    for (size_t i = 0; i < d.options.size(); ++i) {
        const std::string& name = d.options[i].first;
        const auto same = [&](const auto& o) { return o.first == name; };
        // Only the first occurrence of a name writes its key. With peq at positions 0 and 2,
        // position 0 writes both texts and position 2 finds it and is skipped, so no key appears
        // twice.
        if (std::find_if(d.options.begin(), d.options.begin() + long(i), same) != d.options.begin() + long(i)) continue;
        if (std::count_if(d.options.begin(), d.options.end(), same) == 1) {
            options.Text(name, d.options[i].second);
            continue;
        }
        std::string list;
        for (const auto& [other, text] : d.options)
            if (other == name) list += (list.empty() ? "[" : ", ") + JsonString(text);
        options.Raw(name, list + "]");
    }
    for (const RatedField& f : kRatedFields)
        if (d.rated.*f.value) rated.Raw(f.name, Number(*(d.rated.*f.value)));
    JsonObject o;
    o.Text("command", d.command).Integer("code", d.code).Text("model", d.model);
    o.Raw("options", options.str()).Raw("rated", rated.str());
    return o.str() + "\n";
}

ServiceResult<SavedDesign> ReadSavedDesignText(const std::string& bytes) {
    SavedDesign d;
    bool too_deep = false;
    const nlohmann::json j = ParseBoundedJson(bytes, too_deep);
    if (too_deep) return Fail(TooDeepJson() + ", not a design that --save wrote");
    if (j.is_discarded() || !j.is_object()) return Fail("not JSON, not a design that --save wrote");
    const auto command = j.find("command"), code = j.find("code"), options = j.find("options");
    constexpr const char* kCommands[] = {"closed", "reflex", "bandpass", "radiator"};
    // The type is tested before get, which throws on a value of another type.
    if (command == j.end() || !command->is_string() ||
        std::find(std::begin(kCommands), std::end(kCommands), command->get<std::string>()) == std::end(kCommands))
        return Fail("\"command\" must be \"closed\", \"reflex\", \"bandpass\" or \"radiator\"");
    // The range is checked on the JSON number itself, before get<int> could cut a huge one down to
    // a valid code. 3.0 is refused too, being no integer.
    if (code == j.end() || !code->is_number_integer() || *code < 1 || *code > kArchiveRecords)
        return Fail("\"code\" must be a driver code from 1 to 999");
    if (options == j.end() || !options->is_object()) return Fail("\"options\" must be an object");
    d.command = command->get<std::string>();
    d.code = code->get<int>();
    // The model is optional: when missing or not a string it stays empty without an error.
    if (const auto model = j.find("model"); model != j.end() && model->is_string()) d.model = model->get<std::string>();
    // The JSON object keeps its keys sorted, so options return in order of name rather than as
    // typed; the texts of a repeated one keep their order.
    for (const auto& [name, text] : options->items()) {
        // all_of holds for an empty array, hence the separate test; an empty or mixed array falls
        // through to the refusal below.
        if (text.is_array() && !text.empty() &&
            std::all_of(text.begin(), text.end(), [](const nlohmann::json& t) { return t.is_string(); })) {
            for (const nlohmann::json& t : text) d.options.emplace_back(name, t.get<std::string>());
            continue;
        }
        if (!text.is_string()) return Fail("option \"" + name + "\" must be a text");
        d.options.emplace_back(name, text.get<std::string>());
    }
    // "rated" may be missing, which leaves all its fields unset. Names in it that kRatedFields
    // lacks are ignored.
    if (const auto rated = j.find("rated"); rated != j.end()) {
        if (!rated->is_object()) return Fail("\"rated\" must be an object");
        // Read as the side file's rated data are, since they stand for them.
        for (const RatedField& f : kRatedFields)
            if (const auto v = rated->find(f.name); v != rated->end()) {
                if (!v->is_number()) return Fail(std::string("\"") + f.name + "\" must be a number");
                const Result<std::optional<double>> value = CheckRatedValue(v->get<double>(), f);
                if (!value) return Fail(std::string("the saved design's ") + f.name + ": " + value.why().text);
                d.rated.*f.value = *value;
            }
    }
    return d;
}

}  // namespace tvk::service
