#include "programs/tvkreflx/variant_form.h"

#include <array>
#include <string>

#include "design/input_rules.h"
#include "programs/tvkreflx/result_panel.h"
#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

enum VariantField { kQL = 0, kVB = 1, kFB = 2, kDT = 3 };

struct FormField {
    int row;
    float VentedBox::*value;
    ReflexInput input;  // its rule: the range, and the hint after a refusal (empty: beep only)
};

constexpr std::array<FormField, 4> kFields{{
    {kResultRowQL, &VentedBox::QL, ReflexInput::QL},
    {kResultRowVB, &VentedBox::VB, ReflexInput::VB},
    {kResultRowFB, &VentedBox::FB, ReflexInput::FB},
    {kResultRowDT, &VentedBox::DT, ReflexInput::DT},
}};

constexpr int kFieldWidth = 6;

// The text the editor makes of a value's initial text: the number without
// its leading blank, cut to the field's width.
std::string ShownText(float value) {
    std::string text = NumText(value);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    if (text.size() > size_t(kFieldWidth)) text.resize(kFieldWidth);
    return text;
}

// The value of an accepted field.  The volume and tuning of an alignment
// have more digits than the field holds: a field accepted as it was shown
// keeps the whole value, so that passing over it changes nothing.
float AcceptedValue(const std::string& text, const std::string& shown, float value) {
    return text == shown ? value : Val(text);
}

struct RememberedSet {
    float QL, VB, FB;
};

RememberedSet Remember(const ReflexDesign& w) { return {w.box.QL, w.box.VB, w.box.FB}; }

}  // namespace

void VariantForm(ReflexDesign& w) {
    Platform& p = w.p;
    w.frame.ShowSectionTitle(reflex_titles::kVariantForm);
    p.console.SetAttr(kNormal);
    ShowResultPanel(w);
    ShowHint(p, kFieldHint);
    const VentedBox entered = w.box;
    RememberedSet before = Remember(w);

    int i = kQL;
    while (i <= kDT) {
        const FormField& f = kFields[size_t(i)];
        float& value = w.box.*f.value;
        const std::string shown = ShownText(value);
        const EditResult r = EditField(p, f.row, kResultValueColumn, kFieldWidth, kDecimal, NumText(value));
        if (r.exit == kExitUp) {
            if (i == kQL) {
                // Back to the QL of the form's start; what has been changed
                // in the other fields becomes the set to compare with.
                w.box.QL = before.QL;
                before = Remember(w);
            } else {
                --i;
            }
            continue;
        }
        const float v = AcceptedValue(r.text, shown, value);
        value = v;
        const InputRule& rule = RuleOf(f.input);
        if (!rule.Takes(v, w.driver)) {
            p.console.Beep();
            if (!rule.hint.empty()) ShowHint(p, rule.hint);
            continue;
        }
        p.console.SetAttr(kNormal);
        // The port's row goes on with its length after the diameter; the
        // other values have the row to themselves up to the panel's edge.
        p.console.PrintAt(f.row, kResultValueColumn,
                          i == kDT ? UsingInRoom("###.##", v, kResultValueRoom) : UsingInRoomFilled("###.##", v, kResultValueRoom));
        if (!rule.hint.empty()) ShowHint(p, kFieldHint);
        ++i;
    }

    ForgetExcursionOfAnotherBox(w, entered);
    if (w.box.QL == before.QL && w.box.VB == before.VB && w.box.FB == before.FB) return;
    w.state = DesignState::Variant;
    w.GraphFlag = false;
}

}  // namespace tvk
