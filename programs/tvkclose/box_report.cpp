// The printed block "DATI CASSA CHIUSA".
#include <array>
#include <string>
#include <string_view>

#include "programs/tvkclose/box_output.h"
#include "screens/printed_heading.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

// The member pointer lets one loop print any float field of ClosedBox; a field of another type,
// such as the sizing choice, cannot stand in this table.
struct ReportLine {
    std::string_view label;  // 42 characters; the value stands in columns 43 to 48
    float ClosedBox::*value;
    std::string_view pattern;
};

// Rows print in this order, a quantity of the empty box ahead of its counterpart with absorbent.
// The labels are padded to one width because nothing else lines up the values.
constexpr std::array<ReportLine, 18> kLines{{
    {"POTENZA INSTALLATA      (W/8 ohms) PMAX = ", &ClosedBox::PMAX, "###.##"},
    {"VOLUME                       (dmc)   VB = ", &ClosedBox::VB, "####.#"},
    {"VOLUME CON ASSORB.           (dmc)  VBF = ", &ClosedBox::VBF, "####.#"},
    {"FREQ. DI RISONANZA            (Hz)   FC = ", &ClosedBox::FC, "###.##"},
    {"FREQ. RIS. CON ASSORB.        (Hz)  FCF = ", &ClosedBox::FCF, "###.##"},
    {"FREQ. MAX ESCURSIONE          (Hz)  FXM = ", &ClosedBox::FXM, "###.##"},
    {"FREQ. MAX ESCURS. CON ASSORB. (Hz) FXMF = ", &ClosedBox::FXMF, "###.##"},
    {"MAX ESCURSIONE                (mm) XMAX = ", &ClosedBox::XMAX, "###.##"},
    {"MAX ESCURS. CON ASSORB.       (mm)  XMF = ", &ClosedBox::XMF, "###.##"},
    {"FATT. DI MERITO TOTALE              QTC = ", &ClosedBox::QTC, "##.###"},
    {"FATT. MER. TOTALE CON ASSORB.      QTCF = ", &ClosedBox::QTCF, "##.###"},
    {"FATT. DI MERITO MECC.               QMC = ", &ClosedBox::QMC, "##.###"},
    {"FATT. MER. MECC. CON ASSORB.       QMCF = ", &ClosedBox::QMCF, "##.###"},
    {"FATT. DI MERITO ELETT.              QEC = ", &ClosedBox::QEC, "##.###"},
    {"FATT. MER. ELETT. CON ASSORB.      QECF = ", &ClosedBox::QECF, "##.###"},
    {"RESISTENZA AGGIUNTIVA        (ohm)   RA = ", &ClosedBox::RA, "###.##"},
    {"LIM.INF.PROGR.MUS.            (Hz)  FLM = ", &ClosedBox::FLM, "###.##"},
    {"LIVELLO CON 2.83 V/1M          (dB spl) = ", &ClosedBox::SPLA, "###.##"},
}};

}  // namespace

// The block is 4 empty lines, the heading, 2 empty lines, 18 values, 1 empty line and the closing
// rule: 27 in all. The job stays open on return; the caller ends it.
void PrintBoxReport(PrintOut& out, const PrinterCodes& codes, const ClosedBox& b) {
    out.EmptyLines(4);
    PrintEmphasized(out, codes, 11, "DATI CASSA CHIUSA");
    out.EndLine();
    out.EmptyLines(2);
    for (const ReportLine& line : kLines) {
        // QTC 0.707 in "##.###" gives " 0.707". The value ends its line, so one too wide for its
        // pattern lengthens that line without moving the others.
        out.Text(std::string(line.label) + Using(line.pattern, b.*line.value));
        out.EndLine();
    }
    out.EmptyLines(1);
    out.Text(std::string(80, '='));
    out.EndLine();
}

}  // namespace tvk
