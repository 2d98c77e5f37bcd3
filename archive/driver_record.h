// One loudspeaker driver as the archive stores it, and its 86 record bytes.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/record_file.h"

namespace tvk {

constexpr int kModelLength = 20;

struct DriverRecord {
    int16_t code = 0;   // equals the record number in a used record, 0 in an empty one
    std::string model;  // 20 characters as read (trailing blanks or NULs included)
    float DE = 0;       // equivalent cone diameter, mm
    float CMS = 0;      // suspension compliance, mm/N
    float FS = 0;       // resonance frequency, Hz
    float QTS = 0;      // total quality factor
    float RE = 0;       // voice-coil resistance, ohm
    float QMS = 0;      // mechanical quality factor
    float MS = 0;       // moving mass, g
    float QES = 0;      // electrical quality factor
    float MA = 0;       // added mass, g
    float BL = 0;       // force factor, Wb/m
    float VAS = 0;      // equivalent volume, dmc
    float SPL = 0;      // level at 2.83 V and 1 m, dB SPL
    float PA = 0;       // weight of the static compliance measurement, g
    float XC = 0;       // cone displacement under PA, mm
    float PO = 0;       // weight of the static force-factor measurement, g
    float V = 0;        // coil voltage that balances PO, V
};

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

// A record that marks its slot as free: code 0, a model of 20 blanks and
// every value 0 (the form a deleted driver leaves behind).
DriverRecord EmptyDriverRecord();

}  // namespace tvk
