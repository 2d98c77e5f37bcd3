#include "plot_file/plot_file.h"

namespace tvk {

// Four styles whose dashes differ as much as their colours, so that a grey
// printout still tells them apart; the colours differ in lightness too.
CurveStyle CurveStyleFor(int index) {
    static const CurveStyle kStyles[] = {
        {{0.10, 0.27, 0.60}, 3.2, {}},                // dark blue, solid
        {{0.80, 0.16, 0.13}, 3.2, {16, 7}},           // red, long dashes
        {{0.13, 0.55, 0.25}, 3.2, {5, 5}},            // green, short dashes
        {{0.45, 0.22, 0.60}, 3.2, {18, 5, 4, 5}},     // purple, dash and dot
    };
    constexpr int n = int(sizeof kStyles / sizeof kStyles[0]);
    return kStyles[((index % n) + n) % n];
}

}  // namespace tvk
