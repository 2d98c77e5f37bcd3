// The answers kept by what was asked: within their byte budget, the one
// asked for least lately going first; all dropped once the archive's copy
// is read anew, so that no answer outlives its driver.
#include <atomic>
#include <fstream>
#include <thread>

#include "tests/workbench/workbench_fixture.h"
#include "workbench/answer_cache.h"
#include "workbench/design_desk.h"

namespace tvk::workbench::test {
namespace {

std::shared_ptr<const std::string> Bytes(size_t n) { return std::make_shared<const std::string>(n, 'x'); }

TEST(AnswerCache, KeepsWithinItsBudgetDroppingTheLeastLatelyAsked) {
    // Each entry costs its key (1 byte) and its answer (9): three fit in 30.
    AnswerCache cache(30);
    cache.Keep("a", Bytes(9), 1);
    cache.Keep("b", Bytes(9), 1);
    cache.Keep("c", Bytes(9), 1);
    ASSERT_TRUE(cache.Find("a", 1));  // "b" is now the least lately asked
    cache.Keep("d", Bytes(9), 1);
    struct Case {
        const char* key;
        bool kept;
    };
    for (const Case c : {Case{"a", true}, {"b", false}, {"c", true}, {"d", true}})
        EXPECT_EQ(bool(cache.Find(c.key, 1)), c.kept) << c.key;
    EXPECT_EQ(cache.bytes(), 30u);
    cache.Keep("huge", Bytes(31), 1);  // beyond the whole budget: not kept, nothing dropped
    EXPECT_FALSE(cache.Find("huge", 1));
    EXPECT_EQ(cache.size(), 3u);
}

TEST(AnswerCache, ANewerCopyOfTheArchiveEmptiesItAndAnOlderOneKeepsNothing) {
    AnswerCache cache(1000);
    cache.Keep("a", Bytes(5), 1);
    EXPECT_FALSE(cache.Find("a", 2));  // the archive read anew
    EXPECT_EQ(cache.size(), 0u);
    cache.Keep("b", Bytes(5), 1);  // made from the older copy by a slower request
    EXPECT_FALSE(cache.Find("b", 2));
    cache.Keep("c", Bytes(5), 2);
    EXPECT_TRUE(cache.Find("c", 2));
    EXPECT_FALSE(cache.Find("c", 1));  // asked with the older copy: not its answer
    EXPECT_TRUE(cache.Find("c", 2));
}

// The desk answers a design asked again with the bytes it kept, and a
// driver changed by another program with the new design.
TEST_F(Workbench, TheDeskKeepsAnswersUntilTheArchiveChanges) {
    DesignDesk desk(archive, 2000);
    const DesignInputs inputs = {{"code", "3"}, {"pmax", "100"}, {"flm", "30"}, {"vb", "40"}};
    const std::vector<std::string> args = {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "40", "--json"};
    const auto first = desk.Design(DesignKind::Closed, inputs, service::DesignPart::Json);
    ASSERT_TRUE(first);
    EXPECT_EQ(desk.KeptAnswers(), 1u);
    const auto again = desk.Design(DesignKind::Closed, inputs, service::DesignPart::Json);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(*again, CommandOut(args));
    ASSERT_TRUE(desk.Design(DesignKind::Closed, inputs, service::DesignPart::Plot));
    EXPECT_EQ(desk.KeptAnswers(), 2u);
    // A refusal is not kept.
    EXPECT_FALSE(desk.Design(DesignKind::Closed, {{"code", "3"}, {"pmax", "100"}, {"flm", "30"}, {"fc", "10"}},
                             service::DesignPart::Json));
    EXPECT_EQ(desk.KeptAnswers(), 2u);

    const std::string csv = Folder() + "/changed.csv";
    std::ofstream(csv) << "code,model,DE,CMS,FS,QTS,RE,QMS,MS,QES,MA,BL,VAS,SPL,PA,XC,PO,V\n"
                          "3,WOOFER 21,168,0.7495944,28,0.36444443,5.8,4.1,33,0.4,0,9.808575,51.433025,89.59663,0,0,0,0\n";
    std::string out, err;
    ASSERT_EQ(Command({"import", csv, "--replace"}, out, err), 0) << err;
    const auto changed = desk.Design(DesignKind::Closed, inputs, service::DesignPart::Json);
    ASSERT_TRUE(changed);
    EXPECT_NE(*changed, *first);
    EXPECT_EQ(*changed, CommandOut(args));
    EXPECT_EQ(desk.KeptAnswers(), 1u);
}

// Over the routes: a graph asked again is the same bytes, and once its
// driver changes (its moving mass, which the band-pass's model reads
// before FS), the graph of the changed driver.
TEST_F(Workbench, AGraphAskedAgainIsTheSameUntilItsDriverChanges) {
    auto client = Client();
    const std::string path = "/plot/bandpass.svg?code=3&pmax=100&flm=30&gain=3&dt=80";
    const std::string first = client.Get(path)->body;
    EXPECT_EQ(client.Get(path)->body, first);
    const std::string csv = Folder() + "/changed.csv";
    std::ofstream(csv) << "code,model,DE,CMS,FS,QTS,RE,QMS,MS,QES,MA,BL,VAS,SPL,PA,XC,PO,V\n"
                          "3,WOOFER 21,168,0.7495944,32,0.36444443,5.8,4.1,30,0.4,0,9.808575,51.433025,89.59663,0,0,0,0\n";
    std::string out, err;
    ASSERT_EQ(Command({"import", csv, "--replace"}, out, err), 0) << err;
    const std::string file = Folder() + "/expected.svg";
    CommandOut({"bandpass", "3", "--pmax", "100", "--flm", "30", "--gain", "3", "--dt", "80", "--plot", file});
    std::ifstream in(file, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), {});
    const std::string changed = client.Get(path)->body;
    EXPECT_NE(changed, first);
    EXPECT_TRUE(changed == expected);
}

}  // namespace
}  // namespace tvk::workbench::test

namespace tvk::workbench::test {
namespace {

// The list of drivers is served from the copy in memory, and follows a
// driver added by another program at once.
TEST_F(Workbench, TheListOfDriversFollowsTheArchive) {
    auto client = Client();
    EXPECT_EQ(client.Get("/api/drivers")->body, CommandOut({"drivers", "--json"}));
    const std::string csv = Folder() + "/added.csv";
    std::ofstream(csv) << "code,model,FS,QTS,VAS\n12,ADDED ONE,40,0.3,20\n";
    std::string out, err;
    ASSERT_EQ(Command({"import", csv}, out, err), 0) << err;
    const std::string list = client.Get("/api/drivers")->body;
    EXPECT_NE(list.find("ADDED ONE"), std::string::npos);
    EXPECT_EQ(list, CommandOut({"drivers", "--json"}));
}

}  // namespace
}  // namespace tvk::workbench::test

namespace tvk::workbench::test {
namespace {

// Many pages asking for the same designs at once while another program
// replaces the archive: every answer is the design of one of the two
// drivers, never a mixture, and once the change is in, the new one's.
TEST_F(Workbench, AnswersAskedTogetherWhileTheArchiveChangesAreWhole) {
    const std::vector<std::string> paths = {"/plot/closed.svg?code=3&pmax=100&flm=30&vb=40",
                                            "/plot/bandpass.svg?code=3&pmax=100&flm=30&gain=3&dt=80"};
    const auto answers = [&] {
        std::vector<std::string> bodies;
        auto client = Client();
        for (const std::string& p : paths) bodies.push_back(client.Get(p)->body);
        return bodies;
    };
    const std::vector<std::string> before = answers();
    const std::string csv = Folder() + "/changed.csv";
    std::ofstream(csv) << "code,model,DE,CMS,FS,QTS,RE,QMS,MS,QES,MA,BL,VAS,SPL,PA,XC,PO,V\n"
                          "3,WOOFER 21,168,0.7495944,28,0.36444443,5.8,4.1,30,0.4,0,9.808575,51.433025,89.59663,0,0,0,0\n";
    std::atomic<int> mixed{0};
    std::vector<std::thread> pages;
    std::vector<std::vector<std::string>> seen(6);
    for (size_t t = 0; t < seen.size(); ++t)
        pages.emplace_back([&, t] {
            auto client = Client();
            for (int round = 0; round < 20; ++round)
                for (const std::string& p : paths) seen[t].push_back(client.Get(p)->body);
        });
    std::string out, err;
    EXPECT_EQ(Command({"import", csv, "--replace"}, out, err), 0) << err;
    for (std::thread& t : pages) t.join();
    const std::vector<std::string> after = answers();
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_NE(after[i], before[i]) << paths[i];
    for (const auto& bodies : seen)
        for (size_t n = 0; n < bodies.size(); ++n) {
            const size_t i = n % paths.size();
            if (bodies[n] != before[i] && bodies[n] != after[i]) ++mixed;
        }
    EXPECT_EQ(mixed, 0);
}

}  // namespace
}  // namespace tvk::workbench::test
