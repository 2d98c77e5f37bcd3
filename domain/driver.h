// One loudspeaker driver: the values the archive stores for it, and the
// current driver of a work program, those values plus the ones derived from
// them, which are never stored.
#pragma once
#include <cmath>
#include <concepts>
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

struct Driver : DriverRecord {
    float SD = 0;      // piston area, m^2
    float MSKG = 0;    // MS in kilograms
    float P283 = 0;    // sound pressure at 1 m for 2.83 V, Pa
    float MAStep = 0;  // mass added by one moving-mass variation, g; the default of the next one
};

// What a clearing of a driver leaves as it was.  Each program names what
// it keeps: the closed-box designer and a freed archive slot keep nothing,
// the archive manager the current code and the derived values, the reflex
// designer the code, the static force-factor weighing and the derived
// values.
struct KeptOnClearing {
    bool code = false;
    bool force_weighing = false;  // PO and V
    bool derived = false;         // SD, MSKG and P283 of a current driver
};
inline constexpr KeptOnClearing kKeepNothing{};

// Every stored value to 0 and the model to 20 blanks, and for a current
// driver SD, MSKG and P283 to 0, less what `kept` names.  MAStep is the
// user's last entry, not a driver quantity, and always stays.
template <std::derived_from<DriverRecord> D>
void ClearDriver(D& d, KeptOnClearing kept) {
    const DriverRecord before = d;
    static_cast<DriverRecord&>(d) = DriverRecord{};
    d.model.assign(kModelLength, ' ');
    if (kept.code) d.code = before.code;
    if (kept.force_weighing) {
        d.PO = before.PO;
        d.V = before.V;
    }
    if constexpr (std::derived_from<D, Driver>)
        if (!kept.derived) d.SD = d.MSKG = d.P283 = 0;
}

// Pi as every program computes it once at start: 4 * atan(1) in single
// precision.
inline float ComputePi() { return 4.0f * std::atan(1.0f); }

}  // namespace tvk
