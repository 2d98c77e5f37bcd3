// The input fields of the two entry forms: where each value stands and the
// pattern it is written in once accepted.  Every numeric field is a decimal
// field of 6 characters at its value position.
#pragma once
#include <string_view>

#include "programs/tvkarch/arch_state.h"
#include "toolkit/field_editor.h"

namespace tvk {

struct FormField {
    int row;
    int column;
    std::string_view pattern;
    float ArchDriver::*value;
};

namespace bench {
inline constexpr FormField RE{6, 37, "###.##", &ArchDriver::RE};
inline constexpr FormField FS{7, 37, "###.##", &ArchDriver::FS};
inline constexpr FormField ZM{8, 37, "###.##", &ArchDriver::ZM};
inline constexpr FormField Z12{8, 68, "###.##", &ArchDriver::Z12};
inline constexpr FormField F1{9, 37, "###.##", &ArchDriver::F1};
inline constexpr FormField F2{10, 37, "###.##", &ArchDriver::F2};
inline constexpr FormField QMS{12, 37, "##.###", &ArchDriver::QMS};
inline constexpr FormField QES{13, 37, "##.###", &ArchDriver::QES};
inline constexpr FormField QTS{14, 37, "##.###", &ArchDriver::QTS};
inline constexpr FormField MA{16, 37, "###.##", &ArchDriver::MA};
inline constexpr FormField FM{17, 37, "###.##", &ArchDriver::FM};
inline constexpr FormField CMS{18, 37, "##.###", &ArchDriver::CMS};
inline constexpr FormField MS{19, 37, "###.##", &ArchDriver::MS};
inline constexpr FormField BL{20, 37, "###.##", &ArchDriver::BL};
inline constexpr FormField DE{21, 37, "###.##", &ArchDriver::DE};
inline constexpr FormField SPL{22, 37, "###.##", &ArchDriver::SPL};
}  // namespace bench

namespace sheet {
inline constexpr FormField DE{5, 34, "###.##", &ArchDriver::DE};
inline constexpr FormField FS{6, 34, "###.##", &ArchDriver::FS};
inline constexpr FormField RE{8, 34, "###.##", &ArchDriver::RE};
inline constexpr FormField ZN{8, 73, "###.##", &ArchDriver::ZN};
inline constexpr FormField MS{10, 34, "###.##", &ArchDriver::MS};
inline constexpr FormField VAS{11, 34, "####.#", &ArchDriver::VAS};
inline constexpr FormField CMS{13, 34, "##.###", &ArchDriver::CMS};
inline constexpr FormField PA{13, 73, "###.##", &ArchDriver::PA};
inline constexpr FormField XC{14, 73, "###.##", &ArchDriver::XC};
inline constexpr FormField QTS{16, 34, "##.###", &ArchDriver::QTS};
inline constexpr FormField QMS{17, 34, "##.###", &ArchDriver::QMS};
inline constexpr FormField QES{18, 34, "##.###", &ArchDriver::QES};
inline constexpr FormField BL{20, 34, "###.##", &ArchDriver::BL};
inline constexpr FormField PO{20, 73, "###.##", &ArchDriver::PO};
inline constexpr FormField V{21, 73, "###.##", &ArchDriver::V};
inline constexpr FormField SPL{23, 34, "###.##", &ArchDriver::SPL};
}  // namespace sheet

// Edits the field from the value's number text.
EditResult EditValue(Arch& a, const FormField& f);
// Writes the value at the field's place in its pattern, normal video; a
// value too wide for the pattern in the shortest form that keeps off the
// next label, the bar between the halves of the data-sheet form and the
// frame.
void WriteValue(Arch& a, const FormField& f);
// The same with the value given.
void WriteValue(Arch& a, const FormField& f, float value);
// The value as the field holds it.
inline float& ValueOf(Arch& a, const FormField& f) { return a.d.*f.value; }

// The form displays, drawn after the frame with the current driver's values.
void DrawBenchForm(Arch& a);
void DrawSheetForm(Arch& a);

}  // namespace tvk
