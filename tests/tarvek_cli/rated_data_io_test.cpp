// The rated data (XLIN, PE, LE) through import, export and show: kept in
// the side file beside the archive, given back by export so that an import
// of the export rebuilds both files, ignored once the code holds another
// model, and written under the archive's lock before the archive itself.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "archive/archive_file.h"
#include "archive/rated_data.h"
#include "platform/devices/device_factory.h"
#include "service/archive_image.h"
#include "service/driver_import.h"
#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {

using namespace tvk::service;
namespace {

namespace fs = std::filesystem;

// Rated columns under the names data sheets use, in mixed case; a value
// that no double holds exactly (0.1), one with PE only, one with none.
const std::string kRatedCsv =
    "code,model,FS,QTS,VAS,RE,DE,Xmax,pe,Le\n"
    "3,WOOFER 25,32,0.36,51,5.8,168,6.5,100,1.2\n"
    "4,MIDRANGE,60,0.4,10,6,120,,,\n"
    "5,TWEETER \xC3\xA9,900,0.5,0.1,6,25,0.1,,0.05\n"
    "7,SUB,20,0.3,200,3.2,300,,1000,\n";
// The keys mix upper and lower case, and driver 9 gives a number in exponent form, a null and a
// zero. The import of this text has to end with status 0, so neither the null nor the zero may
// count as an error.
const std::string kRatedJson =
    "[{\"code\": 3, \"model\": \"WOOFER 25\", \"FS\": 32, \"XLIN\": 6.5, \"PE\": 100, \"LE\": 1.2},\n"
    " {\"code\": 9, \"model\": \"FULLRANGE\", \"FS\": 80, \"xlin\": 1e-3, \"Pe\": null, \"le\": 0}]\n";
// With no rated column in the table, the import has to leave no side file at all, not an empty
// one.
const std::string kPlainCsv = "code,model,FS,QTS\n1,PLAIN,40,0.4\n";

// The name is built here from the archive's own name, so "AGAIN" gives AGAIN.extra.json. A change
// of the naming rule in the program has to be made here too.
std::string Side(const testing::TempDir& dir, const char* archive = "ARCHIVE") {
    return dir / (std::string(archive) + ".extra.json");
}

// The side file's bytes, or "(none)".
std::string SideBytes(const std::string& path) { return fs::exists(path) ? testing::ReadFile(path) : "(none)"; }

// A directory is listed in no fixed order, so the names are sorted before they are compared.
// Comparing the whole list also shows a file that nobody expected, such as a temporary one left
// behind.
std::vector<std::string> Names(const testing::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Each input goes import, export, import into a second archive, once through CSV and once through
// JSON. Comparing the two archives and the two side files byte for byte covers every field without
// naming it.
TEST(RatedDataIo, ExportThenImportGivesBackTheArchiveAndTheSideFile) {
    struct Case {
        const char* name;
        const char* file;
        std::string content;
        bool rated;  // the export carries XLIN, PE, LE
    } cases[] = {
        {"CSV with rated columns", "d.csv", kRatedCsv, true},
        {"JSON with rated keys", "d.json", kRatedJson, true},
        {"no rated data at all", "d.csv", kPlainCsv, false},
    };
    for (const Case& c : cases) {
        // Taking each format as a std::string lets it be joined to the texts below and compared by
        // content with ==; the plain literals would be pointers.
        for (const std::string format : {"csv", "json"}) {
            SCOPED_TRACE(std::string(c.name) + " exported as " + format);
            testing::TempDir dir;
            testing::WriteFile(dir / c.file, c.content);
            ASSERT_EQ(Tarvek(dir, {"import", dir / c.file}).status, 0);
            const std::string table = dir / ("export." + format);
            const Outcome x = Tarvek(dir, {"export", "--format", format, "--output", table});
            ASSERT_EQ(x.status, 0) << x.err;
            const std::string exported = testing::ReadFile(table);
            // In CSV the three names must end the header line, right after V; in JSON XLIN must
            // follow a V of 0, which is what these inputs leave there. Without rated data the
            // searched text must be absent, so the result of the search is compared with the
            // case's flag.
            EXPECT_EQ(exported.find(format == "csv" ? ",V,XLIN,PE,LE\r\n" : "\"V\": 0, \"XLIN\": ") != std::string::npos,
                      c.rated)
                << exported;

            const Outcome o = Tarvek(dir, {"import", table, "--archive", dir / "AGAIN"});
            ASSERT_EQ(o.status, 0) << o.err;
            // EXPECT_TRUE on the comparison keeps the binary contents out of the message when the
            // two differ.
            EXPECT_TRUE(testing::ReadFile(dir / "AGAIN") == testing::ReadFile(dir / "ARCHIVE"));
            EXPECT_EQ(SideBytes(Side(dir, "AGAIN")), SideBytes(Side(dir)));
            // Two missing side files would also compare as equal above, both as "(none)". This
            // check makes sure that the file is there exactly when the input had rated data.
            EXPECT_EQ(fs::exists(Side(dir)), c.rated);
        }
    }
    // The values as typed, each read back as the same double.
    testing::TempDir dir;
    testing::WriteFile(dir / "d.csv", kRatedCsv);
    ASSERT_EQ(Tarvek(dir, {"import", dir / "d.csv"}).status, 0);
    const RatedDataLoad load = LoadRatedData(Side(dir));
    ASSERT_TRUE(load.ok()) << load.problem;
    ASSERT_EQ(load.data.size(), 3u);  // driver 4 gives none
    EXPECT_EQ(load.data.at(5).model, "TWEETER \xC3\xA9");
    // The comparison is exact on purpose: a value that had passed through single precision would
    // come back as about 0.1000000015 and fail here.
    EXPECT_EQ(load.data.at(5).values.XLIN, 0.1);
    // An empty cell has to come back as no value, which is different from a stored 0.
    EXPECT_FALSE(load.data.at(5).values.PE);
    EXPECT_EQ(load.data.at(7).values.PE, 1000.0);
}

TEST(RatedDataIo, ShowListsTheRatedDataOfTheStoredModelOnly) {
    // A save in TVKARCH that changes the model leaves the entry stale; one
    // that changes another value keeps it.
    struct Case {
        const char* name;
        void (*change)(DriverRecord&);
        bool current;
    } cases[] = {
        {"nothing changed", [](DriverRecord&) {}, true},
        {"FS changed", [](DriverRecord& d) { d.FS = 33.0f; }, true},
        {"another model", [](DriverRecord& d) { d.model = "WOOFER 30           "; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        testing::WriteFile(dir / "d.csv", "code,model,FS,Xlin,PE,LE\n3,WOOFER 25,32,6.5,100,1.2\n4,OTHER,40,,,\n");
        ASSERT_EQ(Tarvek(dir, {"import", dir / "d.csv"}).status, 0);
        {
            auto file = MakeFileRecordFile();
            ArchiveFile archive(*file);
            ASSERT_FALSE(archive.Open(dir / "ARCHIVE"));
            RecordRead got{};
            ASSERT_FALSE(archive.Read(3, got));
            DriverRecord d = got.record;
            c.change(d);
            ASSERT_FALSE(archive.Save(3, d, SaveOver::LoadedRecord));
            ASSERT_FALSE(archive.Close());
        }
        const Outcome text = Tarvek(dir, {"show", "3"});
        ASSERT_EQ(text.status, 0) << text.err;
        const Outcome json = Tarvek(dir, {"show", "3", "--json"});
        ASSERT_EQ(json.status, 0) << json.err;
        const Outcome exported = Tarvek(dir, {"export"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        if (c.current) {
            EXPECT_NE(text.out.find("\nXLIN   6.5           mm    rated linear excursion, one way\n"
                                    "PE     100           W     rated thermal power\n"
                                    "LE     1.2           mH    voice-coil inductance\n"),
                      std::string::npos)
                << text.out;
            EXPECT_EQ(text.out.find("ignored"), std::string::npos) << text.out;
            EXPECT_NE(json.out.find("\"XLIN\": 6.5, \"PE\": 100, \"LE\": 1.2, \"derived\": {\"SD\": 0, \"MSKG\": 0, \"P283\": null, \"RATED_STALE_MODEL\": null}}"),
                      std::string::npos)
                << json.out;
            EXPECT_NE(exported.out.find(",6.5,100,1.2\r\n4,OTHER,"), std::string::npos) << exported.out;
            EXPECT_EQ(exported.err, "");
        } else {
            EXPECT_NE(text.out.find("\nXLIN   -             mm    rated linear excursion, one way (not given)\n"),
                      std::string::npos)
                << text.out;
            EXPECT_NE(text.out.find("written for \"WOOFER 25\", not for this model: ignored\n"), std::string::npos)
                << text.out;
            EXPECT_NE(json.out.find("\"XLIN\": null, \"PE\": null, \"LE\": null, \"derived\": {\"SD\": 0, \"MSKG\": 0, \"P283\": null, \"RATED_STALE_MODEL\": \"WOOFER 25\"}}"),
                      std::string::npos)
                << json.out;
            // No driver has rated data for its model: the columns go, and
            // the entry left out is named.
            EXPECT_EQ(exported.out.find("XLIN"), std::string::npos) << exported.out;
            EXPECT_NE(exported.err.find("code 3 was written for \"WOOFER 25\""), std::string::npos) << exported.err;
        }
        // The drivers listing stays as it was.
        EXPECT_EQ(Tarvek(dir, {"drivers"}).out.find("XLIN"), std::string::npos);
    }
}

TEST(RatedDataIo, ReplaceDeriveAndDryRunDoWhatTheyDoToTheRecords) {
    const std::string before = "code,model,FS,QTS,VAS,RE,DE,XLIN,PE\n1,FIRST,40,0.4,20,6,160,4,60\n2,SECOND,50,0.4,20,6,160,3,\n";
    // In the first case the row for code 1 gives only LE 0.8, so its former XLIN 4 and PE 60 go:
    // an entry is replaced whole, not merged. The row for code 2 gives nothing, so its entry is
    // removed. That makes the "1 driver written, 1 entry removed" of the message.
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> options;
        std::string side;  // the side file after the import; before's when the import writes nothing
        std::string out;   // part of what the import tells
    } cases[] = {
        {"--replace: the row's rated data, none removing the entry",
         "code,model,FS,LE\n1,FIRST,40,0.8\n2,SECOND,50,\n",
         {"--replace"},
         "{\n  \"1\": {\n    \"model\": \"FIRST\",\n    \"LE\": 0.8\n  }\n}\n",
         "ARCHIVE.extra.json: rated data of 1 driver written, 1 entry removed\n"},
        {"--replace with a new model under a code",
         "code,model,FS,Xmax\n2,NEW,50,5\n",
         {"--replace"},
         "{\n  \"1\": {\n    \"model\": \"FIRST\",\n    \"XLIN\": 4.0,\n    \"PE\": 60.0\n  },\n"
         "  \"2\": {\n    \"model\": \"NEW\",\n    \"XLIN\": 5.0\n  }\n}\n",
         "rated data of 1 driver written\n"},
        {"--derive keeps them", "code,model,FS,QTS,VAS,RE,DE,SPL,xlin,pe,le\n3,DERIVED,40,0.4,20,6,160,88,2.5,40,0.3\n",
         {"--derive"},
         "",  // checked below: entry 3 added to the others
         "rated data of 1 driver written\n"},
        {"--dry-run writes nothing and tells the values",
         "code,model,FS,Xlin,pe,LE\n1,FIRST,40,7,,0.25\n2,SECOND,50,,,\n",
         {"--replace", "--dry-run"},
         "(before)",
         "ARCHIVE.extra.json: rated data of 1 driver would be written, 1 entry would be removed\n"
         "  code 1: XLIN 7 mm, LE 0.25 mH\n"},
        {"the same rated data again: the side file left alone", before, {"--replace"}, "(before)",
         "ARCHIVE.extra.json: holds this rated data already\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        testing::WriteFile(dir / "before.csv", before);
        ASSERT_EQ(Tarvek(dir, {"import", dir / "before.csv"}).status, 0);
        // Taken after the first import and before the one under test, these are what "(before)"
        // stands for in the cases.
        const std::string archive_before = testing::ReadFile(dir / "ARCHIVE");
        const std::string side_before = testing::ReadFile(Side(dir));
        const auto stamp_before = fs::last_write_time(Side(dir));

        testing::WriteFile(dir / "d.csv", c.file);
        std::vector<std::string> args = {"import", dir / "d.csv"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome o = Tarvek(dir, args);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find(c.out), std::string::npos) << o.out;
        // The text in `side` selects the check: "(before)" asks for an untouched file, an empty
        // text for a look at single entries, and anything else is the exact content expected.
        if (c.side == "(before)") {
            EXPECT_EQ(testing::ReadFile(Side(dir)), side_before);
            // Equal bytes alone would not show a file rewritten with the same content; the time of
            // the last write does.
            EXPECT_EQ(fs::last_write_time(Side(dir)), stamp_before);
            // Only the dry run's message contains "would". The case that imports the same data
            // again is a real import, so its archive is not compared here.
            if (c.out.find("would") != std::string::npos) {
                EXPECT_TRUE(testing::ReadFile(dir / "ARCHIVE") == archive_before);
            }
        } else if (!c.side.empty()) {
            EXPECT_EQ(testing::ReadFile(Side(dir)), c.side);
        } else {
            const RatedDataLoad load = LoadRatedData(Side(dir));
            // Entries 1 and 2 come from the first import, and the derived driver adds entry 3.
            ASSERT_EQ(load.data.size(), 3u);
            EXPECT_EQ(load.data.at(3).model, "DERIVED");
            EXPECT_EQ(load.data.at(3).values.XLIN, 2.5);
            EXPECT_EQ(load.data.at(3).values.LE, 0.3);
        }
        // The sort is by byte value, so the upper-case names come before the lower-case ones.
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"ARCHIVE", "ARCHIVE.extra.json", "before.csv", "d.csv"}));
    }
}

TEST(RatedDataIo, ASideFileThatIsNoneStopsImportAndExport) {
    struct Case {
        const char* name;
        void (*make)(const std::string& side, const std::string& archive);
        const char* message;
    } cases[] = {
        {"not JSON", [](const std::string& s, const std::string&) { testing::WriteFile(s, "{\"3\": "); },
         "ARCHIVE.extra.json: not a rated-data file (not JSON)"},
        {"the archive itself", [](const std::string& s, const std::string& a) { fs::create_symlink(a, s); },
         "ARCHIVE.extra.json: is the archive itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        testing::WriteFile(dir / "d.csv", "code,model,FS,PE\n3,A,40,50\n");
        ASSERT_EQ(Tarvek(dir, {"import", dir / "d.csv", "--archive", dir / "FIRST"}).status, 0);
        fs::rename(dir / "FIRST", dir / "ARCHIVE");
        fs::remove(Side(dir, "FIRST"));
        c.make(Side(dir), dir / "ARCHIVE");
        const std::string archive = testing::ReadFile(dir / "ARCHIVE");
        const std::string side = testing::ReadFile(Side(dir));

        testing::WriteFile(dir / "more.csv", "code,model,FS\n4,B,40\n");
        const Outcome o = Tarvek(dir, {"import", dir / "more.csv"});
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("nothing imported"), std::string::npos) << o.err;
        EXPECT_TRUE(testing::ReadFile(dir / "ARCHIVE") == archive);
        EXPECT_TRUE(testing::ReadFile(Side(dir)) == side);

        if (std::string(c.name) == "the archive itself") continue;  // read as "not JSON" by the readers
        const Outcome x = Tarvek(dir, {"export", "--output", dir / "out.csv"});
        EXPECT_EQ(x.status, 1);
        EXPECT_NE(x.err.find(c.message), std::string::npos) << x.err;
        EXPECT_FALSE(fs::exists(dir / "out.csv"));
        // show still shows the record, and tells why it has no rated data.
        const Outcome s = Tarvek(dir, {"show", "3"});
        EXPECT_EQ(s.status, 0);
        EXPECT_NE(s.out.find("\nPE     -"), std::string::npos) << s.out;
        EXPECT_NE(s.err.find("rated data (XLIN, PE, LE) not read"), std::string::npos) << s.err;
    }
}

// A side file whose entries are not all sound: each bad one is left out
// with a line naming the file, the entry and why, by every command that
// reads it, and never stands for a value that was not given.  Driver 1's
// entry is sound and stays in use.
TEST(RatedDataIo, AnEntryThatIsNotSoundIsIgnoredAndNamed) {
    testing::TempDir dir;
    ASSERT_EQ(Tarvek(dir, {"samples"}).status, 0);
    testing::WriteFile(Side(dir), "{\"1\": {\"model\": \"ESEMPIO MIDWOOFER 13\", \"XLIN\": 5},\n"
                                  " \"2\": {\"model\": \"ESEMPIO MIDBASS 17\", \"XLIN\": 1e300, \"PE\": 1e-300},\n"
                                  " \"3\": {\"model\": \"ESEMPIO WOOFER 21\", \"XLIN\": 4},\n"
                                  " \"3\": {\"model\": \"ESEMPIO WOOFER 21\", \"XLIN\": 6}}\n");
    const std::string side = testing::ReadFile(Side(dir));
    const std::string two = "ARCHIVE.extra.json: entry \"2\": XLIN: 1e+300 is beyond the archive's number range";
    const std::string three = "ARCHIVE.extra.json: entry \"3\": driver 3 given 2 times";

    for (const char* code : {"2", "3"}) {
        SCOPED_TRACE(code);
        const Outcome shown = Tarvek(dir, {"show", code, "--json"});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_NE(shown.out.find("\"XLIN\": null, \"PE\": null, \"LE\": null"), std::string::npos) << shown.out;
        EXPECT_NE(shown.err.find(code == std::string("2") ? two : three), std::string::npos) << shown.err;
        // The design goes on without rated data, and blames no option.
        const Outcome closed = Tarvek(dir, {"closed", code, "--pmax", "50", "--flm", "30", "--vb", "20", "--json"});
        EXPECT_EQ(closed.status, 0) << closed.err;
        EXPECT_EQ(closed.out.find("P_XLIN"), std::string::npos);
        EXPECT_EQ(closed.err.find("--"), std::string::npos) << closed.err;
    }
    EXPECT_NE(Tarvek(dir, {"closed", "1", "--pmax", "50", "--flm", "30", "--vb", "20", "--json"}).out.find("P_XLIN"),
              std::string::npos);

    // The export leaves them out, and reads back as the same.
    const Outcome x = Tarvek(dir, {"export", "--output", dir / "out.csv"});
    ASSERT_EQ(x.status, 0) << x.err;
    EXPECT_NE(x.err.find(two), std::string::npos) << x.err;
    EXPECT_NE(x.err.find(three), std::string::npos) << x.err;
    const std::string exported = testing::ReadFile(dir / "out.csv");
    EXPECT_NE(exported.find("\r\n2,ESEMPIO MIDBASS 17,"), std::string::npos);
    EXPECT_EQ(exported.find("e+300"), std::string::npos) << exported;
    const Outcome again = Tarvek(dir, {"import", dir / "out.csv", "--archive", dir / "AGAIN"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(testing::ReadFile(Side(dir, "AGAIN")), "{\n  \"1\": {\n    \"model\": \"ESEMPIO MIDWOOFER 13\",\n    \"XLIN\": 5.0\n  }\n}\n");
    const Outcome back = Tarvek(dir, {"export", "--archive", dir / "AGAIN"});
    EXPECT_EQ(back.out, exported);
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(testing::ReadFile(Side(dir)), side);  // only read
}

// The import's rated data against the archive's lock: a lock held
// elsewhere keeps the side file as it is; an import that waited reads the
// side file the other one left.
TEST(RatedDataIo, TheSideFileIsReadAndWrittenUnderTheArchiveLock) {
    testing::TempDir dir;
    testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(3));
    testing::WriteFile(dir / "second.csv", "code,model,XLIN\n2,SECOND,3\n");

    LockedArchive first;
    const Result<void> opened = first.Open(dir / "ARCHIVE", true);
    ASSERT_TRUE(opened) << opened.why().text;
    const ImportRequest request{testing::ReadFile(dir / "second.csv"), dir / "second.csv"};
    EXPECT_FALSE(ImportDrivers({dir / "ARCHIVE", 100}, request));  // gave up waiting
    EXPECT_FALSE(fs::exists(Side(dir)));

    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        RatedData rated;
        PutRated(rated, 1, "FIRST", {2.0, std::nullopt, std::nullopt});
        EXPECT_FALSE(SaveRatedData(Side(dir), rated));
        ArchiveImage image = first.image();
        uint8_t record[86] = {1, 0, 'F', 'I', 'R', 'S', 'T'};
        image.Put(1, record);
        const Result<void> put = first.Replace(image.bytes);
        EXPECT_TRUE(put) << put.why().text;
        first.Release();
    });
    const ServiceResult<ImportReport> done = ImportDrivers({dir / "ARCHIVE", 3000}, request);
    EXPECT_TRUE(done) << done.why().reason;
    finish.join();
    const RatedDataLoad load = LoadRatedData(Side(dir));
    ASSERT_EQ(load.data.size(), 2u) << testing::ReadFile(Side(dir));
    EXPECT_EQ(load.data.at(1).values.XLIN, 2.0);  // the first one's entry kept
    EXPECT_EQ(load.data.at(2).values.XLIN, 3.0);
}

// The side file is written before the archive: when it cannot be, the
// archive stays; when the archive then cannot be replaced, the side file
// is put back as it was.
TEST(RatedDataIo, AFailureOfEitherFileLeavesBothAsTheyWere) {
    struct Case {
        const char* name;
        int side_entries;     // in the side file before (0: no side file)
        std::string file;     // the import
        const char* message;  // among the errors
    } cases[] = {
        // 999 entries make a side file larger than the limit; the archive
        // of three records is not.
        {"the side file cannot be written", 999, "code,model,XLIN\n2,NEW,4\n", "File too large"},
        // Code 999 makes an archive of 999 records, larger than the limit.
        {"the archive cannot be replaced", 1, "code,model,XLIN\n999,FAR,4\n", "File too large"},
        {"the archive cannot be replaced, no side file before", 0, "code,model,XLIN\n999,FAR,4\n",
         "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(3));
        RatedData rated;
        // The model takes 20 characters, so the names of 999 entries alone come to 19,980 bytes,
        // more than the limit of 16,384 set below.
        for (int code = 1; code <= c.side_entries; ++code)
            PutRated(rated, code, "A MODEL OF TWENTY CH", {1.5, 20.0, 0.5});
        // With no entries the save is skipped, so that the case starts with no file at all.
        if (c.side_entries) {
            ASSERT_FALSE(SaveRatedData(Side(dir), rated));
        }
        const std::string side = SideBytes(Side(dir));
        testing::WriteFile(dir / "d.csv", c.file);
        Outcome o;
        {
            // The limit is set only after the files above are written, since the side file of 999
            // entries would not fit under it. `o` is declared outside the block to outlive it.
            testing::FileSizeLimit limit(16 * 1024);
            o = Tarvek(dir, {"import", dir / "d.csv"});
        }
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("ARCHIVE: left as it was"), std::string::npos) << o.err;
        EXPECT_TRUE(testing::ReadFile(dir / "ARCHIVE") == EmptyArchiveBytes(3));
        // In the last case both texts must be "(none)": the side file, which is written first, has
        // to be removed again when the archive fails.
        EXPECT_EQ(SideBytes(Side(dir)), side);
        // No temporary file left behind.
        std::vector<std::string> expected = {"ARCHIVE", "d.csv"};
        // Inserting at the second place keeps the list in the sorted order that Names returns.
        if (c.side_entries) expected.insert(expected.begin() + 1, "ARCHIVE.extra.json");
        EXPECT_EQ(Names(dir), expected);
    }
}

}  // namespace
}  // namespace tvk::cli::test
