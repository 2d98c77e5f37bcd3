// The 8x8 character cells of the graphics screen: one glyph for every
// printable ASCII character (32 to 126).
#pragma once
#include <array>
#include <cstdint>

namespace tvk {

// Eight rows of a glyph from the top; bit 7 is the leftmost pixel.
using GlyphRows = std::array<uint8_t, 8>;

// The glyph of character `c`; characters outside 32 to 126 are blank.
const GlyphRows& Glyph(unsigned char c);

// The character whose glyph is exactly `rows`, or 0 when none is (a blank
// cell gives 0 too).
char CharacterOfGlyph(const GlyphRows& rows);

}  // namespace tvk
