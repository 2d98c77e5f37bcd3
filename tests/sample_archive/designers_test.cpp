// Every sample driver can be designed with at once: the designers run a
// whole project on each without reaching the error trap, and the printout
// reads back from its PDF.
#include <gtest/gtest.h>

#include <cstdio>

#include "archive/driver_record.h"
#include "platform/printing/page_printer.h"
#include "programs/tvkarch/tvkarch.h"
#include "programs/tvkclose/tvkclose.h"
#include "programs/tvkreflx/tvkreflx.h"
#include "tests/printout/pdf_readback.h"
#include "tests/support/memory/test_platform.h"
#include "tests/support/temp_folder.h"
#include "archive/samples/sample_drivers.h"

namespace tvk {
namespace {

// The sample archive as a designer finds it.
void LoadSamples(MemoryRecordFile& file) {
    file.bytes.assign(100 * kRecordSize, 0);
    for (const Driver& d : SampleDrivers()) {
        uint8_t rec[kRecordSize];
        EncodeRecord(d, rec, 0);
        file.Write(d.code, rec);
    }
}

// Runs a designer on the samples and collects every message of row 25.
struct DesignRun {
    template <typename Program>
    DesignRun(const std::string& keys, Program program) : t(keys) {
        LoadSamples(t.archive);
        t.keyboard.on_wait = [this](size_t) {
            prompts += t.Row(25) + "\n";
            if (t.Screen().find("RISPOSTA NON OTTENIBILE !!") != std::string::npos) refused = true;
        };
        outcome = RunUntilStop([&] { return program(t.platform); });
    }
    bool Trapped() const {
        return prompts.find("errore") != std::string::npos || prompts.find("controllare") != std::string::npos;
    }
    TestPlatform t;
    std::string prompts;
    std::string outcome;
    bool refused = false;  // an alignment the driver cannot give was refused on the screen
};

TEST(SampleDrivers, ClosedBoxByVolumeAndByResonanceForEach) {
    for (const Driver& d : SampleDrivers()) {
        const std::string code = std::to_string(d.code);
        for (const char* box : {"100{Enter}30{Enter}v{Enter}40{Enter}.5{Enter}",
                                "100{Enter}30{Enter}f{Enter}70{Enter}0{Enter}"}) {
            // Choose, design, print, draw the graph, back to the choice, leave.
            DesignRun r(code + "{Enter}s{Enter}" + box + "1{Enter}{Enter}" + "2{Enter}x" + "6{Enter}{Esc}",
                        RunTvkclose);
            EXPECT_EQ(r.outcome, "handover TVKMENU") << d.model << box << "\n" << r.prompts;
            EXPECT_FALSE(r.Trapped()) << d.model << box << "\n" << r.prompts;
            EXPECT_EQ(r.t.printer.jobs.size(), 1u) << d.model;
            EXPECT_EQ(r.t.graphics.kept.size(), 1u) << d.model;
        }
    }
}

TEST(SampleDrivers, ReflexBoxByEachAlignmentForEach) {
    for (const Driver& d : SampleDrivers()) {
        const std::string code = std::to_string(d.code);
        for (const char* alignment : {"1", "2", "3"}) {
            // Choose, 100 W from 20 Hz, the alignment, the four-curve graph,
            // the printout, then back to the inputs, the code, and leave.
            DesignRun r(code + "{Enter}s{Enter}" + "100{Enter}20{Enter}0{Enter}" + alignment + "{Enter}{Enter}" +
                            "4{Enter}4{Enter}x" + "4{Enter}6{Enter}{Enter}x" + "2{Enter}{Up}{Esc}",
                        RunTvkreflx);
            EXPECT_FALSE(r.Trapped()) << d.model << " alignment " << alignment << "\n" << r.prompts;
            // An alignment the driver cannot give is refused on the screen; B4
            // is obtained for every sample.
            if (std::string(alignment) == "2") {
                EXPECT_FALSE(r.refused) << d.model;
            }
            if (r.refused) continue;
            EXPECT_EQ(r.outcome, "handover TVKMENU") << d.model << " alignment " << alignment << "\n" << r.prompts;
            EXPECT_EQ(r.t.printer.jobs.size(), 1u) << d.model << " alignment " << alignment;
            EXPECT_EQ(r.t.graphics.kept.size(), 1u) << d.model << " alignment " << alignment;
        }
    }
}

TEST(SampleDrivers, ClosedBoxAndListingPrintoutsAsText) {
    DesignRun close("4{Enter}s{Enter}100{Enter}30{Enter}v{Enter}40{Enter}.5{Enter}1{Enter}{Enter}", RunTvkclose);
    const std::string report = PagesAsText(LayOutPages(close.t.printer.jobs.at(0)));
    for (const char* line : {"\n                    D A T I   A L T O P A R L A N T E\n",
                             "\n CODICE   4         MODELLO ESEMPIO WOOFER 26\n",
                             "\nVOLUME EQUIV.       (dmc) VAS = 105.2\n",
                             "\n                    D A T I   C A S S A   C H I U S A\n",
                             "\nVOLUME                       (dmc)   VB =   40.0\n",
                             "\nRESISTENZA AGGIUNTIVA        (ohm)   RA =   0.50\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n--- in ---\n" << report;
    EXPECT_EQ(report.find('\f'), std::string::npos);  // one page: the job's closing form feed ends it

    DesignRun list("4{Enter}{Enter}{Enter}{Enter}2{Enter}{Enter}0{Enter}", RunTvkarch);
    const std::string listing = PagesAsText(LayOutPages(list.t.printer.jobs.at(0)));
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\f'), 1);  // two pages: four entries, then one
    const std::string second = listing.substr(listing.find('\f'));
    EXPECT_NE(second.find("ESEMPIO SUBWOOFER 38"), std::string::npos);
    EXPECT_EQ(second.find("ESEMPIO WOOFER 26"), std::string::npos);
}

TEST(SampleDrivers, ClosedBoxPrintoutReadsBackFromItsPdf) {
    DesignRun r("4{Enter}s{Enter}100{Enter}30{Enter}v{Enter}40{Enter}.5{Enter}1{Enter}{Enter}", RunTvkclose);
    ASSERT_EQ(r.t.printer.jobs.size(), 1u);
    const std::string job = r.t.printer.jobs[0];
    const testing::TempFolder folder("tvk-pdf");
    const std::string dir = folder.path();
    const auto pages = LayOutPages(job);
    ASSERT_TRUE(WritePagesPdf(pages, dir + "/job.pdf", PageSize::A4));
    const std::string text = PdfText(dir + "/job.pdf");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), int(pages.size()));
    const int lines = ExpectPrintedLinesIn(pages, text);
    EXPECT_GT(lines, 30);  // the driver block and the box report
    EXPECT_NE(text.find("DATI CASSA CHIUSA"), std::string::npos);
}

TEST(SampleDrivers, PrintedListingOfFourAndFiveDriversAsPdfPages) {
    for (auto [to, pages] : {std::pair{"4", 1}, std::pair{"", 2}}) {
        // Job 4: from the first code to `to`, every model, on the printer.
        DesignRun r(std::string("4{Enter}{Enter}") + to + "{Enter}{Enter}2{Enter}{Enter}0{Enter}", RunTvkarch);
        ASSERT_EQ(r.outcome, "handover TVKMENU") << r.prompts;
        ASSERT_EQ(r.t.printer.jobs.size(), 1u);
        const testing::TempFolder folder("tvk-pdf");
        const std::string dir = folder.path();
        auto printer = MakePagePrinter(dir + "/list.pdf", "a4");
        printer->Open();
        printer->Write(r.t.printer.jobs[0]);
        ASSERT_EQ(printer->Close(), 0);
        const std::string text = PdfText(dir + "/list.pdf");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), pages) << to;
        for (const Driver& d : SampleDrivers()) {
            std::string model = d.model.substr(0, d.model.find_last_not_of(' ') + 1);
            bool listed = *to == 0 || d.code <= 4;
            EXPECT_EQ(text.find(model) != std::string::npos, listed) << model;
        }
    }
}

}  // namespace
}  // namespace tvk
