#include "cli_harness.h"
#include "code_page_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using cli_test::CliFixture;
using cli_test::Member;
namespace fs = std::filesystem;

// The classic save forms: these cases check their exact bytes.
constexpr const char* kReplaceHello =
    R"({"TaskKind":"Replace","ReplaceKind":"Text","OldText":"hello","NewText":"bye","KeepFormat":false)";

// The constant ends without a closing brace, so extra members go in before the brace added here
// and must bring their own leading comma. Task(R"(,"MakeBackup":false)") ends in
// "KeepFormat":false,"MakeBackup":false}.
std::string Task(const std::string& extra = "") { return std::string(kReplaceHello) + extra + "}"; }


class RunCli : public CliFixture {};

TEST_F(RunCli, RefusalsPrintEveryMessageInOrderAndRunNothing)
{
    // The file holds the word the replace tasks look for, so a refused task that ran all the same
    // would show up in the last check of this test.
    write("a.txt", "hello\r\n");
    struct Case {
        const char* name;
        std::string task;
        std::vector<std::string> files;
        std::string expectedErr;
    };
    // The insert case has two faults and expects both messages from one run, so the first fault
    // must not end the checks. In the range case From is a single space, which counts as text, so
    // only To is reported.
    const Case cases[] = {
        {"no files", Task(), {}, "You have not specified any files, click Files button to choose\n"},
        {"no task", "{}", {"a.txt"},
         "You have not specified a task to run, click Replace or Insert button to proceed\n"},
        {"insert at word without word and text", R"({"TaskKind":"Insert"})", {"a.txt"},
         "There is no existing word!\nThere is no new text to insert!\n"},
        {"empty results folder and equal folders", Task(R"(,"OverwriteOriginal":false,"ResultsFolder":"")"),
         {"a.txt"}, "You have not set a valid results folder!\n"},
        {"range without To", R"({"TaskKind":"Replace","ReplaceKind":"Text","TextMode":"ReplaceRangeMode","RangeFrom":" "})",
         {"a.txt"}, "There is nothing in To text box!\n"},
    };
    for (const Case& c : cases) {
        const auto result = runCli(c.task, c.files);
        EXPECT_EQ(result.exitCode, 2) << c.name;
        EXPECT_EQ(result.err, c.expectedErr) << c.name;
        // An empty standard output means that neither a file row nor the summary was printed.
        EXPECT_EQ(result.out, "") << c.name;
    }
    EXPECT_EQ(read("a.txt"), "hello\r\n");
}

TEST_F(RunCli, FolderChecksShowAllThreeMessagesAndCreateOneLevel)
{
    write("a.txt", "hello\r\n");
    const std::string same = path("same");
    // The backup folder is the results folder with two spaces on either side. The refusal below
    // shows that the two are compared without those outer spaces.
    const std::string task = Task(R"(,"OverwriteOriginal":false)" + Member("ResultsFolder", same) +
                                  Member("BackupFolder", "  " + same + "  "));
    const auto refused = runCli(task, {"a.txt"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "Results folder can't be same as backup folder!\n");
    EXPECT_TRUE(fs::is_directory(file("same"))) << "the results folder is created even when a later check refuses";

    // Here the parents "no" and "no/such" are missing too, so making one level is not enough and
    // the folder stays invalid. The comparison with the backup folder still runs after that, which
    // gives two messages.
    const std::string deep = path("no/such/folder");
    const auto invalid =
        runCli(Task(R"(,"OverwriteOriginal":false)" + Member("ResultsFolder", deep) + Member("BackupFolder", deep)),
               {"a.txt"});
    EXPECT_EQ(invalid.err, "You have not set a valid results folder!\nResults folder can't be same as backup folder!\n");
}

TEST_F(RunCli, RunPrintsEveryRowAndTheSummary)
{
    write("a.txt", "hello\r\n");
    write("b.txt", "nothing\r\n");
    write("c.txt", "hello again\r\n");
    const auto result = runCli(Task(R"(,"OverwriteOriginal":false)" + Member("ResultsFolder", path("out"))),
                               {path("a.txt"), path("b.txt"), path("missing.txt"), path("c.txt"), "--uncheck",
                                path("c.txt")});
    EXPECT_EQ(result.exitCode, 1) << "a path that is no file fails the command";
    EXPECT_EQ(result.out, "Changed\t" + path("a.txt") + "\nUnchange\t" + path("b.txt") + "\nNew\t" + path("c.txt") +
                              "\nProcess done. Modified: 1, Unchanged: 2\n")
        << "the missing file is no row, and the summary does not count it";
    EXPECT_EQ(result.err, path("missing.txt") + ": no such file\n");
    const std::string parent = fs::path(root).filename().string();
    EXPECT_EQ(read("out/" + parent + "/a.txt"), "bye\r\n");
    EXPECT_EQ(read("c.txt"), "hello again\r\n");
}

TEST_F(RunCli, ResultsGetConflictFreeNamesRunAfterRun)
{
    write("site/a.html", "hello\r\n");
    write("site/README", "hello\r\n");
    const std::string task = Task(R"(,"OverwriteOriginal":false)" + Member("ResultsFolder", path("out")));
    // The originals are not overwritten, so "hello" is there again on each pass and each run has a
    // result to save. The assertion stops the test at once, since the numbered names below need
    // all three runs.
    for (int run = 0; run < 3; ++run)
        ASSERT_EQ(runCli(task, {path("site/a.html"), path("site/README")}).exitCode, 0);
    // The number goes before the extension: a.html, a(2).html, a(3).html. A name without an
    // extension gets it in front, as in (2)README.
    for (const char* name : {"a.html", "a(2).html", "a(3).html", "README", "(2)README", "(3)README"})
        EXPECT_EQ(read(std::string("out/site/") + name), "bye\r\n") << name;
}

TEST_F(RunCli, BackupsAccumulateInTheDatedFolderAndEachRunGetsItsOwn)
{
    // All three source folders are called "site", so their backups compete for one subfolder and
    // one file name. The folder written into each text shows later which original a backup came
    // from.
    for (const char* folder : {"x/site", "y/site", "z/site"})
        write(std::string(folder) + "/index.html", std::string(folder) + " hello\r\n");
    const std::string task = Task(Member("BackupFolder", path("backups")));
    const std::vector<std::string> files = {path("x/site/index.html"), path("y/site/index.html"),
                                            path("z/site/index.html")};
    ASSERT_EQ(runCli(task, files).exitCode, 0);
    // The first run has turned every "hello" into "bye", so the first task would find nothing now.
    // Replacing "bye" by itself still counts as a change, and so it makes a second set of backups
    // without altering the text.
    const std::string byeToBye =
        R"({"TaskKind":"Replace","ReplaceKind":"Text","OldText":"bye","NewText":"bye")" + Member("BackupFolder", path("backups")) + "}";
    ASSERT_EQ(runCli(byeToBye, files).exitCode, 0);

    // The folder names depend on the day, so they are read from disk. Directory iteration has no
    // fixed order, hence the sort: a name comes before the same name with "(2)" added.
    std::vector<std::string> stamps;
    for (const auto& entry : fs::directory_iterator(file("backups")))
        stamps.push_back(entry.path().filename().string());
    std::sort(stamps.begin(), stamps.end());
    // This has to be an assertion, because the next lines index both elements.
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(stamps[1], stamps[0] + "(2)") << "a second run on the same day gets its own folder";
    const std::string first = "backups/" + stamps[0] + "/site/";
    EXPECT_EQ(read(first + "index.html"), "x/site hello\r\n");
    EXPECT_EQ(read(first + "index(2).html"), "y/site hello\r\n");
    // A backup's number is added to the last name tried, not to the original one. The third file
    // finds index.html and index(2).html taken and becomes index(2)(3).html, unlike the results,
    // which count a(2), a(3).
    EXPECT_EQ(read(first + "index(2)(3).html"), "z/site hello\r\n");
    // The second run's backup holds what the first run left behind, so it reads "bye" where the
    // first backup reads "hello".
    EXPECT_EQ(read("backups/" + stamps[1] + "/site/index.html"), "x/site bye\r\n");
    EXPECT_EQ(read("x/site/index.html"), "x/site bye\r\n");
}

TEST_F(RunCli, EncodingsAndLineBreaks)
{
    // One expected text below depends on the system's code page, so the test is skipped where that
    // is not known.
    if (!code_page_text::Known())
        GTEST_SKIP() << code_page_text::UnknownReason();
    struct Case {
        const char* name;
        std::string before;
        bool unicode;
        std::string after;
    };
    // The length must be given, because the text holds zero bytes and a plain literal would end at
    // the first one. Two bytes of mark and eight characters of two bytes each make 18.
    const std::string be = std::string("\xFE\xFF\0h\0e\0l\0l\0o\0\r\0\n\0x", 18);
    // A Unicode save writes UTF-16LE with its mark and ends the last line: "hello" gives 2 + 3 * 2
    // + 2 * 2 = 12 bytes. A plain save drops the mark and adds no final break, so "x" stays last.
    // The mark is a literal of its own because a hex escape takes in every hex digit after it, and
    // the "b" of "bye" is one. Bytes that are not valid UTF-8 must come through unaltered around
    // the replaced word.
    const Case cases[] = {
        {"UTF-16BE to UTF-16LE", be, true, std::string("\xFF\xFE" "b\0y\0e\0\r\0\n\0x\0\r\0\n\0", 18)},
        {"UTF-16BE to plain", be, false, "bye\r\nx"},
        {"UTF-8 mark dropped in plain", "\xEF\xBB\xBFhello \xC3\xA9\n", false,
         code_page_text::Bytes("bye \xC3\xA9\r\n", "bye \xE9\r\n")},
        {"mixed breaks become CR LF", "hello\ra\nb\r\nc", false, "bye\r\na\r\nb\r\nc"},
        {"invalid UTF-8 kept byte for byte", "hello \xFF\xFE\x80\r\n\xC3(\xED\xA0\x80\r\n", false,
         "bye \xFF\xFE\x80\r\n\xC3(\xED\xA0\x80\r\n"},
        {"unicode save adds the final break", "hello", true, std::string("\xFF\xFE" "b\0y\0e\0\r\0\n\0", 12)},
    };
    for (const Case& c : cases) {
        // Each case writes the same file anew, so no case sees the encoding or the line breaks of
        // the one before.
        write("doc.txt", c.before);
        const auto result = runCli(Task(std::string(R"(,"MakeBackup":false,"SaveUnicode":)") +
                                        (c.unicode ? "true" : "false")),
                                   {path("doc.txt")});
        EXPECT_EQ(result.exitCode, 0) << c.name << result.err;
        EXPECT_EQ(read("doc.txt"), c.after) << c.name;
    }
}

TEST_F(RunCli, ReadOnlyOriginalIsOverwrittenAndLeftWritable)
{
    write("ro.txt", "hello\r\n");
    // Setting permissions without an option replaces the whole mode, so the file starts out
    // readable by owner and group and writable by nobody.
    fs::permissions(file("ro.txt"), fs::perms::owner_read | fs::perms::group_read);
    const auto result = runCli(Task(R"(,"MakeBackup":false)"), {path("ro.txt")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(read("ro.txt"), "bye\r\n");
    // The save has to add the owner's write permission and keep the group's read permission.
    // Checking single bits leaves room for others that differ between systems.
    EXPECT_NE(fs::status(file("ro.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(fs::status(file("ro.txt")).permissions() & fs::perms::group_read, fs::perms::none);
}

TEST_F(RunCli, SaveThroughALinkKeepsTheLink)
{
    write("real.txt", "hello\r\n");
    // Taking the error as a value lets the test skip where links are not allowed, as can happen on
    // Windows, instead of failing with an exception.
    std::error_code linkError;
    fs::create_symlink(file("real.txt"), file("link.txt"), linkError);
    if (linkError)
        GTEST_SKIP() << "this system cannot create a symbolic link: " << linkError.message();
    ASSERT_EQ(runCli(Task(R"(,"MakeBackup":false)"), {path("link.txt")}).exitCode, 0);
    // A save that put a new file in place of the given path would turn the link into a regular
    // file and leave real.txt with its old text. The two checks together rule that out.
    EXPECT_TRUE(fs::is_symlink(file("link.txt")));
    EXPECT_EQ(read("real.txt"), "bye\r\n");
}

TEST_F(RunCli, FailedSaveAsksAndTheAnswerDecides)
{
    // A regular file where the results subfolder should be makes every save fail, even as root.
    write("in/a.txt", "hello\r\n");
    write("in/b.txt", "hello\r\n");
    write("out/in", "not a folder");
    const std::string task = Task(R"(,"OverwriteOriginal":false)" + Member("ResultsFolder", path("out")));
    const std::vector<std::string> files = {path("in/a.txt"), path("in/b.txt")};

    const auto stopped = runCli(task, files);
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.out, "Failed\t" + path("in/a.txt") + "\nNew\t" + path("in/b.txt") +
                               "\nProcess done. Modified: 0, Failed: 1, Stopped by user\n");
    EXPECT_NE(stopped.err.find(path("out/in/a.txt") + ": "), std::string::npos) << stopped.err;
    EXPECT_NE(stopped.err.find("Failed Save Result,do you want to stop editing? Yes\n"), std::string::npos);

    std::vector<std::string> goOn = files;
    goOn.insert(goOn.begin(), {"--on-failure", "continue"});
    const auto continued = runCli(task, goOn);
    EXPECT_EQ(continued.exitCode, 1);
    EXPECT_EQ(continued.out, "Failed\t" + path("in/a.txt") + "\nFailed\t" + path("in/b.txt") +
                                 "\nProcess done. Modified: 0, Unchanged: 0, Failed: 2\n");
    EXPECT_EQ(std::count(continued.err.begin(), continued.err.end(), '\n'), 4) << continued.err;
    EXPECT_EQ(read("in/a.txt"), "hello\r\n");
}

TEST_F(RunCli, BackupFolderThatIsAFileIsRefused)
{
    write("a.txt", "hello\r\n");
    write("backups", "a file where the backup folder should be");
    // The path exists but is no folder. That is found before the run starts, so the exit code is 2
    // and not the 1 of a failed save.
    const auto refused = runCli(Task(Member("BackupFolder", path("backups"))), {path("a.txt")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "You have not set a valid backup folder!\n");
    EXPECT_EQ(read("a.txt"), "hello\r\n");
}

TEST_F(RunCli, PreviewWritesBesideTheFileAndNeverTouchesIt)
{
    write("a.txt", "hello\r\n");
    write("b.txt", "nothing\r\n");
    // The preview's name is the full file name with "-Preview1.txt" added. The second file has no
    // match and gets no line here.
    const auto first = runCli(Task(), {"--preview", path("a.txt"), path("b.txt")});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, path("a.txt") + "-Preview1.txt\n");
    EXPECT_EQ(read("a.txt-Preview1.txt"), "bye\r\n");
    EXPECT_EQ(read("a.txt"), "hello\r\n");

    // The first preview is still on disk, so the next one takes the number 2 instead of
    // overwriting it.
    const auto second = runCli(Task(), {"--preview", path("a.txt"), path("b.txt")});
    EXPECT_EQ(second.out, path("a.txt") + "-Preview2.txt\n");

    // Selecting a file limits the preview to it, and then a file without a match is answered with
    // a message.
    const auto selected = runCli(Task(), {"--preview", path("a.txt"), path("b.txt"), "--select", path("b.txt")});
    EXPECT_EQ(selected.out, "No change for: " + path("b.txt") + "\n");

    // With its only file unchecked the preview has nothing to do. That is no error: the exit code
    // is 0 and both streams stay empty.
    const auto none = runCli(Task(), {"--preview", path("a.txt"), "--uncheck", path("a.txt")});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out + none.err, "");
}

TEST_F(RunCli, UsageErrorsNameTheKeyAndRunNothing)
{
    write("a.txt", "hello\r\n");
    struct Case {
        const char* name;
        std::string task;
        const char* mentions;
    };
    // Each bad value is joined to a task that is otherwise good, except for the broken JSON.
    // "Oldtext" differs from the real key by one letter's case, so keys are matched exactly.
    // 4294967297 is 2^32 + 1 and would become a harmless 1 if it were cut to 32 bits. 1e400 is
    // valid JSON but larger than a double can hold. The two clean-ups are refused only as a pair.
    const Case cases[] = {
        {"unknown key", Task(R"(,"Oldtext":"x")"), "Oldtext"},
        {"wrong type", Task(R"(,"SaveUnicode":1)"), "SaveUnicode"},
        {"number out of range", Task(R"(,"LineBegin":32001)"), "LineBegin"},
        {"number with a fraction", Task(R"(,"LineCount":2.5)"), "LineCount"},
        {"null number", Task(R"(,"InsertPosition":null)"), "InsertPosition"},
        {"choice out of range", Task(R"(,"InsertFrom":4)"), "InsertFrom"},
        {"unknown mode", Task(R"(,"TextMode":"Range")"), "TextMode"},
        {"line break in a one-line text", Task(R"(,"RangeFrom":"a\nb")"), "RangeFrom"},
        {"both clean-ups", Task(R"(,"RemoveEmptyLines":true,"SqueezeEmptyLines":true)"), "SqueezeEmptyLines"},
        {"not JSON", "{", "JSON"},
        {"number beyond 32 bits", Task(R"(,"LineBegin":4294967297)"), "LineBegin"},
        {"number beyond a double", Task(R"(,"LineBegin":1e400)"), "LineBegin"},
    };
    for (const Case& c : cases) {
        const auto result = runCli(c.task, {path("a.txt")});
        EXPECT_EQ(result.exitCode, 2) << c.name;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.name;
    }
    // Unchecking a path that is not on the list is an error, not a request to ignore, and so is a
    // list file that does not exist.
    EXPECT_EQ(runCli(Task(), {"--uncheck", path("nope")}).exitCode, 2);
    EXPECT_EQ(runCli(Task(), {"--list", path("nope")}).exitCode, 2);
    // runRaw passes no task of its own, which lets these lines test the bare arguments.
    EXPECT_EQ(runRaw({"--bogus"}).exitCode, 2);
    EXPECT_EQ(runRaw({path("a.txt")}).exitCode, 2) << "a run needs --task";
    EXPECT_EQ(read("a.txt"), "hello\r\n");
    const auto help = runRaw({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--task"), std::string::npos);
}

TEST_F(RunCli, ListFileAndFolderScanBuildTheListInArgumentOrder)
{
    write("site/b.html", "hello\r\n");
    write("site/sub/c.htm", "hello\r\n");
    write("site/d.txt", "hello\r\n");
    write("a.txt", "hello\r\n");
    // The list mixes both kinds of line break and has an empty line, which must not become a row.
    write("list.txt", path("a.txt") + "\r\n\r\n" + path("site/d.txt") + "\n");
    const auto result = runCli(Task(R"(,"MakeBackup":false)"), {"--list", path("list.txt"), "--folder", path("site")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The list comes before the folder among the arguments, so its first path is the first row.
    // The rows from the folder are only searched for, which leaves their order open.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "Changed\t" + path("a.txt"));
    EXPECT_NE(result.out.find("Changed\t" + path("site/b.html") + "\n"), std::string::npos);
    EXPECT_NE(result.out.find("Changed\t" + path("site/sub/c.htm") + "\n"), std::string::npos);
    // The four are a.txt and site/d.txt from the list, and b.html and sub/c.htm from the folder
    // scan, which goes into subfolders.
    EXPECT_NE(result.out.find("Process done. Modified: 4, Unchanged: 0"), std::string::npos) << result.out;

    const auto noFolder = runCli(Task(), {"--folder", path("nowhere")});
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_EQ(noFolder.err, "You have not specified a valid folder, click Folder button to choose\n");
    // Once the spaces, the star and the dot are taken away, no extension is left, so this counts
    // as giving none.
    const auto noExtension = runCli(Task(), {"--type-filter", "4", "--extensions", " *. ", "--folder", path("site")});
    EXPECT_EQ(noExtension.exitCode, 2);
    EXPECT_EQ(noExtension.err, "No extension is inputted\n");
}

}  // namespace
