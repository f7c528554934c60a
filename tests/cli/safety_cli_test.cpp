// POSIX behaviour: FIFOs, devices, hard links, setpriv and a shell with timeout.
#ifndef _WIN32

#include "tests/cli/cli_harness.h"
#include "platform/temporary_name.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

constexpr const char* kReplaceHello =
    R"({"TaskKind":"Replace","ReplaceKind":"Text","OldText":"hello","NewText":"bye")";

// Closes the object that the constant leaves open. The constant already holds OldText, so adding
// that key again is how the cases below make a repeated key.
std::string Task(const std::string& extra = "") { return std::string(kReplaceHello) + extra + "}"; }

// Adds to the fixture a way to run any command through the shell under a time limit, and on top of
// that a way to run the program without root's rights, which would get past the file permissions
// under test.
class SafetyCli : public CliFixture {
protected:
    // Runs the command line as the ordinary user nobody; false where the machine cannot.
    bool canDropToNobody() const
    {
        // Only root may change to another user. std::system gives 0 only if the shell ran setpriv
        // and setpriv succeeded, so a machine without it gives false.
        return geteuid() == 0 && std::system("setpriv --version > /dev/null 2>&1") == 0;
    }
    // Writes the task first and then opens both folders to everyone, because the other user has to
    // enter them, read the task and write to the data folder. Only the program runs with fewer
    // rights: the shell that opens the output files is still root.
    CliResult runAsNobody(const std::string& taskJson, const std::vector<std::string>& arguments)
    {
        write("task.json", taskJson);
        fs::permissions(root, fs::perms::all);
        fs::permissions(root / "data", fs::perms::all);
        // Clearing the groups matters as much as changing the ids, since a group kept from root
        // could still grant access.
        std::vector<std::string> all = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", QUENBROOK_CLI,
                                        "--task", path("task.json")};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runCommand(all);
    }
    // Like runRaw, for any command, ended after 20 seconds: a run that waits on its input fails the test.
    CliResult runCommand(const std::vector<std::string>& command) const
    {
        // The change of folder makes relative paths in the arguments start at the test's root, and
        // XDG_DATA_HOME keeps per-user data inside it. Every word is quoted, so a space or a shell
        // character in a path stays part of that path.
        std::string line = "cd " + ShellQuoted(root.string()) + " && XDG_DATA_HOME=" +
                           ShellQuoted((root / "data").string()) + " timeout 20";
        for (const std::string& word : command)
            line += " " + ShellQuoted(word);
        // Standard input is empty, so reading it ends at once. Both output files are overwritten
        // by the next command, which is why they are read back before returning.
        line += " > " + ShellQuoted((root / "stdout.txt").string()) + " 2> " +
                ShellQuoted((root / "stderr.txt").string()) + " < /dev/null";
        const int status = std::system(line.c_str());
        CliResult result;
        // std::system gives a wait status, not an exit code. A shell that was ended by a signal
        // becomes -1, and a run stopped by timeout gives 124; neither equals a code that the tests
        // expect.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadBytes(root / "stdout.txt");
        result.err = ReadBytes(root / "stderr.txt");
        return result;
    }
};

TEST_F(SafetyCli, BadTaskValuesAreUsageErrorsNamingTheKey)
{
    write("a.txt", "hello\r\n");
    struct Case {
        const char* name;
        std::string task;
        const char* message;
    };
    const Case cases[] = {
        {"huge number", Task(R"(,"LineBegin":1e999)"), R"(task key "LineBegin": the number is out of range)"},
        {"huge negative number", Task(R"(,"InsertPosition":-1e400)"),
         R"(task key "InsertPosition": the number is out of range)"},
        {"huge number for a text", Task(R"(,"InsertText":1e999)"), R"(task key "InsertText": the number is out of range)"},
        {"past 32 bits", Task(R"(,"LineCount":4294967297)"), R"(task key "LineCount": expected a whole number)"},
        {"key given twice", Task(R"(,"OldText":"x")"), R"(task key "OldText" is given twice)"},
        // The first fault in the text is told, a repeated key only once the rest has parsed.
        {"key twice, then a huge number", Task(R"(,"OldText":"x","LineBegin":1e999)"),
         R"(task key "LineBegin": the number is out of range)"},
        {"key twice, then broken text", Task(R"(,"OldText":"x",)"), "the task file is not valid JSON"},
        // A key repeated inside a value is the value's fault, named by the task's own key.
        {"key twice inside a value", Task(R"(,"AnchorWord":{"b":1,"b":2})"), R"(task key "AnchorWord": expected a string)"},
        {"huge number inside a value", Task(R"(,"NewText":[{"b":1e999}])"),
         R"(task key "NewText": the number is out of range)"},
        {"NUL in a text", Task(R"(,"AnchorWord":"b\u0000ye")"), R"(task key "AnchorWord": a text may not hold a NUL)"},
        {"NUL in a folder", Task(R"(,"BackupFolder":"/tmp/x\u0000y")"),
         R"(task key "BackupFolder": a text may not hold a NUL)"},
        {"NUL in a choice", Task(R"(,"TextMode":"ReplaceTextMode\u0000")"), R"(task key "TextMode": a text may not)"},
        // A key is named escaped, so that the message is not cut short at its NUL.
        {"NUL in a key, then a huge number", R"({"a\u0000b":1e999})",
         R"(task key "a\u0000b": the number is out of range)"},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli(c.task, {path("a.txt")});
        EXPECT_EQ(result.exitCode, 2) << c.name;
        // Only a part of the message is looked for, so a case may give just its beginning, as the
        // one for TextMode does.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.name;
    }
    EXPECT_EQ(read("a.txt"), "hello\r\n");
}

TEST_F(SafetyCli, TaskAndListAreRegularFilesOrStandardInput)
{
    write("a.txt", "hello\r\n");
    write("task.json", Task());
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(path("two\nlines").c_str(), 0600), 0);
    write("nul-list.txt", path("a.txt") + "\n" + path("a.txt") + std::string(1, '\0') + "x\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--task", path("pipe"), path("a.txt")}, "the task file " + path("pipe") + " is not a regular file"},
        {{"--task", "/dev/zero", path("a.txt")}, "the task file /dev/zero is not a regular file"},
        {{"--task", path("data"), path("a.txt")}, "the task file " + path("data") + " is not a regular file"},
        {{"--task", path("two\nlines"), path("a.txt")}, "the task file " + path("two\\nlines") + " is not a regular file"},
        {{"--task", path("task.json"), "--list", path("pipe")}, "the list file " + path("pipe") + " is not a regular file"},
        {{"--task", "-", "--list", "-"}, "standard input can be read once"},
        {{"--task", path("task.json"), "--list", path("nul-list.txt")},
         "the list file " + path("nul-list.txt") + " holds a path with a NUL character"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> command = {QUENBROOK_CLI};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const CliResult result = runCommand(command);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(read("a.txt"), "hello\r\n");
}

TEST_F(SafetyCli, EverySpellingOfAFileIsOneAbsoluteRow)
{
    write("docs/a.txt", "hello\r\n");
    // The mark at the start must not become part of the first path. It is a literal of its own
    // because the "d" after it would be read as another hex digit. The folder docs/sub is never
    // made, so "sub/.." has to be resolved from the text of the path.
    write("list.txt", "\xEF\xBB\xBF" "docs/a.txt\r\n./docs/a.txt\ndocs/sub/../a.txt\n");
    const CliResult result = runCli(Task(R"(,"MakeBackup":false)"),
                                    {"--list", "list.txt", path("docs/a.txt"), "docs//./a.txt", "--uncheck", "./docs/a.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Five spellings give one row, under its absolute path. A sixth spelling unchecks that same
    // row, so it stays New and counts as the one unchanged file.
    EXPECT_EQ(result.out, "New\t" + path("docs/a.txt") + "\nProcess done. Modified: 0, Unchanged: 1\n");
    EXPECT_EQ(read("docs/a.txt"), "hello\r\n");
}

TEST_F(SafetyCli, HardLinksShareTheEditAndResultsNeverFollowALink)
{
    write("in/a.txt", "hello\r\n");
    fs::create_hard_link(file("in/a.txt"), file("in/second-name.txt"));
    const std::string killed = "in/" + TemporaryName(12345);
    write(killed, "left by a killed run");
    write("in/.qb-backup.tmp", "the user's own");
    ASSERT_EQ(runCli(Task(R"(,"MakeBackup":false)"), {path("in/a.txt")}).exitCode, 0);
    EXPECT_EQ(read("in/second-name.txt"), "bye\r\n");
    EXPECT_FALSE(fs::exists(file(killed))) << "a later run cleans what a killed one left";
    EXPECT_EQ(read("in/.qb-backup.tmp"), "the user's own");

    write("victim.txt", "precious");
    write("b/a.txt", "hello\r\n");
    fs::create_directories(file("out"));
    fs::create_symlink(file("victim.txt"), file("out/a.txt"));
    const CliResult result =
        runCli(Task(R"(,"OverwriteOriginal":false,"SaveToSubfolders":false,"RenameConflict":false,"ResultsFolder":")" +
                    path("out") + "\""),
               {path("b/a.txt")});
    EXPECT_EQ(read("victim.txt"), "precious");
    EXPECT_FALSE(fs::is_symlink(file("out/a.txt")));
    EXPECT_EQ(read("out/a.txt"), "bye\r\n") << result.err;
}

TEST_F(SafetyCli, AsAnOrdinaryUserFailuresAreNamedAndNothingIsHarmed)
{
    if (!canDropToNobody())
        GTEST_SKIP() << "needs root and setpriv to run as an ordinary user";
    write("unreadable.txt", "hello\r\n");
    fs::permissions(file("unreadable.txt"), fs::perms::none);
    write("locked/open.txt", "hello\r\n");
    fs::permissions(file("locked/open.txt"), fs::perms::all);
    fs::permissions(file("locked"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);

    const CliResult result =
        runAsNobody(Task(R"(,"MakeBackup":false)"), {"--on-failure", "continue", path("unreadable.txt"), path("locked/open.txt")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(path("unreadable.txt") + ": cannot be read: Permission denied\n"
                              "Failed Read,do you want to stop editing? No\n"),
              std::string::npos)
        << result.err;
    // A writable file in a folder nobody may write: saved only by replacing it, so it fails, named.
    EXPECT_NE(result.err.find(path("locked/open.txt") + ": cannot make a temporary file in " + path("locked") +
                              ": Permission denied\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "Failed\t" + path("unreadable.txt") + "\nFailed\t" + path("locked/open.txt") +
                              "\nProcess done. Modified: 0, Unchanged: 0, Failed: 2\n");
    EXPECT_EQ(read("locked/open.txt"), "hello\r\n");
}

}  // namespace

#endif
