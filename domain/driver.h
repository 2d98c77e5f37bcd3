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

// What a clearing of the current driver leaves as it was.  Each program
// clears the driver in its own way: the closed-box designer and an empty
// archive slot keep nothing, the archive keeps the current code, and the
// reflex designer keeps the code and the static force-factor weighing.
struct KeptOnClearing {
    bool code = false;
    bool force_weighing = false;  // PO and V
};

// Every stored value to 0 and the model to 20 blanks, less what `kept`
// names.  The values derived from the record are not touched.
inline void ClearDriver(DriverRecord& d, KeptOnClearing kept = {}) {
    const DriverRecord before = d;
    d = DriverRecord{};
    d.model.assign(kModelLength, ' ');
    if (kept.code) d.code = before.code;
    if (kept.force_weighing) {
        d.PO = before.PO;
        d.V = before.V;
    }
}

// A driver that marks its archive slot as free: code 0, a model of 20
// blanks and every value 0 (the form a deleted driver leaves behind).
inline DriverRecord EmptyDriverRecord() {
    DriverRecord d;
    ClearDriver(d);
    return d;
}

struct Driver : DriverRecord {
    float SD = 0;      // piston area, m^2
    float MSKG = 0;    // MS in kilograms
    float P283 = 0;    // sound pressure at 1 m for 2.83 V, Pa
    float MAStep = 0;  // mass added by one moving-mass variation, g; the default of the next one
};

// Every record field and derived value to 0 and the model to 20 blanks, as
// the closed-box designer does when no driver is chosen.  MAStep is the
// user's last entry, not a driver quantity, and is kept.
inline void ResetDriver(Driver& d) {
    ClearDriver(d);
    d.SD = d.MSKG = d.P283 = 0;
}

// Pi as every program computes it once at start: 4 * atan(1) in single
// precision.
inline float ComputePi() { return 4.0f * std::atan(1.0f); }

}  // namespace tvk
