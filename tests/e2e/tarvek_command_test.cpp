// The tarvek command in a real terminal: with no command it is the suite.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_driver.h"

namespace tvk::e2e {
namespace {

// Started in another folder, it finds TARVEK in its own folder; TARVEK
// then goes on to the menu as always.
TEST(TarvekCommandInTerminal, NoCommandStartsTheSuite) {
    const tvk::testing::TempFolder folder("tvk-cli");
    std::string dir = folder.path();
    TmuxSession t(BinDir() + "/tarvek", dir, {"TARVEK_ARCHIVE=" + dir + "/ALTOP"});
    ASSERT_TRUE(t.WaitFor("premi un tasto per continuare")) << t.Screen();
    EXPECT_NE(t.Row(2).find(" T A R V E K  -  2.0 "), std::string::npos);
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("scelta lavoro :")) << t.Screen();
    t.Text("0");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
}

}  // namespace
}  // namespace tvk::e2e
