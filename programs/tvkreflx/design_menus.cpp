// The alignment menu, the variants menu with the moving-mass variation and
// the stored graph, and the graph and output menu.
#include "design/driver_preparation.h"
#include "design/input_rules.h"
#include "programs/tvkreflx/alignment.h"
#include "programs/tvkreflx/box_data.h"
#include "programs/tvkreflx/flows.h"
#include "programs/tvkreflx/menus.h"
#include "programs/tvkreflx/places.h"
#include "programs/tvkreflx/reflex_graph.h"
#include "programs/tvkreflx/styles.h"
#include "programs/tvkreflx/variant_form.h"
#include "screens/added_mass_entry.h"
#include "screens/driver_panel.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr std::string_view kGoOn = "per proseguire premi <RETURN>";

// The numbers are the digits printed at the ends of the menu lines; renumbering a line means
// changing both.
enum AlignmentChoice { kChooseQB3 = 1, kChooseB4 = 2, kChooseC4 = 3, kToVariants = 4, kNewProject = 5 };
enum VariantsChoice { kVariantSet = 1, kBoxChoice = 2, kMassVariation = 3, kGraphsAndPrint = 4, kStoredGraph = 5,
                      kStandardDesign = 6 };
// Choices below 5 are the graphs and are told apart by kGraphFourCurves instead.
enum GraphMenuChoice { kShowData = 5, kPrintData = 6, kBackToVariants = 7 };

}  // namespace

// The outer loop redraws the menu after a refused alignment; the inner one only asks again on the
// same screen.
Flow RunAlignmentMenu(ReflexDesign& w) {
    for (;;) {
        // A new design starts from the default box losses and port.
        if (w.state == DesignState::None) {
            // A refusal leaves the state at None, so this runs again and takes back the QL that a
            // failed C4 attempt may have raised.
            w.GraphFlag = false;
            w.box.QL = RuleOf(ReflexInput::QL).default_value(w.driver, reflex_places::kDefaultPort);
            w.box.DT = RuleOf(ReflexInput::DT).default_value(w.driver, reflex_places::kDefaultPort);
        }
        DrawMenu(w, kAlignmentMenu);
        for (;;) {
            const int choice = AskMenuChoice(w, kAlignmentMenu);
            if (choice == kNewProject) {
                // The next driver starts from the default project inputs, not from those of this
                // design.
                w.project = ReflexProject{};
                return Flow::DriverChoice;
            }
            if (choice == kToVariants) {
                // The variants work on an existing design, so without one the choice is refused.
                if (w.state != DesignState::None) return Flow::VariantsMenu;
                w.p.console.Beep();
                continue;
            }
            // Choices 4 and 5 have been dealt with and the menu admits nothing above 5, so the
            // last arm can only be C4.
            const Alignment type = choice == kChooseQB3 ? Alignment::QB3
                                   : choice == kChooseB4 ? Alignment::B4
                                                         : Alignment::C4;
            if (!ComputeAlignment(w, type)) break;  // refused: the menu again
            // Holds the result panel on the screen, since the next menu draws a fresh frame over
            // it.
            WaitForEnter(w.p, kGoOn);
            return Flow::VariantsMenu;
        }
    }
}

Flow RunVariantsMenu(ReflexDesign& w) {
    // Guards against arriving without a design, for which these choices have no box to vary.
    if (w.state == DesignState::None) return Flow::AlignmentMenu;
    DrawMenu(w, kVariantsMenu);
    for (;;) {
        switch (AskMenuChoice(w, kVariantsMenu)) {
            case kVariantSet:
                VariantForm(w);
                return Flow::VariantsMenu;
            case kBoxChoice:
                // The project input screen expects its frame and panels to be there already, so
                // they are drawn before going on.
                DrawFrameTitled(w, reflex_titles::kBoxChoice);
                ShowDriverPanel(w.p.console, w.driver, kReflexPanel);
                ShowInputPanel(w);
                return Flow::ProjectInputs;
            case kMassVariation:
                return Flow::MassVariation;
            case kGraphsAndPrint:
                return Flow::GraphMenu;
            case kStoredGraph:
                // The last graph drawn, whatever design it belongs to.
                if (w.store.Empty()) {
                    w.p.console.Beep();
                    continue;
                }
                // Shows the stored picture without computing it again from the current design.
                w.plot.ShowStoredPlot();
                w.plot.LeavePlot();
                return Flow::VariantsMenu;
            default:  // kStandardDesign: the design and QL stay
                return Flow::AlignmentMenu;
        }
    }
}

Flow RunMassVariation(ReflexDesign& w) {
    Driver& d = w.driver;
    // When no mass is applied the design state is left alone, so the variants menu can still be
    // used.
    if (!ApplyAddedMassReflex(w.p, w.frame, kReflexPanel, d, w.pi, reflex_places::kAddedMass)) return Flow::VariantsMenu;
    // The driver has changed, so the old box no longer fits it; None sends the user through a new
    // alignment with default QL and DT.
    w.state = DesignState::None;
    // The derived values are replaced before the panel below shows them.
    d = RederiveAfterAddedMass(d, w.pi, reflex_places::kMassLevel, reflex_places::kMassQts);
    Console& con = w.p.console;
    ShowDriverPanel(con, d, kReflexPanel);
    con.SetAttr(kNormal);
    // Blanks columns 28 to 67 of row 16 before the input panel is written over that area.
    con.PrintAt(16, 28, std::string(40, ' '));
    ShowInputPanel(w);
    return Flow::ProjectInputs;
}

Flow RunGraphMenu(ReflexDesign& w) {
    DrawMenu(w, kGraphMenu);
    const int choice = AskMenuChoice(w, kGraphMenu);
    if (choice == kBackToVariants) return Flow::VariantsMenu;
    // The choice goes on as the kind of graph, so the first digits of this menu must keep the
    // order DrawGraph expects.
    if (choice <= kGraphFourCurves) {
        DrawGraph(w, choice);
        // Captured before the plot is left, so that the variants menu can show it again later.
        w.plot.CapturePlot();
        w.plot.LeavePlot();
        return Flow::VariantsMenu;
    }
    DrawFrameTitled(w, reflex_titles::kBoxData);
    ShowDriverPanel(w.p.console, w.driver, kReflexPanel);
    ShowBoxData(w);
    // Printing comes after the screen data because that step has just computed LT.
    if (choice == kPrintData) PrintBoxData(w);
    w.p.console.Beep();
    // The key itself is ignored; it only keeps the data on the screen until the user has read it.
    w.p.WaitKey();
    return Flow::VariantsMenu;
}

}  // namespace tvk
