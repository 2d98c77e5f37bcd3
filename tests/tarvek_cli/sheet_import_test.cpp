// A driver imported as its data sheet gives it: the values given are stored
// as typed, the missing ones the given ones determine are derived, and the
// dry run says which is which.
#include <gtest/gtest.h>

#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {
namespace {

// A 12" subwoofer as typed from its data sheet, headers with their units;
// no CMS and no QTS.
const std::string kSheet =
    "code,model,Fs (Hz),Vas (l),Sd (cm2),Mms (g),Re,Qms,Qes,Bl,SPL,Xmax (mm)\n"
    "12,SUB 12,28,114.4,490,95,3.2,5.1,0.44,14.4,88,8\n";

struct Archive {
    testing::TempDir dir;
    Archive() { testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(20)); }
    Outcome Import(const std::string& content, std::vector<std::string> options = {}) {
        testing::WriteFile(dir / "s.csv", content);
        options.insert(options.begin(), {"import", dir / "s.csv"});
        return Tarvek(dir, options);
    }
    std::string Bytes() { return testing::ReadFile(dir / "ARCHIVE"); }
    std::string Record(int code) { return Bytes().substr(size_t(code - 1) * 86, 86); }
};

// The bytes of the record values at `index` in record order.
std::string ValueBytes(const std::string& record, int index) { return record.substr(size_t(22 + 4 * index), 4); }

TEST(SheetImport, ADataSheetIsDesignedByBothDesignersWithItsValuesAsTyped) {
    Archive completed, typed;
    const Outcome o = completed.Import(kSheet);
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(typed.Import(kSheet, {"--as-is"}).status, 0);
    // DE (from Sd), FS, RE, QMS, MS, QES, BL, VAS, SPL: the bytes typed.
    for (int index : {0, 2, 4, 5, 6, 7, 9, 10, 11}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ValueBytes(completed.Record(12), index), ValueBytes(typed.Record(12), index));
    }
    // CMS and QTS derived where the rows left them out.
    EXPECT_EQ(ValueBytes(typed.Record(12), 1), std::string(4, '\0'));
    EXPECT_NE(ValueBytes(completed.Record(12), 1), std::string(4, '\0'));
    EXPECT_NE(ValueBytes(completed.Record(12), 3), std::string(4, '\0'));

    const std::vector<std::vector<std::string>> designs = {
        {"closed", "12", "--pmax", "50", "--flm", "25", "--vb", "60"},
        {"reflex", "12", "--pmax", "50", "--flm", "25", "--align", "B4"},
    };
    for (const std::vector<std::string>& design : designs) {
        SCOPED_TRACE(design[0]);
        const Outcome made = Tarvek(completed.dir, design);
        EXPECT_EQ(made.status, 0) << made.err;
        // A record stored as typed, without CMS, too: the designer derives it.
        const Outcome stored = Tarvek(typed.dir, design);
        EXPECT_EQ(stored.status, 0) << stored.err;
    }
}

TEST(SheetImport, TheDryRunMarksEachValueTypedOrDerived) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> told;  // each in the report, in this order
    };
    const Case cases[] = {
        {"completing the missing values",
         {},
         {"1 driver would be imported", "  12 SUB 12: typed DE 249.77737, FS 28, RE 3.2, QMS 5.1, MS 95, QES 0.44, "
                                        "BL 14.4, VAS 114.4, SPL 88, XLIN 8; derived CMS 0.34"}},
        {"the form's route, which changes values typed", {"--derive=form"},
         {"derived CMS 0.34009522, QTS 0.40505415, BL 11.025021 (typed 14.4), VAS 114.02278 (typed 114.4), "
          "SPL 93.48321 (typed 88)"}},
        {"stored as given", {"--as-is"}, {"  12 SUB 12: typed DE 249.77737, FS 28, RE 3.2, QMS 5.1, MS 95, QES 0.44, "
                                          "BL 14.4, VAS 114.4, SPL 88, XLIN 8\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Archive a;
        std::vector<std::string> options = c.options;
        options.push_back("--dry-run");
        const Outcome o = a.Import(kSheet, options);
        ASSERT_EQ(o.status, 0) << o.err;
        size_t at = 0;
        for (const std::string& t : c.told) {
            const size_t found = o.out.find(t, at);
            EXPECT_NE(found, std::string::npos) << "missing: " << t << "\nin:\n" << o.out;
            if (found != std::string::npos) at = found;
        }
        EXPECT_EQ(a.Bytes(), EmptyArchiveBytes(20));
    }
}

TEST(SheetImport, ValuesGivenThatDisagreeAreToldWithBothFiguresAndKept) {
    Archive a;
    const Outcome o = a.Import("code,model,FS,VAS,CMS,DE,RE,QTS,QMS,QES\n3,MID,45,20,0.6,130,5.6,0.38,4,0.5\n");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("s.csv:2: QTS: 0.38 as given, QMS and QES give 0.4444 (17% apart); both kept as they are"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("s.csv:2: VAS: 20 as given, CMS and SD give "), std::string::npos) << o.out;
    const Outcome shown = Tarvek(a.dir, {"export"});
    EXPECT_NE(shown.out.find("3,MID,130,0.6,45,0.38,5.6,4,"), std::string::npos) << shown.out;
}

TEST(SheetImport, HeadersWithUnitsAndTheUsualSpellingsReadAsTheRecordsNames) {
    Archive spelled, named;
    ASSERT_EQ(spelled
                  .Import("Code,Model,Fs (Hz),Sd (cm\xC2\xB2),Cms [mm/N],Znom (ohm),Mms (g),Rms (kg/s),Qes,Bl (T*m),"
                          "Xmax (mm),Pe (W)\n4,W,40,220,1.1,8,20,1.5,0.5,7,4,60\n")
                  .status,
              0);
    ASSERT_EQ(named.Import("code,model,FS,Sd,CMS,ZN,MS,Rms,QES,BL,XLIN,PE\n4,W,40,220,1.1,8,20,1.5,0.5,7,4,60\n").status,
              0);
    EXPECT_EQ(spelled.Bytes(), named.Bytes());
    EXPECT_EQ(testing::ReadFile(spelled.dir / "ARCHIVE.extra.json"), testing::ReadFile(named.dir / "ARCHIVE.extra.json"));
    // RE from Znom, QMS from Rms: none of them was given.
    const Outcome shown = Tarvek(named.dir, {"export"});
    EXPECT_NE(shown.out.find("4,W,167.36569,1.1,40,0.43508235,6,3.3510323,20,0.5,"), std::string::npos) << shown.out;
}

TEST(SheetImport, TheDisplacedVolumeGivesTheRatedExcursion) {
    Archive a;
    const Outcome o = a.Import("code,DE,FS,Vd (cm3)\n5,100,50,31.4159\n", {"--dry-run"});
    ASSERT_EQ(o.status, 0) << o.err;
    // Vd / SD: 31.4159 cm3 over 78.54 cm2 is 4 mm.
    EXPECT_NE(o.out.find("  5 : typed DE 100, FS 50; derived XLIN 3.99999"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace tvk::cli::test
