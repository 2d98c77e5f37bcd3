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
#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

// A field of the input panel: its label, where the panel writes its value,
// the field it is edited in, and the pattern in which the accepted value is
// written again at the field.
struct InputField {
    int row;
    int label_column;
    std::string_view label;
    int value_column;
    std::string_view panel_pattern;
    int field_column;
    std::string_view field_pattern;
    float ReflexProject::*value;
};

constexpr int kFieldWidth = 6;
constexpr std::array<InputField, 3> kInputFields{{
    {14, 2, "POT. INSTALL.   (W/8 ohm) PI =", 32, "####.##", 33, "###.#", &ReflexProject::PMAX},
    {14, 42, "LIM.INF.PROGR.MUS. (Hz)  FLM =", 72, "###.##", 73, "###.##", &ReflexProject::FLM},
    {16, 20, "RESIST. AGGIUNTIVA   (ohm) RA = ", 52, "###.##", 53, "###.##", &ReflexProject::RA},
}};
constexpr int kPanelSeparatorRow = 17;
enum InputIndex { kPMAX = 0, kFLM = 1, kRA = 2 };

// An emptied driver keeps its code, its static force-factor weighing and
// the values derived from the record.
constexpr KeptOnClearing kKeptOnClearing{.code = true, .force_weighing = true, .derived = true};

// A value of the panel written at `column` of its row, in the room up to
// the next label of the row or the frame.
std::string PanelValue(const InputField& f, std::string_view pattern, float v, int column) {
    int next_label = 0;
    for (const InputField& g : kInputFields)
        if (g.row == f.row && g.label_column > column && (next_label == 0 || g.label_column < next_label))
            next_label = g.label_column;
    return UsingInRoomFilled(pattern, v, RoomBefore(column, next_label));
}

// The rule of each field of the panel.
constexpr ReflexInput kRules[] = {ReflexInput::PMAX, ReflexInput::FLM, ReflexInput::RA};

}  // namespace

void ShowInputPanel(ReflexDesign& w) {
    Console& con = w.p.console;
    con.SetAttr(kNormal);
    for (const InputField& f : kInputFields) {
        con.PrintAt(f.row, f.label_column, f.label);
        con.PrintAt(f.row, f.value_column, PanelValue(f, f.panel_pattern, w.project.*f.value, f.value_column));
    }
    w.frame.DrawSeparator(kPanelSeparatorRow);
}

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
    if (w.state != DesignState::None) w.remembered = w.project;

    int i = kPMAX;
    while (i <= kRA) {
        const InputField& f = kInputFields[size_t(i)];
        const EditResult r = EditField(p, f.row, f.field_column, kFieldWidth, kDecimal, NumText(w.project.*f.value));
        if (r.exit == kExitUp) {
            if (i == kPMAX) {
                ClearDriver(w.driver, kKeptOnClearing);
                ShowDriverPanel(p.console, w.driver, kReflexPanel);
                return Flow::DriverCode;
            }
            --i;
            continue;
        }
        const float v = Val(r.text);
        w.project.*f.value = v;
        if (!RuleOf(kRules[i]).Takes(v, w.driver)) {
            p.console.Beep();
            continue;
        }
        p.console.SetAttr(kNormal);
        p.console.PrintAt(f.row, f.field_column, PanelValue(f, f.field_pattern, v, f.field_column));
        ++i;
    }
    ComputeRaDependents(w);

    if (w.state != DesignState::None && w.project.RA == w.remembered.RA && w.project.PMAX == w.remembered.PMAX &&
        w.project.FLM == w.remembered.FLM)
        return Flow::VariantsMenu;
    w.state = DesignState::None;
    return Flow::AlignmentMenu;
}

}  // namespace tvk
