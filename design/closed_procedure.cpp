/*
 * Takes a closed box from raw inputs to a finished design. DesignClosedBox checks the inputs,
 * copies them into a fresh box and passes it through the steps of ComputeClosedBox, each taking
 * the box so far and returning it. A Failure thrown by a step becomes a refusal there, while a
 * direct caller of ComputeClosedBox must catch it.
 */
#include "design/closed_procedure.h"

#include "core/failure.h"
#include "design/input_rules.h"

namespace tvk {

ClosedBox ComputeClosedBox(ClosedBox b, const Driver& d, float pi, const ClosedPlaces& at) {
    b = ApplyAddedResistance(b, d, at.added_resistance);
    b = b.SizingChoice == Sizing::ByFrequency ? SizeByFrequency(b, d, at.size_by_frequency)
                                              : SizeByVolume(b, d, at.size_by_volume);
    b = ComputeExcursion(b, d, pi, at.excursion);
    return ComputeBoxQ(b, d, at.box_q);
}

std::optional<Refusal> RefusedClosedInputs(const ClosedInputs& in, const DriverRecord& d, bool with_size) {
    const bool by_frequency = in.sizing == Sizing::ByFrequency;
    // Only the size the sizing uses is checked; a value left in the other one is ignored.
    const ClosedInput size = by_frequency ? ClosedInput::FC : ClosedInput::VB;
    const std::pair<ClosedInput, float> checked[] = {
        {ClosedInput::PMAX, in.PMAX},
        {ClosedInput::FLM, in.FLM},
        {size, by_frequency ? in.FC : in.VB},
        {ClosedInput::RA, in.RA},
    };
    for (const auto& [input, v] : checked)
        if (input != size || with_size)
            if (auto refused = Check(RuleOf(input), v, d)) return refused;
    return std::nullopt;
}

ClosedBox ClosedBoxOfInputs(const ClosedInputs& in) {
    ClosedBox b;
    b.PMAX = in.PMAX;
    b.FLM = in.FLM;
    b.SizingChoice = in.sizing;
    // The size not chosen keeps the box's own default.
    if (in.sizing == Sizing::ByFrequency)
        b.FC = in.FC;
    else
        b.VB = in.VB;
    b.RA = in.RA;
    return b;
}

Designed<ClosedBox> DesignClosedBox(const Driver& d, const ClosedInputs& in, float pi) {
    if (auto refused = RefusedClosedInputs(in, d)) return *refused;
    try {
        // The places stay at their default 0, so only the failure's number tells what went wrong.
        return ComputeClosedBox(ClosedBoxOfInputs(in), d, pi);
    } catch (const Failure& f) {
        return ComputationRefusal(f.number);
    }
}

}  // namespace tvk
