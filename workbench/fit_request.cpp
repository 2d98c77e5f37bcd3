/*
 * Reads the fit page's body into the curves' texts and the fit's options, stopping at the first
 * input that is refused. ReadFitRequest parses the body and hands it to ReadCurve for each curve
 * and to ReadOptions for the rest; these return nothing when all is well, or an error that is
 * passed straight on. Only form and what goes with what are checked here: apart from the code,
 * numbers stay texts and go on to cli::ReadFitInputs.
 */
#include "workbench/fit_request.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "archive/whole_archive.h"
#include "archive/json_document.h"
#include "service/plain_text.h"

namespace tvk::workbench {

namespace {

using service::ServiceError;
using service::ServiceErrorKind;

// An empty input means the body as a whole; SendServiceError then leaves the input's name out of
// its answer.
ServiceError Bad(const std::string& input, const std::string& reason) {
    return ServiceError{ServiceErrorKind::BadInput, input, reason};
}

// What the messages call each curve: the page's own names for them.
constexpr const char* kFreeName = "free-air curve";
// Also stored beside the added mass or the test box where the command keeps its second file, so
// that both places give the curve one name.
constexpr const char* kSecondName = "second curve";

// The options a body may give, each a text of the command's option.
struct TextInput {
    const char* key;
    std::string cli::FitOptions::*field;
};
// A new text option needs a row here and its key in kKnown as well, or ReadOptions refuses it as
// unknown.
constexpr TextInput kTextInputs[] = {
    {"coil", &cli::FitOptions::coil}, {"band", &cli::FitOptions::band},   {"re", &cli::FitOptions::re},
    {"sd", &cli::FitOptions::sd},     {"de", &cli::FitOptions::de},       {"model", &cli::FitOptions::model},
    {"store", &cli::FitOptions::store},
};

// Where a curve's text holds a control character other than its line
// ends and tabs, or npos.
size_t StrayControlAt(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, a platform whose char is signed would see bytes from 128 up as
        // negative, below 32, and refuse accented letters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 32 || c == 127) && c != '\n' && c != '\r' && c != '\t') return i;
    }
    return std::string::npos;
}

// A value as its text: a string as it is, a number as JSON writes it;
// false for anything else.
bool TextOf(const nlohmann::json& v, std::string& text) {
    // A number is written out again from its parsed value, so 0.10 becomes "0.1"; a page that
    // wants its own digits kept sends a string.
    if (v.is_string()) text = v.get<std::string>();
    else if (v.is_number()) text = v.dump();
    else return false;
    return true;
}

std::optional<ServiceError> Plain(const char* key, const std::string& text) {
    if (service::ControlCharacterAt(text) == std::string::npos) return std::nullopt;
    return Bad(key, "a control character in the text; no input takes one");
}

std::optional<ServiceError> ReadCurve(const nlohmann::json& body, const char* key, const char* name,
                                      cli::FitCurveText& curve) {
    // Named even when absent: the curve then has its name and no text, and the caller decides
    // whether it was needed.
    curve.name = name;
    if (!body.contains(key)) return std::nullopt;
    if (!body[key].is_string()) return Bad(key, "the curve's text is expected, as its file holds it");
    curve.text = body[key].get<std::string>();
    // The place is counted from 1 in the decoded text, not in the body, where an escape such as \t
    // takes two characters.
    if (const size_t at = StrayControlAt(curve.text); at != std::string::npos)
        return Bad(key, "control character at byte " + std::to_string(at + 1) + " of the text; no curve file holds one");
    return std::nullopt;
}

std::optional<ServiceError> ReadOptions(const nlohmann::json& body, cli::FitOptions& o) {
    static const std::vector<std::string> kKnown = {"free", "second", "added_mass", "test_box", "code", "replace",
                                                    "coil", "band",   "re",         "sd",       "de",   "model",
                                                    "store"};
    // Unknown keys are refused before any value is read, so a misspelt option is told and not
    // silently left at its default. The curves' keys are in the list too, though they are read
    // elsewhere.
    for (const auto& [key, value] : body.items())
        if (std::find(kKnown.begin(), kKnown.end(), key) == kKnown.end()) return Bad(key, "no such input of the fit");
    for (const TextInput& t : kTextInputs) {
        // The key must be known to exist before body[...] is used, as a const json object may not
        // be indexed by a missing one. An absent option keeps its default.
        if (!body.contains(t.key)) continue;
        std::string& text = o.*t.field;
        if (!TextOf(body[t.key], text)) return Bad(t.key, "a text or a number is expected");
        if (std::optional<ServiceError> e = Plain(t.key, text)) return e;
    }
    // Checked after the loop, so the defaults of coil and store must pass these tests too.
    if (o.coil != "le" && o.coil != "lr2") return Bad("coil", "le or lr2 is expected");
    if (o.store != "bench" && o.store != "fitted") return Bad("store", "bench or fitted is expected");
    const bool mass = body.contains("added_mass"), box = body.contains("test_box");
    if (mass && box) return Bad("test_box", "give the added mass or the test box, not both");
    if (mass || box) {
        const char* key = mass ? "added_mass" : "test_box";
        std::string value;
        if (!TextOf(body[key], value)) return Bad(key, "a number is expected");
        if (std::optional<ServiceError> e = Plain(key, value)) return e;
        (mass ? o.added_mass : o.test_box) = {value, kSecondName};
    }
    if (body.contains("code")) {
        const nlohmann::json& code = body["code"];
        // The type is tested first because get would throw on a string. 12.0 is refused as well,
        // being a float to the parser. The range excludes 0, which the fit route takes to mean
        // that no code was given.
        if (!code.is_number_integer() || code.get<long>() < 1 || code.get<long>() > kArchiveRecords)
            return Bad("code", "a code from 1 to " + std::to_string(kArchiveRecords) + " is expected");
        o.code = code.get<int>();
    }
    if (body.contains("replace")) {
        if (!body["replace"].is_boolean()) return Bad("replace", "true or false is expected");
        o.replace = body["replace"].get<bool>();
    }
    return std::nullopt;
}

}  // namespace

service::ServiceResult<FitRequest> ReadFitRequest(const std::string& body) {
    bool too_deep = false;
    const nlohmann::json j = ParseBoundedJson(body, too_deep);
    if (too_deep) return Bad("", "the fit's inputs: " + TooDeepJson());
    if (j.is_discarded() || !j.is_object()) return Bad("", "the fit's inputs must be one JSON object");
    FitRequest r;
    r.options.free_curve = kFreeName;
    // Asked here because ReadCurve lets an absent curve pass.
    if (!j.contains("free")) return Bad("free", "the free-air curve is needed");
    if (std::optional<ServiceError> e = ReadCurve(j, "free", kFreeName, r.free)) return *e;
    if (std::optional<ServiceError> e = ReadCurve(j, "second", kSecondName, r.second)) return *e;
    if (std::optional<ServiceError> e = ReadOptions(j, r.options)) return *e;
    // Must follow ReadOptions, which fills these two and has already refused a body giving both.
    const bool second_named = !r.options.added_mass.empty() || !r.options.test_box.empty();
    // The free curve alone gives false on both sides and passes. A second curve with neither
    // value, or an added mass with no second curve, makes the sides differ and is refused.
    if (j.contains("second") != second_named)
        return Bad("second", "the second curve goes with its added mass or its test box, and they with it");
    return r;
}

}  // namespace tvk::workbench
