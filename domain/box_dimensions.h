// The outside of a box: inner and outer height, width and depth for the
// net volume the design needs, in a chosen proportion and wall thickness,
// and whether the driver fits its baffle and the port tube the box.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace tvk {

// The three inner dimensions, in the order of the proportion.
enum class BoxAxis { Height = 0, Width = 1, Depth = 2 };

// The panels and the proportion of a box when the user gives none: 18 mm
// board, and height : width : depth near the golden section.
constexpr double kStandardWallMm = 18;
constexpr std::array<double, 3> kStandardRatio{1.618, 1, 0.618};

// The same as the user would type them: "18" and "1.618:1:0.618".
[[nodiscard]] std::string StandardWallText();
[[nodiscard]] std::string StandardRatioText();

struct BoxShape {
    double wall_mm = kStandardWallMm;                // panel thickness
    std::array<double, 3> ratio = kStandardRatio;   // height : width : depth
    BoxAxis port_axis = BoxAxis::Depth;            // the tube runs along it: a front port runs along the depth
};

struct BoxContents {
    double VB = 0;             // net air volume the design asks for, dmc
    double DT = 0, LT = 0;     // port tube, mm (0 for a closed box)
    double driver_volume = 0;  // room the driver takes inside, dmc
    double DE = 0;             // the driver's cone diameter, mm
};

struct BoxDimensions {
    double volume = 0;                 // VB + the tube's pi/4 DT^2 LT + the driver, dmc
    std::array<double, 3> BOX_INNER{};  // [H, W, D], mm
    std::array<double, 3> BOX_OUTER{};  // inner + two walls each, mm
    // The tube, LT long and a diameter's room beyond its inner end for the
    // air to leave it, along the port axis; its diameter across the other
    // two dimensions.
    bool PORT_FITS = true;
    // The cone's diameter DE across the baffle, the front of height and
    // width (the frame is wider still).
    bool DRIVER_FITS = true;
};

// None unless VB and every ratio are finite and above 0, and the wall, the
// tube and the driver volume finite and not negative.
[[nodiscard]] std::optional<BoxDimensions> DimensionsOf(const BoxContents& contents, const BoxShape& shape);

}  // namespace tvk
