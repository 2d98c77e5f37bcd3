// What both entry forms share: the code step, the model field, the closing
// question and the save, in insertion and in modification.
#include <gtest/gtest.h>

#include "tests/tvkarch/arch_fixture.h"

namespace tvk::test {
namespace {

// A complete data-sheet entry after the model: DE, FS, RE, MS, QTS, QMS.
const std::string kValues = "200{Enter}40{Enter}6{Enter}25{Enter}.4{Enter}2{Enter}";

class EntryForm : public ::testing::Test {
protected:
    void Run(const std::string& keys) {
        t.keyboard.Add(keys);
        result = RunArch(t);
    }
    void SetUp() override {
        EmptyArchive(t.archive, 20);
        DriverRecord d = MakeDriver(12, "STORED 12");
        d.QTS = 0.4123456f;
        Store(t.archive, d);
    }
    TestPlatform t;
    Snapshots shots{t};
    std::string result;
};

TEST_F(EntryForm, InsertionRefusesACodeInUseUntilEnter) {
    Run("1{Enter}2{Enter}12{Enter}{Esc}{Enter}13{Enter}");
    EXPECT_EQ(shots.First(" codice esistente").At(25, 4, 35), " codice esistente - premi <RETURN> ");
    EXPECT_EQ(t.Beeps(), 2);  // the message, then Esc
    // Free code 13: the prompt line is cleared and the model field opens.
    EXPECT_EQ(t.console.model().row, 4);
    EXPECT_EQ(t.console.model().col, 58);
    EXPECT_EQ(At(t, 25, 4, 46), " <\x18> campo precedente    <\x19> campo successivo ");
    EXPECT_EQ(t.archive.writes, 0);
}

// After a save the form starts over, cleared, with the saved code as the
// default: accepting it is refused as a code in use.
TEST_F(EntryForm, SaveThenTheSameCodeIsInUse) {
    Run("1{Enter}2{Enter}13{Enter}NEW{Enter}" + kValues + "s{Enter}s{Enter}{Enter}");
    EXPECT_EQ(Stored(t.archive, 13).code, 13);
    EXPECT_EQ(shots.Last(" <ESC> per uscire ").At(4, 37, 3), "13_");
    EXPECT_EQ(shots.Last(" <ESC> per uscire ").At(10, 34, 6), "  0.00");
    EXPECT_NE(t.RowBytes(25).find(" codice esistente - premi <RETURN> "), std::string::npos);
}

TEST_F(EntryForm, InsertionBeyondTheEndOfTheFileExtendsIt) {
    Run("1{Enter}2{Enter}500{Enter}FAR{Enter}" + kValues + "s{Enter}s{Enter}");
    EXPECT_EQ(t.archive.bytes.size(), size_t(500) * kRecordSize);
    EXPECT_EQ(Stored(t.archive, 500).code, 500);
    EXPECT_EQ(Stored(t.archive, 499).code, 0);
}

TEST_F(EntryForm, UpArrowInTheModelGoesBackToTheCodeAndUpInTheCodeIsEnter) {
    Run("1{Enter}2{Enter}13{Up}{Up}14{Up}");
    // The code taken with the up arrow, the model left with the up arrow,
    // then code 14 taken with the up arrow: the model field again.
    EXPECT_EQ(t.console.model().row, 4);
    EXPECT_EQ(t.console.model().col, 58);
    EXPECT_EQ(At(t, 4, 37, 3), "14 ");
}

TEST_F(EntryForm, ModificationLoadsTheStoredDriver) {
    Run("2{Enter}12{Enter}");
    EXPECT_EQ(At(t, 2, 66, 12), " variazione ");
    EXPECT_EQ(At(t, 4, 58, 20), "STORED 12___________");
    EXPECT_EQ(At(t, 5, 34, 6), "200.00");
    EXPECT_EQ(At(t, 16, 34, 6), " 0.412");
    EXPECT_EQ(At(t, 5, 41, 1), "\xB3");
    EXPECT_EQ(At(t, 7, 41, 1), "\xC4");  // the separators cross the vertical line
}

// A value whose number text is longer than its field is cut to the field,
// and leaving the field unchanged keeps the cut value.
TEST_F(EntryForm, LongNumberTextIsCutToTheField) {
    // DE, FS, RE, MS accepted unchanged; QTS shown as .41234 and accepted.
    Run("2{Enter}12{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}4{Enter}s{Enter}s{Enter}");
    EXPECT_EQ(Stored(t.archive, 12).QTS, 0.41234f);
    EXPECT_EQ(Stored(t.archive, 12).QMS, 4.0f);
}

TEST_F(EntryForm, ModificationOfAFreeCode) {
    Run("2{Enter}7{Enter}{Enter}");
    EXPECT_EQ(shots.First(" codice inesistente").At(25, 4, 37), " codice inesistente - premi <RETURN> ");
    EXPECT_EQ(At(t, 4, 37, 3), "0__");
}

// "n" at the closing question of a modification throws the loaded values
// away: an empty form under the same code.
TEST_F(EntryForm, NoAtTheClosingQuestionOfAModification) {
    Run("2{Enter}12{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}n{Enter}");
    EXPECT_EQ(At(t, 4, 37, 3), "12_");
    EXPECT_EQ(At(t, 4, 58, 20), std::string(20, ' '));
    EXPECT_EQ(At(t, 5, 34, 6), "  0.00");
    EXPECT_EQ(At(t, 25, 4, 18), " <ESC> per uscire ");
}

// "n" at the save question of a modification reads the record again: the
// edited values are lost.
TEST_F(EntryForm, NoAtTheSaveQuestionOfAModification) {
    Run("2{Enter}12{Enter}{Enter}{Enter}300{Enter}{Enter}{Enter}{Enter}{Enter}s{Enter}n{Enter}12{Enter}");
    EXPECT_EQ(shots.First("confermi variazione (s/n) :").At(7, 2, 37), "FREQ. DI RISONANZA   (Hz)  FS =300.00");
    EXPECT_EQ(At(t, 6, 34, 6), " 40.00");
    EXPECT_EQ(t.archive.writes, 0);
}

TEST_F(EntryForm, ModificationSavesUnderTheTitleOfTheSection) {
    Run("2{Enter}12{Enter}RENAMED{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}s{Enter}s{Enter}");
    EXPECT_EQ(shots.First("confermi variazione (s/n) :").At(25, 4, 27), "confermi variazione (s/n) :");
    const DriverRecord r = Stored(t.archive, 12);
    EXPECT_EQ(r.model, "RENAMED             ");
    EXPECT_NEAR(r.CMS, 0.63326f, 5e-5f);  // derived again from MS at save
}

// A value too wide for its pattern is written in the overflow form that
// fits before the bar between the form's halves or the frame: never over
// them, never onto the next row.
TEST(EntryFormScreen, ValueTooWideForItsPatternStaysInsideItsHalf) {
    struct Case {
        const char* pa;
        const char* shown;
    };
    for (Case c : {Case{"1000", "%1000 "}, Case{"10000", "%10000"}, Case{"123.45", "123.45"}}) {
        TestPlatform t;
        EmptyArchive(t.archive, 20);
        t.keyboard.Add(std::string("1{Enter}2{Enter}13{Enter}BIG{Enter}1000{Enter}40{Enter}6{Enter}0{Enter}0{Enter}0{Enter}") + c.pa +
            "{Enter}");
        RunArch(t);
        EXPECT_EQ(At(t, 5, 34, 8), "%1000.0" + std::string(1, char(179))) << c.pa;  // DE, against the bar
        EXPECT_EQ(At(t, 13, 73, 7), std::string(c.shown) + char(179)) << c.pa;     // PA, against the frame
        EXPECT_EQ(At(t, 14, 1, 3), std::string(1, char(179)) + "  ") << c.pa;      // nothing wrapped
    }
}

}  // namespace
}  // namespace tvk::test
