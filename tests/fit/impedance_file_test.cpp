// The impedance files of measurement programs: the shapes they come in,
// and each fault refused at its line with its reason.
#include <gtest/gtest.h>

#include <string>

#include "archive/impedance_file.h"

namespace tvk {
namespace {

// `n` points from 20 Hz, one a line, the columns joined by `sep`; with
// decimal commas when `comma` is true.
std::string Points(int n, const std::string& sep, bool comma = false) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        // The first line for blanks is "20.5 6.25 -12.5", and the frequency rises by 1 Hz a line,
        // as the reader demands; 20 points end at 39.5 Hz.
        std::string line = std::to_string(20 + i) + ".5" + sep + "6.25" + sep + "-12.5";
        // Swapped after joining, which works because no separator holds a point: with semicolons
        // the line becomes "20,5;6,25;-12,5".
        if (comma)
            for (char& c : line)
                if (c == '.') c = ',';
        text += line + "\n";
    }
    return text;
}

TEST(ImpedanceFile, ARealWorldFileReads) {
    // A comment header, quoted column names, decimal commas between tabs,
    // 2,000 points, a comment among them, CR LF line ends.
    std::string text = "* Impedance measurement\r\n* Date: 2024-05-02\r\n\"Freq(Hz)\"\t\"Z(Ohm)\"\t\"Phase(Deg)\"\r\n";
    // The frequency doubles every 200 points, from 10 Hz to about 10.2 kHz. The smallest step, at
    // the start, is about 0.035 Hz, so three decimals still print rising values.
    for (int i = 0; i < 2000; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "%.3f\t%.4f\t%.2f\r\n", 10 * std::pow(2.0, i / 200.0), 6.0 + i * 0.001,
                      -1.0 * i / 100);
        std::string l = line;
        for (char& c : l)
            if (c == '.') c = ',';
        text += l;
        // Placed between two points, so the count of 2,000 below shows that the comment neither
        // ends the reading nor counts as a point.
        if (i == 1000) text += "; the generator's range changed here\r\n";
    }
    const Result<ImpedanceCurve> c = ReadImpedanceText(text);
    ASSERT_TRUE(c) << c.why().line << ": " << c.why().text;
    ASSERT_EQ(c->size(), 2000u);
    EXPECT_DOUBLE_EQ(c->front().hz, 10);
    // The last point has i = 1999: 6 + 1.999 ohm and -19.99 degrees.
    EXPECT_NEAR(c->back().ohm, 7.999, 1e-9);
    EXPECT_NEAR(c->back().deg, -19.99, 1e-9);
}

TEST(ImpedanceFile, EverySeparatorReads) {
    // Twenty points is the fewest the reader accepts, so losing a single line to a misread
    // separator would fail the case.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"blanks", Points(20, "  ")},
        {"tabs", Points(20, "\t")},
        {"commas", Points(20, ",")},
        {"commas and blanks", Points(20, ", ")},
        {"semicolons, decimal commas", Points(20, ";", true)},
        {"blanks, decimal commas", Points(20, " ", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ImpedanceCurve> curve = ReadImpedanceText(c.text);
        ASSERT_TRUE(curve) << curve.why().line << ": " << curve.why().text;
        ASSERT_EQ(curve->size(), 20u);
        // The second point is checked: 20 + 1 and the ".5" give 21.5 Hz.
        EXPECT_DOUBLE_EQ((*curve)[1].hz, 21.5);
        EXPECT_DOUBLE_EQ((*curve)[1].ohm, 6.25);
        EXPECT_DOUBLE_EQ((*curve)[1].deg, -12.5);
    }
}

TEST(ImpedanceFile, AMalformedFileIsRefusedAtItsLine) {
    const std::string good = Points(20, " ");
    const struct {
        const char* name;
        std::string text;
        int line;
        const char* reason;
    } cases[] = {
        {"too few points", Points(19, " "), 0, "19 points between 5 Hz and 2000 Hz; a curve to fit needs at least 20"},
        {"points out of the search range", Points(5, " ") + "2500 6 0\n3000 6 0\n", 0, "5 points between"},
        {"a word after the first point", "10 6 0\nFreq Ohm Deg\n" + good, 2, "not a point: three numbers"},
        {"two columns", "10 6 0\n11 6\n" + good, 2, "not a point: three numbers"},
        {"four columns", "10 6 0 1\n" + good, 1, "not a point: three numbers"},
        {"a number with a tail", "10 6 0x\n" + good, 1, "not a point: three numbers"},
        {"an empty column", "10,,0\n", 1, "not a point: three numbers"},
        {"a magnitude of 0", "* header\n10 0 0\n" + good, 2, "magnitude 0 ohm: must be above 0"},
        {"a negative magnitude", "10 6 0\n11 -6 0\n", 2, "magnitude -6 ohm: must be above 0"},
        {"a frequency repeated", "10 6 0\n10 6 0\n", 2, "frequency 10 Hz: not above the point before it (10 Hz)"},
        {"frequencies falling", good + "5 6 0\n", 21, "frequency 5 Hz: not above the point before it (39.5 Hz)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ImpedanceCurve> curve = ReadImpedanceText(c.text);
        // Stops the test here if the text was accepted, since the checks below need a reason to
        // look at.
        ASSERT_FALSE(curve);
        EXPECT_EQ(curve.why().line, c.line);
        EXPECT_NE(curve.why().text.find(c.reason), std::string::npos) << curve.why().text;
    }
}

}  // namespace
}  // namespace tvk
