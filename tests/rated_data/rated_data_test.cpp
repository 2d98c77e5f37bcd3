// The rated-data side file: written whole and read back entry for entry, a
// missing file as an empty one, content that is not a side file refused,
// an entry written for another model reported as stale.
#include "archive/json_document.h"
#include "archive/rated_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/archive/os_fixtures.h"

namespace tvk {
namespace {

// Three drivers: every value, one value, none; the model of code 12 in
// code page 437 is "ALTOPARLANTE " with an e acute (130) and blanks.
RatedData Sample() {
    // Values stand in the order XLIN, PE, LE. Code 999 is the highest one accepted, and its entry
    // has a model without values.
    RatedData d;
    d[3] = {"WOOFER 25 CM", {6.5, 100.0, 1.2}};
    d[12] = {RatedModelOf("MIDBASS \x82   "), {3.0, std::nullopt, std::nullopt}};
    d[999] = {"TWEETER", {}};
    return d;
}

void ExpectSame(const RatedData& a, const RatedData& b) {
    // Equal sizes first: with them, finding each code of `a` in `b` proves that the two hold the
    // same codes. The check of the code stops the function before b.at could throw.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [code, e] : a) {
        ASSERT_TRUE(b.count(code)) << code;
        const RatedEntry& f = b.at(code);
        EXPECT_EQ(e.model, f.model) << code;
        EXPECT_EQ(e.values.XLIN, f.values.XLIN) << code;
        EXPECT_EQ(e.values.PE, f.values.PE) << code;
        EXPECT_EQ(e.values.LE, f.values.LE) << code;
    }
}

std::vector<std::string> Names(const testing::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    // A folder is listed in no fixed order; sorting makes the names comparable with a written
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RatedDataFile, SitsBesideTheArchive) {
    // The ending is added to the archive's path as given, so a relative name stays relative and a
    // folder is kept.
    EXPECT_EQ(RatedDataPath("ALTOP"), "ALTOP.extra.json");
    EXPECT_EQ(RatedDataPath("/data/box/ALTOP"), "/data/box/ALTOP.extra.json");
}

TEST(RatedDataFile, RoundTripsEveryEntry) {
    testing::TempDir dir;
    const std::string path = dir / "ALTOP.extra.json";
    // SaveRatedData gives something that tests true on failure, hence success is asserted as
    // false.
    ASSERT_FALSE(SaveRatedData(path, Sample()));
    const RatedDataLoad load = LoadRatedData(path);
    ASSERT_TRUE(load.ok()) << load.problem;
    EXPECT_TRUE(load.exists);
    ExpectSame(Sample(), load.data);
    EXPECT_EQ(load.data.at(12).model, "MIDBASS \xc3\xa9");  // UTF-8, trailing blanks gone
    // Codes in numeric order, unknown values left out, numbers as typed.
    EXPECT_EQ(testing::ReadFile(path),
              "{\n"
              "  \"3\": {\n    \"model\": \"WOOFER 25 CM\",\n    \"XLIN\": 6.5,\n    \"PE\": 100.0,\n    \"LE\": 1.2\n  },\n"
              "  \"12\": {\n    \"model\": \"MIDBASS \xc3\xa9\",\n    \"XLIN\": 3.0\n  },\n"
              "  \"999\": {\n    \"model\": \"TWEETER\"\n  }\n"
              "}\n");
    // The folder holds nothing else, so writing left no temporary file.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"ALTOP.extra.json"});
}

TEST(RatedDataFile, WrittenAgainReplacesTheOldWhole) {
    testing::TempDir dir;
    const std::string path = dir / "ALTOP.extra.json";
    ASSERT_FALSE(SaveRatedData(path, Sample()));
    RatedData fewer;
    // Code 5 is not in the sample: had any of 3, 12 or 999 survived the second write, the sizes
    // would differ.
    fewer[5] = {"OTHER", {2.0, std::nullopt, std::nullopt}};
    ASSERT_FALSE(SaveRatedData(path, fewer));
    ExpectSame(fewer, LoadRatedData(path).data);
    // Saving no entries still writes a file, an empty object, rather than removing the old one.
    ASSERT_FALSE(SaveRatedData(path, {}));
    EXPECT_EQ(testing::ReadFile(path), "{}\n");
    EXPECT_TRUE(LoadRatedData(path).data.empty());
}

TEST(RatedDataFile, MissingIsEmptyAndAFailedWriteLeavesNothing) {
    testing::TempDir dir;
    const RatedDataLoad missing = LoadRatedData(dir / "ALTOP.extra.json");
    // A missing file is no problem; `exists` is what tells it from a file without entries.
    EXPECT_TRUE(missing.ok());
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.data.empty());
    EXPECT_TRUE(SaveRatedData(dir / "no-such-folder/ALTOP.extra.json", Sample()));
    // A folder where the file should be: nothing read, nothing written over it.
    std::filesystem::create_directory(dir / "ALTOP.extra.json");
    EXPECT_FALSE(LoadRatedData(dir / "ALTOP.extra.json").ok());
    EXPECT_TRUE(SaveRatedData(dir / "ALTOP.extra.json", Sample()));
    // The one name is the folder made above: the failed writes left no temporary file, and the
    // first did not create its missing folder.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"ALTOP.extra.json"});
}

TEST(RatedDataFile, RefusesWhatIsNotASideFile) {
    for (const char* text : {"", "[1, 2]", "{\"3\": {\"model\": \"A\", \"XLIN\": 6.5", "\"3\""}) {
        const RatedDataLoad load = ParseRatedData(text);
        EXPECT_FALSE(load.problem.empty()) << text;
        EXPECT_TRUE(load.data.empty()) << text;
    }
    // An entry nested a hundred thousand arrays deep is let go while it is
    // read, and named as too deep, not built and walked.
    const std::string deep = "{\"3\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(ParseRatedData(deep).problem, TooDeepJson());
}

// An entry that is not sound is left out, and only it: the entry of code 7
// beside it is read.  Its values are checked as an import checks a row's.
TEST(RatedDataFile, IgnoresEachEntryThatIsNotSound) {
    const struct {
        const char* entries;  // before the sound entry of code 7
        const char* key;
        int code;
        const char* reason;
    } cases[] = {
        {"\"0\": {\"model\": \"A\"}", "0", 0, "not a driver code from 1 to 999"},
        {"\"1000\": {\"model\": \"A\"}", "1000", 0, "not a driver code"},
        {"\"+3\": {\"model\": \"A\"}", "+3", 0, "not a driver code"},
        {"\"3\": {\"XLIN\": 6.5}", "3", 3, "model: not a text"},
        {"\"3\": {\"model\": 7}", "3", 3, "model: not a text"},
        {"\"3\": \"WOOFER\"", "3", 3, "not an object"},
        {"\"3\": {\"model\": \"A\", \"LE\": \"1.2\"}", "3", 3, "LE: not a number"},
        {"\"3\": {\"model\": \"A\", \"PE\": -100}", "3", 3, "PE: -100 is negative: a thermal power is 0"},
        {"\"3\": {\"model\": \"A\", \"XLIN\": 1e300}", "3", 3,
         "XLIN: 1e+300 is beyond the archive's number range (magnitude at most 1.7014117e+38)"},
        {"\"3\": {\"model\": \"A\", \"XLIN\": 1.7014119e38}", "3", 3, "beyond the archive's number range"},
        {"\"3\": {\"model\": \"A\", \"PE\": 1e-300}", "3", 3, "PE: 1e-300 is too small for the archive"},
        {"\"3\": {\"model\": \"A\", \"LE\": 1e-39}", "3", 3, "LE: 1e-39 is too small"},
        // A code given twice, under one key or two: neither entry is used.
        {"\"3\": {\"model\": \"A\"}, \"3\": {\"model\": \"B\", \"XLIN\": 2}", "3", 3, "driver 3 given 2 times"},
        {"\"3\": {\"model\": \"A\"}, \"003\": {\"model\": \"B\"}", "3", 3, "driver 3 given 2 times"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("{") + c.entries + ", \"7\": {\"model\": \"B\", \"PE\": 50}}";
        SCOPED_TRACE(text);
        const RatedDataLoad load = ParseRatedData(text);
        ASSERT_TRUE(load.ok()) << load.problem;
        ASSERT_FALSE(load.ignored.empty());
        EXPECT_EQ(load.ignored[0].key, c.key);
        EXPECT_EQ(load.ignored[0].code, c.code);
        EXPECT_NE(load.ignored[0].reason.find(c.reason), std::string::npos) << load.ignored[0].reason;
        EXPECT_EQ(load.data.size(), 1u);
        EXPECT_EQ(load.data.at(7).values.PE, 50.0);
    }
}

// The edges of the archive's range are read as given; a value given as
// null or 0 is not known; other keys are left alone.
TEST(RatedDataFile, ReadsEveryValueTheArchiveCanHold) {
    const RatedDataLoad load = ParseRatedData(
        "{\"7\": {\"model\": \"A\", \"XLIN\": null, \"PE\": 0, \"LE\": 1.7014117e38, \"note\": \"x\"},"
        " \"8\": {\"model\": \"B\", \"XLIN\": 2.938736e-39}}");
    ASSERT_TRUE(load.ok()) << load.problem;
    EXPECT_TRUE(load.ignored.empty());
    EXPECT_FALSE(load.data.at(7).values.XLIN);
    EXPECT_FALSE(load.data.at(7).values.PE);
    EXPECT_EQ(load.data.at(7).values.LE, 1.7014117e38);
    EXPECT_EQ(load.data.at(8).values.XLIN, 2.938736e-39);
}

TEST(RatedDataLookUp, AnEntryForAnotherModelIsStale) {
    const RatedData data = Sample();
    // The code is looked up first, then the models are compared. The record's 130 and its padding
    // match the entry's UTF-8 name without blanks. A blank model is stale, not absent, as code 3
    // has an entry; code 4 has none, though its model is that of code 3.
    struct Case {
        int code;
        const char* record_model;  // 20 characters, as the record stores them
        RatedMatch match;
    } cases[] = {
        {3, "WOOFER 25 CM        ", RatedMatch::Current},
        {12, "MIDBASS \x82           ", RatedMatch::Current},
        {3, "WOOFER 30 CM        ", RatedMatch::Stale},
        {3, "                    ", RatedMatch::Stale},
        {4, "WOOFER 25 CM        ", RatedMatch::None},
    };
    for (const Case& c : cases) {
        const RatedLookup look = LookUpRated(data, c.code, c.record_model);
        EXPECT_EQ(look.match, c.match) << c.code << " " << c.record_model;
        // Both current rows have an XLIN in the sample; a stale row must give none, so values of
        // another driver are not taken for this one's.
        EXPECT_EQ(look.values.XLIN.has_value(), c.match == RatedMatch::Current && c.code != 999) << c.code;
        if (c.match != RatedMatch::None) {
            // Told for a stale entry too, so a caller can say which model the values were written
            // for.
            EXPECT_EQ(look.entry_model, data.at(c.code).model);
        }
    }
}

TEST(RatedDataLookUp, PutForTheRecordsModelThenFoundCurrent) {
    RatedData data = Sample();
    PutRated(data, 3, "WOOFER 30 CM        ", {7.0, std::nullopt, 0.9});
    const RatedLookup look = LookUpRated(data, 3, "WOOFER 30 CM        ");
    EXPECT_EQ(look.match, RatedMatch::Current);
    EXPECT_EQ(look.values.XLIN, 7.0);
    // The entry is replaced, not merged: the 100.0 that code 3 had for PE is gone.
    EXPECT_FALSE(look.values.PE);
    EXPECT_EQ(look.values.LE, 0.9);
    // Nothing known: the entry goes.
    PutRated(data, 12, "MIDBASS             ", {});
    // Removal goes by code: the model given here lacks the accented letter of the stored one, and
    // the entry is still dropped.
    EXPECT_EQ(data.count(12), 0u);
    EXPECT_EQ(LookUpRated(data, 12, "MIDBASS             ").match, RatedMatch::None);
}

}  // namespace
}  // namespace tvk
