// Every analysis of domain/box_response.h read straight off the acoustic
// model: the model is evaluated once on a coarse grid of 10 points a
// decade from 1 Hz to 20 kHz, each search takes its bracket from that
// table and narrows it with a dozen more values (domain/bracket_search.h).
// The results are those of the dense scan of the BoxResponse views to far
// better than 1e-7, in a few microseconds a box instead of hundreds.
#pragma once
#include <array>
#include <optional>

#include "domain/acoustic_model.h"
#include "domain/box_response.h"

namespace tvk {

class ModelSearch {
public:
    // The model must outlive the search.
    explicit ModelSearch(const AcousticModel& m);
    [[nodiscard]] const AcousticModel& model() const { return m_; }

    [[nodiscard]] std::optional<PassBandEdge> Edge() const;
    [[nodiscard]] std::optional<GroupDelayPeak> GroupDelay() const;
    [[nodiscard]] ImpedanceFeatures Impedance() const;
    // The air speed in the ports of `side`; none without a port there.
    [[nodiscard]] std::optional<PortSpeedPeak> PortSpeed(int side) const;
    // The cone's largest excursion at PMAX from FLM up, mm, whether or
    // not XLIN is known; none when FLM lies above the analyses' band.
    [[nodiscard]] std::optional<CurvePoint> ConeExcursion() const;
    // XMAX with the power XLIN allows; none without XLIN.
    [[nodiscard]] std::optional<MaxSplLimits> MaxSpl() const;
    // The largest excursion of the radiators of `side` at PMAX from FLM
    // up, mm; none without a radiator there.
    [[nodiscard]] std::optional<CurvePoint> RadiatorExcursion(int side) const;

    // The level's highest point over 1 Hz to 20 kHz, dB without the
    // room's gain, and every crossing of `level_db` there.
    [[nodiscard]] CurvePoint HighestLevel() const;
    [[nodiscard]] std::vector<LevelCrossing> LevelCrossings(double level_db) const;
    // The impedance's lowest point over [from, to], and the response's
    // dips (the local peaks of -|H|) inside it.
    [[nodiscard]] CurvePoint LowestImpedance(double from, double to) const;
    [[nodiscard]] std::vector<CurvePoint> Dips(double from, double to) const;

    static constexpr int kPointsPerDecade = 10;
    static constexpr int kRows = 45;  // 1 Hz to 10^4.3 Hz, and 20 kHz

private:
    struct Row {
        double f = 0, level_db = 0, group_delay_s = 0, impedance_ohm = 0, excursion_mm = 0;
        std::array<double, 2> port_speed{}, radiator_mm{};
    };
    const AcousticModel& m_;
    std::array<Row, kRows> rows_{};
};

}  // namespace tvk
