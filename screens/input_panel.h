// The designers' input panels: rows of labelled project values, each value
// edited in a field of its own beside the label.
#pragma once
#include <string>
#include <string_view>

#include "toolkit/number_format.h"

namespace tvk {

// A field of an input panel: its label, where the panel writes its value
// and in which pattern, and the field it is edited in, where the accepted
// value is written again in the field's pattern.
template <typename Values>
struct InputField {
    int row;
    int label_column;
    std::string_view label;
    int value_column;
    std::string_view panel_pattern;
    int field_column;
    std::string_view field_pattern;
    int width;
    int kind;
    float Values::*value;  // null for a field that holds no number
};

// `v` in `pattern` as written at `column` of `row`, inside the room up to
// the next label of the row on the panel (or the frame).
template <typename Panel>
std::string PanelValueText(const Panel& panel, int row, int column, std::string_view pattern, float v) {
    int next_label = 0;
    for (const auto& f : panel)
        if (f.row == row && f.label_column > column && (next_label == 0 || f.label_column < next_label))
            next_label = f.label_column;
    return UsingInRoomFilled(pattern, v, RoomBefore(column, next_label));
}

}  // namespace tvk
