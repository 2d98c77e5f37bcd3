// The places that the error trap names after " alla linea": one number for
// each spot of the archive manager where a device or a computation can fail.
#pragma once

namespace tvk::arch_places {

constexpr int kOpenArchive = 100;
constexpr int kCloseArchive = 110;
constexpr int kHandOver = 120;
constexpr int kProbeCode = 200;      // insertion: is the code free?
constexpr int kReadCode = 210;       // modification: load the driver
// 300 and 310: the completion before a save (design/sheet_save.h).
constexpr int kSaveWrite = 320;
// 400 to 430: the bench entry's steps (design/bench_steps.h).
// 500 to 550: the data-sheet entry's steps (design/sheet_steps.h).
constexpr int kDeleteRead = 600;
constexpr int kDeleteWrite = 610;
constexpr int kListRead = 700;
constexpr int kPrint = 710;

}  // namespace tvk::arch_places
