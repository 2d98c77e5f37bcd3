// The box choice: the project fields, then the box computed and shown.
#include "archive/driver_panel.h"
#include "programs/tvkclose/box_output.h"
#include "programs/tvkclose/design_screens.h"
#include "programs/tvkclose/design_steps.h"
#include "programs/tvkclose/places.h"
#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr float kHighestFlm = 20000.0f;

// Takes a numeric field's text: an accepted value is stored and written
// again in its pattern; returns whether it was accepted.
bool TakeNumber(ClosedBoxDesign& w, BoxField field, float ClosedBox::*value, const std::string& text,
                bool (*accepted)(float)) {
    const float v = Val(text);
    if (!accepted(v)) return false;
    w.box.*value = v;
    ShowBoxFieldValue(w.p.console, w.box, field);
    return true;
}

bool NotZero(float v) { return v != 0.0f; }
bool FlmInRange(float v) { return v <= kHighestFlm; }
bool Any(float) { return true; }

// The box for the inputs as they stand, shown in the upper area.
void ComputeAndShowBox(ClosedBoxDesign& w) {
    ClosedBox b = w.box;
    if (b.SizingChoice == Sizing::ByFrequency) {
        b = SizeByFrequency(b, w.driver, close_places::kSizeByFrequency);
    } else {
        b = SizeByVolume(b, w.driver, close_places::kSizeByVolume);
    }
    b = ComputeExcursion(b, w.driver, w.pi, close_places::kExcursion);
    w.box = ComputeBoxQ(b, w.driver, close_places::kBoxQ);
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
                    ShowDriverPanel(p.console, w.driver, PanelForm::Close);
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
                taken = TakeNumber(w, field, &ClosedBox::PMAX, r.text, NotZero);
                if (taken) field = BoxField::FLM;
                break;
            case BoxField::FLM:
                taken = TakeNumber(w, field, &ClosedBox::FLM, r.text, FlmInRange);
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
                taken = TakeNumber(w, field, field == BoxField::FC ? &ClosedBox::FC : &ClosedBox::VB, r.text,
                                   NotZero);
                if (taken) field = BoxField::RA;
                break;
            case BoxField::RA:
                TakeNumber(w, field, &ClosedBox::RA, r.text, Any);
                b = ApplyAddedResistance(b, w.driver, close_places::kAddedResistance);
                ComputeAndShowBox(w);
                return Step::Menu;
        }
        if (!taken) p.console.Beep();
    }
}

}  // namespace tvk
