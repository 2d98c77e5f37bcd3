// The JSON documents the suite reads (a page's body, an import file, a
// saved design, the side file of rated data) parsed with their nesting
// bounded.  None of them goes more than a few arrays and objects deep; one
// nested thousands deep would only exhaust the stack of whatever walks it
// afterwards (a dump, a comparison), so it is refused while it is read.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tvk {

// The most arrays and objects a document may hold one inside another.
inline constexpr int kDeepestJson = 32;

// Why a document nested deeper is refused.
inline std::string TooDeepJson() {
    return "arrays and objects nested more than " + std::to_string(kDeepestJson) + " deep";
}

// True when an array or object opened inside `enclosing` others lies
// within the bound (the document itself is opened inside none).
[[nodiscard]] inline bool WithinJsonDepth(int enclosing) { return enclosing < kDeepestJson; }

// `text` as a document, discarded when it is not JSON or nests deeper than
// the bound (`too_deep` then says which).  The parser counts the depth for
// the callback; past the bound every value is let go, so nothing deep is
// ever built.
template <class Json = nlohmann::json>
[[nodiscard]] Json ParseBoundedJson(std::string_view text, bool& too_deep) {
    using Event = typename Json::parse_event_t;
    too_deep = false;
    Json doc = Json::parse(
        text,
        [&too_deep](int depth, Event event, Json&) {
            if ((event == Event::object_start || event == Event::array_start) && !WithinJsonDepth(depth))
                too_deep = true;
            return !too_deep;
        },
        false);
    return too_deep ? Json(Json::value_t::discarded) : doc;
}

}  // namespace tvk
