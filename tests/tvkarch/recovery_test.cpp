// Where the archive manager goes on after a failure: the start of the
// current job after a diskette failure, a fresh start after any other.
#include <gtest/gtest.h>

#include "tests/tvkarch/arch_fixture.h"

namespace tvk::test {
namespace {

const std::string kSheetValues = "200{Enter}40{Enter}6{Enter}25{Enter}.4{Enter}2{Enter}";

// A write that fails leaves the stored record as it was; the job starts
// again at its form with the values kept, and a second save writes whole.
TEST(Recovery, DisketteFailureDuringASaveRestartsTheJob) {
    TestPlatform t("2{Enter}12{Enter}NEW NAME{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}s{Enter}s{Enter}" +
                   std::string("{Enter}") +  // the diskette message
                   "{Enter}NEW NAME{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}s{Enter}s{Enter}");
    EmptyArchive(t.archive, 20);
    Store(t.archive, MakeDriver(12, "OLD NAME"));
    const auto old_record = RecordBytes(t.archive, 12);
    // Open, the read of code 12, then the write fails.
    t.archive.FailAfter(2, 57);
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "keys exhausted");

    const auto& message = shots.First("controllare dischetto !!");
    EXPECT_EQ(message.At(25, 4, 24), "controllare dischetto !!");
    EXPECT_EQ(message.beeps, 1);
    // Straight after the message: the modification form with the values
    // held, code 12 kept; the code step then reads the record again.
    const auto& restarted = shots.FirstAfter(message, " <ESC> per uscire ");
    EXPECT_EQ(restarted.At(2, 66, 12), " variazione ");
    EXPECT_EQ(restarted.At(4, 37, 3), "12_");
    EXPECT_EQ(restarted.At(4, 58, 8), "NEW NAME");
    // The failed write left the old record; the second save the new one.
    EXPECT_EQ(t.archive.writes, 1);
    EXPECT_NE(RecordBytes(t.archive, 12), old_record);
    EXPECT_EQ(Stored(t.archive, 12).model, "NEW NAME            ");
}

TEST(Recovery, FailedWriteKeepsTheOldRecord) {
    TestPlatform t("2{Enter}12{Enter}NEW NAME{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}s{Enter}s{Enter}{Enter}");
    EmptyArchive(t.archive, 20);
    Store(t.archive, MakeDriver(12, "OLD NAME"));
    const auto old_record = RecordBytes(t.archive, 12);
    t.archive.FailAfter(2, 71);
    EXPECT_EQ(RunArch(t), "keys exhausted");
    EXPECT_EQ(RecordBytes(t.archive, 12), old_record);
}

// Each job is started again from its first screen.
TEST(Recovery, DisketteFailureGoesBackToTheStartOfTheJob) {
    struct Case {
        const char* name;
        std::string keys;
        const char* title;
        int row, column;  // the first field of the job
    };
    const std::vector<Case> cases = {
        {"delete", "3{Enter}12{Enter}{Enter}", " cancellazione ", 4, 37},
        {"bench insertion", "1{Enter}1{Enter}13{Enter}{Enter}", " caricamento ", 4, 37},
        {"listing", "4{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", " stampa archivio ", 10, 47},
    };
    for (const Case& c : cases) {
        TestPlatform t(c.keys);
        EmptyArchive(t.archive, 20);
        Store(t.archive, MakeDriver(12, "DRIVER 12"));
        t.archive.FailAfter(1, 72);  // the first read after the open
        Snapshots shots(t);
        EXPECT_EQ(RunArch(t), "keys exhausted") << c.name;
        EXPECT_EQ(shots.Count("controllare dischetto !!"), 1) << c.name;
        EXPECT_NE(t.RowBytes(2).find(c.title), std::string::npos) << c.name;
        EXPECT_EQ(t.console.model().row, c.row) << c.name;
        EXPECT_EQ(t.console.model().col, c.column) << c.name;
        EXPECT_EQ(t.archive.opens, 1) << c.name;  // no fresh start
        EXPECT_EQ(Stored(t.archive, 12).code, 12) << c.name;
    }
}

// Before any job is chosen there is no job to go back to: the diskette
// message, then the general message, then a fresh start.
TEST(Recovery, DisketteFailureAtStartUp) {
    TestPlatform t("{Enter}{Enter}");
    t.archive.FailAfter(0, 71);
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "keys exhausted");
    ASSERT_GE(shots.shots.size(), 3u);
    EXPECT_EQ(shots.shots[0].At(25, 4, 24), "controllare dischetto !!");
    EXPECT_EQ(shots.shots[1].At(25, 4, 28), "errore  71 alla linea  100  ");
    EXPECT_EQ(shots.shots[1].beeps, 2);
    EXPECT_EQ(shots.shots[2].At(2, 61, 17), " menu principale ");
    EXPECT_TRUE(t.archive.open);
}

// A value that makes the level's logarithm undefined at save time (a
// negative coil resistance) is a general failure: nothing is written and
// the program starts again with the archive reopened.
TEST(Recovery, UndefinedValueAtSaveWritesNothing) {
    TestPlatform t("1{Enter}2{Enter}7{Enter}BAD{Enter}200{Enter}40{Enter}-6{Enter}25{Enter}.4{Enter}2{Enter}"
                   "s{Enter}{Enter}");
    EmptyArchive(t.archive, 10);
    const auto before = t.archive.bytes;
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "keys exhausted");
    EXPECT_EQ(shots.First("errore").At(25, 4, 27), "errore  5 alla linea  300  ");
    EXPECT_EQ(t.archive.bytes, before);
    EXPECT_EQ(t.archive.opens, 2);
    EXPECT_EQ(At(t, 2, 61, 17), " menu principale ");
}

// The working set outlives a general failure: the nominal impedance typed
// before it still stands on the data-sheet form after the fresh start (the
// main menu has set the current code to 0 again, and the dispatch has
// cleared the driver, which ZN is not part of).
TEST(Recovery, GeneralFailureKeepsTheWorkingSet) {
    // RE from ZN 8, then a negative mass: the level's logarithm at save.
    TestPlatform t("1{Enter}2{Enter}7{Enter}ZN{Enter}200{Enter}40{Enter}0{Enter}8{Enter}-25{Enter}.4{Enter}2{Enter}"
                   "s{Enter}{Enter}1{Enter}2{Enter}");
    EmptyArchive(t.archive, 10);
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "keys exhausted");
    EXPECT_EQ(shots.Count("errore  5 alla linea  300  "), 1);
    EXPECT_EQ(t.archive.opens, 2);
    EXPECT_EQ(t.archive.writes, 0);
    EXPECT_EQ(At(t, 2, 65, 13), " caricamento ");
    EXPECT_EQ(At(t, 4, 37, 3), "0__");
    EXPECT_EQ(At(t, 8, 34, 6), "  0.00");
    EXPECT_EQ(At(t, 8, 73, 6), "  8.00");
}

}  // namespace
}  // namespace tvk::test

namespace tvk::test {
namespace {

// Before any job there is nothing to go back to: Esc at the general message
// leaves for the main menu, Enter tries the archive again.  Once a job has
// run, any key at the general message starts the program again.
TEST(Recovery, WayOutWhileTheArchiveCannotBeOpened) {
    struct Case {
        const char* name;
        int number, count;  // the failures of the first opens
        std::string keys;
        const char* outcome;
        int general_messages;
    };
    const std::vector<Case> cases = {
        {"diskette, then Esc", 57, 1, "{Enter}{Esc}", "handover TVKMENU", 1},
        {"write-protected, Esc", 70, 1, "{Esc}", "handover TVKMENU", 1},
        {"Enter tries again", 53, 3, "{Enter}{Enter}{Enter}{Enter}{Enter}{Esc}", "handover TVKMENU", 3},
        {"Enter, then the archive opens", 70, 1, "{Enter}", "keys exhausted", 1},
        {"a job's failure: Esc starts again", 0, 0,
         "1{Enter}2{Enter}7{Enter}BAD{Enter}200{Enter}40{Enter}-6{Enter}25{Enter}.4{Enter}2{Enter}s{Enter}{Esc}",
         "keys exhausted", 1},
    };
    for (const Case& c : cases) {
        TestPlatform t(c.keys);
        EmptyArchive(t.archive, 10);
        if (c.count) t.archive.FailAfter(0, c.number, c.count);
        Snapshots shots(t);
        EXPECT_EQ(RunArch(t), c.outcome) << c.name;
        EXPECT_EQ(shots.Count("errore "), c.general_messages) << c.name;
        if (std::string(c.outcome) == "keys exhausted") {
            EXPECT_EQ(At(t, 2, 61, 17), " menu principale ") << c.name;
            EXPECT_TRUE(t.archive.open) << c.name;
        }
    }
}

// End of work when the main menu cannot be started: the diskette message,
// then the general message naming the program, then the main menu, where 0
// tries again; Esc at the general message tries again at once.
TEST(Recovery, EndOfWorkWhenTheMenuCannotBeStarted) {
    {
        TestPlatform t("0{Enter}{Enter}{Enter}");
        t.start.Fail(53);
        Snapshots shots(t);
        EXPECT_EQ(RunArch(t), "keys exhausted");
        ASSERT_EQ(shots.Count("controllare dischetto !!"), 1);
        const auto& general = shots.FirstAfter(shots.First("controllare dischetto !!"), "errore ");
        EXPECT_EQ(general.At(25, 4, 55), "errore  53 alla linea  120  impossibile avviare TVKMENU");
        EXPECT_EQ(At(t, 2, 61, 17), " menu principale ");
        EXPECT_TRUE(t.archive.open);
        EXPECT_EQ(t.start.attempts, 1);
    }
    {
        TestPlatform t("0{Enter}{Enter}{Esc}");
        t.start.Fail(53);
        EXPECT_EQ(RunArch(t), "handover TVKMENU");
        EXPECT_EQ(t.start.attempts, 2);
    }
}

// Another program changes the record while the job asks for the last
// confirmation: nothing is written over it, the user is told, and the job
// starts again from its first screen.
TEST(Recovery, RecordChangedByAnotherProgramIsNotOverwritten) {
    const std::string kFields = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
    struct Case {
        const char* name;
        std::string keys;
        const char* last_question;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"insertion", "1{Enter}2{Enter}7{Enter}MINE{Enter}" + kSheetValues + "s{Enter}s{Enter}{Enter}",
         "confermi caricamento", " caricamento "},
        {"modification", "2{Enter}7{Enter}MINE{Enter}" + kFields + "{Enter}s{Enter}s{Enter}{Enter}",
         "confermi variazione", " variazione "},
        {"deletion", "3{Enter}7{Enter}s{Enter}{Enter}", "confermi cancellazione", " cancellazione "},
    };
    for (const Case& c : cases) {
        TestPlatform t(c.keys);
        EmptyArchive(t.archive, 10);
        if (std::string(c.name) != "insertion") Store(t.archive, MakeDriver(7, "STORED"));
        Snapshots shots(t);
        auto snapshot = t.keyboard.on_wait;
        bool changed = false, waited_holding_a_lock = false;
        t.keyboard.on_wait = [&](size_t i) {
            snapshot(i);
            waited_holding_a_lock |= !t.archive.locked.empty();
            if (!changed && t.RowBytes(25).find(c.last_question) != std::string::npos) {
                Store(t.archive, MakeDriver(7, "OTHER PROGRAM"));
                changed = true;
            }
        };
        EXPECT_EQ(RunArch(t), "keys exhausted") << c.name;
        ASSERT_TRUE(changed) << c.name;
        EXPECT_EQ(Stored(t.archive, 7).model, "OTHER PROGRAM       ") << c.name;
        EXPECT_EQ(t.archive.writes, 0) << c.name;
        EXPECT_FALSE(waited_holding_a_lock) << c.name;  // no message holds up the other programs
        const auto& message = shots.First(" record modificato da un altro programma - premi <RETURN> ");
        EXPECT_GT(message.beeps, 0) << c.name;
        const auto& restarted = shots.FirstAfter(message, " <ESC> per uscire ");
        EXPECT_NE(restarted.Row(2).find(c.title), std::string::npos) << c.name;
        EXPECT_EQ(t.console.model().row, 4) << c.name;
        EXPECT_EQ(t.console.model().col, 37) << c.name;
    }
}

}  // namespace
}  // namespace tvk::test
