// A number in a message a person reads: cut to a few significant figures
// ("5.051", "0.1", "1.2e+04"), where the shortest exact text would show
// every digit a computation left.
#pragma once
#include <cstdio>
#include <string>

namespace tvk {

[[nodiscard]] inline std::string FiguresText(double v, int figures = 4) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", figures, v);
    return text;
}

}  // namespace tvk
