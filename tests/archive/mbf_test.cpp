/*
 * Checks the conversion between IEEE singles and four-byte MBF numbers in both directions. Literal
 * byte patterns fix the format, and further tests cover the zero, underflow and overflow edges.
 * The final test then runs through all singles in range on several threads, using MbfValue as a
 * second, independent reading of the bytes.
 */
#include "archive/mbf.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "core/failure.h"

namespace tvk {
namespace {

using Bytes = std::array<uint8_t, 4>;

Bytes Encode(float v) {
    Bytes b{};
    ToMbf(v, b.data(), 0);
    return b;
}

// Building a single from its bit pattern allows exact neighbours of a limit to be named.
float Bits(uint32_t u) { return std::bit_cast<float>(u); }

// For example, -2.5 is -1.25 * 2^1: the exponent byte is 1 + 129 = 0x82, and byte 2 combines the
// fraction 0x20 with the sign bit 0x80 to 0xA0.
struct MbfCase {
    float value;
    Bytes bytes;
};

// Values exactly representable both ways, byte 0 first.
const MbfCase kExact[] = {
    {1.0f, {0x00, 0x00, 0x00, 0x81}},
    {0.5f, {0x00, 0x00, 0x00, 0x80}},
    {-2.5f, {0x00, 0x00, 0xA0, 0x82}},
    {100.0f, {0x00, 0x00, 0x48, 0x87}},
    {1000.0f, {0x00, 0x00, 0x7A, 0x8A}},
    {0.0f, {0x00, 0x00, 0x00, 0x00}},
    // The largest MBF number, (2 - 2^-23) * 2^126, is a normal single.
    {Bits(0x7EFFFFFF), {0xFF, 0xFF, 0x7F, 0xFF}},
    {-Bits(0x7EFFFFFF), {0xFF, 0xFF, 0xFF, 0xFF}},
    // Exponents 1 and 2 lie below the normal singles.
    {Bits(0x00200000), {0x00, 0x00, 0x00, 0x01}},  // 2^-128, the smallest MBF number
    {Bits(0x00400000), {0x00, 0x00, 0x00, 0x02}},  // 2^-127
    {Bits(0x00300000), {0x00, 0x00, 0x40, 0x01}},  // 1.5 * 2^-128
    {std::numeric_limits<float>::min(), {0x00, 0x00, 0x00, 0x03}},
};

TEST(Mbf, ExactValuesBothWays) {
    for (const MbfCase& c : kExact) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Encode(c.value), c.bytes);
        // Bits are compared because 0.0 and -0.0 would be equal as floats.
        EXPECT_EQ(std::bit_cast<uint32_t>(FromMbf(c.bytes.data())), std::bit_cast<uint32_t>(c.value));
    }
}

TEST(Mbf, ExponentZeroIsZeroWhateverTheOtherBytes) {
    // The last pattern has just the sign bit set and must still give positive zero.
    for (Bytes b : {Bytes{0xFF, 0xFF, 0xFF, 0x00}, Bytes{0x12, 0x34, 0x80, 0x00}, Bytes{0x00, 0x00, 0x80, 0x00}}) {
        EXPECT_EQ(std::bit_cast<uint32_t>(FromMbf(b.data())), 0u);
    }
}

TEST(Mbf, TooSmallIsStoredAsZero) {
    // The first value lies one step below 2^-128, so even the nearest smaller number is not
    // rounded up. Negative zero loses its sign.
    for (float v : {Bits(0x001FFFFF), Bits(0x00100000), std::numeric_limits<float>::denorm_min(), -Bits(0x00100000),
                    -0.0f}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Encode(v), (Bytes{0, 0, 0, 0}));
    }
}

TEST(Mbf, NoMbfFormIsAnOverflowAndWritesNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    // 2^127 would need the exponent byte 127 + 129 = 256, one more than a byte holds.
    for (float v : {Bits(0x7F000000) /* 2^127 */, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                    inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(v);
        Bytes b{1, 2, 3, 4};
        try {
            ToMbf(v, b.data(), 42);
            ADD_FAILURE() << "stored";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number, kOverflow);
            EXPECT_EQ(f.place, 42);
        }
        EXPECT_EQ(b, (Bytes{1, 2, 3, 4}));
    }
}

// The MBF value by its definition, (-1)^s * (1 + m / 2^23) * 2^(E - 129),
// built as a double (whose range holds every MBF number).
double MbfValue(const uint8_t b[4]) {
    // Without this case the formula would turn exponent 0 into 2^-129 or more.
    if (b[3] == 0) return 0.0;
    const uint64_t m = b[0] | (b[1] << 8) | ((b[2] & 0x7F) << 16);
    const uint64_t sign = b[2] >> 7;
    // The exponent changes from bias 129 to 1023, so 0x81 becomes 1023, meaning 2^0. The 23
    // fraction bits move up by 29 to fill the top of the 52 in a double.
    return std::bit_cast<double>((sign << 63) | (uint64_t(b[3] - 129 + 1023) << 52) | (m << 29));
}

// Every single in MBF range: the normal singles below 2^127 of both signs,
// and the subnormals from 2^-128 up.  Each is stored with its own value and
// read back bit for bit.
TEST(Mbf, EverySingleInRangeRoundTripsWithItsValue) {
    struct Range {
        uint32_t first, last;
    };
    const Range ranges[] = {{0x00200000, 0x7EFFFFFF}, {0x80200000, 0xFEFFFFFF}};
    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<uint64_t> bad{0};
    std::atomic<uint32_t> first_bad{0};
    for (const Range& r : ranges) {
        std::vector<std::thread> pool;
        // The span is about 2.1 billion, so multiplying it by a thread number needs 64 bits.
        const uint64_t span = uint64_t(r.last) - r.first + 1;
        for (unsigned t = 0; t < threads; ++t) {
            const uint32_t lo = uint32_t(r.first + span * t / threads);
            // The slice ends just before the next one starts, leaving no gap or overlap.
            const uint32_t hi = uint32_t(r.first + span * (t + 1) / threads - 1);
            pool.emplace_back([&, lo, hi] {
                uint64_t local = 0;
                for (uint32_t u = lo;; ++u) {
                    const float v = std::bit_cast<float>(u);
                    uint8_t b[4];
                    ToMbf(v, b, 0);
                    // A round trip alone would accept an error made alike in both directions, so
                    // the stored bytes are also evaluated by the definition.
                    if (std::bit_cast<uint32_t>(FromMbf(b)) != u || MbfValue(b) != double(v)) {
                        if (local++ == 0) first_bad = u;
                    }
                    // Leaving after the check ensures that hi itself is tested.
                    if (u == hi) break;
                }
                bad += local;
            });
        }
        // The threads use variables of this scope and must finish before those go away.
        for (auto& th : pool) th.join();
    }
    EXPECT_EQ(bad.load(), 0u) << "first failing pattern " << std::hex << first_bad.load();
}

}  // namespace
}  // namespace tvk
