// A small XML reader for the tests: checks that a document is well formed
// (one root, tags nested and closed, attributes quoted, only the five named
// entities and character references) and keeps its elements for queries.
#pragma once
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace tvk::xml {

// Parse walks the document once with a byte position and turns each start tag into an Element,
// appended to the Document as it is met. Two stacks side by side hold the names and the element
// positions of the tags still open, so an end tag is matched by name and text goes to the
// innermost open element. Unescape replaces the references in text and attribute values before
// they are kept. The first problem ends the walk: the error then names it with a byte position,
// and the elements read so far stay in the result.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
};

struct Document {
    // To be looked at before the elements: after an error they stop at the place of the fault.
    std::string error;               // empty when well formed
    std::vector<Element> elements;   // in document order
};

namespace detail {

// Bytes from 0x80 up count as name characters, so letters written in several UTF-8 bytes pass
// without being decoded. The cast keeps such bytes from reaching isalnum as negative numbers,
// which it does not accept.
inline bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Replaces the references in `s`; false at a bad one.
inline bool Unescape(std::string& s) {
    // Built apart and assigned at the end, so `s` is unchanged when false is returned.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') return false;
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const size_t semi = s.find(';', i);
        if (semi == std::string::npos) return false;
        const std::string ref = s.substr(i + 1, semi - i - 1);
        static const std::map<std::string, char> kNamed{{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'},
                                                        {"apos", '\''}};
        // A named reference gives its character; a decimal one such as "&#233;" gives a single
        // '?', its digits checked but its number not converted. Tests can thus count on its place
        // in the text, not on its value.
        if (auto it = kNamed.find(ref); it != kNamed.end())
            out += it->second;
        else if (ref.size() > 1 && ref[0] == '#' && ref.find_first_not_of("0123456789", 1) == std::string::npos)
            out += '?';
        else
            return false;
        // Left on the semicolon; the loop's own step moves past it.
        i = semi;
    }
    s = out;
    return true;
}

}  // namespace detail

inline Document Parse(const std::string& doc) {
    Document d;
    std::vector<std::string> open;
    // Positions, not pointers: d.elements may move its contents as it grows.
    std::vector<size_t> open_index;
    bool had_root = false;
    size_t i = 0;
    // Takes `i` by reference. Since `i` moves on after a whole piece is read, the position told is
    // where the faulty tag or text begins, not the exact character inside it.
    auto fail = [&](const std::string& why) {
        d.error = why + " at byte " + std::to_string(i);
        return d;
    };
    if (doc.compare(0, 5, "<?xml") == 0) {
        i = doc.find("?>");
        if (i == std::string::npos) return fail("unclosed declaration");
        i += 2;
    }
    while (i < doc.size()) {
        if (doc[i] != '<') {
            const size_t next = doc.find('<', i);
            std::string text = doc.substr(i, next == std::string::npos ? std::string::npos : next - i);
            if (open.empty() && text.find_first_not_of(" \t\r\n") != std::string::npos)
                return fail("text outside the root");
            if (!detail::Unescape(text)) return fail("bad reference in text");
            // Text around a child is joined: in <a>x<b>y</b>z</a> the text of a is "xz" and that
            // of b is "y".
            if (!open.empty()) d.elements[open_index.back()].text += text;
            if (next == std::string::npos) break;
            i = next;
            continue;
        }
        // Tested before the tag name is read, since '!' is no name character and would be refused
        // there as a tag without a name.
        if (doc.compare(i, 4, "<!--") == 0) {
            const size_t end = doc.find("-->", i);
            if (end == std::string::npos) return fail("unclosed comment");
            i = end + 3;
            continue;
        }
        if (doc.compare(i, 2, "</") == 0) {
            size_t j = i + 2;
            while (j < doc.size() && detail::NameChar(doc[j])) ++j;
            const std::string name = doc.substr(i + 2, j - i - 2);
            while (j < doc.size() && std::isspace(static_cast<unsigned char>(doc[j]))) ++j;
            if (j >= doc.size() || doc[j] != '>') return fail("bad end tag");
            if (open.empty() || open.back() != name) return fail("end tag " + name + " does not match");
            open.pop_back();
            open_index.pop_back();
            i = j + 1;
            continue;
        }
        size_t j = i + 1;
        while (j < doc.size() && detail::NameChar(doc[j])) ++j;
        Element e;
        e.name = doc.substr(i + 1, j - i - 1);
        if (e.name.empty()) return fail("tag without a name");
        if (open.empty() && had_root) return fail("a second root");
        bool empty = false;
        for (;;) {
            while (j < doc.size() && std::isspace(static_cast<unsigned char>(doc[j]))) ++j;
            if (j >= doc.size()) return fail("unclosed tag");
            if (doc[j] == '>') break;
            // Leaves j on the '>' as the plain end of a tag does, so one step past j serves both.
            if (doc.compare(j, 2, "/>") == 0) {
                empty = true;
                ++j;
                break;
            }
            size_t k = j;
            while (k < doc.size() && detail::NameChar(doc[k])) ++k;
            const std::string attr = doc.substr(j, k - j);
            // The length test comes before the two characters after the name are read; the quote
            // found there, single or double, must also close the value.
            if (attr.empty() || k + 1 >= doc.size() || doc[k] != '=' || (doc[k + 1] != '"' && doc[k + 1] != '\''))
                return fail("bad attribute in " + e.name);
            const size_t close = doc.find(doc[k + 1], k + 2);
            if (close == std::string::npos) return fail("unclosed attribute value");
            std::string value = doc.substr(k + 2, close - k - 2);
            if (!detail::Unescape(value)) return fail("bad attribute value in " + e.name);
            if (!e.attributes.emplace(attr, value).second) return fail("attribute " + attr + " twice");
            j = close + 1;
        }
        had_root = true;
        // Stored at the start tag, which puts a parent before its children. An element closed by
        // "/>" is not pushed on the stacks, so it takes no text and needs no end tag.
        d.elements.push_back(e);
        if (!empty) {
            open.push_back(e.name);
            open_index.push_back(d.elements.size() - 1);
        }
        i = j + 1;
    }
    if (!open.empty()) return fail("unclosed element " + open.back());
    if (!had_root) return fail("no root element");
    return d;
}

}  // namespace tvk::xml
