// A name or a text in a message never acts on the terminal: controls and
// bytes that are not UTF-8 are shown escaped, every character as it is.
#include <gtest/gtest.h>

#include "service/messages.h"

namespace tvk::service {
namespace {

TEST(ShownText, EscapesControlsAndStrayBytesAndKeepsCharacters) {
    using namespace std::string_literals;
    struct Case {
        std::string raw, shown;
    };
    const Case kCases[] = {
        {"ALTOP", "ALTOP"},
        {"a\nb\x1b[2J\x7f"s, "a\\x0ab\\x1b[2J\\x7f"},
        {"nul\0end"s, "nul\\x00end"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},                  // CSI as a UTF-8 C1 control
        {"A\x9b" "2J", "A\\x9b2J"},                         // CSI as a lone byte, for 8-bit terminals
        {"\xe2" "A", "\\xe2A"},                             // a cut sequence: the next character kept
        {"end\xf0\x9f\x98", "end\\xf0\\x9f\\x98"},          // cut at the end of the text
        {"\xc0\xaf", "\\xc0\\xaf"},                         // an overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                // a surrogate
        {"A\xf0\x9f\x98\x80" "B caff\xc3\xa8", "A\xf0\x9f\x98\x80" "B caff\xc3\xa8"},  // beyond U+FFFF, accents
    };
    for (const Case& c : kCases) EXPECT_EQ(Shown(c.raw), c.shown) << testing::PrintToString(c.raw);
}

}  // namespace
}  // namespace tvk::service
