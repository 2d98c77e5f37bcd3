/*
 * Turns a design's inputs into one JSON object and back. Writing builds the whole text in memory,
 * then replaces the target file in one go. Reading takes the bytes under a size limit, parses them
 * with a bound on nesting, and checks the command, code and options object before it touches the
 * caller's design, which it then fills piece by piece. A refusal on reading puts its message on
 * the error stream and returns false.
 */
#include "programs/tarvek_cli/saved_design.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "archive/json_document.h"
#include "archive/rated_data.h"
#include "archive/whole_archive.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "programs/tarvek_cli/result_text.h"
#include "programs/tarvek_cli/whole_file.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

// A saved design is a few hundred bytes.
constexpr InputLimit kSavedDesignLimit{size_t(64) << 10, "a saved design"};

bool Fail(const std::string& path, const std::string& why, std::ostream& err) {
    err << "tarvek: " << Shown(path) << ": " << Shown(why) << "\n";
    return false;
}

}  // namespace

std::optional<service::ServiceError> CheckSaveFile(const std::string& path) {
    std::string lower = path;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // The size test asks for something before the ending, so ".json" alone is refused. Only the
    // copy is lowered; the message shows the path as given.
    if (lower.size() > 5 && lower.ends_with(".json")) return std::nullopt;
    return service::ServiceError{service::ServiceErrorKind::BadInput, "save", path + " must end in .json"};
}

std::string SavedDesignText(const SavedDesign& d) {
    JsonObject options, rated;
    // An option given more than once (an equaliser a band) is kept as the
    // array of its texts, in their order.
    for (size_t i = 0; i < d.options.size(); ++i) {
        const std::string& name = d.options[i].first;
        const auto same = [&](const auto& o) { return o.first == name; };
        // A name is written where it first appears and skipped later, since a JSON object holds a
        // key once. With peq, pmax, peq, the first pass writes both peq texts as an array and the
        // third is skipped.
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
    // A value the design does not have is left out rather than written as 0, so that reading
    // leaves it unset.
    for (const RatedField& f : kRatedFields)
        if (d.rated.*f.value) rated.Raw(f.name, Number(*(d.rated.*f.value)));
    JsonObject o;
    o.Text("command", d.command).Integer("code", d.code).Text("model", d.model);
    o.Raw("options", options.str()).Raw("rated", rated.str());
    return o.str() + "\n";
}

bool WriteSavedDesign(const std::string& path, const SavedDesign& d, std::ostream& err) {
    const Result<void> written = WriteFileWhole(path, SavedDesignText(d));
    if (written) return true;
    err << "tarvek: " << Shown(written.why().text) << "\n";
    return false;
}

bool ReadSavedDesign(const std::string& path, SavedDesign& d, std::ostream& err) {
    std::string bytes;
    if (!ReadInputFile(path, kSavedDesignLimit, bytes, err)) return false;
    return ReadSavedDesignText(path, bytes, d, err);
}

// Expects a fresh `d`: options are appended to what it holds, and a missing model or rated value
// keeps what was there. After false it may be partly filled and is not to be used.
bool ReadSavedDesignText(const std::string& path, const std::string& bytes, SavedDesign& d, std::ostream& err) {
    bool too_deep = false;
    const nlohmann::json j = ParseBoundedJson(bytes, too_deep);
    if (too_deep) return Fail(path, TooDeepJson() + ", not a design that --save wrote", err);
    if (j.is_discarded() || !j.is_object()) return Fail(path, "not JSON, not a design that --save wrote", err);
    const auto command = j.find("command"), code = j.find("code"), options = j.find("options");
    constexpr const char* kCommands[] = {"closed", "reflex", "bandpass", "radiator"};
    if (command == j.end() || !command->is_string() ||
        std::find(std::begin(kCommands), std::end(kCommands), command->get<std::string>()) == std::end(kCommands))
        return Fail(path, "\"command\" must be \"closed\", \"reflex\", \"bandpass\" or \"radiator\"", err);
    // The range is checked on the JSON number, before get<int> could cut a large one down:
    // 4294967297 is refused, not taken as 1. A code written 3.0 is no integer and is refused too.
    if (code == j.end() || !code->is_number_integer() || *code < 1 || *code > kArchiveRecords)
        return Fail(path, "\"code\" must be a driver code from 1 to 999", err);
    if (options == j.end() || !options->is_object()) return Fail(path, "\"options\" must be an object", err);
    d.command = command->get<std::string>();
    d.code = code->get<int>();
    if (const auto model = j.find("model"); model != j.end() && model->is_string()) d.model = model->get<std::string>();
    // nlohmann::json keeps an object's keys sorted, so options come back in order of name, not as
    // typed; the texts of a repeated option keep their order.
    for (const auto& [name, text] : options->items()) {
        // An empty array, or one with anything but texts in it, falls through to the refusal
        // below.
        if (text.is_array() && !text.empty() &&
            std::all_of(text.begin(), text.end(), [](const nlohmann::json& t) { return t.is_string(); })) {
            for (const nlohmann::json& t : text) d.options.emplace_back(name, t.get<std::string>());
            continue;
        }
        if (!text.is_string()) return Fail(path, "option \"" + name + "\" must be a text", err);
        d.options.emplace_back(name, text.get<std::string>());
    }
    if (const auto rated = j.find("rated"); rated != j.end()) {
        if (!rated->is_object()) return Fail(path, "\"rated\" must be an object", err);
        // Read as the side file's rated data are, since they stand for them.
        for (const RatedField& f : kRatedFields)
            if (const auto v = rated->find(f.name); v != rated->end()) {
                if (!v->is_number()) return Fail(path, std::string("\"") + f.name + "\" must be a number", err);
                const Result<std::optional<double>> value = CheckRatedValue(v->get<double>(), f);
                if (!value) return Fail(path, std::string("the saved design's ") + f.name + ": " + value.why().text, err);
                // The checked result is itself optional, so a number that passes can still leave
                // the field unset.
                d.rated.*f.value = *value;
            }
    }
    return true;
}

}  // namespace tvk::cli
