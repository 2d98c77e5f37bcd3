// What the two designers share of their looks: the error trap's wording and
// the rows of the driver panel.
#pragma once
#include <array>

#include "screens/driver_panel.h"
#include "toolkit/error_trap.h"

namespace tvk {

// A device failure lets the user go on (Enter) or go back to the first
// screen (Esc); the general message has no blank after "errore" and
// "linea".
inline constexpr TrapStyle kDesignerTrap{
    .printer = "controllare stampante !!     <ESC> torna inizio    <RETURN> prosegue",
    .diskette = "controllare dischetto !!     <ESC> torna inizio    <RETURN> prosegue",
    .may_go_on = true,
    .general = "errore",
    .general_place = " alla linea",
    .general_end = "",
};

// The panel rows as the closed-box designer places them; the reflex
// designer shows each one row higher.
inline constexpr std::array<PanelRow, 9> kDesignerPanelRows{{
    {6, &driver_items::DE, &driver_items::QTS},
    {7, &driver_items::FS, &driver_items::QMS},
    {8, &driver_items::RE, &driver_items::QES},
    {9, &driver_items::MS, &driver_items::SPLScreen},
    {10, &driver_items::MA, &driver_items::VAS},
    {11, &driver_items::CMS, &driver_items::BL},
    {12, &driver_items::PA, &driver_items::PO},
    {13, &driver_items::XC, &driver_items::V},
    {14, nullptr, nullptr, true},
}};

}  // namespace tvk
