// Microsoft Binary Format singles, the number format of the archive records.
//
// Four bytes: the 23-bit mantissa in bytes 0 to 2 (least significant first),
// the sign in bit 7 of byte 2, the exponent E in byte 3.  E = 0 is zero
// whatever the other bytes hold; otherwise the value is
// (-1)^sign * (1 + m / 2^23) * 2^(E - 129).
#pragma once
#include <cstdint>

namespace tvk {

constexpr int kMbfSize = 4;

// The MBF bytes of `value`, exact.  A magnitude below 2^-128 (the smallest
// MBF number) is stored as four zero bytes.  A magnitude of 2^127 or more,
// an infinity or a NaN has no MBF form and is never stored: Failure 6
// (overflow) at `place`.
void ToMbf(float value, uint8_t out[kMbfSize], int place);

// The value of four MBF bytes.  Exponents 1 and 2 lie below the normal
// single range and give the nearest subnormal single; every other value is
// exact.
float FromMbf(const uint8_t in[kMbfSize]);

}  // namespace tvk
