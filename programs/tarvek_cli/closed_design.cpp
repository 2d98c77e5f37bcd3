/*
 * Turns a stored driver and the closed box inputs into a finished box by passing one value through
 * a fixed chain of steps. The driver is completed first by DesignDriver, and its result feeds
 * DesignClosedBox.
 */
#include "programs/tarvek_cli/closed_design.h"

#include "core/failure.h"
#include "domain/driver_model.h"

namespace tvk::cli {

namespace {
constexpr float kHighestFlm = 20000.0f;  // the FLM field's limit
constexpr int kPlace = 0;
}  // namespace

// Copies just the record part, then derives the rest in two passes; the second receives what the
// first worked out.
Driver DesignDriver(const DriverRecord& stored, float pi) {
    Driver d;
    static_cast<DriverRecord&>(d) = stored;
    d = DeriveAreaComplianceVolumeFromMass(d, pi, kPlace);
    return DeriveForceFactorSensitivityQesRoute(d, pi, kPlace);
}

// An empty string means accepted. The first fault found is told, and an FLM of exactly 20000
// passes.
std::string RefusedClosedInputs(const ClosedInputs& in) {
    if (in.PMAX == 0) return "--pmax: the installed power may not be 0";
    if (in.FLM > kHighestFlm) return "--flm: the lowest music frequency may not be above 20000 Hz";
    if (in.sizing == Sizing::ByFrequency && in.FC == 0) return "--fc: the box resonance may not be 0";
    if (in.sizing == Sizing::ByVolume && in.VB == 0) return "--vb: the box volume may not be 0";
    return "";
}

ClosedBox DesignClosedBox(const Driver& d, const ClosedInputs& in, float pi) {
    ClosedBox b;
    b.PMAX = in.PMAX;
    b.FLM = in.FLM;
    b.SizingChoice = in.sizing;
    if (in.sizing == Sizing::ByFrequency)
        b.FC = in.FC;
    else
        b.VB = in.VB;
    b.RA = in.RA;
    // The order matters: each step gets the box as the one before left it, so RA and the chosen
    // size are set first.
    b = ApplyAddedResistance(b, d, kPlace);
    b = in.sizing == Sizing::ByFrequency ? SizeByFrequency(b, d, kPlace) : SizeByVolume(b, d, kPlace);
    b = ComputeExcursion(b, d, pi, kPlace);
    return ComputeBoxQ(b, d, kPlace);
}

// Numbers without a case of their own are still shown, as "error" and the number.
std::string FailureText(int number) {
    switch (number) {
        case kDivisionByZero: return "division by zero (error 11)";
        case kOverflow: return "a value too large (error 6)";
        case kIllegalFunctionCall: return "a root or logarithm of a value out of its range (error 5)";
        default: return "error " + std::to_string(number);
    }
}

}  // namespace tvk::cli
