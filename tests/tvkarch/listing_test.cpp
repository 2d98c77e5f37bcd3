// The archive listing: selection, the screen table with its pages, and the
// printed listing with its headings, four entries a page and form feeds.
#include <gtest/gtest.h>

#include "tests/tvkarch/arch_fixture.h"

namespace tvk::test {
namespace {

// An archive of `size` records whose first `present` hold drivers named
// "MODEL n" (and "other n" from code `matching` + 1 on).
void FillArchive(MemoryRecordFile& file, int size, int present, int matching) {
    EmptyArchive(file, size);
    for (int code = 1; code <= present; ++code)
        Store(file, MakeDriver(code, (code <= matching ? "MODEL " : "other ") + std::to_string(code)));
}

size_t Occurrences(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// Main menu job 4: from 1 to `to` (empty: every code), key, on screen or
// printer.
std::string Listing(const std::string& key, char output, const std::string& to = "") {
    return "4{Enter}{Enter}" + to + "{Enter}" + key + "{Enter}" + output + "{Enter}";
}

// A screen entry: the code in "###", two blanks, the 20 characters of the model.
std::string Entry(int code, const std::string& model) {
    std::string c = std::to_string(code);
    std::string m = model;
    m.resize(20, ' ');
    return std::string(3 - c.size(), ' ') + c + "  " + m;
}

TEST(Selection, ScreenAndItsFields) {
    // To code empty, then up from the key, then to code 0 refused, 30, key,
    // output 3 refused, up to the key again.
    TestPlatform t("4{Enter}{Enter}{Enter}{Up}0{Enter}30{Enter}abc{Enter}3{Enter}{Up}");
    FillArchive(t.archive, 10, 0, 0);
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "keys exhausted");
    const auto& from = shots.First(" <ESC> per uscire ");
    EXPECT_EQ(from.At(2, 61, 17), " stampa archivio ");
    EXPECT_EQ(from.At(10, 30, 9), "da codice");
    EXPECT_EQ(from.At(13, 30, 8), "a codice");
    EXPECT_EQ(from.At(16, 30, 14), "chiave ricerca");
    EXPECT_EQ(from.At(20, 20, 37), "<1> = su video     <2> = su stampante");
    EXPECT_EQ(from.At(10, 47, 3), "1__");
    EXPECT_EQ(shots.First(" < RETURN > = tutti i modelli").At(13, 45, 14), "tutti i codici");
    // Up from the key blanked "tutti i codici" before the to code was asked again.
    EXPECT_EQ(shots.Last(" < RETURN > = tutti i codici ").At(13, 45, 15), "  30_" + std::string(10, ' '));
    EXPECT_EQ(t.Beeps(), 2);  // to code 0, output 3
    // Up from the output: the key is asked again from empty.
    EXPECT_EQ(At(t, 16, 45, 20), std::string(20, '_'));
}

TEST(Selection, FromCodeZeroBeepsAndEscLeaves) {
    TestPlatform t("4{Enter}0{Enter}{Esc}0{Enter}");
    EXPECT_EQ(RunArch(t), "handover TVKMENU");
    EXPECT_EQ(t.Beeps(), 1);
}

TEST(ScreenListing, TableLayoutAndEntries) {
    TestPlatform t(Listing("", '1'));
    FillArchive(t.archive, 10, 4, 4);
    RunArch(t);
    EXPECT_EQ(At(t, 5, 29, 21), " MODELLI DISPONIBILI ");
    EXPECT_EQ(t.AttrAt(5, 29), kReverse);
    const std::string run(25, '\xC4');
    EXPECT_EQ(At(t, 6, 1, 79), "\xC3" + run + "\xC2" + run + "\xC2" + run + "\xB4");
    EXPECT_EQ(At(t, 24, 27, 1), "\xC1");
    EXPECT_EQ(At(t, 24, 53, 1), "\xC1");
    EXPECT_EQ(At(t, 7, 2, 25), Entry(1, "MODEL 1"));
    EXPECT_EQ(At(t, 7, 27, 1), "\xB3");
    EXPECT_EQ(At(t, 7, 28, 25), Entry(2, "MODEL 2"));
    EXPECT_EQ(At(t, 7, 54, 25), Entry(3, "MODEL 3"));
    EXPECT_EQ(At(t, 9, 2, 25), Entry(4, "MODEL 4"));
    EXPECT_EQ(At(t, 11, 2, 25), std::string(25, ' '));
    EXPECT_EQ(At(t, 25, 4, 16), " <ESC> esce     ");
}

// 0, 4, 5, 27 and 28 matching records: how many screen pages and where the
// last entry stands.  Records that do not match are neither shown nor
// counted.  The 27th entry fills the page: the page prompt, unless it was
// the last code of the range.
TEST(ScreenListing, PagesAndEndPrompt) {
    struct Case {
        int size, present, matching;
        std::string to;
        int page_prompts;
        int last_row, last_column;  // of the last entry on the last page
    };
    for (const Case& c : {Case{10, 0, 0, "", 0, 0, 0}, Case{10, 6, 4, "", 0, 9, 2}, Case{10, 5, 5, "", 0, 9, 28},
                          Case{40, 27, 27, "27", 0, 23, 54}, Case{27, 27, 27, "", 1, 0, 0},
                          Case{40, 30, 28, "", 1, 7, 2}}) {
        TestPlatform t(Listing("MODEL", '1', c.to) + "{Enter}");
        FillArchive(t.archive, c.size, c.present, c.matching);
        Snapshots shots(t);
        EXPECT_EQ(RunArch(t), "keys exhausted") << c.matching;
        EXPECT_EQ(shots.Count("<RETURN> prosegue"), c.page_prompts) << c.matching;
        EXPECT_EQ(At(t, 25, 4, 17), " <ESC> esce      ") << c.matching;
        if (c.last_row == 0) {
            EXPECT_EQ(At(t, 7, 2, 25), std::string(25, ' '));
            continue;
        }
        const std::string code = std::to_string(c.matching);
        EXPECT_EQ(At(t, c.last_row, c.last_column, 3), std::string(3 - code.size(), ' ') + code) << c.matching;
    }
}

// The page prompt beeps at other keys; Enter blanks the table and goes on
// (even when nothing more matches); Esc returns to the main menu.
TEST(ScreenListing, PagePrompt) {
    TestPlatform t(Listing("", '1') + "{Up}x{Enter}");
    FillArchive(t.archive, 40, 27, 27);
    const int before = [] {
        TestPlatform u(Listing("", '1'));
        FillArchive(u.archive, 40, 27, 27);
        RunArch(u);
        return u.Beeps();
    }();
    RunArch(t);
    EXPECT_EQ(t.Beeps(), before + 2);
    EXPECT_EQ(At(t, 7, 2, 25), std::string(25, ' '));
    EXPECT_EQ(At(t, 25, 4, 16), " <ESC> esce     ");

    TestPlatform e(Listing("", '1') + "{Esc}0{Enter}");
    FillArchive(e.archive, 40, 28, 28);
    EXPECT_EQ(RunArch(e), "handover TVKMENU");
}

TEST(ScreenListing, KeyIsACaseSensitiveSubstring) {
    TestPlatform t("4{Enter}{Enter}{Enter}12{Enter}{Enter}");
    EmptyArchive(t.archive, 5);
    Store(t.archive, MakeDriver(1, "Woofer 12"));
    Store(t.archive, MakeDriver(2, "tweeter 8"));
    Store(t.archive, MakeDriver(3, "WOOFER 12"));
    Store(t.archive, MakeDriver(4, "oof"));
    RunArch(t);
    EXPECT_EQ(At(t, 7, 2, 18), "  1  Woofer 12    ");
    EXPECT_EQ(At(t, 7, 28, 18), "  3  WOOFER 12    ");
    EXPECT_EQ(At(t, 7, 54, 3), "   ");

    TestPlatform u("4{Enter}{Enter}{Enter}oof{Enter}{Enter}");
    u.archive.bytes = t.archive.bytes;
    RunArch(u);
    EXPECT_EQ(At(u, 7, 2, 14), "  1  Woofer 12");
    EXPECT_EQ(At(u, 7, 28, 8), "  4  oof");
}

// A to code below the from code lists the from code's record alone; a from
// code past the end of the file lists nothing.
TEST(ScreenListing, RangeEdges) {
    TestPlatform t("4{Enter}3{Enter}1{Enter}{Enter}{Enter}");
    FillArchive(t.archive, 10, 5, 5);
    RunArch(t);
    EXPECT_EQ(At(t, 7, 2, 12), "  3  MODEL 3");
    EXPECT_EQ(At(t, 7, 28, 3), "   ");

    TestPlatform u("4{Enter}50{Enter}{Enter}{Enter}{Enter}");
    FillArchive(u.archive, 10, 5, 5);
    RunArch(u);
    EXPECT_EQ(At(u, 7, 2, 3), "   ");
    EXPECT_EQ(At(u, 25, 4, 16), " <ESC> esce     ");
}

std::string Heading(int page) {
    const std::string rule(79, '=');
    const std::string number = std::to_string(page);
    return "\r\n" + rule + "\r\n\x1bW1\x1bG" + std::string(5, ' ') + "LISTA ARCHIVIO ALTOPARLANTI\x1bW0\x1bH" +
           std::string(13, ' ') + "pag. " + std::string(3 - number.size(), ' ') + number + "\r\n" + rule +
           "\r\n\r\n";
}

TEST(PrintedListing, JobStartHeadingAndProgress) {
    TestPlatform t(Listing("", '2') + "{Esc}{Enter}");
    FillArchive(t.archive, 10, 2, 2);
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "keys exhausted");
    ASSERT_EQ(t.printer.jobs.size(), 1u);
    const std::string& job = t.printer.jobs[0];
    EXPECT_EQ(job.substr(0, 7), "\x1b@\x1b" "CB\r\n");
    EXPECT_EQ(job.substr(7, Heading(1).size()), Heading(1));
    EXPECT_EQ(job.back(), '\f');
    EXPECT_FALSE(t.printer.open);
    const auto& align = shots.First("allinea il modulo e premi <RETURN>");
    EXPECT_EQ(align.At(18, 25, 30), " PROCEDURA DI STAMPA IN CORSO ");
    EXPECT_EQ(shots.Count("allinea il modulo"), 2);  // Esc does not cancel
    EXPECT_EQ(At(t, 2, 61, 17), " menu principale ");
}

// 0, 4, 5 and 28 matching records: pages, headings, entries and form feeds.
// A full last page gets no final form feed.
TEST(PrintedListing, PagesAndFormFeeds) {
    struct Case {
        int present, matching;
        int pages;
        int form_feeds;
    };
    for (const Case& c : {Case{0, 0, 1, 1}, Case{4, 4, 1, 0}, Case{5, 5, 2, 2}, Case{28, 28, 7, 6},
                          // a fifth present record opens page 2 though the key rejects it
                          Case{5, 4, 2, 2}}) {
        TestPlatform t(Listing("MODEL", '2') + "{Enter}0{Enter}");
        FillArchive(t.archive, 40, c.present, c.matching);
        ASSERT_EQ(RunArch(t), "handover TVKMENU") << c.matching;
        ASSERT_EQ(t.printer.jobs.size(), 1u);
        const std::string& job = t.printer.jobs[0];
        EXPECT_EQ(Occurrences(job, "LISTA ARCHIVIO ALTOPARLANTI"), size_t(c.pages)) << c.matching;
        EXPECT_EQ(Occurrences(job, " CODICE "), size_t(c.matching)) << c.matching;
        EXPECT_EQ(Occurrences(job, "\f"), size_t(c.form_feeds)) << c.matching;
        EXPECT_NE(job.find(Heading(c.pages)), std::string::npos) << c.matching;
        EXPECT_FALSE(t.printer.open) << c.matching;
        // Every page holds at most 61 lines of the 66.
        size_t start = 0;
        for (size_t ff = job.find('\f'); start < job.size(); ff = job.find('\f', start)) {
            const std::string page = job.substr(start, ff == std::string::npos ? std::string::npos : ff - start);
            EXPECT_LE(Occurrences(page, "\r\n"), 62u) << c.matching;  // the first page adds the job's line
            if (ff == std::string::npos) break;
            start = ff + 1;
        }
    }
}

// A printer failure shows its message and goes back to the selection
// screen; the archive is untouched and the printout is not resumed.
TEST(PrintedListing, PrinterFailureReturnsToTheSelection) {
    TestPlatform t(Listing("", '2') + "{Enter}{Enter}");
    FillArchive(t.archive, 10, 5, 5);
    const auto before = t.archive.bytes;
    t.printer.FailAfter(20, 27);
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "keys exhausted");
    const auto& failed = shots.First("controllare");
    EXPECT_EQ(failed.At(25, 4, 24), "controllare stampante !!");
    EXPECT_EQ(failed.At(22, 32, 16), " record n.   1  ");  // the record being printed
    EXPECT_EQ(At(t, 2, 61, 17), " stampa archivio ");
    EXPECT_EQ(At(t, 10, 47, 3), "1__");
    EXPECT_EQ(At(t, 25, 4, 18), " <ESC> per uscire ");
    EXPECT_EQ(t.archive.bytes, before);
    EXPECT_EQ(t.archive.writes, 0);
}

}  // namespace
}  // namespace tvk::test
