// The amplifier's drive by voltage or by power into 8 ohm, the level and
// the power it gives, and the room's gain profile.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "domain/amplifier_drive.h"
#include "domain/room_gain.h"

namespace tvk {
namespace {

TEST(AmplifierDrive, PowerIntoEightOhmAsAVoltage) {
    const std::pair<double, double> watts_volts[] = {
        {1, std::sqrt(8.0)}, {50, 20}, {100, std::sqrt(800.0)}, {2.83 * 2.83 / 8, 2.83}};
    for (auto [watts, volts] : watts_volts) {
        EXPECT_NEAR(DriveOfRatedPower(watts).volts, volts, 1e-12) << watts;
        EXPECT_NEAR(RatedPowerW({volts}), watts, 1e-12) << volts;
    }
}

TEST(AmplifierDrive, LevelFollowsTheVoltageFromTheRatingAt283V) {
    EXPECT_DOUBLE_EQ(LevelAtDriveDb(87.5, {2.83}), 87.5);
    EXPECT_NEAR(LevelAtDriveDb(87.5, {28.3}), 107.5, 1e-12);
    EXPECT_NEAR(LevelAtDriveDb(87.5, {1.415}), 87.5 - 20 * std::log10(2.0), 1e-12);
    // A 4 ohm driver at 20 V takes 100 W; "100 W into 8 ohm" is 28.28 V,
    // 3 dB louder: the two differ as their voltages, not their powers.
    const AmplifierDrive by_volts{20};
    const AmplifierDrive by_power = DriveOfRatedPower(PowerIntoW(by_volts, 4.0));
    EXPECT_NEAR(PowerIntoW(by_volts, 4.0), 100, 1e-12);
    EXPECT_NEAR(LevelAtDriveDb(90, by_power) - LevelAtDriveDb(90, by_volts), 20 * std::log10(std::sqrt(2.0)), 1e-12);
}

TEST(AmplifierDrive, PowerIntoTheRealImpedance) {
    struct Case {
        double volts;
        std::complex<double> Z;
        double watts;
    };
    const Case table[] = {
        {20, {8, 0}, 50},
        {20, {4, 3}, 400.0 * 4 / 25},  // |V|^2 R / |Z|^2
        {10, {6.4, 40}, 100.0 * 6.4 / (6.4 * 6.4 + 1600)},  // at the box's impedance peak
        {10, {0, 5}, 0},  // a pure reactance takes no power
    };
    for (const Case& c : table) EXPECT_NEAR(PowerIntoW({c.volts}, c.Z), c.watts, 1e-12) << c.Z;
}

TEST(RoomGain, RisesTwelveDbAnOctaveBelowItsFrequencyUpToItsMost) {
    struct Case {
        RoomGain room;
        double f, gain_db;
    };
    const Case table[] = {
        {{30, 10}, 1000, 0},
        {{30, 10}, 30, 0},
        {{30, 10}, 30 / std::sqrt(2.0), 6},  // half an octave
        {{30, 10}, 15, 10},                  // an octave gives 12 dB, held to 10
        {{30, 10}, 0, 10},
        {{40, 24}, 10, 24},
        {{40, 24}, 20, 12},
    };
    for (const Case& c : table) EXPECT_NEAR(RoomGainDb(c.room, c.f), c.gain_db, 1e-12) << c.room.HZ << " " << c.f;
}

}  // namespace
}  // namespace tvk
