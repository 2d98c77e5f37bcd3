// The response plot screen of the box designers: a 640x200 graph with a
// logarithmic frequency axis (20 Hz to 20 kHz), a level axis from 60 to
// 110 dB SPL, its grid and labels, and curves traced sample by sample.
//
// A new graph: OpenPlot, one TraceCurve per curve, CapturePlot, LeavePlot.
// The last graph again: ShowStoredPlot, LeavePlot.
#pragma once
#include <span>
#include <string_view>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "domain/frequency_grid.h"
#include "plot/picture_store.h"

namespace tvk {

// The scales of an opened plot: the frequency grid and the row of the
// reference level.
struct PlotScales : FrequencyGrid {
    float y0 = 0;  // row of the reference level
};

// A text printed in place of the label of one level of the level axis
// (for instance "16mm" for 85 dB when the row also reads as an excursion).
struct LevelLabel {
    int level;
    std::string_view text;
};

// Column at which a title of `length` characters is centred on the 80
// columns: (80 - length) * 0.5 rounded to a whole column, an exact half
// rounding up (a 27-character title stands at column 27), never before
// column 1.
int TitleColumn(int length);

class ResponsePlot {
public:
    // The plot draws on its own picture of the graphics screen and captures
    // into `store`, which the program keeps for its whole run.
    ResponsePlot(Platform& p, PictureStore& store) : p_(p), store_(store) {}

    // Clears the text screen, switches to the graphics screen and draws the
    // empty plot: the title on text row 1, the frame, the level labels (a
    // replacement given for a level is printed in place of its label), the
    // frequency label line and the grid.  Returns the scales, with the
    // reference row y0 of `reference_level` (dB SPL).
    PlotScales OpenPlot(std::string_view title, float reference_level,
                        std::span<const LevelLabel> replacements = {});

    // Traces one curve over the 81 samples from x_lo to x_hi in steps of
    // 2 pixels: the value h(f) is drawn at row reference_row - 64 log10(h),
    // joined to the previous sample by a line.  A sample outside rows 20 to
    // 180 is not drawn and lifts the pen, so the next sample inside starts a
    // new piece with a single dot.  A value that is not positive is a
    // failure (illegal function call) at `place`.
    void TraceCurve(CurveValue h, float reference_row, SampleObserver observer = {});

    // Copies the whole screen, title and labels included, into the store and
    // hands it to the graphics device to keep outside the program.
    void CapturePlot();

    // Switches to the graphics screen (which clears the text screen) and
    // puts the stored picture back unchanged.
    void ShowStoredPlot();

    // Shows the picture, beeps, waits for one key (discarded) and switches
    // back to the text screen; the caller then redraws its text screen.
    void LeavePlot();

    // Back to the text screen at once, without beep or key: for a failure
    // that interrupts a graph, so that its message can be seen.  Does
    // nothing outside the graphics screen.
    void Abandon();

    const Picture& screen() const { return screen_; }
    const PlotScales& scales() const { return scales_; }
    bool InGraphics() const { return in_graphics_; }

    // The place reported with a failure of a curve's value.
    int place = 0;

private:
    void EnterGraphics();
    // Returns the level of the last label.
    int DrawLevelLabels(std::span<const LevelLabel> replacements);
    void DrawVerticalLine(float x);

    Platform& p_;
    PictureStore& store_;
    Picture screen_;
    PlotScales scales_;
    bool in_graphics_ = false;
};

}  // namespace tvk
