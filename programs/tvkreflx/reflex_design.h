// The reflex designer's working set, held for the whole run: the current
// driver, the project inputs, the box design with its state and flags, the
// stored graph, the printer strings and the devices they are exchanged with.
// Every number starts at 0 and every text empty.
#pragma once
#include <string>

#include "archive/archive_file.h"
#include "domain/driver.h"
#include "platform/platform.h"
#include "plot/picture_store.h"
#include "plot/response_plot.h"
#include "toolkit/error_trap.h"
#include "toolkit/print_job.h"
#include "toolkit/screen_frame.h"

namespace tvk {

// DesignState: where the current box came from.
enum DesignStateValue {
    kNoDesign = 0,
    kStandardAlignment = 1,  // QB3, B4 or C4 as computed
    kVariant = 2,            // QL, VB or FB set by hand
};

struct ReflexDesign {
    explicit ReflexDesign(Platform& platform)
        : p(platform),
          trap(platform, TrapProgram::Reflex),
          frame(platform.console, FrameProgram::Reflex),
          archive(platform.archive, trap, driver),
          out(platform, trap),
          plot(platform, store) {}
    ReflexDesign(const ReflexDesign&) = delete;
    ReflexDesign& operator=(const ReflexDesign&) = delete;

    Platform& p;
    ErrorTrap trap;
    ScreenFrame frame;
    Driver driver;
    ArchiveFile archive;
    PrinterCodes codes;
    PrintOut out;
    PictureStore store;
    ResponsePlot plot;
    float pi = 0;

    // Project inputs, and their values before the last edit of them.
    float PMAX = 0;  // installed amplifier power, W into 8 ohm ("PI" on the input panel)
    float FLM = 0;   // lower limit of the music programme, Hz
    float RA = 0;    // resistance added in series with the driver, ohm
    float RememberedPMAX = 0, RememberedFLM = 0, RememberedRA = 0;

    // The driver with RA in series.
    float RTOT = 0;  // RE + RA, ohm
    float QE = 0;    // electrical Q
    float QT = 0;    // total Q
    float SPLA = 0;  // level at 1 m for 2.83 V, dB SPL

    // The box.
    std::string AlignmentType;      // "QB3", "B4" or "C4"
    std::string LastAlignmentType;  // type of the previous successful alignment
    float QL = 0;    // box quality factor
    float QTAL = 0;  // total Q the alignment calls for
    float KQ = 0;    // (QTAL / QT)^2
    float VB = 0;    // box volume, dmc
    float FB = 0;    // tuning frequency, Hz
    float F3 = 0;    // -3 dB frequency, Hz
    float DT = 0;    // port diameter, mm
    float LT = 0;    // port length, mm, a whole number
    std::string LTText;  // LT as the result panel shows it, or " IRR. " for a port too short
    float XMAX = 0;  // largest cone excursion at or above FLM, mm
    float FXM = 0;   // frequency of XMAX, Hz

    // Excursion at full power, figured with the excursion curves.
    float VMAX = 0;  // drive voltage, V
    float FPK = 0;   // peak force, N
    float X0 = 0;    // excursion scale, mm

    // The closed box of the same volume, for the comparison graphs.
    float FC = 0;
    float QTC = 0;

    int DesignState = kNoDesign;
    int GraphFlag = 0;      // a graph has been set up for the current design
    int ExcursionFlag = 0;  // XMAX and FXM belong to the last graph and are shown
};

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
