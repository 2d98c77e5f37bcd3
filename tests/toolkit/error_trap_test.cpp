// The error trap's messages and outcomes, and the print job around it.
#include <gtest/gtest.h>

#include "programs/tvkarch/styles.h"
#include "screens/designer_styles.h"
#include "tests/support/memory/test_platform.h"
#include "toolkit/error_trap.h"
#include "toolkit/print_job.h"

namespace tvk {
namespace {

// Takes off trailing blanks only: a screen row comes back padded to its full width, while the
// blanks on the left are part of what the tests check, since they place the message. An empty or
// all-blank row gives an empty string.
std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Runs Device() and tells what came of it: "go on", "restart <target>" or
// "failure <n>", with row 25 as it stood while the trap waited.
std::string DeviceOutcome(TestPlatform& t, ErrorTrap& trap, int number, std::string* message = nullptr) {
    // The hook runs whenever the trap waits for a key, so `message` ends up holding the row of the
    // last wait. When Device() fails without asking, `message` keeps what it had.
    t.keyboard.on_wait = [&](size_t) {
        if (message) *message = Trimmed(t.Row(25));
    };
    // A normal return is the "go on" answer; the other two outcomes leave Device() as exceptions
    // and are turned into text here, so a table can compare them all as strings.
    try {
        trap.Device(number, 40);
        return "go on";
    } catch (const Restart& r) {
        // The target is shown as its enum value, so "restart 0" in the tables depends on the order
        // or values of that enum.
        return "restart " + std::to_string(int(r.target));
    } catch (const Failure& f) {
        return "failure " + std::to_string(f.number);
    }
}

// Under this style the key decides: Enter returns to the caller, Esc restarts at target 0. Error
// 61 is passed on as a Failure without a question, hence its empty key list and zero beeps.
TEST(ErrorTrap, DesignersChooseBetweenGoingOnAndGoingBack) {
    struct Case {
        int number;
        const char* keys;
        const char* outcome;
        // One beep for the first showing plus one for a repeated showing: Up and Down before Enter
        // make 1 + 2 = 3.
        int beeps;
    } cases[] = {
        {27, "{Enter}", "go on", 1},
        {24, "{Esc}", "restart 0", 1},
        {25, "{Up}{Down}{Enter}", "go on", 3},  // an arrow shows the message again, with the beep
        {57, "{Enter}", "go on", 1},
        {53, "{Esc}", "restart 0", 1},
        {61, "", "failure 61", 0},  // a full disk is a general failure
    };
    for (const auto& c : cases) {
        // A new platform for every case, so the beep count starts from nothing and no key is left
        // over from the case before.
        TestPlatform t(c.keys);
        ErrorTrap trap(t.platform, kDesignerTrap);
        EXPECT_EQ(DeviceOutcome(t, trap, c.number), c.outcome) << c.number << c.keys;
        EXPECT_EQ(t.Beeps(), c.beeps) << c.number << c.keys;
    }
}

TEST(ErrorTrap, DesignerMessagesStandFromColumn4AndTheCursorWaitsInColumn73) {
    TestPlatform t("{Enter}");
    ErrorTrap trap(t.platform, kDesignerTrap);
    std::string message;
    int cursor = 0;
    // Sets its own hook instead of using DeviceOutcome() because the cursor column has to be read
    // during the wait too.
    t.keyboard.on_wait = [&](size_t) {
        message = Trimmed(t.Row(25));
        cursor = t.console.model().col;
    };
    trap.Device(27, 1);
    // Three blanks put the text in column 4. The prompt is 71 characters long with them, so the
    // cursor waits two columns after its end.
    EXPECT_EQ(message, "   controllare stampante !!     <ESC> torna inizio    <RETURN> prosegue");
    EXPECT_EQ(cursor, 73);

    TestPlatform d("{Enter}");
    ErrorTrap disk(d.platform, kDesignerTrap);
    // The outcome is dropped; this call only serves to catch the message, where 72 selects the
    // diskette text and 27 above the printer text.
    DeviceOutcome(d, disk, 72, &message);
    EXPECT_EQ(message, "   controllare dischetto !!     <ESC> torna inizio    <RETURN> prosegue");
}

// Here the error number picks the restart target, 1 for the printer and 2 for the diskette. The
// exact comparison also shows that this style adds no <ESC> or <RETURN> choices to the row.
TEST(ErrorTrap, ArchiveManagerAlwaysGoesBack) {
    struct Case {
        int number;
        const char* outcome;
        const char* message;
    } cases[] = {
        {27, "restart 1", "   controllare stampante !!"},
        {71, "restart 2", "   controllare dischetto !!"},
    };
    for (const auto& c : cases) {
        TestPlatform t("x{Esc}");
        ErrorTrap trap(t.platform, kArchTrap);
        std::string message;
        EXPECT_EQ(DeviceOutcome(t, trap, c.number, &message), c.outcome);
        EXPECT_EQ(message, c.message);
    }
}

TEST(ErrorTrap, GeneralMessageBlanksDifferByStyle) {
    struct Case {
        TrapStyle style;
        const char* message;
    } cases[] = {
        {kDesignerTrap, "   errore 11 alla linea 230"},
        {kArchTrap, "   errore  11 alla linea  230"},  // two blanks before each, and two after
    };
    for (const auto& c : cases) {
        TestPlatform t("{Enter}");
        ErrorTrap trap(t.platform, c.style);
        std::string row;
        t.keyboard.on_wait = [&](size_t) { row = t.Row(25); };
        trap.ShowGeneral(Failure{11, 230});
        EXPECT_EQ(Trimmed(row), c.message);
        EXPECT_EQ(t.Beeps(), 1);
    }
    // One-digit numbers, read without trimming: the blanks after the 7 would be lost through
    // Trimmed(). Offset 3 is column 4, where the message begins.
    TestPlatform t("{Enter}");
    ErrorTrap trap(t.platform, kArchTrap);
    std::string row;
    t.keyboard.on_wait = [&](size_t) { row = t.RowBytes(25); };
    trap.ShowGeneral(Failure{5, 7});
    EXPECT_EQ(row.substr(3, 26), "errore  5 alla linea  7   ");
}

TEST(PrintJob, StartAndEndBytes) {
    TestPlatform t("{Esc}{Enter}");
    ErrorTrap trap(t.platform, kDesignerTrap);
    PrinterCodes codes;
    codes.Prepare();
    PrintOut out(t.platform, trap);
    StartPrintJob(out, codes);
    EXPECT_EQ(t.Beeps(), 2);  // the question is asked again, with its beep, until Enter
    out.Control(codes.DoubleStrikeOn);
    out.Text(" CODICE ");
    out.Control(codes.DoubleStrikeOff);
    out.Text("  7");
    // Control bytes do not count as columns: " CODICE " and "  7" fill 11, so the next column is
    // 12 and reaching 20 takes 8 blanks.
    out.Tab(20);
    out.Text("X");
    out.EndLine();
    EndPrintJob(out);
    // Stops the test here if no job was recorded, since the next line indexes the first one.
    ASSERT_EQ(t.printer.jobs.size(), 1u);
    // The literal is split after the second \x1b because C and B are hex digits and would be read
    // as part of the escape.
    EXPECT_EQ(t.printer.jobs[0], std::string("\x1b@\x1b" "CB\r\n") + "\x1bG CODICE \x1bH  7" + std::string(8, ' ') +
                                     "X\r\n\f");
    EXPECT_FALSE(t.printer.open);
}

// After 45 characters the next column is 46, already past 40. Tab() therefore ends the line and
// writes 39 blanks, so that the "b" lands in column 40 of the new line.
TEST(PrintJob, TabPastTheColumnStartsANewLine) {
    TestPlatform t;
    ErrorTrap trap(t.platform, kDesignerTrap);
    PrintOut out(t.platform, trap);
    out.Text(std::string(45, 'a'));
    out.Tab(40);
    out.Text("b");
    EXPECT_EQ(t.printer.All(), std::string(45, 'a') + "\r\n" + std::string(39, ' ') + "b");
}

// Each Enter answers one failure, and "def" is tried again until it goes through. Skipping the
// write would lose "def"; repeating more than the failed write would double some text.
TEST(PrintJob, GoingOnAfterAPrinterFailureRepeatsTheFailedWrite) {
    TestPlatform t("{Enter}{Enter}");
    ErrorTrap trap(t.platform, kDesignerTrap);
    PrintOut out(t.platform, trap);
    out.Text("abc");
    t.printer.FailAfter(1, 27, 2);  // the second write fails twice
    out.Text("def");
    out.Text("ghi");
    EXPECT_EQ(t.printer.All(), "abcdefghi");
    EXPECT_EQ(t.printer.failures, 2);
}

}  // namespace
}  // namespace tvk
