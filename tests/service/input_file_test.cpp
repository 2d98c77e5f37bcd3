// The reading of a file the user names: its bytes, or the reason for the
// caller to tell, the name escaped, with no line end and nothing written.
#include <gtest/gtest.h>

#include <fstream>

#include "service/messages.h"
#include "tests/support/temp_folder.h"

namespace tvk::service {
namespace {

TEST(InputFile, GivesTheBytesOrTheReasonNamingTheFile) {
    testing::TempFolder dir;
    const std::string fits = dir / "fits.txt", beyond = dir / "beyond.txt", odd = dir / "a\x1b" "b";
    std::ofstream(fits) << "0123456789";
    std::ofstream(beyond) << "01234567890";
    const InputLimit limit{10, "a test file"};
    struct Case {
        std::string path, bytes, reason;
    };
    const Case kCases[] = {
        {fits, "0123456789", ""},
        {beyond, "", beyond + ": more than 10 bytes, more than a test file holds; nothing done"},
        {dir.path().string(), "", dir.path().string() + ": is a folder, not a file"},
        {odd, "", dir.path().string() + "/a\\x1bb: No such file or directory"},
    };
    for (const Case& c : kCases) {
        const Result<std::string> read = ReadInputFile(c.path, limit);
        ASSERT_EQ(read.ok(), c.reason.empty()) << c.path;
        if (read) EXPECT_EQ(*read, c.bytes);
        else EXPECT_EQ(read.why().text, c.reason);
    }
}

TEST(InputFile, APipeIsReadUpToTheLimitAndNoFurther) {
    const InputLimit limit{4, "a test file"};
    const Result<std::string> read = ReadInputFile("/dev/zero", limit);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.why().text, "/dev/zero: more than 4 bytes, more than a test file holds; nothing done");
}

}  // namespace
}  // namespace tvk::service
