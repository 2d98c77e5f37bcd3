#include "archive/mbf.h"

#include <bit>
#include <cmath>

#include "core/failure.h"

namespace tvk {

namespace {

constexpr uint32_t kMantissaMask = 0x7FFFFF;
constexpr uint32_t kHiddenBit = 0x800000;

void PutMbf(uint32_t sign, uint32_t exponent, uint32_t mantissa, uint8_t out[kMbfSize]) {
    out[0] = uint8_t(mantissa);
    out[1] = uint8_t(mantissa >> 8);
    out[2] = uint8_t(((mantissa >> 16) & 0x7F) | (sign << 7));
    out[3] = uint8_t(exponent);
}

}  // namespace

void ToMbf(float value, uint8_t out[kMbfSize], int place) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t sign = bits >> 31;
    uint32_t e = (bits >> 23) & 0xFF;
    uint32_t mantissa = bits & kMantissaMask;

    // IEEE exponents 254 and 255 (2^127 and up, infinities, NaN) would need
    // an MBF exponent above 255.
    if (e >= 254) throw Failure{kOverflow, place};

    if (e == 0) {
        // Zero, or a subnormal single: normalise it.  MBF reaches two binary
        // orders of magnitude below the normal singles (E = 1 and 2); a value
        // smaller still is stored as zero.
        if (mantissa < (kHiddenBit >> 2)) {
            PutMbf(0, 0, 0, out);
            return;
        }
        // value = mantissa * 2^-149, with mantissa in [2^21, 2^23).
        int exponent = 2;  // the MBF exponent of mantissa in [2^22, 2^23)
        while (!(mantissa & (kHiddenBit >> 1))) {
            mantissa <<= 1;
            --exponent;
        }
        // mantissa is now in [2^22, 2^23); one more shift makes the hidden bit.
        mantissa = (mantissa << 1) & kMantissaMask;
        PutMbf(sign, uint32_t(exponent), mantissa, out);
        return;
    }
    PutMbf(sign, e + 2, mantissa, out);
}

float FromMbf(const uint8_t in[kMbfSize]) {
    const uint32_t exponent = in[3];
    if (exponent == 0) return 0.0f;
    const uint32_t sign = in[2] >> 7;
    const uint32_t mantissa = uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2] & 0x7F) << 16);
    if (exponent >= 3) return std::bit_cast<float>((sign << 31) | ((exponent - 2) << 23) | mantissa);
    // Below the normal singles: (m + 2^23) * 2^(E - 152), exact in double,
    // then rounded once to the nearest single.
    double magnitude = std::ldexp(double(mantissa | kHiddenBit), int(exponent) - 152);
    return float(sign ? -magnitude : magnitude);
}

}  // namespace tvk
