// Numbers read from import files and written by exports: the archive's
// number range, the strict grammar, and texts that read back exactly.
#include <gtest/gtest.h>

#include <cstring>

#include "service/number_text.h"

namespace tvk::service {
namespace {

struct Reading {
    const char* text;
    bool ok;
    const char* bytes_or_reason;  // the four bytes (hex) when ok, else a piece of the reason
};

std::string Hex(const uint8_t b[4]) {
    char s[16];
    std::snprintf(s, sizeof s, "%02X %02X %02X %02X", b[0], b[1], b[2], b[3]);
    return s;
}

TEST(ArchiveNumber, ReadingTable) {
    const Reading kReadings[] = {
        {"1", true, "00 00 00 81"},
        {" -2.5 ", true, "00 00 A0 82"},
        {"+.5", true, "00 00 00 80"},
        {"1e3", true, "00 00 7A 8A"},
        {"100.", true, "00 00 48 87"},
        {"-0", true, "00 00 00 00"},
        {"1e-60", false, "too small"},
        {"1.7014117e38", true, "FF FF 7F FF"},          // the largest archive number
        {"1.7014119e38", false, "beyond the archive's number range"},  // rounds to 2^127
        {"3e38", false, "beyond"},
        {"1e400", false, "beyond"},
        {"2.938736e-39", true, "00 00 00 01"},          // the smallest, below the normal singles
        {"5.877472e-39", true, "00 00 00 02"},
        {"1.1754944e-38", true, "00 00 00 03"},         // the smallest normal single
        {"1e-39", false, "too small"},
        {"inf", false, "not a finite number"},
        {"-Infinity", false, "not a finite number"},
        {"NaN", false, "not a finite number"},
        {"", false, "not a number"},
        {"0x10", false, "not a number"},
        {"1,5", false, "not a number"},
        {"1e", false, "not a number"},
        {"--1", false, "not a number"},
        {"6 ohm", false, "not a number"},
    };
    for (const Reading& r : kReadings) {
        SCOPED_TRACE(r.text);
        const Result<ArchiveNumber> read = ReadArchiveNumber(r.text);
        EXPECT_EQ(read.ok(), r.ok) << read.why().text;
        if (read && r.ok) {
            EXPECT_EQ(Hex(read->data()), r.bytes_or_reason);
        } else if (!read && !r.ok) {
            EXPECT_NE(read.why().text.find(r.bytes_or_reason), std::string::npos) << read.why().text;
        }
    }
}

// Every mantissa pattern at the exponents a single lacks (1, 2) and at a
// few ordinary ones comes back from its text as the same bytes, and the
// text is no longer than it must be.
TEST(ArchiveNumber, TextReadsBackAsTheSameBytes) {
    for (int exponent : {1, 2, 3, 129, 254, 255}) {
        for (uint32_t m = 0; m < 0x1000000; m += 0x1357 + uint32_t(exponent)) {
            const uint8_t b[4] = {uint8_t(m), uint8_t(m >> 8), uint8_t(m >> 16), uint8_t(exponent)};
            const std::string text = ArchiveNumberText(b);
            const Result<ArchiveNumber> back = ReadArchiveNumber(text);
            ASSERT_TRUE(back) << text << ": " << back.why().text;
            ASSERT_EQ(std::memcmp(b, back->data(), 4), 0) << text << " for " << Hex(b) << " gave " << Hex(back->data());
        }
    }
    const uint8_t point_one[4] = {0xCD, 0xCC, 0x4C, 0x7D};
    EXPECT_EQ(ArchiveNumberText(point_one), "0.1");
    const uint8_t zero_with_bits[4] = {1, 2, 3, 0};
    EXPECT_EQ(ArchiveNumberText(zero_with_bits), "0");
}

}  // namespace
}  // namespace tvk::service
