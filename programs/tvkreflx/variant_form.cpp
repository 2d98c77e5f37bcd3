#include "programs/tvkreflx/variant_form.h"

#include <array>
#include <string>

#include "programs/tvkreflx/result_panel.h"
#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr float kLeastQL = 2.0f;       // QL must lie above it
constexpr float kHighestFB = 200.0f;   // Hz
constexpr float kLeastDtShare = 10.0f; // DT^2 at least DE^2 / 10

enum VariantField { kQL = 0, kVB = 1, kFB = 2, kDT = 3 };

struct FormField {
    int row;
    float VentedBox::*value;
    std::string_view refusal;  // the hint after a refusal; empty: beep only
};

constexpr std::array<FormField, 4> kFields{{
    {kResultRowQL, &VentedBox::QL, " QL TROPPO BASSO ! "},
    {kResultRowVB, &VentedBox::VB, ""},
    {kResultRowFB, &VentedBox::FB, " FREQ. FB FUORI GAMMA ! "},
    {kResultRowDT, &VentedBox::DT, " DIAMETRO TROPPO PICCOLO ! "},
}};

// Whether the value typed in a field is refused.  The diameter must leave
// the port at least a tenth of the cone's area; a negative diameter is no
// diameter at all and is refused as too small.
bool Refused(const ReflexDesign& w, VariantField field, float v) {
    switch (field) {
        case kQL: return v <= kLeastQL;
        case kVB: return v <= 0.0f;
        case kFB: return v <= 0.0f || v > kHighestFB;
        case kDT: return v < 0.0f || v * v < w.driver.DE * w.driver.DE / kLeastDtShare;
    }
    return false;
}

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
        if (Refused(w, VariantField(i), v)) {
            p.console.Beep();
            if (!f.refusal.empty()) ShowHint(p, f.refusal);
            continue;
        }
        p.console.SetAttr(kNormal);
        // The port's row goes on with its length after the diameter; the
        // other values have the row to themselves up to the panel's edge.
        p.console.PrintAt(f.row, kResultValueColumn,
                          i == kDT ? UsingInRoom("###.##", v, kResultValueRoom) : UsingInRoomFilled("###.##", v, kResultValueRoom));
        if (!f.refusal.empty()) ShowHint(p, kFieldHint);
        ++i;
    }

    if (w.box.QL == before.QL && w.box.VB == before.VB && w.box.FB == before.FB) return;
    w.state = DesignState::Variant;
    w.GraphFlag = false;
}

}  // namespace tvk
