/*
 * Evaluates a capped gain slope, settling frequencies at or below zero before the logarithm
 * divides.
 */
#include "domain/room_gain.h"

#include <algorithm>
#include <cmath>

namespace tvk {

double RoomGainDb(const RoomGain& room, double f) {
    if (f >= room.HZ) return 0;
    if (f <= 0) return room.DB;
    return std::min(room.DB, kRoomGainSlopeDbPerOctave * std::log2(room.HZ / f));
}

}  // namespace tvk
