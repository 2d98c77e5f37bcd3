/*
 * Works out QT for the driver with RA in circuit, fits the wanted alignment to it, and turns a
 * missed fit into a sentence naming what to change and which way.
 */
#include "design/alignment_advice.h"

#include "core/failure.h"
#include "core/shortest_text.h"

namespace tvk {

namespace {

// Failures raised with this place are caught in AlignmentAdvice and dropped, so the number is not
// shown.
constexpr int kNoPlace = 0;

}  // namespace

std::string AlignmentAdviceText(const AlignmentResult& fit) {
    const std::string now = " (now " + ShortestText(fit.QL) + ")";
    switch (fit.fit) {
        case AlignmentFit::QtTooHigh:
            return "QTS, RA or QL too high: try a lower --ql" + now + ", a smaller --ra or a driver of lower QTS";
        case AlignmentFit::QtTooLow:
            return "QTS, RA or QL too low: try a higher --ql" + now + ", a larger --ra or a driver of higher QTS";
        default: return "";
    }
}

std::optional<std::string> AlignmentAdvice(const Driver& d, const ReflexInputs& in) {
    if (!in.alignment) return std::nullopt;
    try {
        // The fit takes this QT, so it comes first.
        const float QT = ReflexSeriesOf(d, in.RA, kNoPlace).QT;
        const AlignmentResult fit = FitAlignment(*in.alignment, in.QL, QT, d.FS, d.VAS, kNoPlace);
        if (fit.fit == AlignmentFit::Obtained) return std::nullopt;
        return AlignmentAdviceText(fit);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

}  // namespace tvk
