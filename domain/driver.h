// One loudspeaker driver: the values the archive stores for it, and the
// current driver of a work program, those values plus the ones derived from
// them, which are never stored.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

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

// A driver that marks its archive slot as free: code 0, a model of 20
// blanks and every value 0 (the form a deleted driver leaves behind).
inline DriverRecord EmptyDriverRecord() {
    DriverRecord d;
    d.model.assign(kModelLength, ' ');
    return d;
}

struct Driver : DriverRecord {
    float SD = 0;      // piston area, m^2
    float MSKG = 0;    // MS in kilograms
    float P283 = 0;    // sound pressure at 1 m for 2.83 V, Pa
    float MAStep = 0;  // mass added by one moving-mass variation, g; the default of the next one
};

// Every record field and derived value to 0 and the model to 20 blanks, as
// the designers do when no driver is chosen.  MAStep is the user's last
// entry, not a driver quantity, and is kept.
inline void ResetDriver(Driver& d) {
    const float step = d.MAStep;
    d = Driver{};
    static_cast<DriverRecord&>(d) = EmptyDriverRecord();
    d.MAStep = step;
}

// Pi as every program computes it once at start: 4 * atan(1) in single
// precision.
inline float ComputePi() { return 4.0f * std::atan(1.0f); }

}  // namespace tvk
