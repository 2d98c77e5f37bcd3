#include <gtest/gtest.h>

#include <set>

#include "platform/font8x8.h"

namespace tvk {
namespace {

// A glyph drawn twice or left empty would make two characters look alike
// on the graph.
TEST(Font, EveryPrintableCharacterHasItsOwnGlyph) {
    std::set<GlyphRows> seen;
    for (int c = 33; c <= 126; ++c) {
        const GlyphRows& g = Glyph(c);
        EXPECT_NE(g, GlyphRows{}) << "blank glyph for '" << char(c) << "'";
        EXPECT_TRUE(seen.insert(g).second) << "glyph of '" << char(c) << "' repeats another";
    }
    EXPECT_EQ(Glyph(' '), GlyphRows{});
}

TEST(Font, CharactersOutsidePrintableAsciiAreBlank) {
    for (int c : {0, 31, 127, 179, 255}) EXPECT_EQ(Glyph(c), GlyphRows{}) << c;
}

}  // namespace
}  // namespace tvk
