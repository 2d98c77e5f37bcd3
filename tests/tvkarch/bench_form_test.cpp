// Insertion from bench measurements.
#include <gtest/gtest.h>

#include "tests/tvkarch/arch_fixture.h"

namespace tvk::test {
namespace {

// Main menu job 1, option 1, code 5, model.
constexpr const char* kOpenBench = "1{Enter}1{Enter}5{Enter}WOOFER 8{Enter}";
constexpr const char* kReadings = "6{Enter}40{Enter}40{Enter}30{Enter}53{Enter}10{Enter}33{Enter}200{Enter}";

TEST(BenchForm, WorkedValuesOnTheFormThePanelAndTheRecord) {
    TestPlatform t(std::string(kOpenBench) + kReadings + "s{Enter}s{Enter}{Esc}0{Enter}");
    EmptyArchive(t.archive, 10);
    std::string form, panel;
    t.keyboard.on_wait = [&](size_t) {
        if (t.Row(25).find("confermi (s/n) :") != std::string::npos) form = t.Screen();
        if (t.Row(25).find("confermi caricamento (s/n) :") != std::string::npos) panel = t.Screen();
    };
    EXPECT_EQ(RunArch(t), "handover TVKMENU");
    std::cout << form << panel;
}

}  // namespace
}  // namespace tvk::test
