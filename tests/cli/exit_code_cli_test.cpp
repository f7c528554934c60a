// A failure the user went on past still fails the command; a read-only original written over is counted.
#ifdef __linux__

#include "tests/cli/cli_harness.h"

#include <filesystem>

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

constexpr const char* kReplaceHello =
    R"({"TaskKind":"Replace","ReplaceKind":"Text","OldText":"hello","NewText":"bye")";

std::string Task(const std::string& extra = "") { return std::string(kReplaceHello) + extra + "}"; }

class ExitCodeCli : public CliFixture {};

// /proc takes no folder, not even root's: every backup copy fails, whoever runs the test.
TEST_F(ExitCodeCli, AFailedBackupFailsTheCommandWhateverTheAnswer)
{
    struct Case {
        const char* answer;
        const char* out;
    };
    for (const Case& c : {Case{"continue", "Changed\t%a\nChanged\t%b\nProcess done. Modified: 2, Unchanged: 0\n"},
                          Case{"stop", "Failed\t%a\nNew\t%b\nProcess done. Modified: 0, Failed: 1, Stopped by user\n"}}) {
        write("a.txt", "hello\n");
        write("b.txt", "hello\n");
        const CliResult result =
            runCli(Task(Member("BackupFolder", "/proc/")), {"--on-failure", c.answer, path("a.txt"), path("b.txt")});
        EXPECT_EQ(result.exitCode, 1) << c.answer << "\n" << result.err;
        std::string expected = c.out;
        expected.replace(expected.find("%a"), 2, path("a.txt"));
        expected.replace(expected.find("%b"), 2, path("b.txt"));
        EXPECT_EQ(result.out, expected) << c.answer;
        EXPECT_NE(result.err.find("Failed Backup,do you want to stop editing?"), std::string::npos) << result.err;
    }
    EXPECT_EQ(read("a.txt"), "hello\n") << "the stopped run left the file";
}

TEST_F(ExitCodeCli, ReadOnlyOriginalsWrittenOverAreCountedAndOthersAreNot)
{
    write("ro.txt", "hello\n");
    write("rw.txt", "hello\n");
    write("ro-unchanged.txt", "nothing\n");
    fs::permissions(file("ro.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(file("ro-unchanged.txt"), fs::perms::owner_read);
    const CliResult result =
        runCli(Task(R"(,"MakeBackup":false)"), {path("ro.txt"), path("rw.txt"), path("ro-unchanged.txt")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\nProcess done. Modified: 2, Unchanged: 1. Made writable: 1\n"), std::string::npos)
        << result.out;
    EXPECT_NE(fs::status(file("ro.txt")).permissions() & fs::perms::owner_write, fs::perms::none);

    // Results written elsewhere leave the originals as they were: nothing is made writable.
    write("ro.txt", "hello\n");
    fs::permissions(file("ro.txt"), fs::perms::owner_read);
    const CliResult elsewhere =
        runCli(Task(R"(,"OverwriteOriginal":false)" + Member("ResultsFolder", path("out"))), {path("ro.txt")});
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
    EXPECT_NE(elsewhere.out.find("\nProcess done. Modified: 1, Unchanged: 0\n"), std::string::npos) << elsewhere.out;
}

}  // namespace

#endif
