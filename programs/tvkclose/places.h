// The places that the error trap names after " alla linea": one number for
// each spot of the closed-box designer where a device or a computation can
// fail.
#pragma once

namespace tvk::close_places {

constexpr int kOpenArchive = 100;
constexpr int kCloseArchive = 110;
constexpr int kHandOver = 120;
constexpr int kReadDriver = 200;
constexpr int kDeriveDriver = 210;
constexpr int kAddedResistance = 300;
constexpr int kSizeByFrequency = 310;
constexpr int kSizeByVolume = 320;
constexpr int kExcursion = 330;
constexpr int kBoxQ = 340;
constexpr int kPrint = 400;
constexpr int kCurve = 500;
constexpr int kAddedMass = 600;
constexpr int kMassLevel = 610;
constexpr int kMassQts = 620;

}  // namespace tvk::close_places
