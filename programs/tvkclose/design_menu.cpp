// The six-option menu and the options that come back to it.
#include <string>

#include "design/driver_preparation.h"
#include "programs/tvkclose/box_output.h"
#include "programs/tvkclose/closed_box_graph.h"
#include "programs/tvkclose/design_screens.h"
#include "programs/tvkclose/design_steps.h"
#include "programs/tvkclose/places.h"
#include "programs/tvkclose/styles.h"
#include "screens/added_mass_entry.h"
#include "screens/driver_panel.h"

namespace tvk {

namespace {

constexpr int kChoiceRow = 23, kChoiceColumn = 28;

// The option typed in the choice field, "1" to "6".
char AskOption(Platform& p) {
    for (;;) {
        const std::string text = EditField(p, kChoiceRow, kChoiceColumn, 1, kInteger, "").text;
        if (text.size() == 1 && text[0] >= '1' && text[0] <= '6') return text[0];
        p.console.Beep();
    }
}

// Option 1: the driver's data block and the box report in one print job.
void PrintDesign(ClosedBoxDesign& w) {
    Console& con = w.p.console;
    w.frame.ShowSectionTitle(close_titles::kPrinting);
    w.out.place = close_places::kPrint;
    StartPrintJob(w.out, w.codes);
    con.SetAttr(kReverse);
    con.PrintAt(20, 55, " STAMPA IN CORSO ");
    con.PrintAt(22, 55, " PREGO ATTENDERE ");
    con.SetAttr(kNormal);
    con.Present();  // the notice stands while the printer works
    PrintDriverBlock(w.out, w.codes, w.driver, PrintForm::DataBlock);
    PrintBoxReport(w.out, w.codes, w.box);
    // The job is closed (a spooler waited for, a PDF rendered) while the
    // notice still stands; it goes once the printer is done.
    EndPrintJob(w.out);
    con.PrintAt(20, 54, std::string(20, ' '));
    con.PrintAt(22, 54, std::string(20, ' '));
}

// Option 4: a heavier (or lighter) cone; the box is computed again once its
// fields have been passed.
void VaryMovingMass(ClosedBoxDesign& w) {
    Console& con = w.p.console;
    Driver& d = w.driver;
    w.frame.ShowSectionTitle(close_titles::kMassVariation);
    ApplyAddedMassClose(w.p, d, w.pi, close_places::kAddedMass);
    d = RederiveAfterAddedMass(d, w.pi, close_places::kMassLevel, close_places::kMassQts);
    con.SetAttr(kNormal);
    con.PrintAt(23, 49, std::string(30, ' '));
    ClearUpperArea(con);
    ShowDriverPanel(con, d, kClosePanel);
}

}  // namespace

Step RunDesignMenu(ClosedBoxDesign& w) {
    Platform& p = w.p;
    for (;;) {
        w.frame.ShowSectionTitle(close_titles::kMenu);
        switch (AskOption(p)) {
            case '1':
                PrintDesign(w);
                break;
            case '2':
                DrawClosedBoxGraph(w);
                FinishGraphDisplay(w);
                break;
            case '3':
                return Step::BoxChoice;
            case '4':
                VaryMovingMass(w);
                return Step::BoxChoice;
            case '5':
                if (!w.graph_flag) {
                    p.console.Beep();
                    break;
                }
                w.plot.ShowStoredPlot();
                FinishGraphDisplay(w);
                break;
            case '6':
                w.graph_flag = false;
                ClearUpperArea(p.console);
                ShowDriverPanel(p.console, w.driver, kClosePanel);
                return Step::DriverChoice;
        }
    }
}

}  // namespace tvk
