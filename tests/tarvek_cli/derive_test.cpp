// import --derive stores what typing the same data-sheet values into
// TVKARCH's data-sheet form stores: the same path through the form, the
// same completions, the same record bytes.
#include <gtest/gtest.h>

#include "tests/tarvek_cli/cli_fixture.h"
#include "tests/tvkarch/arch_fixture.h"

namespace tvk::cli::test {
namespace {

struct SheetCase {
    const char* name;
    std::string columns;  // the row's columns after code,model,DE,FS
    std::string values;
    std::string keys;     // the same values typed from RE on, up to the closing question
};

// Driver 7 "SHEET", DE 200 mm, FS 40 Hz; the rest by the path.
const SheetCase kSheets[] = {
    {"mass and two Q factors; the volume and compliance given too are not asked", "RE,MS,QTS,QMS,VAS,CMS",
     "6,25,.4,2,80,.5", "6{Enter}25{Enter}.4{Enter}2{Enter}"},
    {"nominal impedance", "ZN,MS,QTS,QMS", "8,25,.4,2", "0{Enter}8{Enter}25{Enter}.4{Enter}2{Enter}"},
    {"volume route", "RE,VAS,QTS,QMS", "6,87.27,.4,2", "6{Enter}0{Enter}87.27{Enter}.4{Enter}2{Enter}"},
    {"compliance route", "RE,CMS,QTS,QMS", "6,.63326,.4,2",
     "6{Enter}0{Enter}0{Enter}.63326{Enter}.4{Enter}2{Enter}"},
    {"static compliance", "RE,PA,XC,QTS,QMS", "6,100,.62,.4,2",
     "6{Enter}0{Enter}0{Enter}0{Enter}100{Enter}.62{Enter}.4{Enter}2{Enter}"},
    {"QTS and QES, QMS out of range falls back to 5", "RE,MS,QTS,QES", "6,25,.5,.4",
     "6{Enter}25{Enter}.5{Enter}0{Enter}.4{Enter}"},
    {"QMS and QES, QTS at the save", "RE,MS,QMS,QES", "6,25,2,.5", "6{Enter}25{Enter}0{Enter}2{Enter}.5{Enter}"},
    {"force factor with QTS", "RE,MS,QTS,BL", "6,25,.4,8.6832",
     "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}8.6832{Enter}"},
    {"force factor without QTS", "RE,MS,QMS,BL", "6,25,2,8.6832",
     "6{Enter}25{Enter}0{Enter}2{Enter}0{Enter}8.6832{Enter}"},
    {"balance test with QTS", "RE,MS,QTS,PO,V", "6,25,.4,200,2",
     "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}200{Enter}2{Enter}"},
    {"balance test without QTS", "RE,MS,QMS,PO,V", "6,25,2,200,2",
     "6{Enter}25{Enter}0{Enter}2{Enter}0{Enter}0{Enter}200{Enter}2{Enter}"},
    {"sensitivity with QTS", "RE,MS,QTS,SPL", "6,25,.4,93.684",
     "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}93.684{Enter}"},
    {"sensitivity without QTS; a weight without its voltage", "RE,MS,QMS,PO,SPL", "6,25,2,150,93.684",
     "6{Enter}25{Enter}0{Enter}2{Enter}0{Enter}0{Enter}150{Enter}0{Enter}93.684{Enter}"},
};

TEST(Derive, StoresWhatTheDataSheetFormStores) {
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.name);
        // TVKARCH: insertion by data sheet of driver 7 in an archive of 10 empty records.
        TestPlatform t("1{Enter}2{Enter}7{Enter}SHEET{Enter}200{Enter}40{Enter}" + c.keys +
                       "s{Enter}s{Enter}{Esc}0{Enter}");
        tvk::test::EmptyArchive(t.archive, 10);
        tvk::test::RunArch(t);
        const std::vector<uint8_t> typed = tvk::test::RecordBytes(t.archive, 7);
        ASSERT_EQ(typed[0], 7) << "TVKARCH did not save:\n" << t.Screen();

        testing::TempDir dir;
        testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(10));
        testing::WriteFile(dir / "sheet.csv",
                           "code,model,DE,FS," + c.columns + "\n7,SHEET,200,40," + c.values + "\n");
        const Outcome o = Tarvek(dir, {"import", dir / "sheet.csv", "--derive"});
        ASSERT_EQ(o.status, 0) << o.err;
        const std::string stored = testing::ReadFile(dir / "ARCHIVE").substr(6 * 86, 86);
        EXPECT_TRUE(stored == std::string(typed.begin(), typed.end()));
    }
}

TEST(Derive, ValuesTheFormWouldNotTakeAreRefusedByField) {
    struct Refusal {
        std::string header, row, message;
    };
    const Refusal kRefusals[] = {
        {"code,DE,RE,MS,QTS,QMS", "7,200,6,25,.4,2", "s.csv:2: FS: the data-sheet entry needs the resonance frequency"},
        {"code,DE,FS,MS,QTS,QMS", "7,200,40,25,.4,2", "s.csv:2: RE: the data-sheet entry needs the coil resistance"},
        {"code,DE,FS,RE,QTS,QMS", "7,200,40,6,.4,2", "s.csv:2: PA: with none of MS, VAS and CMS"},
        {"code,DE,FS,RE,MS,QTS,QMS", "7,200,40,6,25,.4,.4", "s.csv:2: QMS: the entry takes QMS only above QTS"},
        {"code,DE,FS,RE,MS,QES", "7,200,40,6,25,.5", "s.csv:2: QTS: the entry needs QTS or QMS"},
        {"code,DE,FS,RE,MS,QTS", "7,200,40,6,25,.4", "s.csv:2: SPL: the entry needs one of QES, BL, PO with V, or SPL"},
        {"code,DE,FS,RE,MS,QTS,QMS,MA", "7,200,40,6,25,.4,2,10", "s.csv:2: MA: the data-sheet entry has no added mass"},
        {"code,DE,FS,RE,MS,QTS,QMS", "7,200,40,-6,25,.4,2", "s.csv:2: the data-sheet values cannot be completed"},
    };
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.message);
        testing::TempDir dir;
        testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(10));
        testing::WriteFile(dir / "s.csv", r.header + "\n" + r.row + "\n");
        const Outcome o = Tarvek(dir, {"import", dir / "s.csv", "--derive"});
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(r.message), std::string::npos) << o.err;
        EXPECT_TRUE(testing::ReadFile(dir / "ARCHIVE") == EmptyArchiveBytes(10));
    }
}

}  // namespace
}  // namespace tvk::cli::test
