// Messages on standard error: values from outside never reach the terminal
// as control characters.
#include <gtest/gtest.h>

#include <string>

#include "platform/devices/message_text.h"

namespace tvk {
namespace {

TEST(MessageText, ControlCharactersAreShownEscaped) {
    using namespace std::string_literals;
    struct Case {
        std::string raw, shown;
    };
    const Case cases[] = {
        {"xterm-256color", "xterm-256color"},
        {"\x1b]0;titolo\x07", "\\x1b]0;titolo\\x07"},
        {"a\nb\rc\td\x7f"s, "a\\x0ab\\x0dc\\x09d\\x7f"},
        {"nul\0end"s, "nul\\x00end"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},          // CSI as a UTF-8 C1 control
        {"caff\xc3\xa8 \xc2\xa0", "caff\xc3\xa8 \xc2\xa0"},  // letters and a no-break space stay
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeControls(c.raw), c.shown);
}

}  // namespace
}  // namespace tvk
