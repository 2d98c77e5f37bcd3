#include "archive/added_mass_entry.h"

#include <string>
#include <string_view>

#include "domain/driver_model.h"
#include "archive/driver_panel.h"
#include "toolkit/field_editor.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

constexpr int kFieldWidth = 6;

// Edits MAStep at the field, starting from the text of the previous step
// (or of the step just refused); `refused` tells whether a value may not be
// taken and the field is edited again, after `before_edit` has run.
template <typename Refused, typename BeforeEdit>
float EditStep(Platform& p, int row, int column, float previous, Refused refused, BeforeEdit before_edit) {
    std::string text = NumText(previous);
    for (;;) {
        before_edit();
        text = EditField(p, row, column, kFieldWidth, kDecimal, text).text;
        const float step = Val(text);
        if (!refused(step)) return step;
    }
}

// Shows the accepted step in its pattern and varies the driver.
void TakeStep(Platform& p, int row, int column, Driver& d, float step, float pi, int place) {
    d.MAStep = step;
    p.console.SetAttr(kNormal);
    p.console.PrintAt(row, column, Using("###.##", step));
    d = ApplyAddedMass(d, pi, place);
}

}  // namespace

void ApplyAddedMassClose(Platform& p, Driver& d, float pi, int place) {
    constexpr int row = 23, column = 73;
    p.console.SetAttr(kNormal);
    p.console.PrintAt(row, 49, "MASSA AGG.   (g)  MA = ");
    const float step = EditStep(
        p, row, column, d.MAStep, [&](float s) { return s >= d.MS; }, [] {});
    TakeStep(p, row, column, d, step, pi, place);
}

bool ApplyAddedMassReflex(Platform& p, ScreenFrame& frame, Driver& d, float pi, int place) {
    constexpr int row = 16, column = 60;
    frame.title = " variazione MS ";
    frame.DrawFrame();
    ShowDriverPanel(p.console, d, PanelForm::Reflex);
    const float step = EditStep(
        p, row, column, d.MAStep, [&](float s) { return s != 0.0f && s >= d.MS; },
        [&] {
            p.console.SetAttr(kNormal);
            p.console.PrintAt(row, 28, "MASSA AGGIUNTA       (g)  MA = ");
        });
    if (step == 0.0f) {
        d.MAStep = 0.0f;
        return false;
    }
    TakeStep(p, row, column, d, step, pi, place);
    return true;
}

}  // namespace tvk
