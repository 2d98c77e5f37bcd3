// The box choice: the project fields, then the box computed and shown.
#include "design/closed_procedure.h"
#include "design/input_rules.h"
#include "programs/tvkclose/box_output.h"
#include "programs/tvkclose/design_screens.h"
#include "programs/tvkclose/design_steps.h"
#include "programs/tvkclose/places.h"
#include "programs/tvkclose/styles.h"
#include "screens/driver_panel.h"
#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

// Takes a numeric field's text: a value that the input's rule takes (any
// value, for an input the field does not refuse) is stored and written
// again in its pattern; returns whether it was taken.
bool TakeNumber(ClosedBoxDesign& w, BoxField field, float ClosedBox::*value, const std::string& text,
                ClosedInput input) {
    const float v = Val(text);
    const InputRule& rule = RuleOf(input);
    if (rule.field_refuses && !rule.Takes(v, w.driver)) return false;
    w.box.*value = v;
    ShowBoxFieldValue(w.p.console, w.box, field);
    return true;
}

constexpr ClosedPlaces kBoxPlaces{close_places::kAddedResistance, close_places::kSizeByFrequency,
                                  close_places::kSizeByVolume, close_places::kExcursion, close_places::kBoxQ};

// The box for the inputs as they stand, shown in the upper area.
void ComputeAndShowBox(ClosedBoxDesign& w) {
    w.box = ComputeClosedBox(w.box, w.driver, w.pi, kBoxPlaces);
    ClearPromptLine(w.p);
    ClearUpperArea(w.p.console);
    ShowBoxResults(w.p.console, w.driver, w.box);
}

}  // namespace

Step ChooseBox(ClosedBoxDesign& w) {
    Platform& p = w.p;
    ClosedBox& b = w.box;
    w.frame.ShowSectionTitle(close_titles::kBoxChoice);
    ShowHint(p, kFieldHint);

    // Up goes back one field (from the first, back to the driver choice)
    // and leaves the value as it was; Enter, Down and Esc take the text and
    // go on.  A value that the field refuses beeps and is asked again.
    BoxField field = BoxField::PMAX;
    for (;;) {
        const EditResult r = EditBoxField(p, b, field);
        if (r.exit == kExitUp) {
            switch (field) {
                case BoxField::PMAX:
                    ClearUpperArea(p.console);
                    ShowDriverPanel(p.console, w.driver, kClosePanel);
                    return Step::DriverChoice;
                case BoxField::FLM: field = BoxField::PMAX; break;
                case BoxField::SizingChoice: field = BoxField::FLM; break;
                case BoxField::FC:
                case BoxField::VB: field = BoxField::SizingChoice; break;
                case BoxField::RA: field = b.SizingChoice == Sizing::ByFrequency ? BoxField::FC : BoxField::VB; break;
            }
            continue;
        }
        bool taken = true;
        switch (field) {
            case BoxField::PMAX:
                taken = TakeNumber(w, field, &ClosedBox::PMAX, r.text, ClosedInput::PMAX);
                if (taken) field = BoxField::FLM;
                break;
            case BoxField::FLM:
                taken = TakeNumber(w, field, &ClosedBox::FLM, r.text, ClosedInput::FLM);
                if (taken) field = BoxField::SizingChoice;
                break;
            case BoxField::SizingChoice:
                taken = r.text == "f" || r.text == "v";
                if (taken) {
                    b.SizingChoice = r.text == "f" ? Sizing::ByFrequency : Sizing::ByVolume;
                    field = b.SizingChoice == Sizing::ByFrequency ? BoxField::FC : BoxField::VB;
                }
                break;
            case BoxField::FC:
            case BoxField::VB:
                taken = field == BoxField::FC ? TakeNumber(w, field, &ClosedBox::FC, r.text, ClosedInput::FC)
                                              : TakeNumber(w, field, &ClosedBox::VB, r.text, ClosedInput::VB);
                if (taken) field = BoxField::RA;
                break;
            case BoxField::RA:
                TakeNumber(w, field, &ClosedBox::RA, r.text, ClosedInput::RA);
                ComputeAndShowBox(w);
                return Step::Menu;
        }
        if (!taken) p.console.Beep();
    }
}

}  // namespace tvk
