// The places that the error trap names after " alla linea": one number for
// each spot of the reflex designer where a device or a computation can fail.
#pragma once

namespace tvk::reflex_places {

constexpr int kOpenArchive = 100;
constexpr int kCloseArchive = 110;
constexpr int kHandOver = 120;
constexpr int kReadDriver = 200;
constexpr int kDeriveDriver = 210;
constexpr int kDefaultPort = 300;
constexpr int kRaDependents = 310;
constexpr int kAlignment = 320;
constexpr int kPortLength = 330;
constexpr int kExcursionScale = 400;
constexpr int kBoxCoefficients = 410;
constexpr int kReflexResponse = 420;
constexpr int kReflexExcursion = 430;
constexpr int kClosedBox = 440;
constexpr int kClosedResponse = 450;
constexpr int kClosedExcursion = 460;
constexpr int kExcursionSearch = 470;
constexpr int kPlot = 480;
constexpr int kPrint = 500;
constexpr int kAddedMass = 600;
constexpr int kMassLevel = 610;
constexpr int kMassQts = 620;

}  // namespace tvk::reflex_places
