/*
 * Expands a design input's text into the singles it stands for. Without a colon it is one number;
 * otherwise three parts are read, and the steps are counted before any is stored. The list is
 * cleared first, so a refusal leaves it empty.
 */
#include "programs/tarvek_cli/value_range.h"

#include <cmath>

#include "programs/tarvek_cli/number_text.h"

namespace tvk::cli {

bool ReadValues(const std::string& option, const std::string& text, std::vector<float>& values, std::string& reason) {
    values.clear();
    const auto first = text.find(':');
    if (first == std::string::npos) {
        float v = 0;
        if (!ReadSingle(text, v, reason)) {
            reason = option + ": \"" + text + "\" is " + reason;
            return false;
        }
        values.push_back(v);
        return true;
    }
    const auto second = text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos) {
        reason = option + ": a range is FROM:TO:STEP";
        return false;
    }
    const std::string parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                  text.substr(second + 1)};
    const char* names[3] = {"FROM", "TO", "STEP"};
    float v[3];
    for (int i = 0; i < 3; ++i) {
        if (!ReadSingle(parts[i], v[i], reason)) {
            reason = option + ": " + names[i] + " \"" + parts[i] + "\" is " + reason;
            return false;
        }
    }
    const double from = v[0], to = v[1], step = v[2];
    // A falling range needs a negative step: 50:20:-10 gives 3 here and passes. FROM equal to TO
    // gives 0, so one value.
    if (step == 0 || (to - from) / step < 0) {
        reason = option + ": STEP must lead from FROM to TO";
        return false;
    }
    // The small addition makes up for rounding in the singles: 0:1:0.1 divides to about
    // 9.99999985, which floor alone would make 9, losing TO; with it the count is 11.
    const double count = std::floor((to - from) / step + 1e-6) + 1;
    // Compared as a double, before the cast to long could overflow.
    if (count > double(kMostSteps)) {
        reason = option + ": more than " + std::to_string(kMostSteps) + " steps";
        return false;
    }
    for (long i = 0; i < long(count); ++i) values.push_back(float(from + double(i) * step));
    return true;
}

}  // namespace tvk::cli
