// The data-sheet cases that both roads into the entry run: the keys typed
// into TVKARCH's data-sheet form, and the row of an import file with the
// same values, which `tarvek import --derive` completes.  Each road checks
// the case its own way: the form by what it stores and shows, the import
// by storing the form's bytes or refusing what the form would not take.
#pragma once
#include <string>
#include <vector>

#include "archive/driver_record.h"

namespace tvk::test::sheet {

// Insertion of driver 7 "SHEET" by data sheet, up to DE; then DE 200 and
// FS 40.
inline const std::string kOpenAtDE = "1{Enter}2{Enter}7{Enter}SHEET{Enter}";
inline const std::string kOpen = kOpenAtDE + "200{Enter}40{Enter}";
// The closing and save questions answered yes, then out to the main menu
// and the end of work.
inline const std::string kSave = "s{Enter}s{Enter}{Esc}0{Enter}";

struct Expect {
    float DriverRecord::*field;
    float value;
    float tolerance;
};

// A path through the entry to the closing question.
struct Path {
    const char* name;
    std::string keys;     // from RE on, up to the closing question
    std::string columns;  // the row's columns after code,model,DE,FS
    std::string values;
    std::vector<Expect> stored;  // what the saved record holds
    int beeps = 0;
};

// The reference driver of the driver model: DE 200, FS 40, MS 25, RE 6,
// QES 0.5 gives CMS 0.63326, VAS 87.27, BL 8.6832, SPL 93.684.
inline const std::vector<Path> kPaths = {
    {"mass, QTS and QMS; the volume and compliance given too are not asked",
     "6{Enter}25{Enter}.4{Enter}2{Enter}",
     "RE,MS,QTS,QMS,VAS,CMS",
     "6,25,.4,2,80,.5",
     {{&DriverRecord::QES, 0.5f, 1e-5f},
      {&DriverRecord::QTS, 0.4f, 0},
      {&DriverRecord::CMS, 0.63326f, 5e-5f},
      {&DriverRecord::VAS, 87.27f, 0.01f},
      {&DriverRecord::BL, 8.6832f, 5e-4f},
      {&DriverRecord::SPL, 93.684f, 5e-3f}}},
    {"nominal impedance gives RE",
     "0{Enter}8{Enter}25{Enter}.4{Enter}2{Enter}",
     "ZN,MS,QTS,QMS",
     "8,25,.4,2",
     {{&DriverRecord::RE, 6, 0}, {&DriverRecord::BL, 8.6832f, 5e-4f}}},
    {"volume route",
     "6{Enter}0{Enter}87.27{Enter}.4{Enter}2{Enter}",
     "RE,VAS,QTS,QMS",
     "6,87.27,.4,2",
     {{&DriverRecord::MS, 25.0f, 0.005f}, {&DriverRecord::CMS, 0.633f, 5e-4f}, {&DriverRecord::VAS, 87.27f, 0.01f}}},
    {"compliance route",
     "6{Enter}0{Enter}0{Enter}.63326{Enter}.4{Enter}2{Enter}",
     "RE,CMS,QTS,QMS",
     "6,.63326,.4,2",
     {{&DriverRecord::MS, 25.0f, 0.005f}, {&DriverRecord::VAS, 87.27f, 0.01f}, {&DriverRecord::PA, 0, 0}}},
    {"static compliance from PA and XC",
     "6{Enter}0{Enter}0{Enter}0{Enter}100{Enter}.62{Enter}.4{Enter}2{Enter}",
     "RE,PA,XC,QTS,QMS",
     "6,100,.62,.4,2",
     {{&DriverRecord::CMS, 0.633f, 5e-4f}, {&DriverRecord::PA, 100, 0}, {&DriverRecord::XC, 0.62f, 0}}},
    {"QTS and QES, QMS out of range falls back to 5",
     "6{Enter}25{Enter}.5{Enter}0{Enter}.4{Enter}",
     "RE,MS,QTS,QES",
     "6,25,.5,.4",
     {{&DriverRecord::QMS, 5, 0}, {&DriverRecord::QES, 0.4f, 0}, {&DriverRecord::QTS, 0.5f, 0}}},
    {"QMS and QES, QTS derived",
     "6{Enter}25{Enter}0{Enter}2{Enter}.5{Enter}",
     "RE,MS,QMS,QES",
     "6,25,2,.5",
     {{&DriverRecord::QTS, 0.4f, 1e-6f}}},
    {"force factor with QTS known",
     "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}8.6832{Enter}",
     "RE,MS,QTS,BL",
     "6,25,.4,8.6832",
     {{&DriverRecord::BL, 8.6832f, 0},
      {&DriverRecord::QES, 0.5f, 5e-5f},
      {&DriverRecord::QMS, 2.0f, 1e-3f},
      {&DriverRecord::SPL, 93.684f, 5e-3f}}},
    {"force factor, QTS derived",
     "6{Enter}25{Enter}0{Enter}2{Enter}0{Enter}8.6832{Enter}",
     "RE,MS,QMS,BL",
     "6,25,2,8.6832",
     {{&DriverRecord::QES, 0.5f, 5e-5f}, {&DriverRecord::QTS, 0.4f, 5e-5f}}},
    {"PO and V with QTS known",
     "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}200{Enter}2{Enter}",
     "RE,MS,QTS,PO,V",
     "6,25,.4,200,2",
     {{&DriverRecord::BL, 5.88f, 1e-5f}, {&DriverRecord::PO, 200, 0}, {&DriverRecord::V, 2, 0}}},
    {"PO and V, QTS derived",
     "6{Enter}25{Enter}0{Enter}2{Enter}0{Enter}0{Enter}200{Enter}2{Enter}",
     "RE,MS,QMS,PO,V",
     "6,25,2,200,2",
     {{&DriverRecord::BL, 5.88f, 1e-4f}, {&DriverRecord::QMS, 2, 0}}},
    {"sensitivity with QTS known",
     "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}93.684{Enter}",
     "RE,MS,QTS,SPL",
     "6,25,.4,93.684",
     {{&DriverRecord::BL, 8.6832f, 5e-3f},
      {&DriverRecord::QES, 0.5f, 5e-4f},
      {&DriverRecord::QMS, 2.0f, 1e-2f},
      {&DriverRecord::QTS, 0.4f, 0}}},
    {"sensitivity, QTS derived",
     "6{Enter}25{Enter}0{Enter}2{Enter}0{Enter}0{Enter}0{Enter}93.684{Enter}",
     "RE,MS,QMS,SPL",
     "6,25,2,93.684",
     {{&DriverRecord::QES, 0.5f, 5e-4f}, {&DriverRecord::QTS, 0.4f, 5e-4f}}},
    {"a weight without its voltage: a beep, then the sensitivity",
     "6{Enter}25{Enter}0{Enter}2{Enter}0{Enter}0{Enter}150{Enter}0{Enter}93.684{Enter}",
     "RE,MS,QMS,PO,SPL",
     "6,25,2,150,93.684",
     {{&DriverRecord::QES, 0.5f, 5e-4f}, {&DriverRecord::PO, 150, 0}, {&DriverRecord::V, 0, 0}},
     1},
};

// Values the entry does not go on with.  The form beeps and edits the same
// field again, or goes back to an earlier one, and waits there; the import
// has no second try and refuses the row by the field.  A value that makes
// a computation fail ends in the form's error trap, and is refused by the
// import as values that cannot be completed.
struct Held {
    const char* name;
    std::string keys;     // from DE on
    std::string columns;  // the row's columns after code,model
    std::string values;
    // The form: the beeps and the row of the field it waits at; or, for a
    // failure, the error the prompt line shows.
    int beeps;
    int row;
    std::string trapped;
    std::string refusal;  // the import's message for line 2 of s.csv
};

inline const std::vector<Held> kHeld = {
    {"no diameter", "0{Enter}", "FS,RE,MS,QTS,QMS", "40,6,25,.4,2", 1, 5, "",
     "s.csv:2: DE: the data-sheet entry needs the cone diameter (DE or Sd)"},
    {"no resonance", "200{Enter}0{Enter}", "DE,RE,MS,QTS,QMS", "200,6,25,.4,2", 1, 6, "",
     "s.csv:2: FS: the data-sheet entry needs the resonance frequency"},
    {"neither resistance nor nominal impedance: back to RE", "200{Enter}40{Enter}0{Enter}0{Enter}",
     "DE,FS,MS,QTS,QMS", "200,40,25,.4,2", 0, 8, "",
     "s.csv:2: RE: the data-sheet entry needs the coil resistance, or the nominal impedance ZN"},
    {"no mass, volume, compliance or weight", "200{Enter}40{Enter}6{Enter}0{Enter}0{Enter}0{Enter}0{Enter}",
     "DE,FS,RE,QTS,QMS", "200,40,6,.4,2", 1, 13, "", "s.csv:2: PA: with none of MS, VAS and CMS the entry needs the weight PA and its displacement XC"},
    {"a weight without its displacement",
     "200{Enter}40{Enter}6{Enter}0{Enter}0{Enter}0{Enter}100{Enter}0{Enter}", "DE,FS,RE,PA,QTS,QMS",
     "200,40,6,100,.4,2", 1, 14, "",
     "s.csv:2: XC: with none of MS, VAS and CMS the entry needs the displacement XC under PA"},
    {"QMS equal to QTS", "200{Enter}40{Enter}6{Enter}25{Enter}.4{Enter}.4{Enter}", "DE,FS,RE,MS,QTS,QMS",
     "200,40,6,25,.4,.4", 1, 17, "", "s.csv:2: QMS: the entry takes QMS only above QTS"},
    {"neither QTS nor QMS: back to QTS", "200{Enter}40{Enter}6{Enter}25{Enter}0{Enter}0{Enter}", "DE,FS,RE,MS,QES",
     "200,40,6,25,.5", 1, 16, "", "s.csv:2: QTS: the entry needs QTS or QMS (or both)"},
    {"QES equal to QTS", "200{Enter}40{Enter}6{Enter}25{Enter}.4{Enter}0{Enter}.4{Enter}", "DE,FS,RE,MS,QTS,QES",
     "200,40,6,25,.4,.4", 1, 18, "", "s.csv:2: QES: the entry takes QES only when it differs from QTS"},
    {"no QES, BL, PO or SPL: back to QES",
     "200{Enter}40{Enter}6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}0{Enter}",
     "DE,FS,RE,MS,QTS", "200,40,6,25,.4", 0, 18, "",
     "s.csv:2: SPL: the entry needs one of QES, BL, PO with V, or SPL besides QTS or QMS"},
    {"a level too high to complete from", "200{Enter}40{Enter}6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}"
     "1000{Enter}{Enter}",
     "DE,FS,RE,MS,QTS,SPL", "200,40,6,25,.4,1000", 0, 0, "errore  6 alla linea  550  ",
     "s.csv:2: the data-sheet values cannot be completed: a value too large (error 6)"},
    {"a negative resistance, found at the save",
     "200{Enter}40{Enter}-6{Enter}25{Enter}.4{Enter}2{Enter}s{Enter}{Enter}", "DE,FS,RE,MS,QTS,QMS",
     "200,40,-6,25,.4,2", 0, 0, "errore  5 alla linea  300  ",
     "s.csv:2: the data-sheet values cannot be completed: a root or logarithm of a value out of its range (error 5)"},
};

}  // namespace tvk::test::sheet
