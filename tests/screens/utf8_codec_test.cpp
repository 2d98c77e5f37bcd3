// The UTF-8 codec against the C library's iconv: the same bytes for random
// characters of every length, and the same verdict on random byte
// sequences, well-formed or not.
#include <gtest/gtest.h>

#include <iconv.h>

#include <random>
#include <string>

#include "platform/screen_model.h"
#include "core/utf8.h"

namespace tvk {
namespace {

// One conversion of iconv's, the whole input or nothing.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Iconv() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // False when iconv refuses any of the input.
    bool Convert(std::string in, std::string& out) {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.assign(4 * in.size() + 8, '\0');
        char* src = in.data();
        char* dst = out.data();
        size_t left = in.size(), room = out.size();
        if (::iconv(cd_, &src, &left, &dst, &room) == size_t(-1) || left != 0) return false;
        out.resize(out.size() - room);
        return true;
    }

private:
    iconv_t cd_;
};

std::string Utf32(char32_t c) {
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k) s[size_t(k)] = char((c >> (8 * k)) & 0xFF);
    return s;
}

TEST(Utf8Codec, EncodesRandomCharactersAsIconvDoes) {
    Iconv encode("UTF-8", "UTF-32LE");
    ASSERT_TRUE(encode.ok());
    std::mt19937 rng(20261225);
    // Each length as often as the others: 1, 2, 3 and 4 bytes.
    const std::uniform_int_distribution<uint32_t> ranges[] = {
        std::uniform_int_distribution<uint32_t>(0, 0x7F), std::uniform_int_distribution<uint32_t>(0x80, 0x7FF),
        std::uniform_int_distribution<uint32_t>(0x800, 0xFFFF),
        std::uniform_int_distribution<uint32_t>(0x10000, 0x10FFFF)};
    for (int i = 0; i < 40000; ++i) {
        auto range = ranges[i % 4];
        const char32_t c = range(rng);
        if (!IsScalarValue(c)) continue;
        std::string expected, ours;
        ASSERT_TRUE(encode.Convert(Utf32(c), expected)) << std::hex << uint32_t(c);
        AppendUtf8(ours, c);
        ASSERT_EQ(ours, expected) << std::hex << uint32_t(c);
        char32_t back = 0;
        ASSERT_EQ(DecodeUtf8(ours, 0, back), ours.size());
        ASSERT_EQ(back, c);
    }
    // What is no character is written as U+FFFD, never as bytes of its own.
    for (const char32_t c : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        std::string s;
        AppendUtf8(s, c);
        EXPECT_EQ(s, "\xEF\xBF\xBD") << std::hex << uint32_t(c);
    }
}

TEST(Utf8Codec, DecodesRandomBytesAsIconvDoes) {
    Iconv decode("UTF-32LE", "UTF-8");
    ASSERT_TRUE(decode.ok());
    std::mt19937 rng(7);
    // Lead bytes of every kind followed mostly by continuation bytes, so
    // that cut, overlong, surrogate and too-large forms all come up.
    std::uniform_int_distribution<int> any(0, 255), continuation(0x80, 0xBF), length(1, 4), coin(0, 9);
    int accepted = 0, refused = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string bytes(1, char(any(rng)));
        for (int k = 1, n = length(rng); k < n; ++k) bytes += char(coin(rng) == 0 ? any(rng) : continuation(rng));
        std::string utf32;
        const bool theirs = decode.Convert(bytes, utf32) && utf32.size() == 4;
        char32_t c = 0;
        const bool ours = DecodeUtf8(bytes, 0, c) == bytes.size();
        ASSERT_EQ(ours, theirs) << testing::PrintToString(bytes);
        if (!ours) {
            ++refused;
            continue;
        }
        ++accepted;
        ASSERT_EQ(Utf32(c), utf32) << testing::PrintToString(bytes);
    }
    EXPECT_GT(accepted, 10000);
    EXPECT_GT(refused, 10000);
}

// The screen's glyphs, which the first encoder could not write beyond
// U+FFFF, come out as iconv writes them from code page 437.
TEST(Utf8Codec, ScreenGlyphsAreTheCodePagesCharacters) {
    Iconv cp437("UTF-8", "CP437");
    ASSERT_TRUE(cp437.ok());
    for (int code = 128; code < 256; ++code) {
        std::string expected;
        ASSERT_TRUE(cp437.Convert(std::string(1, char(code)), expected));
        EXPECT_EQ(Cp437ToUtf8(uint8_t(code)), expected) << code;
    }
}

// Every code's glyph leads back to that code, so a model or a typed key
// goes out and comes back as it was; what the code page lacks has no code.
TEST(CodePage, EachGlyphBackToItsCode) {
    for (int c = 1; c <= 255; ++c) EXPECT_EQ(Cp437CodeOf(Cp437ToUnicode(uint8_t(c))), uint8_t(c)) << c;
    struct Case {
        char32_t glyph;
        std::optional<uint8_t> code;
    };
    for (const Case& k : {Case{U'A', 'A'}, Case{U'\u00E8', 0x8A}, Case{U'\u263A', 1}, Case{U'\u2302', 127},
                          Case{U'\u20AC', std::nullopt}, Case{U'\u00C0', std::nullopt}})
        EXPECT_EQ(Cp437CodeOf(k.glyph), k.code) << uint32_t(k.glyph);
}

}  // namespace
}  // namespace tvk
