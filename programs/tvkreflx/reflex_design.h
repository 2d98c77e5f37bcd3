// The reflex designer's working set, held for the whole run: what every
// designer holds, the project inputs, the box design with its state and
// flags, and the stored graph.  Every number starts at 0 and every text
// empty.
#pragma once
#include <optional>
#include <string>

#include "domain/closed_box.h"
#include "domain/excursion_search.h"
#include "domain/series_resistance.h"
#include "domain/vented_box.h"
#include "plot/picture_store.h"
#include "plot/response_plot.h"
#include "programs/tvkreflx/styles.h"
#include "screens/designer_working_set.h"

namespace tvk {

// Where the current box came from.
enum class DesignState {
    None,
    StandardAlignment,  // QB3, B4 or C4 as computed
    Variant,            // QL, VB or FB set by hand
};

// The project inputs of the input panel.
struct ReflexProject {
    float PMAX = 0;  // installed amplifier power, W into 8 ohm ("PI" on the input panel)
    float FLM = 0;   // lower limit of the music programme, Hz
    float RA = 0;    // resistance added in series with the driver, ohm
};

struct ReflexDesign : DesignerWorkingSet {
    explicit ReflexDesign(Platform& platform) : DesignerWorkingSet(platform, kReflexFrame), plot(platform, store) {}

    PictureStore store;
    ResponsePlot plot;

    // The project inputs, and their values before the last edit of them.
    ReflexProject project;
    ReflexProject remembered;

    // The driver with RA in series: RTOT, QE and SPLA, and the total Q.
    SeriesResistance series;
    float QT = 0;

    // The box, the alignment it came from and the one before, and the port
    // length as the result panel shows it (" IRR. " for a tube too short).
    VentedBox box;
    Alignment AlignmentType = Alignment::QB3;
    std::optional<Alignment> LastAlignmentType;
    std::string LTText;

    // The largest cone excursion at or above FLM, from the last excursion
    // curve.
    ExcursionPeak excursion;

    // The closed box of the same volume, for the comparison graphs.
    SealedBox closed;

    DesignState state = DesignState::None;
    bool GraphFlag = false;      // a graph has been set up for the current design
    bool ExcursionFlag = false;  // XMAX and FXM belong to the last graph and are shown
};

// XMAX and FXM belong to the box they were found for: once VB, FB, QL or
// DT differ from `before`, the panel and the box data show none (as before
// the first excursion curve) until the next excursion curve finds the new
// box's.
inline void ForgetExcursionOfAnotherBox(ReflexDesign& w, const VentedBox& before) {
    if (w.box.VB != before.VB || w.box.FB != before.FB || w.box.QL != before.QL || w.box.DT != before.DT)
        w.ExcursionFlag = false;
}

// Section titles of the reflex designer's screens.
namespace reflex_titles {
inline constexpr std::string_view kDriverChoice = " dati preliminari ";
inline constexpr std::string_view kAlignmentMenu = " menu principale ";
inline constexpr std::string_view kVariantsMenu = " varianti reflex ";
inline constexpr std::string_view kVariantForm = " variazione QL,FB,VB,DT ";
inline constexpr std::string_view kBoxChoice = " scelta cassa ";
inline constexpr std::string_view kGraphMenu = " grafici-stampa ";
inline constexpr std::string_view kBoxData = " stampa dati ";
}  // namespace reflex_titles

// Draws a fresh frame with the given section title.
inline void DrawFrameTitled(ReflexDesign& w, std::string_view title) {
    w.frame.title = std::string(title);
    w.frame.DrawFrame();
}

}  // namespace tvk
