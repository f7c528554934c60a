#include "run/run_driver.h"
#include "run/status_keeping_sink.h"
#include "diff/unified_diff.h"
#include "records/run_record.h"
#include "tests/fakes/recording_sink.h"
#include "tests/run/review_fixture.h"

#include "platform/xxh128.h"
#include "records/content_hash.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace review_test;

// Keeps every changed row's bytes as the driver hands them on.
class ChangeSink final : public RunSink {
public:
    std::map<std::string, std::string> after;    // path -> bytes after
    std::map<std::string, std::string> outputs;  // path -> where they were written
    std::vector<std::string> order;
    std::map<std::string, std::string> diffs;
    std::map<std::string, std::size_t> edits;
    void rowChanged(std::size_t, const RowChange& change) override
    {
        after[change.path] = change.after;
        outputs[change.path] = change.output;
        order.push_back(change.path);
        if (change.diff)
            diffs[change.path] = change.diff->text();
        if (change.edits)
            edits[change.path] = *change.edits;
    }
};

class DryRunTest : public TreeFixture {
protected:
    // The date is a fixed text, so the names and results of a run do not depend on the clock.
    RunDriver makeDriver(RunSink& sink) { return RunDriver(files, sink, [] { return std::string("12/14/2026"); }); }
};

TEST_F(DryRunTest, WritesNothingAndForetellsTheRunExactly)
{
    for (const std::size_t jobs : {1u, 3u}) {
        fs::remove_all(root);
        fs::create_directories(root);
        const std::vector<std::string> paths = generateTree(41 + jobs, 24);
        write("tree/binary.dat", std::string("cat\0cat\n", 8));
        FileList list;
        for (const std::string& path : paths)
            list.AddFile(path);
        list.AddFile((root / "tree/binary.dat").string());
        list.setChecked(2, false);
        const auto start = snapshot(root);

        ChangeSink dry;
        StatusKeepingSink dryStatuses(dry, list);
        RunDriver dryDriver = makeDriver(dryStatuses);
        dryDriver.setJobs(jobs);
        const RunOutcome dryOutcome = dryDriver.run(list, task, {RunWrites::Nothing, ChangeCapture::Bytes});
        // The same dry run with diffs: each the diff of the bytes the first one foretold.
        ChangeSink diffs;
        RunDriver diffDriver = makeDriver(diffs);
        diffDriver.setJobs(jobs);
        FileList diffList = list;
        diffDriver.run(diffList, task, {RunWrites::Nothing, ChangeCapture::UnifiedDiff});
        EXPECT_EQ(diffs.order, dry.order);
        for (const std::string& path : dry.order) {
            EXPECT_EQ(diffs.diffs[path], UnifiedDiff(path, read(path), dry.after[path])) << path;
            EXPECT_EQ(diffs.edits[path], EditCount(read(path), dry.after[path])) << path;
        }
        EXPECT_EQ(snapshot(root), start) << "a dry run wrote something, jobs " << jobs;
        std::vector<RowStatus> dryRows;
        for (const FileEntry& row : list.rows())
            dryRows.push_back(row.Status);

        FileList runList;
        for (const std::string& path : paths)
            runList.AddFile(path);
        runList.AddFile((root / "tree/binary.dat").string());
        runList.setChecked(2, false);
        RecordingSink recording;
        StatusKeepingSink runStatuses(recording, runList);
        RunDriver runDriver = makeDriver(runStatuses);
        runDriver.setJobs(jobs);
        const RunOutcome runOutcome = runDriver.run(runList, task);

        EXPECT_EQ(dryOutcome.summary.modified, runOutcome.summary.modified);
        EXPECT_GT(dryOutcome.summary.modified, 0u);
        for (std::size_t row = 0; row < runList.size(); ++row)
            EXPECT_EQ(dryRows[row], runList.row(row).Status) << runList.row(row).Path;
        EXPECT_EQ(dryRows.back(), RowStatus::Skipped);
        // What the dry run said a file would become is what the run wrote, in list order.
        std::vector<std::string> changedInOrder;
        for (const std::string& path : paths)
            if (dry.after.count(path)) {
                changedInOrder.push_back(path);
                EXPECT_EQ(read(path), dry.after[path]) << path;
                EXPECT_EQ(dry.outputs[path], "") << "a dry run names no output";
            }
        EXPECT_EQ(dry.order, changedInOrder);
        EXPECT_EQ(dry.after.size(), dryOutcome.summary.modified);
    }
}

TEST_F(DryRunTest, MakesNoFolderButRefusesOneThatCouldNotBeMade)
{
    const std::string path = write("tree/a.txt", "a cat\n");
    FileList list;
    list.AddFile(path);
    RecordingSink sink;
    RunDriver driver = makeDriver(sink);

    task.save.OverwriteOriginal = false;
    task.save.ResultsFolder = (root / "results").string();
    EXPECT_FALSE(driver.run(list, task, {RunWrites::Nothing}).refused);
    EXPECT_FALSE(fs::exists(root / "results")) << "a run would make it; a dry run must not";

    task.save.ResultsFolder = (root / "no/such/results").string();
    EXPECT_TRUE(driver.run(list, task, {RunWrites::Nothing}).refused);
    EXPECT_TRUE(sink.saw("refused " + std::string(RefusalText(Refusal::InvalidResultsFolder))));
    EXPECT_FALSE(fs::exists(root / "no"));

    task.save.OverwriteOriginal = true;
    task.save.BackupFolder = (root / "new-backups").string();
    EXPECT_FALSE(driver.run(list, task, {RunWrites::Nothing}).refused);
    EXPECT_FALSE(fs::exists(root / "new-backups"));
    EXPECT_EQ(read(path), "a cat\n");
}

TEST_F(DryRunTest, ARunAfterAReviewRefusesFilesChangedSince)
{
    const std::string same = write("tree/same.txt", "a cat\n"), edited = write("tree/edited.txt", "a cat\n");
    FileList list;
    list.AddFile(same);
    list.AddFile(edited);
    RecordingSink sink;
    sink.answers = {Answer::No};
    StatusKeepingSink statuses(sink, list);
    RunDriver driver = makeDriver(statuses);
    driver.setExpectedContent({{same, Xxh128Hex("a cat\n")}, {edited, Xxh128Hex("a cat\n")}});
    write("tree/edited.txt", "a cat, edited after the review\n");

    const RunOutcome outcome = driver.run(list, task);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(list.row(0).Status, RowStatus::Changed);
    EXPECT_EQ(list.row(1).Status, RowStatus::Failed);
    EXPECT_EQ(list.row(1).Reason, "the file was changed on disk after the review");
    EXPECT_EQ(read(same), "a dog\n");
    EXPECT_EQ(read(edited), "a cat, edited after the review\n");
}

// Notes what the driver is about to write, and what the file held at that moment.
class NotingRecorder final : public RunRecorder {
public:
    std::vector<RecordEntry> entries;
    // Runs parallel to entries: item n is what the output of entry n held when the driver
    // announced the write.
    std::vector<std::string> contentWhenNoted;
    void runStarted() override { ++starts; }
    void writing(const RecordEntry& entry) override
    {
        entries.push_back(entry);
        // The output is opened inside the callback, so an overwritten original must still show its
        // old bytes. An output that does not exist yet reads as empty.
        std::ifstream in(entry.output, std::ios::binary);
        contentWhenNoted.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void runFinished() override { ++finishes; }
    int starts = 0, finishes = 0;
};

TEST_F(DryRunTest, EveryWriteIsNotedBeforeItHappensWithBothHashes)
{
    const std::string a = write("tree/a.txt", "a cat\r\n"), b = write("tree/b.txt", "no match\n");
    FileList list;
    list.AddFile(a);
    list.AddFile(b);
    RecordingSink sink;
    NotingRecorder recorder;
    RunDriver driver = makeDriver(sink);
    driver.setRecorder(&recorder);

    driver.run(list, task, {RunWrites::Nothing});
    EXPECT_EQ(recorder.starts, 0) << "a dry run keeps no record";

    driver.run(list, task);
    ASSERT_EQ(recorder.entries.size(), 1u);
    const RecordEntry& entry = recorder.entries[0];
    EXPECT_EQ(entry.path, a);
    EXPECT_EQ(entry.output, a);
    EXPECT_EQ(read(entry.backup), "a cat\r\n");
    EXPECT_EQ(entry.hash, kRunHashKind);
    EXPECT_EQ(entry.before, ContentHashHex(kRunHashKind, "a cat\r\n")) << "taken of the backup's copy";
    EXPECT_EQ(entry.after, ContentHashHex(kRunHashKind, read(a)));
    EXPECT_EQ(read(a), "a dog\r\n");
    EXPECT_EQ(recorder.contentWhenNoted[0], "a cat\r\n") << "noted before the write, not after";
    EXPECT_EQ(recorder.finishes, 1);
}

}  // namespace
