// The labelled driver values of the screen panels and printouts: a label of
// 31 characters ending in " =" followed at once by the value in a print
// pattern of 6 characters.
#pragma once
#include <string>
#include <string_view>

#include "archive/driver_record.h"
#include "toolkit/number_format.h"

namespace tvk {

struct DriverItem {
    float DriverRecord::*field;
    std::string_view label;
    std::string_view pattern;
};

namespace driver_items {
inline constexpr DriverItem DE{&DriverRecord::DE, "DIAMETRO EQUIV.      (mm)  DE =", "###.##"};
inline constexpr DriverItem QTS{&DriverRecord::QTS, "FATTORE DI MERITO TOT.    QTS =", "##.###"};
inline constexpr DriverItem FS{&DriverRecord::FS, "FREQ. DI RISONANZA   (Hz)  FS =", "###.##"};
inline constexpr DriverItem QMS{&DriverRecord::QMS, "FATTORE DI MERITO MECC.   QMS =", "##.###"};
inline constexpr DriverItem RE{&DriverRecord::RE, "RESIST. BOB. MOB.   (ohm)  RE =", "###.##"};
inline constexpr DriverItem QES{&DriverRecord::QES, "FATTORE DI MERITO ELET.   QES =", "##.###"};
inline constexpr DriverItem MS{&DriverRecord::MS, "MASSA EQUIP. MOBILE   (g)  MS =", "###.##"};
inline constexpr DriverItem SPLScreen{&DriverRecord::SPL, "LIV. CON 2.83 V/1m   (dB spl) =", "###.##"};
inline constexpr DriverItem SPLPrinted{&DriverRecord::SPL, "LIV. CON 2.83 V/1M   (dB spl) =", "###.##"};
inline constexpr DriverItem MA{&DriverRecord::MA, "MASSA AGGIUNTA        (g)  MA =", "###.##"};
inline constexpr DriverItem VAS{&DriverRecord::VAS, "VOLUME EQUIV.       (dmc) VAS =", "####.#"};
inline constexpr DriverItem CMS{&DriverRecord::CMS, "CEDEVOL. SOSP.     (mm/N) CMS =", "##.###"};
inline constexpr DriverItem BL{&DriverRecord::BL, "FATTORE DI FORZA   (Wb/m)  BL =", "###.##"};
inline constexpr DriverItem PA{&DriverRecord::PA, "PESO APPLICATO        (g)  PA =", "###.##"};
inline constexpr DriverItem PO{&DriverRecord::PO, "PESO APPLICATO        (g)  PO =", "###.##"};
inline constexpr DriverItem XC{&DriverRecord::XC, "SPOSTAMENTO CONO     (mm)  XC =", "###.##"};
inline constexpr DriverItem V{&DriverRecord::V, "TENSIONE APPLICATA    (V)   V =", "###.##"};
}  // namespace driver_items

// Label and value, 37 characters when the value fits its pattern.
inline std::string ItemText(const DriverItem& item, const DriverRecord& d) {
    return std::string(item.label) + Using(item.pattern, d.*item.field);
}

// The model as its 20 characters: cut, or filled out with blanks.
inline std::string ModelText(const DriverRecord& d) {
    std::string m = d.model.substr(0, kModelLength);
    m.resize(kModelLength, ' ');
    return m;
}

}  // namespace tvk
