/*
 * Turns what a page sends, a JSON body, an array of saved designs or an address's parameters, into
 * the input pairs or design texts the desk takes. The flat body goes through an event reader,
 * FlatObject, because a parsed tree would lose a number's own digits; the saved designs are parsed
 * whole and walked. Each of the three readers clears its output first, checks names and texts for
 * control characters through PlainInput, and on a refusal leaves the output empty with the reason
 * set.
 */
#include "workbench/design_request.h"

#include <nlohmann/json.hpp>

#include "archive/json_document.h"
#include "service/plain_text.h"

namespace tvk::workbench {

namespace {

using Json = nlohmann::json;

// Why an input's name or text is refused, or "" when it holds no control
// character.
std::string PlainInput(const std::string& name, const std::string& text) {
    std::string reason = service::ControlCharacterRefusal("the name of an input", name);
    // The name is checked first because this message quotes it: by now it is known to hold no
    // control character itself.
    if (reason.empty()) reason = service::ControlCharacterRefusal("\"" + name + "\"", text);
    return reason;
}

// The first member's name or text of a design as --save writes it that
// holds a control character, refused; "" when none does.  The nesting is
// bounded, and so is the walk.
std::string PlainDesign(const Json& j) {
    for (const auto& [name, value] : j.items()) {
        // For an array, items() gives each element's index as its name, which is no text of the
        // design and needs no check.
        std::string reason = j.is_object() ? service::ControlCharacterRefusal("the name of a member", name) : "";
        if (reason.empty() && value.is_string()) reason = PlainInput(name, value.get<std::string>());
        if (reason.empty() && value.is_structured()) reason = PlainDesign(value);
        if (!reason.empty()) return reason;
    }
    return "";
}

// Takes the parser's events in the order of the text and adds a pair for each value under the last
// key seen: {"a":1,"b":[2,3]} gives a=1, b=2, b=3. A callback that returns false stops the parse,
// so the first refusal is the one kept in reason.
class FlatObject : public nlohmann::json_sax<Json> {
public:
    explicit FlatObject(DesignInputs& inputs) : inputs_(inputs) {}
    std::string reason;

    bool null() override { return Fail("is null"); }
    bool boolean(bool) override { return Fail("is true or false, not a number or a text"); }
    // An integer's text is its value; any other number keeps its own text.
    bool number_integer(number_integer_t v) override { return Value(std::to_string(v)); }
    // The parser sends integers without a minus sign here, so 12 comes this way and -3 goes to
    // number_integer.
    bool number_unsigned(number_unsigned_t v) override { return Value(std::to_string(v)); }
    // An integer too large for 64 bits comes here as well, with its digits kept.
    bool number_float(number_float_t, const string_t& text) override { return Value(text); }
    bool string(string_t& text) override { return Value(text); }
    bool binary(binary_t&) override { return Fail("is not a number or a text"); }
    bool start_object(std::size_t) override {
        // Only the outermost object passes. The count has already risen when a nested one fails,
        // so Fail names the key and not the whole body.
        if (depth_++ == 0) return true;
        return Fail(in_array_ ? "holds an object, not a number or a text" : "is an object, not a number or a text");
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    // An input given more than once (a page's several equalisers) as an
    // array of its values, each one an input of that name.
    bool start_array(std::size_t) override {
        if (depth_ == 0) {
            reason = "the inputs must be one JSON object";
            return false;
        }
        if (in_array_) return Fail("holds an array in an array, not a number or a text");
        in_array_ = true;
        return true;
    }
    bool end_array() override {
        // An empty array ends here with nothing added, as if its name had not been given.
        in_array_ = false;
        return true;
    }
    bool key(string_t& name) override {
        key_ = name;
        return true;
    }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override {
        if (reason.empty()) reason = "not JSON (at byte " + std::to_string(at) + ")";
        return false;
    }

private:
    bool Value(const std::string& text) {
        // A body that is a bare value, such as 5, arrives before any object is open and has no key
        // to go under.
        if (depth_ == 0) {
            reason = "the inputs must be one JSON object";
            return false;
        }
        if (reason = PlainInput(key_, text); !reason.empty()) return false;
        inputs_.emplace_back(key_, text);
        return true;
    }
    bool Fail(const std::string& what) {
        reason = depth_ == 0 ? "the inputs must be one JSON object" : "\"" + key_ + "\" " + what;
        return false;
    }
    DesignInputs& inputs_;
    std::string key_;
    int depth_ = 0;
    bool in_array_ = false;
};

}  // namespace

bool ReadDesignInputs(const std::string& body, DesignInputs& inputs, std::string& reason) {
    inputs.clear();
    FlatObject reader(inputs);
    // The last argument makes the parse strict: anything but white space after the object fails
    // it. Pairs added before a failure are dropped below.
    if (Json::sax_parse(body, &reader, Json::input_format_t::json, true) && reader.reason.empty()) return true;
    reason = reader.reason.empty() ? "the inputs must be one JSON object" : reader.reason;
    inputs.clear();
    return false;
}

bool ReadSavedDesigns(const std::string& body, std::vector<std::string>& designs, std::string& reason) {
    designs.clear();
    bool too_deep = false;
    const Json j = ParseBoundedJson(body, too_deep);
    // Asked before is_discarded, so that deep nesting gets its own reason and not the general one.
    if (too_deep) {
        reason = "the designs: " + TooDeepJson();
        return false;
    }
    if (j.is_discarded() || !j.is_array()) {
        reason = "the designs must be a JSON array of designs as --save writes them";
        return false;
    }
    for (const Json& d : j) {
        if (!d.is_object()) {
            reason = "each design must be a JSON object as --save writes it";
            designs.clear();
            return false;
        }
        if (reason = PlainDesign(d); !reason.empty()) {
            designs.clear();
            return false;
        }
        // Each design becomes one compact line. Without the replace handler, dump would throw on a
        // text that is not valid UTF-8.
        designs.push_back(d.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
    }
    return true;
}

bool QueryInputs(const std::multimap<std::string, std::string>& params, DesignInputs& inputs, std::string& reason) {
    inputs.clear();
    // The multimap gives the parameters sorted by name, and a name given twice becomes two inputs,
    // in the order they were put in.
    for (const auto& [name, value] : params) {
        if (reason = PlainInput(name, value); !reason.empty()) {
            inputs.clear();
            return false;
        }
        if (name != "token") inputs.emplace_back(name, value);
    }
    return true;
}

}  // namespace tvk::workbench
