// The driver choice and the project inputs.
#include <array>

#include "design/driver_preparation.h"
#include "design/input_rules.h"
#include "programs/tvkreflx/alignment.h"
#include "programs/tvkreflx/flows.h"
#include "programs/tvkreflx/places.h"
#include "programs/tvkreflx/styles.h"
#include "screens/driver_choice.h"
#include "screens/driver_panel.h"
#include "screens/input_panel.h"
#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

using ProjectField = InputField<ReflexProject>;
constexpr int kFieldWidth = 6;
// The order of the entries must match InputIndex and kRules, because EditProjectInputs uses one
// index for both the field and its rule.
constexpr std::array<ProjectField, 3> kInputFields{{
    {14, 2, "POT. INSTALL.   (W/8 ohm) PI =", 32, "####.##", 33, "###.#", kFieldWidth, kDecimal, &ReflexProject::PMAX},
    {14, 42, "LIM.INF.PROGR.MUS. (Hz)  FLM =", 72, "###.##", 73, "###.##", kFieldWidth, kDecimal, &ReflexProject::FLM},
    {16, 20, "RESIST. AGGIUNTIVA   (ohm) RA = ", 52, "###.##", 53, "###.##", kFieldWidth, kDecimal, &ReflexProject::RA},
}};
constexpr int kPanelSeparatorRow = 17;
enum InputIndex { kPMAX = 0, kFLM = 1, kRA = 2 };

// An emptied driver keeps its code, its static force-factor weighing and
// the values derived from the record.
constexpr KeptOnClearing kKeptOnClearing{.code = true, .force_weighing = true, .derived = true};

// The rule of each field of the panel.
constexpr ReflexInput kRules[] = {ReflexInput::PMAX, ReflexInput::FLM, ReflexInput::RA};

}  // namespace

// Prints the values stored in the project, so inputs entered earlier reappear when the first
// screen is drawn again.
void ShowInputPanel(ReflexDesign& w) {
    Console& con = w.p.console;
    con.SetAttr(kNormal);
    for (const ProjectField& f : kInputFields) {
        con.PrintAt(f.row, f.label_column, f.label);
        const float v = w.project.*f.value;
        con.PrintAt(f.row, f.value_column, PanelValueText(kInputFields, f.row, f.value_column, f.panel_pattern, v));
    }
    w.frame.DrawSeparator(kPanelSeparatorRow);
}

// Drops the design and empties the driver, but leaves the project inputs alone: PMAX, FLM and RA
// carry over to the next driver.
Flow DrawFirstScreen(ReflexDesign& w) {
    w.state = DesignState::None;
    DrawFrameTitled(w, reflex_titles::kDriverChoice);
    ClearDriver(w.driver, kKeptOnClearing);
    ShowDriverPanel(w.p.console, w.driver, kReflexPanel);
    ShowInputPanel(w);
    return Flow::DriverCode;
}

Flow ChooseDriver(ReflexDesign& w) {
    const DriverChoice how{kReflexPanel, kKeptOnClearing, reflex_places::kOpenArchive,
                           reflex_places::kReadDriver};
    if (!ChooseDriverByCode(w.p, w.archive, w.driver, how)) return Flow::Leave;
    // The design works with the force factor and the level that follow
    // from the electrical Q, whatever the record holds for them.
    w.driver = PrepareReflexBoxDriver(w.driver, w.pi, reflex_places::kDeriveDriver);
    return Flow::ProjectInputs;
}

Flow EditProjectInputs(ReflexDesign& w) {
    Platform& p = w.p;
    ShowHint(p, kFieldHint);
    // The copy is needed only when a design exists; without one the comparison at the end stops at
    // the state test and never reads it.
    if (w.state != DesignState::None) w.remembered = w.project;

    int i = kPMAX;
    // An accepted field moves one step down and Up moves one step back, so the loop ends only when
    // RA, the last field, is accepted.
    while (i <= kRA) {
        const ProjectField& f = kInputFields[size_t(i)];
        const EditResult r = EditField(p, f.row, f.field_column, f.width, f.kind, NumText(w.project.*f.value));
        if (r.exit == kExitUp) {
            // Up from the first field leaves the form for the driver code, with the driver panel
            // emptied; the project inputs keep their values.
            if (i == kPMAX) {
                ClearDriver(w.driver, kKeptOnClearing);
                ShowDriverPanel(p.console, w.driver, kReflexPanel);
                return Flow::DriverCode;
            }
            --i;
            continue;
        }
        const float v = Val(r.text);
        // The value is stored before its rule is tested. A refused entry therefore stays in the
        // project and is offered again as the field's initial text, and the loop cannot pass it
        // until the rule takes it.
        w.project.*f.value = v;
        if (!RuleOf(kRules[i]).Takes(v, w.driver)) {
            p.console.Beep();
            continue;
        }
        p.console.SetAttr(kNormal);
        p.console.PrintAt(f.row, f.field_column,
                          PanelValueText(kInputFields, f.row, f.field_column, f.field_pattern, v));
        ++i;
    }
    // Runs before either exit, even when RA is unchanged, because a newly chosen driver also
    // changes what follows from RA.
    ComputeRaDependents(w);

    // Passing over PMAX 50, FLM 30 and RA 0 unchanged keeps the design and opens the variants
    // menu. Changing FLM to 40 drops the design, so an alignment has to be chosen again.
    if (w.state != DesignState::None && w.project.RA == w.remembered.RA && w.project.PMAX == w.remembered.PMAX &&
        w.project.FLM == w.remembered.FLM)
        return Flow::VariantsMenu;
    w.state = DesignState::None;
    return Flow::AlignmentMenu;
}

}  // namespace tvk
