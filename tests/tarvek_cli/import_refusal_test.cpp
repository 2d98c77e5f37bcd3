// A file with any bad row imports nothing: each fault is reported as
// FILE:LINE: FIELD: reason, and the archive keeps its bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {
namespace {

const std::string kHeader = "code,model,FS,QTS,RE,DE\r\n";
const std::string kGood = "1,WOOFER,40,0.4,6,200\r\n";

// One faulty import file and what must be said about it. The name only labels a failing case in
// the test output.
struct Refusal {
    const char* name;
    const char* file;  // its name decides nothing: the content says CSV or JSON
    std::string content;
    std::vector<std::string> messages;  // each must appear, in this order
    // Extra arguments after the file name. The default lets a row leave them out, so only a case
    // that needs a switch such as --as-is names it.
    std::vector<std::string> options = {};
};

const Refusal kRefusals[] = {
    {"code out of range", "d.csv", kHeader + kGood + "0,A,40,.4,6,200\r\n1000,B,40,.4,6,200\r\n",
     {"d.csv:3: code: \"0\" is not a code from 1 to 999", "d.csv:4: code: \"1000\" is not a code from 1 to 999"}},
    {"code not whole", "d.csv", kHeader + "12.5,A,40,.4,6,200\r\n", {"d.csv:2: code: \"12.5\" is not a code"}},
    {"code missing", "d.csv", kHeader + ",A,40,.4,6,200\r\n", {"d.csv:2: code: missing"}},
    {"duplicate code", "d.csv", kHeader + kGood + kGood,
     {"d.csv:3: code: 1 is given twice (also on line 2)"}},
    {"model too long", "d.csv", kHeader + "2,ABCDEFGHIJKLMNOPQRSTU,40,.4,6,200\r\n",
     {"d.csv:2: model: longer than 20 characters (21)"}},
    {"model character outside code page 437", "d.csv", kHeader + "2,WOOFER \u20AC,40,.4,6,200\r\n",
     {"d.csv:2: model: character \u20AC (U+20AC) is not a character of code page 437"}},
    {"model not UTF-8", "d.csv", kHeader + "2,WOOFER \xE9,40,.4,6,200\r\n", {"d.csv:2: model: not valid UTF-8"}},
    {"line end in a quoted model, and the line count after it", "d.csv",
     kHeader + "2,\"TWO\r\nLINES\",40,.4,6,200\r\nx,A,40,.4,6,200\r\n",
     {"d.csv:2: model: control character U+000D", "d.csv:4: code: \"x\" is not a code"}},
    {"text in a number", "d.csv", kHeader + "2,A,40 Hz,.4,6,200\r\n", {"d.csv:2: FS: \"40 Hz\" is not a number"}},
    {"infinity", "d.csv", kHeader + "2,A,40,.4,inf,200\r\n", {"d.csv:2: RE: \"inf\" is not a finite number"}},
    {"beyond the number range", "d.csv", kHeader + "2,A,40,.4,6,1.8e38\r\n3,A,40,.4,6,-1e39\r\n",
     {"d.csv:2: DE: \"1.8e38\" is beyond the archive's number range", "d.csv:3: DE: \"-1e39\" is beyond"}},
    {"below the number range", "d.csv", kHeader + "2,A,40,1e-39,6,200\r\n",
     {"d.csv:2: QTS: \"1e-39\" is too small for the archive"}},
    {"missing header", "d.csv", kGood + kGood, {"d.csv:1: code: no header row"}},
    {"semicolons for commas", "d.csv", "code;model;FS\r\n2;A;40\r\n", {"d.csv:1: code: fields separated by semicolons"}},
    {"a column without a name", "d.csv", "code,,FS\r\n2,,40\r\n", {"d.csv:1: column 2: a column without a name"}},
    {"header without a code", "d.csv", "model,FS\r\nA,40\r\n", {"d.csv:1: code: no code column in the header"}},
    {"unknown column", "d.csv", "code,model,FSS\r\n2,A,40\r\n", {"d.csv:1: FSS: not a column of the driver table"}},
    {"a value given twice by its two names", "d.csv", "code,DE,Sd\r\n2,200,314\r\n",
     {"d.csv:1: Sd: given twice (also as DE)"}},
    {"a row of the wrong length, and the rows after it still checked", "d.csv",
     kHeader + "2,A,40\r\n0,B,40,.4,6,200\r\n",
     {"d.csv:2: 3 fields where the header names 6", "d.csv:3: code: \"0\" is not a code"}},
    {"quote not closed", "d.csv", kHeader + "2,\"A,40,.4,6,200\r\n", {"d.csv:2: quoted field not closed"}},
    {"code used in the archive", "d.csv", kHeader + "5,A,40,.4,6,200\r\n",
     {"d.csv:2: code: 5 is already used in the archive (\"STORED\"); --replace overwrites it"}},
    {"values only a completion uses, stored as given", "d.csv", "code,Znom,Rms,Vd\r\n2,8,1.2,40\r\n",
     {"d.csv:1: Znom: the archive has no place", "d.csv:1: Rms: the archive has no place",
      "d.csv:1: Vd: the archive has no place"},
     {"--as-is"}},
    {"units the columns are not read in", "d.csv", "code,Sd (m2),Fs [kHz],Qts (Hz)\r\n2,0.01,0.04,1\r\n",
     {"d.csv:1: Sd (m2): read in cm2, and values are not converted", "d.csv:1: Fs [kHz]: read in Hz",
      "d.csv:1: Qts (Hz): a number without a unit"}},
    {"a unit after a column that is no value", "d.csv", "code,model (mm)\r\n2,A\r\n",
     {"d.csv:1: model (mm): not a column of the driver table"}},
    {"JSON: faults on the lines of their keys", "d.json",
     "[\n  {\"code\": 2, \"model\": \"A\",\n   \"FS\": \"fast\"},\n  {\"code\": 2,\n   \"QTS\": 1e999}\n]\n",
     {"d.json:3: FS: \"fast\" is not a number", "d.json:4: code: 2 is given twice (also on line 2)",
      "d.json:5: QTS: \"1e999\" is beyond"}},
    {"JSON: an unknown key and a missing code", "d.json", "[{\"model\": \"A\", \"Fs \": 40, \"colour\": \"red\"}]",
     {"d.json:1: colour: not a column", "d.json:1: code: missing"}},
    {"JSON: not an array of objects", "d.json", "[[1, 2]]", {"d.json:1: an element that is not an object"}},
    {"JSON: one object, not an array", "d.json", "{\"code\": 2}", {"d.json:1: the file must be an array of objects"}},
    {"JSON: values that are no number or text, each object still checked", "d.json",
     "[\n {\"code\": 2, \"FS\": true},\n {\"code\": 3, \"FS\": {\"a\": [1]}},\n {\"code\": 0},\n"
     " {\"code\": 4, \"QTS\": [1]}\n]",
     {"d.json:2: FS: true or false where a number or a text belongs", "d.json:3: FS: nested object",
      "d.json:4: code: \"0\" is not a code", "d.json:5: QTS: array inside an object"}},
    {"JSON: a model that begins as a number too large would be marked", "d.json",
     "[{\"code\": 2, \"model\": \"\\u0001999\", \"FS\": 1e999}]",
     {"d.json:1: model: control character U+0001 is not a character of code page 437",
      "d.json:1: FS: \"1e999\" is beyond"}},
    {"JSON: numbers too large inside a nested value and after it", "d.json",
     "[{\"code\": 2, \"FS\": [1e999, 2], \"QTS\": 3e400, \"RE\": 6}]",
     {"d.json:1: FS: array inside an object", "d.json:1: QTS: \"3e400\" is beyond"}},
    {"model characters beyond U+FFFF and C1 controls shown as they are", "d.json",
     "[{\"code\": 2, \"model\": \"A\U0001F600B\"},\n {\"code\": 3, \"model\": \"\\u0085\"}]",
     {"d.json:1: model: character \U0001F600 (U+1F600) is not a character of code page 437",
      "d.json:2: model: control character U+0085"}},
    {"JSON: broken", "d.json", "[{\"code\": 2,\n \"FS\": 40,,}]", {"d.json:2: not valid JSON"}},
    {"rated values negative, not numbers, not finite, beyond the range", "d.csv",
     "code,Xmax,Pe,le\r\n2,-1,inf,6 mH\r\n3,1e39,-0.5,\r\n4,,,-1e-3\r\n",
     {"d.csv:2: XLIN: \"-1\" is negative: a linear excursion is 0 (not given) or more",
      "d.csv:2: PE: \"inf\" is not a finite number", "d.csv:2: LE: \"6 mH\" is not a number",
      "d.csv:3: XLIN: \"1e39\" is beyond the archive's number range", "d.csv:3: PE: \"-0.5\" is negative",
      "d.csv:4: LE: \"-1e-3\" is negative: an inductance"}},
    {"rated excursion given by both its names", "d.csv", "code,Xlin,XMAX\r\n2,3,3\r\n",
     {"d.csv:1: XMAX: given twice (also as Xlin)"}},
    {"JSON: rated values that are no numbers", "d.json",
     "[{\"code\": 2, \"xlin\": true,\n  \"PE\": \"100 W\", \"LE\": [1]}]",
     {"d.json:1: xlin: true or false where a number or a text belongs", "d.json:2: PE: \"100 W\" is not a number",
      "d.json:2: LE: array inside an object"}},
};

// All rows run in this one test, each in its own directory, so nothing left by one case can affect
// the next. The checks do not stop the loop, and a single run shows every failing row.
TEST(ImportRefusal, EachFaultIsReportedAndNothingIsWritten) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        testing::TempDir dir;
        std::string archive = EmptyArchiveBytes(10);
        // Records lie in code order, so code 5 starts at 4 * 86 = 344. Its code bytes mark it as
        // used, and the model after them is the "STORED" that the used-code message quotes.
        archive[4 * 86] = 5;
        archive.replace(4 * 86 + 2, 20, "STORED              ");
        testing::WriteFile(dir / "ARCHIVE", archive);
        testing::WriteFile(dir / r.file, r.content);

        std::vector<std::string> args = {"import", dir / r.file};
        args.insert(args.end(), r.options.begin(), r.options.end());
        const Outcome o = Tarvek(dir, args);
        EXPECT_EQ(o.status, 1);
        size_t at = 0;
        for (const std::string& m : r.messages) {
            // Each search starts where the previous message was found, which enforces the order. A
            // missing message leaves the position alone, so the ones after it are still looked
            // for.
            const size_t found = o.err.find(m, at);
            EXPECT_NE(found, std::string::npos) << "missing: " << m << "\nin:\n" << o.err;
            if (found != std::string::npos) at = found;
        }
        EXPECT_NE(o.err.find("nothing imported"), std::string::npos) << o.err;
        // Comparing inside EXPECT_TRUE keeps a failure from printing 860 raw bytes. The whole file
        // is compared, so a partial write would show too.
        EXPECT_TRUE(testing::ReadFile(dir / "ARCHIVE") == archive);
        // A refused import must not leave this second file beside the archive either.
        EXPECT_FALSE(std::filesystem::exists(dir / "ARCHIVE.extra.json"));
    }
}

// The same file is imported twice, first with --dry-run and then for real, so the first run must
// leave the archive as the second one expects it. Code 3 is in use and gets replaced, while code 7
// lies past the end of a three-record archive.
TEST(ImportRefusal, ReplaceOverwritesAUsedCodeAndDryRunWritesNothing) {
    testing::TempDir dir;
    std::string archive = EmptyArchiveBytes(3);
    archive[2 * 86] = 3;
    testing::WriteFile(dir / "ARCHIVE", archive);
    // Column names are given in mixed case and with blanks around one of them, and the lines end
    // in a bare line feed; all of this must be accepted.
    testing::WriteFile(dir / "d.csv", "CODE, Model ,fs\n3,NEW,40\n7,FAR,50\n");

    Outcome o = Tarvek(dir, {"import", dir / "d.csv", "--replace", "--dry-run"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("2 drivers (1 replacing stored ones) would be imported"), std::string::npos) << o.out;
    EXPECT_TRUE(testing::ReadFile(dir / "ARCHIVE") == archive);

    o = Tarvek(dir, {"import", dir / "d.csv", "--replace"});
    EXPECT_EQ(o.status, 0) << o.err;
    const std::string stored = testing::ReadFile(dir / "ARCHIVE");
    // A shorter file has to stop the test here, because substr below throws when its start lies
    // past the end.
    ASSERT_EQ(stored.size(), 7u * 86);  // grown to the highest code
    // The length is given because the code's high byte is zero and would otherwise end the literal
    // after one character.
    EXPECT_EQ(stored.substr(2 * 86, 6), std::string("\x03\x00NEW ", 6));
    // FS is the third value, at 22 + 2 * 4 = 30 within the record. The last byte is the exponent
    // plus 128: 0x86 gives 6. The 0x20 before it hides a leading one bit, so the fraction is 0xA0
    // / 256 = 0.625, and 0.625 * 64 = 40.
    EXPECT_EQ(stored.substr(2 * 86 + 30, 4), std::string("\x00\x00\x20\x86", 4));  // FS 40
    EXPECT_EQ(stored.substr(3 * 86, 3 * 86), std::string(3 * 86, '\0'));         // records 4 to 6 empty
}

// Sd is an area and has to be turned into the diameter stored as DE, while Mms and Bl are only
// other names and keep their numbers.
TEST(ImportRefusal, SdMmsAndBlStandForDeMsAndBl) {
    testing::TempDir dir;
    // Sd of 314.15927 cm^2 is a 200 mm cone.
    testing::WriteFile(dir / "d.json", "[{\"code\": 1, \"Sd\": 314.15927, \"Mms\": 25, \"Bl\": 8.5}]");
    ASSERT_EQ(Tarvek(dir, {"import", dir / "d.json"}).status, 0);
    const Outcome o = Tarvek(dir, {"show", "1", "--json"});
    // The comma after the number makes the match exact: a diameter that came back as 200.00002
    // would not pass.
    EXPECT_NE(o.out.find("\"DE\": 200,"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\"MS\": 25,"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\"BL\": 8.5,"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace tvk::cli::test
