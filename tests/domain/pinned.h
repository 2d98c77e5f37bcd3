// Worked examples pinned to the exact single-precision value the relations
// give, in the order they are written.  A slip into double precision, a
// fused multiply-add or a reordered product changes the last bits and
// fails `==`; the figure quoted with each value, rounded as printed, shows
// which example it is.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace tvk {

struct Pinned {
    const char* name;
    float actual;
    float exact;         // the value pinned, as a hex-float literal
    const char* quoted;  // the figure as printed in the example
};

inline std::string Hex(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", double(v));
    return text;
}

inline void ExpectPinned(std::initializer_list<Pinned> table) {
    for (const Pinned& p : table) {
        EXPECT_EQ(p.actual, p.exact) << p.name << " is " << Hex(p.actual) << ", pinned " << Hex(p.exact);
        const std::string q = p.quoted;
        const auto point = q.find('.');
        const int decimals = point == std::string::npos ? 0 : int(q.size() - point - 1);
        EXPECT_NEAR(double(p.exact), std::stod(q), 0.5 * std::pow(10.0, -decimals) + 1e-9)
            << p.name << " pinned " << Hex(p.exact) << " does not round to " << q;
    }
}

}  // namespace tvk
