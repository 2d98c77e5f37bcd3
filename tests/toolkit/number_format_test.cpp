// Numbers in print patterns, numbers as text and text as numbers.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "toolkit/number_format.h"

namespace tvk {
namespace {

struct UsingCase {
    const char* pattern;
    float value;
    const char* expected;
};

TEST(PrintPattern, WidthRoundingSignAndOverflow) {
    const UsingCase cases[] = {
        {"###.##", 12.5f, " 12.50"},    {"###.##", 2.675f, "  2.68"},  // rounded on the shortest digits
        {"###.##", 1.005f, "  1.01"},   {"###.##", 0.5f, "  0.50"},    // a 0 before the point
        {"###.##", -0.5f, " -0.50"},    {"###.##", -12.345f, "-12.35"},  // half away from zero
        {"###.##", 1234.5f, "%1234.50"}, {"###.##", 999.995f, "%1000.00"},
        {"###.##", 0.0f, "  0.00"},     {"###.##", -0.001f, "  0.00"},  // no minus on a rounded zero
        {"##.###", 0.85f, " 0.850"},    {"##.###", -0.5f, "-0.500"},
        {"##.###", 4.4898f, " 4.490"},  {"####.#", 35.24f, "  35.2"},
        {"###", 7.0f, "  7"},           {"###", 999.0f, "999"},
        {"###", 2.5f, "  3"},           {"###", -99.0f, "-99"},
        {"###", 1000.0f, "%1000"},      {"###.#", 99.96f, "100.0"},
        {"####.##", 1234.567f, "1234.57"},
    };
    for (const auto& c : cases) EXPECT_EQ(Using(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

TEST(PrintPattern, DropsTheLeadingZeroOnlyWhenThereIsNoRoom) {
    EXPECT_EQ(Using(".##", 0.5f), ".50");
    EXPECT_EQ(Using("#.##", -0.5f), "-.50");
}

// On screen a value too wide for its pattern takes the most exact form that
// fits its room: all its decimals, fewer, none, then an exponent form.
TEST(PrintPattern, ScreenFormFitsItsRoom) {
    struct Case {
        const char* pattern;
        float value;
        int room;
        const char* expected;
    };
    const Case cases[] = {
        {"###.##", 12.5f, 6, " 12.50"},        {"###.##", 12.5f, 9, " 12.50"},  // fits: as printed
        {"###.##", 12.5f, 4, " 12.50"},  // a value that fits its pattern keeps the place the layout gave it
        {"###.##", 1000.0f, 8, "%1000.00"},    {"###.##", 1000.0f, 7, "%1000.0"},
        {"###.##", 10000.0f, 7, "%10000"},     {"###.##", 999999.0f, 8, "%999999"},
        {"###.##", 999.996f, 6, "%1000 "},      {"###.##", -1500.0f, 6, "%-1500"},  // rounded, signed
        {"####.#", 7.36364224e12f, 8, "%7.4E+12"}, {"####.#", 7.36e12f, 9, "%7.36E+12"},
        {"####.#", 7.36e12f, 20, "%7360000032768.0"}, {"###.##", 9.96e12f, 6, "%1E+13"},
        {"###.##", -3e20f, 7, "%-3E+20"},      {"###.##", -7e5f, 6, "%-7E5 "},  // the exponent made compact
        {"###.##", 3.4e38f, 5, "%3E38"},      {"###.##", 3.4e38f, 3, "%**"},  // never past its room, never cut
    };
    for (const Case& c : cases) {
        const std::string text = UsingInRoom(c.pattern, c.value, c.room);
        EXPECT_EQ(text, c.expected) << c.pattern << " " << c.value << " in " << c.room;
        if (text[0] == '%') {
            EXPECT_LE(int(text.size()), c.room) << c.value;
        }
    }
}

// An input field's value written again covers its whole room, so a wider
// value shown there before leaves nothing behind.
TEST(PrintPattern, InputFieldFormCoversItsRoom) {
    EXPECT_EQ(UsingInRoomFilled("###.##", 100.0f, 9), "100.00   ");
    EXPECT_EQ(UsingInRoomFilled("###.##", 999999.0f, 8), "%999999 ");
    EXPECT_EQ(UsingInRoomFilled("###.##", 1.0f, 4), "  1.00");  // a value that fits keeps its place
}

TEST(NumberText, SignPlaceAndShortestDigits) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, " 0"},   {12.5f, " 12.5"}, {-3.0f, "-3"},   {0.5f, " .5"},
        {-0.25f, "-.25"}, {100.0f, " 100"}, {0.1f, " .1"}, {1e-5f, " .00001"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(NumText(v), text) << v;
    EXPECT_EQ(NumItem(5.0f), " 5 ");
}

TEST(NumberText, ReadsBackAsTheSameSingle) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        float v = std::bit_cast<float>(bits(rng));
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(std::bit_cast<uint32_t>(Val(NumText(v)) + 0.0f), std::bit_cast<uint32_t>(v + 0.0f)) << v;
    }
}

TEST(TextToNumber, BlanksSignDigitsOnePoint) {
    const std::pair<const char*, float> cases[] = {
        {"12.5", 12.5f}, {" 1 2 ", 12.0f}, {"-3", -3.0f}, {"+4", 4.0f},  {".5", 0.5f},
        {"1.2.3", 1.2f}, {"12abc", 12.0f}, {"", 0.0f},    {"-", 0.0f},   {"+", 0.0f},
        {"abc", 0.0f},   {".", 0.0f},      {"5.", 5.0f},  {"1e5", 1.0f}, {" - 7", -7.0f},
    };
    for (auto [text, v] : cases) EXPECT_EQ(Val(text), v) << '"' << text << '"';
}

}  // namespace
}  // namespace tvk
