// The archive manager's frame, error trap and driver panel.
#pragma once
#include <array>

#include "screens/driver_panel.h"
#include "toolkit/error_trap.h"
#include "toolkit/screen_frame.h"

namespace tvk {

// " ARCH. ALTOP. " in the title bar; the frame keeps the section title.
inline constexpr FrameStyle kArchFrame{.tag = " ARCH. ALTOP. ", .titles = TitleRule::Kept};

// A device failure always goes back to the start of the printout or of the
// job; the general message has two blanks before each number and two after.
inline constexpr TrapStyle kArchTrap{
    .printer = "controllare stampante !!",
    .diskette = "controllare dischetto !!",
    .may_go_on = false,
    .general = "errore ",
    .general_place = " alla linea ",
    .general_end = "  ",
};

namespace arch_items {
// The compliance with two decimals and the force factor with three.
inline constexpr DriverItem CMS{&DriverRecord::CMS, driver_items::CMS.label, "###.##"};
inline constexpr DriverItem BL{&DriverRecord::BL, driver_items::BL.label, "##.###"};
}  // namespace arch_items

inline constexpr std::array<PanelRow, 12> kArchivePanelRows{{
    {6, &driver_items::DE, &driver_items::QTS},
    {7, &driver_items::FS, &driver_items::QMS},
    {8, &driver_items::RE, &driver_items::QES},
    {9, &driver_items::MS, &driver_items::SPLScreen},
    {10, &driver_items::VAS, nullptr},
    {11, nullptr, nullptr, true},
    {12, &arch_items::CMS, &driver_items::PA},
    {13, nullptr, &driver_items::XC},
    {14, nullptr, nullptr, true},
    {15, &arch_items::BL, &driver_items::PO},
    {16, nullptr, &driver_items::V},
    {17, nullptr, nullptr, true},
}};
inline constexpr PanelLayout kArchivePanel{.rows = kArchivePanelRows, .shift = 0};

}  // namespace tvk
