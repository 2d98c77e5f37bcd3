// The working set of the archive manager, held for the whole run.
#pragma once
#include <string_view>

#include "screens/trapped_archive.h"
#include "domain/driver.h"
#include "platform/platform.h"
#include "programs/tvkarch/styles.h"
#include "toolkit/error_trap.h"
#include "toolkit/print_job.h"
#include "toolkit/screen_frame.h"

namespace tvk {

inline constexpr std::string_view kTitleMenu = " menu principale ";
inline constexpr std::string_view kTitleInsert = " caricamento ";
inline constexpr std::string_view kTitleModify = " variazione ";
inline constexpr std::string_view kTitleDelete = " cancellazione ";
inline constexpr std::string_view kTitleListing = " stampa archivio ";

// The main-menu jobs; kNoJob until the first choice after a start-up.
enum Job { kNoJob = -1, kJobEnd = 0, kJobInsert = 1, kJobModify = 2, kJobDelete = 3, kJobList = 4 };
// The insertion options of the sub-menu.
enum InsertOption { kBench = 1, kDataSheet = 2 };

// The current driver with the values that only the entry forms use.
struct ArchDriver : Driver {
    // Readings of the bench form.
    float ZM = 0;   // impedance at the resonance, ohm
    float Z12 = 0;  // Z(1/2), the impedance at the half-power points, ohm
    float F1 = 0;   // half-power frequency below FS, Hz
    float F2 = 0;   // half-power frequency above FS, Hz
    float FM = 0;   // resonance with the added mass MA, Hz
    // Nominal impedance of the data-sheet form; not cleared with the rest.
    float ZN = 0;
};

// The driver values that a derivation returned, taken into the current
// driver; the readings of the forms stay.
inline void TakeDriver(ArchDriver& d, const Driver& values) { static_cast<Driver&>(d) = values; }

struct Arch {
    explicit Arch(Platform& platform)
        : p(platform), frame(platform.console, kArchFrame), trap(platform, kArchTrap),
          archive(platform.archive, trap) {}

    Platform& p;
    ScreenFrame frame;
    ErrorTrap trap;
    // The current driver.  Its code is the current code: the default of
    // every code field, and the code a write stores.
    ArchDriver d;
    TrappedArchive archive;
    float pi = 0;

    // The data-sheet form's ties of CMS to the PA/XC measurement and of BL
    // to the PO/V measurement; they carry over from record to record.
    bool CmsFromPaXcFlag = false;
    bool BlFromPoVFlag = false;

    int job = kNoJob;
    int option = kBench;
    PrinterCodes codes;
};

// Every driver value and bench reading to 0 and the model to 20 blanks;
// the code, ZN, SD, MSKG and the two flags stay.
void ClearDriverData(Arch& a);

// Beeps and shows a message that waits for Enter, again with a beep until
// Enter is pressed.
void WaitUntilEnter(Arch& a, std::string_view message);

}  // namespace tvk
