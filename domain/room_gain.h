// The gain a room or a car's cabin gives the lowest notes: nothing above
// the frequency HZ at which the room's smallest dimension stops being
// small against the wavelength, rising at 12 dB an octave below it, and
// levelling off at DB, where the room's leaks and give take over.
//
// The room acts on the level heard alone: the cone moves as it would in
// free air, so the excursion, the port's air speed and the power the cone
// needs do not follow it.  It is a level per frequency, not a section.
#pragma once

namespace tvk {

inline constexpr double kRoomGainSlopeDbPerOctave = 12;

struct RoomGain {
    double HZ = 0;  // where the gain starts, Hz
    double DB = 0;  // the most it gives, dB
};

// 12 log2(HZ / f) dB below HZ, at most DB, 0 above HZ; DB at f = 0.
[[nodiscard]] double RoomGainDb(const RoomGain& room, double f);

}  // namespace tvk
