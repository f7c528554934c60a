#include "platform/sha256.h"
#include "run/run_driver.h"
#include "records/run_record.h"
#include "records/run_undo.h"
#include "tests/fakes/recording_sink.h"
#include "tests/run/review_fixture.h"
#include "tests/records/undo_fixture.h"

#include <gtest/gtest.h>


namespace {

using namespace review_test;

class RunUndoTest : public UndoFixture {
protected:
    static fs::perms ModeOf(const std::string& path) { return fs::status(path).permissions(); }
};

TEST_F(RunUndoTest, RunThenUndoGivesTheStartBackOnGeneratedTrees)
{
    for (const unsigned seed : {7u, 8u, 9u}) {
        fs::remove_all(root / "tree");
        const std::vector<std::string> paths = generateTree(seed, 30);
        fs::permissions(paths[1], fs::perms::owner_read | fs::perms::group_read);  // read-only
#ifndef _WIN32
        fs::permissions(paths[2], fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
#endif
        const auto start = snapshot(root / "tree");
        std::vector<fs::perms> modes;
        for (const std::string& path : paths)
            modes.push_back(ModeOf(path));

        const std::string record = runRecorded(paths, seed % 2 ? 3 : 1);
        ASSERT_FALSE(record.empty());
        ASSERT_NE(snapshot(root / "tree"), start);

        const UndoPlan undone = UndoRun(files, record);
        ASSERT_EQ(undone.kind, UndoPlan::Kind::Ready);
        EXPECT_FALSE(UndoKeptAny(undone.items)) << ::testing::PrintToString(Lines(undone.items));
        for (const UndoItem& item : undone.items)
            EXPECT_EQ(item.action, UndoAction::Restored) << item.path;
        EXPECT_EQ(snapshot(root / "tree"), start) << "seed " << seed;
        for (std::size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(ModeOf(paths[i]), modes[i]) << paths[i];

        const UndoPlan again = UndoRun(files, record);
        EXPECT_EQ(again.kind, UndoPlan::Kind::AlreadyUndone);
        EXPECT_EQ(UndoRefusalText(again), "This run has already been undone; nothing was changed.");
        EXPECT_EQ(snapshot(root / "tree"), start);
        fs::permissions(paths[1], fs::perms::owner_write, fs::perm_options::add);  // so that it can be removed
    }
}

TEST_F(RunUndoTest, FilesChangedAfterTheRunAreKeptAndNamed)
{
    const std::string a = write("tree/a.txt", "a cat\n"), b = write("tree/b.txt", "b cat\n"),
                      c = write("tree/c.txt", "c cat\n");
    const std::string record = runRecorded({a, b, c});
    write("tree/b.txt", "b dog, then edited by hand\n");
    fs::remove(c);

    const UndoPlan plan = PlanUndo(files, record);
    const std::vector<std::string> expected = {"Restored " + a, "Kept " + b + ": it was changed after the run",
                                               "Kept " + c + ": it no longer exists"};
    EXPECT_EQ(Lines(plan.items), expected);
    EXPECT_EQ(read(a), "a dog\n") << "a plan changes nothing";

    const UndoPlan done = UndoRun(files, record);
    EXPECT_EQ(Lines(done.items), expected);
    EXPECT_TRUE(UndoKeptAny(done.items));
    EXPECT_EQ(UndoSummaryText(done.items), "Undo done. Restored: 1, Removed: 0, Kept: 2");
    EXPECT_EQ(read(a), "a cat\n");
    EXPECT_EQ(read(b), "b dog, then edited by hand\n");
    EXPECT_FALSE(fs::exists(c));
}

TEST_F(RunUndoTest, AResultsFolderRunRemovesOnlyUnchangedResultsItMade)
{
    const std::string a = write("tree/a.txt", "a cat\n"), b = write("tree/b.txt", "b cat\n"),
                      c = write("tree/c.txt", "c cat\n");
    task.save.OverwriteOriginal = false;
    task.save.ResultsFolder = (root / "results").string();
    task.save.RenameConflict = false;
    write("results/tree/c.txt", "a result from an earlier run\n");
    const std::string record = runRecorded({a, b, c});
    const std::string resultA = (root / "results" / "tree" / "a.txt").string(),
                      resultB = (root / "results" / "tree" / "b.txt").string(),
                      resultC = (root / "results" / "tree" / "c.txt").string();
    ASSERT_EQ(read(resultA), "a dog\n");
    write("results/tree/b.txt", "edited result\n");

    const UndoPlan done = UndoRun(files, record);
    const std::vector<std::string> expected = {
        "Removed " + resultA, "Kept " + resultB + ": it was changed after the run",
        "Kept " + resultC + ": it replaced a file that stood there before the run"};
    EXPECT_EQ(Lines(done.items), expected);
    EXPECT_FALSE(fs::exists(resultA));
    EXPECT_EQ(read(resultB), "edited result\n");
    EXPECT_EQ(read(a), "a cat\n");
}

TEST_F(RunUndoTest, ARunOverOriginalsWithoutBackupsCannotBeUndone)
{
    const std::string a = write("tree/a.txt", "a cat\n");
    task.save.MakeBackup = false;
    const std::string record = runRecorded({a});
    const UndoPlan plan = UndoRun(files, record);
    EXPECT_EQ(plan.kind, UndoPlan::Kind::NoBackups);
    EXPECT_EQ(UndoRefusalText(plan), "This run wrote over the original files without backups, so it cannot be undone.");
    EXPECT_EQ(read(a), "a dog\n");
}

TEST_F(RunUndoTest, AKilledRunIsUndoneForWhatItWrote)
{
    const std::string a = write("tree/a.txt", "a cat\n"), b = write("tree/b.txt", "b cat\n"),
                      c = write("tree/c.txt", "c cat\n");
    // The run wrote a, noted b and was killed before writing it; c was never reached.
    std::string record;
    {
        RunRecordFolder recorder(files, runs());
        recorder.runStarted();
        write("backups/tree/a.txt", "a cat\n");
        recorder.writing(
            {a, a, (root / "backups/tree/a.txt").string(), Sha256Hex("a cat\n"), Sha256Hex("a dog\n"), false, 0});
        write("tree/a.txt", "a dog\n");
        recorder.writing(
            {b, b, (root / "backups/tree/b.txt").string(), Sha256Hex("b cat\n"), Sha256Hex("b dog\n"), false, 1});
        record = recorder.recordPath();
    }  // the kill: what the run held open is closed, and it never finished its record
    ASSERT_TRUE(fs::exists(JournalPathOf(record)));

    const UndoPlan done = UndoRun(files, record);
    ASSERT_EQ(done.kind, UndoPlan::Kind::Ready);
    const std::vector<std::string> expected = {"Restored " + a, "Kept " + b + ": it is as it was before the run"};
    EXPECT_EQ(Lines(done.items), expected);
    EXPECT_FALSE(UndoKeptAny(done.items)) << "a file the run never wrote is no failure";
    EXPECT_EQ(read(a), "a cat\n");
    EXPECT_EQ(read(b), "b cat\n");
    EXPECT_EQ(read(c), "c cat\n");
    EXPECT_FALSE(fs::exists(JournalPathOf(record)));
    EXPECT_EQ(UndoRun(files, record).kind, UndoPlan::Kind::AlreadyUndone);
}

TEST_F(RunUndoTest, ABackupThatNoLongerHoldsTheOriginalIsNotUsed)
{
    const std::string a = write("tree/a.txt", "a cat\n");
    const std::string record = runRecorded({a});
    std::string reason;
    const std::optional<RunRecord> read_ = ReadRunRecord(files, record, reason);
    ASSERT_TRUE(read_);
    write(fs::relative(read_->entries[0].backup, root).string(), "tampered\n");
    const UndoPlan done = UndoRun(files, record);
    EXPECT_EQ(Lines(done.items),
              std::vector<std::string>{"Kept " + a + ": its backup is missing or no longer holds the original"});
    EXPECT_EQ(read(a), "a dog\n");
}

#ifndef _WIN32
TEST_F(RunUndoTest, RestoringWritesThroughALinkAndKeepsHardLinks)
{
    const std::string target = write("tree/target.txt", "a cat\n");
    const std::string link = (root / "tree/link.txt").string(), hard = (root / "tree/hard.txt").string();
    fs::create_symlink(target, link);
    fs::create_hard_link(target, hard);
    const std::string record = runRecorded({link});
    ASSERT_EQ(read(target), "a dog\n");

    EXPECT_FALSE(UndoKeptAny(UndoRun(files, record).items));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(target), "a cat\n");
    EXPECT_EQ(read(hard), "a cat\n");
}
#endif

}  // namespace
