#include "diff/accepted_changes.h"
#include "platform/xxh128.h"
#include "records/content_hash.h"
#include "run/run_driver.h"
#include "run/stretch_replacements.h"
#include "run/status_keeping_sink.h"
#include "tests/records/undo_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace review_test;

// Keeps what the run hands on of each changed row.
class ChangeCounts final : public RunSink {
public:
    std::map<std::string, std::size_t> edits;
    std::map<std::string, std::string> after;
    std::map<std::string, RowChange> changes;
    void rowChanged(std::size_t, const RowChange& change) override
    {
        if (change.edits)
            edits[change.path] = *change.edits;
        after[change.path] = change.after;
        changes[change.path] = change;
    }
    Answer ask(const FileFailure&) override { return Answer::No; }  // go on past a refused file
};

// A review's dry run, then a run that writes only the changes accepted of it.
class ApprovedBytesTest : public UndoFixture {
protected:
    RunDriver makeDriver(RunSink& sink)
    {
        return RunDriver(files, sink, [] { return std::string("12/14/2026"); });
    }

    // What a run of the task would write over the file, as a review learns it.
    std::string reviewed(const std::string& path) { return reviewedChange(path).after; }
    RowChange reviewedChange(const std::string& path)
    {
        FileList list;
        list.AddFile(path);
        ChangeCounts sink;
        RunDriver driver = makeDriver(sink);
        driver.run(list, task, {RunWrites::Nothing, ChangeCapture::Bytes});
        return sink.changes[path];
    }

    // The run of the approved bytes with a record; answers the record's path.
    std::string runApproved(const FileList& given, std::map<std::string, std::string> expected,
                            std::map<std::string, std::string> approved, std::size_t jobs, ChangeCounts& counts)
    {
        FileList list = given;
        StatusKeepingSink statuses(counts, list);
        RunRecordFolder recorder(files, runs());
        RunDriver driver = makeDriver(statuses);
        driver.setJobs(jobs);
        driver.setRecorder(&recorder);
        driver.setExpectedContent(std::move(expected));
        std::map<std::string, ApprovedChange> changes;
        for (auto& [path, bytes] : approved)
            changes[path].bytes = std::move(bytes);
        driver.setApprovedBytes(std::move(changes));
        EXPECT_FALSE(driver.run(list, task, {RunWrites::Files, ChangeCapture::EditCounts}).refused);
        rows = list;
        return recorder.recordPath();
    }

    FileList rows;  // the last run's, with their statuses
};

TEST_F(ApprovedBytesTest, OnlyTheAcceptedChangeIsWrittenBackedUpRecordedAndUndone)
{
    for (const std::size_t jobs : {1u, 3u}) {
        fs::remove_all(root);
        const std::string original = "a cat\r\nx\nx\nx\nx\nx\nx\nx\nthe cat sat\n";
        const std::string path = write("tree/two.txt", original), whole = write("tree/whole.txt", "one cat\n");
        const std::string proposed = reviewed(path);
        ASSERT_EQ(proposed, "a dog\r\nx\nx\nx\nx\nx\nx\nx\nthe dog sat\n");
        const ChangeStretches stretches = StretchesOf(original, proposed, LineUnits::Bytes, LineUnits::Bytes);
        ASSERT_EQ(stretches.blocks.size(), 2u);
        const std::string accepted = AcceptedBytes(stretches, {false, true});
        ASSERT_EQ(accepted, "a cat\r\nx\nx\nx\nx\nx\nx\nx\nthe dog sat\n");

        FileList list;
        list.AddFile(path);
        list.AddFile(whole);  // every change taken: walked as by any run
        ChangeCounts counts;
        const std::string record = runApproved(list, {{path, Xxh128Hex(original)}, {whole, Xxh128Hex("one cat\n")}},
                                               {{path, accepted}}, jobs, counts);
        EXPECT_EQ(read(path), accepted);
        EXPECT_EQ(read(whole), "one dog\n");
        EXPECT_EQ(rows.row(0).Status, RowStatus::Changed);
        EXPECT_EQ(counts.edits[path], 1u) << "the changes written, not those proposed";

        std::string reason;
        const std::optional<RunRecord> kept = ReadRunRecord(files, record, reason);
        ASSERT_TRUE(kept) << reason;
        ASSERT_EQ(kept->entries.size(), 2u);
        const RecordEntry& entry = kept->entries[0].path == path ? kept->entries[0] : kept->entries[1];
        EXPECT_EQ(entry.output, path);
        EXPECT_EQ(read(entry.backup), original);
        EXPECT_EQ(entry.after, ContentHashHex(entry.hash, accepted));
        EXPECT_EQ(entry.before, ContentHashHex(entry.hash, original));

        // The undo finds each file as the run wrote it, and puts the original back.
        const UndoPlan undone = UndoRun(files, record);
        ASSERT_EQ(undone.kind, UndoPlan::Kind::Ready);
        EXPECT_EQ(Lines(undone.items), (std::vector<std::string>{"Restored " + path, "Restored " + whole}))
            << "jobs " << jobs;
        EXPECT_EQ(read(path), original);
        EXPECT_EQ(read(whole), "one cat\n");
    }
}

TEST_F(ApprovedBytesTest, AFileChangedAfterTheReviewIsRefusedAndBytesItHoldsAreNoChange)
{
    const std::string edited = write("tree/edited.txt", "a cat\n"), same = write("tree/same.txt", "a cat\n");
    FileList list;
    list.AddFile(edited);
    list.AddFile(same);
    write("tree/edited.txt", "a cat, edited after the review\n");
    ChangeCounts counts;
    const std::map<std::string, std::string> expected = {{edited, Xxh128Hex("a cat\n")}, {same, Xxh128Hex("a cat\n")}};
    runApproved(list, expected, {{edited, "a dog\n"}, {same, "a cat\n"}}, 1, counts);
    EXPECT_EQ(rows.row(0).Status, RowStatus::Failed);
    EXPECT_EQ(rows.row(0).Reason, "the file was changed on disk after the review");
    EXPECT_EQ(read(edited), "a cat, edited after the review\n");
    EXPECT_EQ(rows.row(1).Status, RowStatus::Unchanged);
    for (const auto& [file, bytes] : snapshot(root / "backups"))
        EXPECT_EQ(bytes, "<folder>") << file << ": nothing was to be backed up";
}

// A file edited after the approved run is kept by the undo: the record holds what was written.
TEST_F(ApprovedBytesTest, UndoKeepsAFileChangedSinceTheApprovedRun)
{
    const std::string path = write("tree/a.txt", "cat\nx\nx\nx\nx\nx\nx\ncat\n");
    FileList list;
    list.AddFile(path);
    ChangeCounts counts;
    const std::string record =
        runApproved(list, {{path, Xxh128Hex(read(path))}}, {{path, "dog\nx\nx\nx\nx\nx\nx\ncat\n"}}, 1, counts);
    write("tree/a.txt", "dog\nx\nx\nx\nx\nx\nx\ndog\n");  // what a whole run would have written
    const UndoPlan undone = UndoRun(files, record);
    EXPECT_EQ(Lines(undone.items), (std::vector<std::string>{"Kept " + path + ": it was changed after the run"}));
    EXPECT_EQ(read(path), "dog\nx\nx\nx\nx\nx\nx\ndog\n");
}

// A recipe's review with its second change skipped: the run reports each step's replacements
// of the change written, as the review counted them in its stretches.
TEST_F(ApprovedBytesTest, TheRowCountsTheReplacementsOfTheAcceptedChangesStepByStep)
{
    const std::string original = "cat cat emu\nx\nx\nx\nx\nx\nx\nx\nemu cat emu emu\n";
    const std::string path = write("tree/a.txt", original);
    EditTask cats = task, emus = task;
    emus.ReplaceKind = ReplaceKind::Text;
    emus.text.OldText = {u"emu"};
    emus.text.NewText = {u"yak"};
    emus.match.EveryOccurrence = true;
    task.Steps = {{cats, true}, {emus, true}};
    const RowChange review = reviewedChange(path);
    ASSERT_EQ(review.stepReplacements, (StepReplacements{3, 4}));
    const ChangeStretches stretches = StretchesOf(original, review.after, LineUnits::Bytes, LineUnits::Bytes);
    ASSERT_EQ(stretches.blocks.size(), 2u);
    const std::vector<bool> accepted = {true, false};
    const AcceptedCounts counts =
        AcceptedReplacements(task, ReplacementsPerStretch(stretches.blocks, review.places, 2), accepted);
    EXPECT_EQ(counts.replacements, 3u);
    EXPECT_EQ(counts.steps, (StepReplacements{2, 1}));

    FileList list;
    list.AddFile(path);
    ChangeCounts sink;
    StatusKeepingSink statuses(sink, list);
    RunDriver driver = makeDriver(statuses);
    driver.setExpectedContent({{path, Xxh128Hex(original)}});
    driver.setApprovedBytes({{path, {AcceptedBytes(stretches, accepted), counts.replacements, counts.steps}}});
    EXPECT_FALSE(driver.run(list, task, {RunWrites::Files, ChangeCapture::EditCounts}).refused);
    EXPECT_EQ(read(path), "dog dog yak\nx\nx\nx\nx\nx\nx\nx\nemu cat emu emu\n");
    EXPECT_EQ(sink.changes[path].replacements, 3u);
    EXPECT_EQ(sink.changes[path].stepReplacements, (StepReplacements{2, 1}));
}

}  // namespace
