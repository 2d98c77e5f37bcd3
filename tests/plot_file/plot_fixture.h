// Plots with curves of known shape, and the files they are written to.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <png.h>

#include "plot_file/plot_file.h"
#include "tests/support/temp_folder.h"

namespace tvk {

// Level of a second-order high-pass (the closed box) with corner `fc` and
// quality `q`, over a passband of `pass` dB SPL.
inline float HighPass2(float f, float fc, float q, float pass) {
    const float u = f / fc;
    return pass + 20 * std::log10(u * u / std::sqrt((u * u - 1) * (u * u - 1) + u * u / (q * q)));
}

// Level of a fourth-order Butterworth high-pass (a vented box of the B4
// kind) with corner `fc`.
inline float HighPass4(float f, float fc, float pass) {
    const float u4 = std::pow(f / fc, 4.0f);
    return pass + 20 * std::log10(u4 / std::sqrt(1 + u4 * u4));
}

// Cone excursion in mm of a driver in a closed box: `x0` well below the
// corner, falling at 12 dB per octave above it.
inline float Excursion2(float f, float fc, float q, float x0) {
    const float u = f / fc;
    return x0 / std::sqrt((1 - u * u) * (1 - u * u) + u * u / (q * q));
}

// Two solid curves, one on each axis: a closed box's level and its
// excursion.  Solid lines, so that every point of a curve has its colour.
inline PlotRequest LevelAndExcursion() {
    PlotRequest p;
    p.title = "7  ESEMPIO 20 CM";
    p.subtitle = "Closed box   VB 30 l   FC 50 Hz   QTC 0.71";
    CurveStyle exc{{0.85, 0.10, 0.10}, 3.2, {}};
    p.curves.push_back({"Level", PlotAxis::Level, CurveStyleFor(0),
                        [](float f) { return HighPass2(f, 50, 0.71f, 90); }});
    p.curves.push_back({"Excursion", PlotAxis::Excursion, exc,
                        [](float f) { return Excursion2(f, 50, 0.71f, 8); }});
    return p;
}

// The four curves of a reflex design compared with a closed box, with the
// -3 dB point marked.
inline PlotRequest ReflexAndClosed() {
    PlotRequest p;
    p.title = "12  WOOFER 25 CM";
    p.subtitle = "Reflex B4   VB 75.9 l   FB 35.26 Hz   F3 35.5 Hz";
    p.curves.push_back({"Reflex", PlotAxis::Level, CurveStyleFor(0), [](float f) { return HighPass4(f, 35.5f, 88); }});
    p.curves.push_back({"Reflex excursion", PlotAxis::Excursion, CurveStyleFor(1),
                        [](float f) { return Excursion2(f, 30, 1.2f, 20); }});
    p.curves.push_back({"Closed box", PlotAxis::Level, CurveStyleFor(2),
                        [](float f) { return HighPass2(f, 45.7f, 0.54f, 88); }});
    p.curves.push_back({"Closed box excursion", PlotAxis::Excursion, CurveStyleFor(3),
                        [](float f) { return Excursion2(f, 45.7f, 0.54f, 14); }});
    p.markers.push_back({35.5f, "F3 35.5 Hz", 0});
    return p;
}

// A private folder, removed with everything in it.
using testing::TempFolder;

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An RGB picture read from a PNG file; empty when it does not decode.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* At(int x, int y) const { return &rgb[size_t(3 * (y * width + x))]; }
};

inline RgbPicture ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    RgbPicture pic;
    pic.width = int(image.width);
    pic.height = int(image.height);
    pic.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr)) return {};
    return pic;
}

// Whether a pixel within `radius` of (x, y) has the colour, each channel
// within 40 of it.
inline bool ColourNear(const RgbPicture& pic, double x, double y, const PlotColour& c, int radius = 2) {
    const int want[3] = {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = int(std::floor(x)) + dx, py = int(std::floor(y)) + dy;
            if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) continue;
            const unsigned char* p = pic.At(px, py);
            if (std::abs(p[0] - want[0]) <= 40 && std::abs(p[1] - want[1]) <= 40 && std::abs(p[2] - want[2]) <= 40)
                return true;
        }
    return false;
}

}  // namespace tvk
