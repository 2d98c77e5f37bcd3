// The listings of tarvek closed and reflex show values as a reader wants
// them, each quantity to the figures that matter, while JSON keeps every
// digit; the volume is in litres ("l"), as an English reader writes it.
#include <gtest/gtest.h>

#include "service/reading_text.h"
#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

using namespace tvk::service;

TEST(ReadingText, EachQuantityToItsFigures) {
    struct Case {
        const char* name;
        const char* json;
        const char* read;
    };
    // Rounding goes by significant figures, not decimals: FC keeps four (61.98372 gives 61.98),
    // QTC three (0.57312 gives 0.573), and 0.000123456 still shows four after its zeros. Trailing
    // zeros go, so 40.999992 reads 41. Text, booleans and null pass through unchanged.
    const Case kCases[] = {
        {"FC", "61.98372", "61.98"},
        {"QTC", "0.57312", "0.573"},
        {"QTC", "0.5", "0.5"},
        {"VAS", "40.999992", "41"},  // a typed 41 as a single
        {"VB", "692.41", "692.4"},
        {"F3_CURVE", "1234.56", "1235"},
        {"SPLA", "89.59663", "89.6"},
        {"LT", "-7", "-7"},
        {"XMAX", "0.000123456", "0.0001235"},
        {"BOX_INNER", "[692.1, 427.6, 264.4]", "692 x 428 x 264"},
        {"Z_PEAKS", "[[13.93, 18.34], [37.91, 16.27]]", "13.9 Hz: 18.3 ohm; 37.9 Hz: 16.3 ohm"},
        {"Z_PEAKS", "[]", "none"},
        {"Z_MIN", "[20000, 5.8021]", "20000 Hz: 5.8 ohm"},
        {"F3_CROSSINGS", "[19.12, 21.8, 28.71]", "19.12, 21.8, 28.71"},
        {"VP_NOISE", "true", "true"},
        {"alignment", "\"B4\"", "\"B4\""},
        {"XMAX", "null", "null"},
    };
    // Some names occur more than once, so a failure prints the JSON value too.
    for (const Case& c : kCases) EXPECT_EQ(ReadingText(c.name, c.json), c.read) << c.name << " " << c.json;
}

class ReadListings : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryRecordFile unused;
        SampleArchive(dir, unused);
    }
    testing::TempDir dir;
};

// The listing's line of a key: the value that follows its name.
std::string Listed(const std::string& listing, const std::string& key) {
    // The newline before and the space after make the whole key match at a line's start, so a
    // longer key that begins alike is passed over.
    const size_t at = listing.find("\n" + key + " ");
    // An empty result makes the caller's comparison fail without stopping the test, as substr from
    // 0 is valid on an empty string.
    if (at == std::string::npos) return "";
    // The match begins at the newline, hence the 1: for VB the search for the value starts three
    // characters on, at the padding.
    const size_t begin = listing.find_first_not_of(' ', at + 1 + key.size());
    return listing.substr(begin, listing.find('\n', begin) - begin);
}

TEST_F(ReadListings, TheListingReadsAndJsonKeepsEveryDigit) {
    const std::vector<std::string> closed = {"closed", "1", "--pmax", "50", "--flm", "25", "--vb", "20"};
    const Outcome text = Tarvek(dir, closed);
    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<std::string> as_json = closed;
    as_json.push_back("--json");
    const Outcome json = Tarvek(dir, as_json);
    ASSERT_EQ(json.status, 0) << json.err;
    // Fifteen characters take in the value, padded to 14, and the unit's first letter.
    EXPECT_EQ(Listed(text.out, "VB").substr(0, 15), "20            l");
    EXPECT_EQ(Listed(text.out, "FC").substr(0, 5), "64.03");
    // The closing space shows that no digit follows: 0.5400092 rounds to 0.540 and loses its zero.
    EXPECT_EQ(Listed(text.out, "QTC").substr(0, 5), "0.54 ");
    // The comma ends the number, so a value with fewer or more digits would not match.
    EXPECT_NE(json.out.find("\"FC\": 64.02966,"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"QTC\": 0.5400092,"), std::string::npos) << json.out;
    EXPECT_EQ(Listed(text.out, "BOX_INNER").substr(0, 15), "439 x 271 x 168");
    EXPECT_NE(Listed(text.out, "Z_PEAKS").find("64 Hz: 35.8 ohm"), std::string::npos) << text.out;

    const Outcome reflex = Tarvek(dir, {"reflex", "3", "--pmax", "100", "--flm", "25", "--align", "B4"});
    ASSERT_EQ(reflex.status, 0) << reflex.err;
    // This line is a sentence without a key of its own, so it is sought in the whole output.
    EXPECT_NE(reflex.out.find("closed box of the same volume: FC 47.85 Hz, QTC 0.545\n"), std::string::npos)
        << reflex.out;
    EXPECT_EQ(Listed(reflex.out, "VB").substr(0, 15), "41.62         l");
}

}  // namespace
}  // namespace tvk::cli::test
