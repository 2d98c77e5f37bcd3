#include "plot/response_plot.h"

#include <cmath>
#include <string>

#include "plot/picture_drawing.h"
#include "core/checked_math.h"

namespace tvk {
namespace {

// Layout of the graph screen, in pixels.
constexpr int kFrameLeft = 60, kFrameTop = 20, kFrameRight = 639, kFrameBottom = 180;
constexpr int kGridStep = 16;           // pixel rows between level grid lines: 5 dB
constexpr float kPixelsPerDb = 3.2f;
constexpr float kBaseFrequency = 20.0f; // the axis starts at 20 Hz

// Level labels: three characters at column 3, one every 16 pixel rows from
// 110 dB down to 60 dB; 105 dB reads " dB".
constexpr int kLabelColumn = 3;
constexpr int kLabelFirstY = 16, kLabelLastY = 176;
constexpr int kLabelStartLevel = 115;
constexpr int kLabelStep = 5;
constexpr int kUnitLabelLevel = 105;
constexpr std::string_view kUnitLabel = " dB";

constexpr int kFrequencyLabelRow = 24, kFrequencyLabelColumn = 11;
constexpr std::string_view kFrequencyLabels =
    "20      50    100   200     500    1k    2k      5k   10k   20k   Hz";

constexpr int kTitleRow = 1;
constexpr int kTextColumns = 80;

}  // namespace

int TitleColumn(int length) {
    float centre = float(kTextColumns - length) * 0.5f;
    int col = int(std::floor(centre + 0.5f));
    return col < 1 ? 1 : col;
}

void ResponsePlot::EnterGraphics() {
    p_.console.Cls();
    p_.graphics.Enter();
    in_graphics_ = true;
    ClearPicture(screen_);
}

PlotScales ResponsePlot::OpenPlot(std::string_view title, float reference_level,
                                  std::span<const LevelLabel> replacements) {
    EnterGraphics();

    DrawText(screen_, kTitleRow, TitleColumn(int(title.size())), title);
    DrawBox(screen_, kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
    // The labels end at the level of the frame bottom, 60 dB, from which
    // the reference row is measured.
    int bottom_level = DrawLevelLabels(replacements);
    DrawText(screen_, kFrequencyLabelRow, kFrequencyLabelColumn, kFrequencyLabels);

    for (int y = kFrameTop + kGridStep; y <= kFrameBottom; y += kGridStep)
        DrawLine(screen_, kFrameLeft, y, kFrameRight, y);

    PlotScales s;
    static_cast<FrequencyGrid&>(s) = GraphFrequencyGrid();
    const float fmax = 2000.0f * kBaseFrequency;

    // Grid lines at 20, 50, 100 Hz and on through the decades: the line of
    // each decade's start drawn double; the decade's 2.5 times would stand
    // past 40 kHz in the fourth decade, which ends the grid after 20 kHz.
    for (int k = 0; k <= 3; ++k) {
        float a = std::pow(10.0f, float(k)) * kBaseFrequency;
        DrawVerticalLine(s.X(a));
        DrawVerticalLine(s.X(a) + 1.0f);
        float b = a * 2.5f;
        if (fmax < b) break;
        DrawVerticalLine(s.X(b));
        float c = a * 5.0f;
        DrawVerticalLine(s.X(c));
    }

    s.y0 = float(kFrameBottom) - (reference_level - float(bottom_level)) * kPixelsPerDb;
    scales_ = s;
    return s;
}

int ResponsePlot::DrawLevelLabels(std::span<const LevelLabel> replacements) {
    int level = kLabelStartLevel;
    for (int y = kLabelFirstY; y <= kLabelLastY; y += kGridStep) {
        level -= kLabelStep;
        std::string label = level == kUnitLabelLevel ? std::string(kUnitLabel) : std::to_string(level);
        if (label.size() == 2) label = " " + label;
        for (const LevelLabel& r : replacements)
            if (r.level == level) label = std::string(r.text);
        DrawText(screen_, y / 8 + 1, kLabelColumn, label);
    }
    return level;
}

void ResponsePlot::DrawVerticalLine(float x) {
    int px = RoundPixel(x);
    DrawLine(screen_, px, kFrameTop, px, kFrameBottom);
}

void ResponsePlot::TraceCurve(CurveValue h, float reference_row, SampleObserver observer) {
    try {
        bool pen_down = false;
        int prev_x = 0;
        float prev_y = 0;
        SampleCurve(scales_, h, reference_row, [&](int x, float f, float y) {
            if (observer) observer(x, f, y);
            if (y < float(kFrameTop) || y > float(kFrameBottom)) {
                pen_down = false;
                return;
            }
            if (!pen_down) {
                prev_x = x;
                prev_y = y;
                pen_down = true;
            }
            DrawLine(screen_, prev_x, RoundPixel(prev_y), x, RoundPixel(y));
            prev_x = x;
            prev_y = y;
        }, place);
    } catch (...) {
        Abandon();
        throw;
    }
}

void ResponsePlot::CapturePlot() {
    StorePicture(screen_, store_);
    p_.graphics.Keep(screen_);
}

void ResponsePlot::ShowStoredPlot() {
    EnterGraphics();
    LoadPicture(store_, screen_);
}

void ResponsePlot::LeavePlot() {
    p_.graphics.Show(screen_);
    p_.console.Beep();
    // The key is read straight from the keyboard: presenting the (cleared)
    // text screen first would cover the picture.
    p_.keyboard.Wait();
    p_.graphics.Leave();
    in_graphics_ = false;
}

void ResponsePlot::Abandon() {
    if (!in_graphics_) return;
    p_.graphics.Leave();
    in_graphics_ = false;
}

}  // namespace tvk
