// Paths that give no row (given or found by a scan) are named with the reason, and fail the command.

#include "cli_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using cli_test::CliFixture;
using cli_test::CliResult;

constexpr const char* kCatToDog =
    R"({"TaskKind":"Replace","ReplaceKind":"Word","OldWord1":"cat","NewWord1":"dog","MakeBackup":false})";

// The scratch folder removes a tree past the path limit too.
using ScanProblemsCli = CliFixture;

TEST_F(ScanProblemsCli, AGivenPathThatIsNoFileIsNamedAndNotCounted)
{
    write("a.txt", "cat\n");
    write("folder/b.txt", "cat\n");
    std::vector<std::string> arguments = {path("missing.txt"), path("a.txt"), path("folder")};
    std::string expectedErr = path("missing.txt") + ": no such file\n" + path("folder") + ": a folder, not a file\n";
#ifndef _WIN32
    ASSERT_EQ(mkfifo(file("pipe.txt").c_str(), 0600), 0);
    arguments.push_back(path("pipe.txt"));
    expectedErr += path("pipe.txt") + ": not a regular file\n";
#endif
    for (const bool dryRun : {true, false}) {
        std::vector<std::string> run = arguments;
        if (dryRun)
            run.push_back("--dry-run");
        const CliResult result = runCli(kCatToDog, run);
        EXPECT_EQ(result.exitCode, 1) << "as for a file that could not be read";
        EXPECT_EQ(result.out, "Changed\t" + path("a.txt") + "\nProcess done. Modified: 1, Unchanged: 0\n");
        EXPECT_EQ(result.err, expectedErr);
    }

    const CliResult nothing = runCli(kCatToDog, {path("missing.txt")});
    EXPECT_EQ(nothing.exitCode, 2) << "no row at all is the refusal it always was";
    EXPECT_EQ(nothing.err, path("missing.txt") + ": no such file\n" +
                               "You have not specified any files, click Files button to choose\n");
    EXPECT_EQ(nothing.out, "");
}

#ifndef _WIN32
TEST_F(ScanProblemsCli, AFolderScanPastThePathLimitNamesWhatItCouldNotReach)
{
    // Folders of 200-byte names, made relative to one another until they pass the limit.
    const std::string name(200, 'd');
    write("tree/top.txt", "cat\n");
    int folder = open(file("tree").c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < 24 && folder >= 0; ++level) {
        mkdirat(folder, name.c_str(), 0700);
        const int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(folder);
        folder = next;
        const int page = openat(folder, "p.txt", O_CREAT | O_WRONLY, 0600);
        ASSERT_EQ(::write(page, "cat\n", 4), 4);
        close(page);
    }
    close(folder);

    const CliResult result = runCli(kCatToDog, {"--type-filter", "2", "--folder", path("tree"), "--dry-run"});
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_FALSE(result.err.empty());
    std::size_t start = 0, told = 0;
    while (start < result.err.size()) {
        const std::size_t end = result.err.find('\n', start);
        const std::string line = result.err.substr(start, end - start);
        EXPECT_TRUE(line.ends_with(": the path is too long")) << line.substr(line.size() - 60);
        EXPECT_EQ(line.rfind(path("tree") + "/" + name, 0), 0u);
        ++told;
        start = end + 1;
    }
    const auto rows = static_cast<std::size_t>(std::count(result.out.begin(), result.out.end(), '\n')) - 1;
    EXPECT_GT(rows, 1u);
    EXPECT_NE(result.out.find("Changed\t" + path("tree/top.txt") + "\n"), std::string::npos);
    EXPECT_EQ(result.out.substr(result.out.rfind("Process")),
              "Process done. Modified: " + std::to_string(rows) + ", Unchanged: 0\n")
        << "every row reached is a changed page; " << told << " told";
}
#endif

}  // namespace
