// The 86 record bytes of a driver as the archive stores it.
#pragma once
#include <array>
#include <cstdint>

#include "domain/driver.h"
#include "platform/record_file.h"

namespace tvk {

// The sixteen values in record order.
inline constexpr std::array<float DriverRecord::*, 16> kRecordValues = {
    &DriverRecord::DE,  &DriverRecord::CMS, &DriverRecord::FS,  &DriverRecord::QTS,
    &DriverRecord::RE,  &DriverRecord::QMS, &DriverRecord::MS,  &DriverRecord::QES,
    &DriverRecord::MA,  &DriverRecord::BL,  &DriverRecord::VAS, &DriverRecord::SPL,
    &DriverRecord::PA,  &DriverRecord::XC,  &DriverRecord::PO,  &DriverRecord::V,
};

// Byte offsets inside a record.
constexpr int kCodeOffset = 0;
constexpr int kModelOffset = 2;
constexpr int kValuesOffset = kModelOffset + kModelLength;

// The record bytes of a driver: the code as a 16-bit little-endian integer,
// the model cut or filled out with blanks to 20 characters, the values as
// MBF singles.  A value with no MBF form is Failure 6 at `place`, raised
// before anything is written to `out`.
void EncodeRecord(const DriverRecord& d, uint8_t out[kRecordSize], int place);

// The driver held in record bytes; the model keeps its 20 bytes as they are.
DriverRecord DecodeRecord(const uint8_t in[kRecordSize]);

// The code stored in record bytes (a record is in use when it holds its own
// number).
inline int16_t StoredCode(const uint8_t in[kRecordSize]) {
    return int16_t(uint16_t(in[kCodeOffset]) | uint16_t(in[kCodeOffset + 1] << 8));
}

}  // namespace tvk
