// Dry runs, diffs applied by GNU patch, reports and undo, end to end.
#ifndef _WIN32

#include "tests/cli/cli_harness.h"

#include <map>

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

// The closing brace is left off so that task() can add more members.
constexpr const char* kCatToDog = R"({"TaskKind":"Replace","ReplaceKind":"Word","OldWord1":"cat","NewWord1":"dog")";

// Runs one task, cat to dog, over real folders and compares whole trees before and after.
// generateTree() makes the input, snapshot() records it, and restore() puts it back between two
// runs that must start alike.
class ReviewCli : public CliFixture {
protected:
    // The extra members must begin with a comma, as they follow straight after the backup folder.
    std::string task(const std::string& extra = "") const
    {
        return std::string(kCatToDog) + Member("BackupFolder", path("backups")) + extra + "}";
    }
    // Holds one record for each run that wrote something; undoing "last" relies on it.
    fs::path runsFolder() const { return root / "data" / "Tolvarin" / "Quenbrook" / "Runs"; }

    // Files in several folders, line breaks and encodings; about half hold the word.
    std::vector<std::string> generateTree(unsigned seed, int count)
    {
        // The same seed gives the same tree everywhere, as the standard fixes this generator's
        // numbers. They are cut down with % because the library's distributions may differ between
        // systems. Adding or moving a draw changes each file after it.
        std::mt19937 random(seed);
        const std::vector<std::string> breaks = {"\n", "\r\n", "\r"};
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            std::string text;
            const std::string& lineBreak = breaks[random() % breaks.size()];
            // Gives 0 to 39 lines, so a file may also be empty.
            for (int line = random() % 40; line > 0; --line)
                text += (random() % 9 == 0 ? "the cat sat" : "line " + std::to_string(line)) + lineBreak;
            // No break follows, so some files end in the middle of a line.
            if (random() % 2)
                text += "cat at the end";
            // Files 0, 4, 8 and so on become UTF-16LE. A zero byte after each character is enough
            // because the text is ASCII.
            if (i % 4 == 0) {
                std::string wide = "\xFF\xFE";
                for (const char c : text)
                    wide += std::string{c, '\0'};
                text = wide;
            }
            // The space in the name makes the diff quote it.
            const std::string relative = "tree/sub" + std::to_string(i % 3) + "/file " + std::to_string(i) + ".txt";
            write(relative, text);
            paths.push_back(path(relative));
        }
        return paths;
    }
    // Maps each file's full path to its bytes, so comparing two snapshots also notices files that
    // were added or removed.
    std::map<std::string, std::string> snapshot(const std::string& relative) const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(file(relative)))
            if (entry.is_regular_file())
                files[entry.path().string()] = ReadBytes(entry.path());
        return files;
    }
    // Writes the recorded bytes back but deletes nothing that came later.
    void restore(const std::map<std::string, std::string>& files) const
    {
        for (const auto& [name, bytes] : files)
            WriteBytes(name, bytes);
    }
    static bool HavePatch() { return std::system("patch --version > /dev/null 2>&1") == 0; }
    // The diff names files by absolute path, so patch works from / and strips nothing. The diff
    // itself is stored outside tree, where no snapshot sees it. Returns 0 if it applied.
    int applyPatch(const std::string& diff)
    {
        write("change.diff", diff);
        return std::system(("patch -s -p0 -d / < " + ShellQuoted(path("change.diff"))).c_str());
    }
};

TEST_F(ReviewCli, DryRunPrintsTheRunsStatusesAndWritesNothing)
{
    const std::vector<std::string> paths = generateTree(3, 12);
    std::vector<std::string> arguments = paths;
    // Goes last so that pop_back() below turns the same arguments into the real run.
    arguments.push_back("--dry-run");
    const auto start = snapshot("tree");
    const CliResult dry = runCli(task(), arguments);
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(snapshot("tree"), start);
    // A dry run leaves neither backups nor a record that could be undone.
    EXPECT_FALSE(fs::exists(file("backups")));
    EXPECT_FALSE(fs::exists(runsFolder()));

    arguments.pop_back();
    const CliResult run = runCli(task(), arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dry.out, run.out);
    // Together with the last check this proves that the tree had something to change; otherwise
    // equal outputs would say little.
    EXPECT_NE(run.out.find("Changed\t"), std::string::npos);
    EXPECT_NE(snapshot("tree"), start);
}

TEST_F(ReviewCli, TheDiffAppliedByPatchGivesTheRunsResults)
{
    if (!HavePatch())
        GTEST_SKIP() << "no patch program";
    for (const unsigned seed : {11u, 12u}) {
        // Clears the files of the seed before, which the new tree need not overwrite.
        fs::remove_all(file("tree"));
        const std::vector<std::string> paths = generateTree(seed, 16);
        const auto start = snapshot("tree");
        std::vector<std::string> arguments = paths;
        arguments.push_back("--diff");
        // Again last: removing it leaves --diff in place for the real run.
        arguments.push_back("--dry-run");
        const CliResult dry = runCli(task(), arguments);
        ASSERT_EQ(dry.exitCode, 0) << dry.err;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the output begins with the header.
        EXPECT_EQ(dry.out.rfind("--- \"" + root.string(), 0), 0u) << "standard output holds the diff alone; names with spaces are quoted";
        EXPECT_NE(dry.err.find("Process done. Modified: "), std::string::npos) << "statuses go to standard error";
        EXPECT_EQ(snapshot("tree"), start);

        ASSERT_EQ(applyPatch(dry.out), 0);
        const auto patched = snapshot("tree");
        // The real run has to start from the same bytes that patch started from.
        restore(start);
        arguments.pop_back();
        const CliResult run = runCli(task(), arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(snapshot("tree"), patched) << "seed " << seed;
        EXPECT_EQ(run.out, dry.out) << "the run's diff is the dry run's";
        EXPECT_EQ(run.err, dry.err);
    }
}

// Files of more lines than a diff looks at together, and diffs too big to stay in memory
// until their row's turn: what patch makes of the dry run's diff is what the run writes.
TEST_F(ReviewCli, DiffsOfFilesBeyondOneWindowApplyExactly)
{
    if (!HavePatch())
        GTEST_SKIP() << "no patch program";
    std::string sparse, dense, wide = "\xFF\xFE";
    for (int line = 0; line < 30000; ++line) {
        sparse += (line % 37 == 0 ? "the cat " : "plain ") + std::to_string(line) + (line % 2 ? "\r\n" : "\n");
        dense += "a cat among other words " + std::to_string(line) + (line % 500 == 0 ? "\n\n" : "\n");
    }
    for (const char c : sparse.substr(0, 200000))
        wide += std::string{c, '\0'};
    write("tree/sparse.txt", sparse + "cat without a break");
    write("tree/dense.txt", dense);  // a diff of more than a megabyte
    write("tree/wide.txt", wide);
    const std::vector<std::string> arguments = {path("tree/sparse.txt"), path("tree/dense.txt"), path("tree/wide.txt"),
                                                "--diff", "--dry-run"};
    const auto start = snapshot("tree");
    const CliResult dry = runCli(task(), arguments);
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_GT(dry.out.size(), std::size_t(1) << 20);
    ASSERT_EQ(applyPatch(dry.out), 0);
    const auto patched = snapshot("tree");
    restore(start);
    const CliResult run = runCli(task(), {arguments.begin(), arguments.end() - 1});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(snapshot("tree"), patched);
    EXPECT_EQ(run.out, dry.out);
}

TEST_F(ReviewCli, TheReportHasEveryRowInListOrder)
{
    write("tree/a.txt", "a cat\nand a cat\n\nmore\nmore\nmore\nmore\nlast cat\n");
    write("tree/b.txt", "nothing here\n");
    write("tree/c.bin", std::string("cat\0\n", 5));
    write("tree/unchecked.txt", "cat\n");
    write("tree/bad\xFF.txt", "cat\n");
    const CliResult result = runCli(task(), {path("tree/a.txt"), path("tree/b.txt"), path("tree/c.bin"),
                                             path("tree/unchecked.txt"), path("tree/bad\xFF.txt"),
                                             "--uncheck", path("tree/unchecked.txt"), "--report", path("report.json")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json report = nlohmann::json::parse(read("report.json"));
    EXPECT_EQ(report["task"]["OldWord1"], "cat");
    EXPECT_EQ(report["dryRun"], false);
    EXPECT_LE(report["started"].get<std::string>(), report["finished"].get<std::string>());
    EXPECT_EQ(report["summary"]["modified"], 2);
    EXPECT_EQ(report["summary"]["unchanged"], 2) << "the skipped row is counted apart";
    EXPECT_EQ(report["summary"]["skipped"], 1);
    const nlohmann::json& rows = report["rows"];
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0]["path"], path("tree/a.txt"));
    EXPECT_EQ(rows[0]["status"], "Changed");
    EXPECT_EQ(rows[0]["edits"], 2) << "two separate stretches changed";
    const std::string backup = rows[0]["backup"].get<std::string>();
    EXPECT_EQ(ReadBytes(PathOf(backup)), "a cat\nand a cat\n\nmore\nmore\nmore\nmore\nlast cat\n");
    EXPECT_EQ(rows[1]["status"], "Unchange");
    EXPECT_FALSE(rows[1].contains("edits"));
    EXPECT_EQ(rows[2]["status"], "Skipped");
    EXPECT_EQ(rows[2]["reason"], "binary file");
    EXPECT_EQ(rows[3]["status"], "New");
    EXPECT_EQ(rows[3]["checked"], false);
    std::string hex;
    for (const unsigned char byte : path("tree/bad\xFF.txt")) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    EXPECT_EQ(rows[4]["path"], nlohmann::json({{"hex", hex}}));
    EXPECT_EQ(rows[4]["status"], "Changed");

    // A dry run's report says so and names no backup.
    const CliResult dry =
        runCli(task(), {path("tree/unchecked.txt"), "--dry-run", "--report", path("dry.json")});
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    const nlohmann::json dryReport = nlohmann::json::parse(read("dry.json"));
    EXPECT_EQ(dryReport["dryRun"], true);
    EXPECT_EQ(dryReport["rows"][0]["status"], "Changed");
    EXPECT_FALSE(dryReport["rows"][0].contains("backup"));
    EXPECT_EQ(read("tree/unchecked.txt"), "cat\n");
}

TEST_F(ReviewCli, RunThenUndoLastGivesTheStartBack)
{
    const std::vector<std::string> paths = generateTree(5, 10);
    const auto start = snapshot("tree");
    const CliResult run = runCli(task(), paths);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string expected;
    std::size_t changed = 0;
    // Builds the undo's expected rows from the rows that the run itself printed, in the order of
    // the list. Inside the loop path is the string and hides the fixture's function of that name.
    for (const std::string& path : paths)
        if (run.out.find("Changed\t" + path + "\n") != std::string::npos) {
            expected += "Restored\t" + path + "\n";
            ++changed;
        }
    // Without a changed file the undo would have nothing to prove.
    ASSERT_GT(changed, 0u);

    const CliResult undo = runRaw({"--undo", "last"});
    EXPECT_EQ(undo.exitCode, 0) << undo.err;
    EXPECT_EQ(undo.out, expected + "Undo done. Restored: " + std::to_string(changed) + ", Removed: 0, Kept: 0\n");
    EXPECT_EQ(snapshot("tree"), start);

    // A record can be used once: the second try is refused with exit code 1 and prints no rows.
    const CliResult again = runRaw({"--undo", "last"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "This run has already been undone; nothing was changed.\n");
}

TEST_F(ReviewCli, UndoKeepsFilesEditedSinceAndRemovesResults)
{
    write("tree/a.txt", "a cat\n");
    write("tree/b.txt", "b cat\n");
    ASSERT_EQ(runCli(task(), {path("tree/a.txt"), path("tree/b.txt")}).exitCode, 0);
    // The bytes no longer match what the run wrote, so undoing must not throw this edit away.
    write("tree/b.txt", "edited since\n");
    const std::vector<fs::path> records{fs::directory_iterator(runsFolder()), fs::directory_iterator()};
    ASSERT_EQ(records.size(), 1u);

    // Names the record by its path instead of "last".
    const CliResult undo = runRaw({"--undo", ProgramString(records[0])});
    // The undo goes on past the kept file and restores the other, but one kept file is enough for
    // exit code 1.
    EXPECT_EQ(undo.exitCode, 1);
    EXPECT_EQ(undo.out, "Restored\t" + path("tree/a.txt") + "\nKept\t" + path("tree/b.txt") +
                            "\nUndo done. Restored: 1, Removed: 0, Kept: 1\n");
    EXPECT_EQ(undo.err, path("tree/b.txt") + ": it was changed after the run\n");
    EXPECT_EQ(read("tree/a.txt"), "a cat\n");
    EXPECT_EQ(read("tree/b.txt"), "edited since\n");

    // a.txt holds "a cat" again after the undo, so this run has something to change. It writes a
    // new file and leaves the original alone.
    const CliResult results =
        runCli(task(Member("ResultsFolder", path("out")) + R"(,"OverwriteOriginal":false)"), {path("tree/a.txt")});
    ASSERT_EQ(results.exitCode, 0) << results.err;
    const std::string result = path("out/tree/a.txt");
    ASSERT_EQ(ReadBytes(PathOf(result)), "a dog\n");
    // "last" now means the results run. Undoing it deletes the file it made, as there is no
    // earlier content to restore.
    const CliResult removed = runRaw({"--undo", "last"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(removed.out, "Removed\t" + result + "\nUndo done. Restored: 0, Removed: 1, Kept: 0\n");
    EXPECT_FALSE(fs::exists(PathOf(result)));
    EXPECT_EQ(read("tree/a.txt"), "a cat\n");
}

TEST_F(ReviewCli, UndoRefusalsAreSaidPlainly)
{
    // Has to come first, while the fixture's folder holds no run record.
    const CliResult none = runRaw({"--undo", "last"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "There is no run record to undo.\n");

    write("tree/a.txt", "a cat\n");
    // The run is recorded even without backups, so the refusal can name the real reason.
    ASSERT_EQ(runCli(task(R"(,"MakeBackup":false)"), {path("tree/a.txt")}).exitCode, 0);
    const CliResult noBackups = runRaw({"--undo", "last"});
    EXPECT_EQ(noBackups.exitCode, 1);
    EXPECT_EQ(noBackups.err, "This run wrote over the original files without backups, so it cannot be undone.\n");
    // The refused undo leaves the run's result in place.
    EXPECT_EQ(read("tree/a.txt"), "a dog\n");

    const CliResult unreadable = runRaw({"--undo", path("nothing.json")});
    EXPECT_EQ(unreadable.exitCode, 1);
    // Only the beginning is compared, as the rest gives the cause.
    EXPECT_EQ(unreadable.err.rfind("The run record cannot be read: ", 0), 0u) << unreadable.err;

    // Exit code 2 marks a wrong command line, unlike the 1 of an undo that was understood but
    // refused. Each row adds one thing that --undo does not take: a task, a file or a run option.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--undo", "last", "--task", path("task.json")},
          std::vector<std::string>{"--undo", "last", path("tree/a.txt")},
          std::vector<std::string>{"--undo", "last", "--dry-run"}}) {
        const CliResult result = runRaw(wrong);
        EXPECT_EQ(result.exitCode, 2) << wrong.back();
        EXPECT_NE(result.err.find("--undo takes no task, files or run options"), std::string::npos);
    }
}

}  // namespace

#endif
