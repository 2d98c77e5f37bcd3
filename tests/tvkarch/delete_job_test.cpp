// Deleting a driver.
#include <gtest/gtest.h>

#include "tests/tvkarch/arch_fixture.h"

namespace tvk::test {
namespace {

class DeleteJob : public ::testing::Test {
protected:
    void Run(const std::string& keys) {
        t.keyboard.Add(keys);
        EmptyArchive(t.archive, 20);
        Store(t.archive, MakeDriver(12, "DOOMED 12"));
        Store(t.archive, MakeDriver(13, "KEPT 13"));
        result = RunArch(t);
    }
    TestPlatform t;
    Snapshots shots{t};
    std::string result;
};

TEST_F(DeleteJob, ConfirmedDeletionEmptiesTheRecord) {
    Run("3{Enter}12{Enter}s{Enter}12{Enter}{Enter}{Esc}0{Enter}");
    EXPECT_EQ(result, "handover TVKMENU");
    // The loaded driver stands on the panel while the question is asked.
    const auto& question = shots.First("confermi cancellazione (s/n) :");
    EXPECT_EQ(question.At(4, 58, 20), "DOOMED 12           ");
    EXPECT_EQ(question.At(6, 2, 37), "DIAMETRO EQUIV.      (mm)  DE =200.00");
    // Code 0, a model of 20 blanks and sixteen zero singles.
    std::vector<uint8_t> empty(kRecordSize, 0);
    for (int i = 2; i < 22; ++i) empty[size_t(i)] = ' ';
    EXPECT_EQ(RecordBytes(t.archive, 12), empty);
    EXPECT_EQ(Stored(t.archive, 13).model, "KEPT 13             ");
    // After the deletion the panel shows code 0 and zeros, the field 0.
    const auto& after = shots.FirstAfter(question, " <ESC> per uscire ");
    EXPECT_EQ(after.At(4, 26, 14), " CODICE  = 0__");
    EXPECT_EQ(after.At(6, 2, 37), "DIAMETRO EQUIV.      (mm)  DE =  0.00");
    // The same code again is no longer present.
    EXPECT_EQ(shots.Count(" codice inesistente - premi <RETURN> "), 1);
}

// A deleted code is free again: insertion accepts it and opens the model
// field, with no "codice esistente".
TEST_F(DeleteJob, InsertionAcceptsADeletedCode) {
    Run("3{Enter}12{Enter}s{Enter}{Esc}1{Enter}2{Enter}12{Enter}");
    EXPECT_EQ(result, "keys exhausted");
    EXPECT_EQ(shots.Count(" codice esistente"), 0);
    EXPECT_EQ(t.console.model().row, 4);
    EXPECT_EQ(t.console.model().col, 58);
    EXPECT_EQ(At(t, 4, 37, 3), "12 ");
    EXPECT_EQ(t.Beeps(), 0);
}

// The message of a free code beeps at every key but Enter; then the code
// field shows the code of the record read, 0 for an empty one.
TEST_F(DeleteJob, FreeCodeWaitsForEnter) {
    Run("3{Enter}7{Enter}{Esc}{Up}{Down}x{Enter}");
    EXPECT_EQ(result, "keys exhausted");
    EXPECT_EQ(shots.First(" codice inesistente").At(25, 4, 37), " codice inesistente - premi <RETURN> ");
    EXPECT_EQ(t.Beeps(), 5);  // the message, then Esc, up, down and x
    EXPECT_EQ(At(t, 4, 37, 3), "0__");
    EXPECT_EQ(At(t, 25, 4, 18), " <ESC> per uscire ");
    EXPECT_EQ(t.archive.writes, 0);
}

TEST_F(DeleteJob, NoKeepsTheRecordAndTheCode) {
    Run("3{Enter}12{Enter}N{Enter}");
    EXPECT_EQ(Stored(t.archive, 12).code, 12);
    EXPECT_EQ(t.archive.writes, 0);
    EXPECT_EQ(At(t, 4, 37, 3), "12_");
    EXPECT_EQ(At(t, 4, 58, 20), std::string(20, ' '));
    EXPECT_EQ(At(t, 6, 2, 37), "DIAMETRO EQUIV.      (mm)  DE =  0.00");
}

// A negative code is a bad record number: the general failure message,
// then the program starts again with the archive closed and reopened.
TEST_F(DeleteJob, NegativeCodeIsABadRecordNumber) {
    Run("3{Enter}-1{Enter}{Enter}");
    EXPECT_EQ(shots.First("errore").At(25, 4, 28), "errore  63 alla linea  600  ");
    EXPECT_EQ(t.archive.closes, 1);
    EXPECT_EQ(t.archive.opens, 2);
    EXPECT_EQ(At(t, 2, 61, 17), " menu principale ");
    EXPECT_EQ(Stored(t.archive, 12).code, 12);
}

}  // namespace
}  // namespace tvk::test
