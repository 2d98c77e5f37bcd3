/*
 * Converts a driver to and from its record bytes by walking kRecordValues in both directions, so
 * the order of that table fixes the layout on disk.
 */
#include "archive/driver_record.h"

#include <cstring>

#include "archive/mbf.h"

namespace tvk {

void EncodeRecord(const DriverRecord& d, uint8_t out[kRecordSize], int place) {
    uint8_t bytes[kRecordSize];
    const uint16_t code = uint16_t(d.code);
    bytes[kCodeOffset] = uint8_t(code);
    bytes[kCodeOffset + 1] = uint8_t(code >> 8);
    for (int i = 0; i < kModelLength; ++i)
        bytes[kModelOffset + i] = i < int(d.model.size()) ? uint8_t(d.model[i]) : uint8_t(' ');
    // ToMbf can throw partway through the values, which is why they gather in a local buffer and
    // `out` is filled only afterwards.
    for (size_t i = 0; i < kRecordValues.size(); ++i)
        ToMbf(d.*kRecordValues[i], bytes + kValuesOffset + i * kMbfSize, place);
    std::memcpy(out, bytes, kRecordSize);
}

DriverRecord DecodeRecord(const uint8_t in[kRecordSize]) {
    DriverRecord d;
    d.code = StoredCode(in);
    d.model.assign(reinterpret_cast<const char*>(in + kModelOffset), kModelLength);
    for (size_t i = 0; i < kRecordValues.size(); ++i) d.*kRecordValues[i] = FromMbf(in + kValuesOffset + i * kMbfSize);
    return d;
}

}  // namespace tvk
