#include "platform/local_file_system.h"
#include "records/content_hash.h"
#include "platform/paths.h"
#include "run/run_driver.h"
#include "run/status_keeping_sink.h"
#include "records/run_record.h"
#include "run/validate_edit_task.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/recording_sink.h"
#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RunDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        task.TaskKind = TaskKind::Replace;
        task.ReplaceKind = ReplaceKind::Text;
        task.text.OldText = {u"hello"};
        task.text.NewText = {u"bye"};
        task.save.BackupFolder = (root / "backups").string();
        task.save.Form = SaveForm::Plain;  // these cases check the classic plain form's bytes
    }

    // Creates the file or replaces its content, and returns the full path to list. Binary mode
    // keeps Windows from turning "\n" into "\r\n". The parent folder must exist already, as a
    // stream does not create it.
    std::string write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(root / name, std::ios::binary) << bytes;
        return (root / name).string();
    }
    // A file that cannot be opened reads as an empty string, so a check against expected text also
    // fails when the file is missing.
    std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    scratch::ScratchFolder scratch_;
    const fs::path& root = scratch_.root();
    EditTask task;
    FaultyFileSystem files;
    RecordingSink sink;
    FileList list;
    StatusKeepingSink statuses{sink, list};
    RunDriver driver{files, statuses, [] { return std::string("12/14/2026"); }};
};

std::optional<std::size_t> NoSelection() { return std::nullopt; }

TEST_F(RunDriverTest, UncheckedRowIsSkippedAndProgressEndsShort)
{
    const std::string a = write("a.txt", "hello\n"), b = write("b.txt", "hello\n"), c = write("c.txt", "hello\n");
    for (const auto& path : {a, b, c})
        list.AddFile(path);
    list.setChecked(1, false);

    const RunOutcome outcome = driver.run(list, task);
    EXPECT_EQ(outcome.summary.modified, 2u);
    // The folders are reported once before the start and once after it, the second time with a
    // closing separator. "started" counts all three rows, while progress counts the rows taken and
    // so ends at 2. The unchecked row gets no row event but is part of "Unchanged: 1".
    const std::vector<std::string> expected = {
        "folders |" + task.save.BackupFolder,
        "started 3",
        "folders |" + task.save.BackupFolder + SeparatorOf(NativeSeparatorStyle()),
        "row started 0 " + a,
        "row 0 Changed",
        "progress 1",
        "row started 2 " + c,
        "row 2 Changed",
        "progress 2",
        "finished Process done. Modified: 2, Unchanged: 1",
    };
    EXPECT_EQ(sink.events, expected);
    EXPECT_EQ(list.row(1).Status, RowStatus::New);
    // The backup path is the backup folder, the date without its slashes (12/14/2026 gives
    // 12142026), the name of the file's own folder, and the file name.
    EXPECT_TRUE(fs::exists(root / "backups" / "12142026" / root.filename() / "a.txt"));
    EXPECT_FALSE(driver.RunInProgress());
}

TEST_F(RunDriverTest, StopDuringTheSecondFileLeavesItUnwritten)
{
    std::string big;
    for (int i = 0; i < 50; ++i)
        big += "hello\n";
    const std::string a = write("a.txt", "hello\n"), b = write("b.txt", big), c = write("c.txt", "hello\n");
    for (const auto& path : {a, b, c})
        list.AddFile(path);
    list.setStatus(2, RowStatus::Changed);
    files.afterRead = [&](const std::string& path) {
        if (path == b)
            driver.requestStop();
    };

    const RunOutcome outcome = driver.run(list, task);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(list.row(0).Status, RowStatus::Changed);
    EXPECT_EQ(list.row(1).Status, RowStatus::Unchanged);
    EXPECT_EQ(list.row(2).Status, RowStatus::Changed) << "a row not taken keeps its status";
    EXPECT_EQ(read(b), big);
    EXPECT_EQ(sink.events.back(), "finished Process done. Modified: 1, Stopped by user");

    // The next preview clears the flag and still previews.
    files.afterRead = nullptr;
    const PreviewOutcome preview = driver.preview(list, 1, task);
    EXPECT_FALSE(preview.refused);
    EXPECT_EQ(preview.previewPath, b + "-Preview1.txt");
    EXPECT_TRUE(sink.saw("preview " + b + "-Preview1.txt"));
}

TEST_F(RunDriverTest, StopWhileAFileIsWrittenAsItIsWalkedDropsWhatWasWritten)
{
    // In the Keep form a file is written while its walk goes on; a stop then must leave
    // the file whole as it was, never half-edited, and the row as it stood.
    task.save.Form = SaveForm::KeepFormat;
    std::string big;
    for (int i = 0; i < 50; ++i)
        big += "hello\n";
    const std::string a = write("a.txt", "hello\n"), b = write("b.txt", big);
    list.AddFile(a);
    list.AddFile(b);
    files.onFirstBytes = [&](const std::string& path) {
        if (path == b)
            driver.requestStop();
    };

    const RunOutcome outcome = driver.run(list, task);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(list.row(0).Status, RowStatus::Changed);
    EXPECT_EQ(read(a), "bye\n");
    EXPECT_EQ(list.row(1).Status, RowStatus::New);
    EXPECT_EQ(read(b), big);
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find(".qb-"), std::string::npos) << entry.path();
    EXPECT_EQ(sink.events.back(), "finished Process done. Modified: 1, Stopped by user");
}

TEST_F(RunDriverTest, MissingFileFailsWithItsReasonAndIsNotCountedAsUnchanged)
{
    list.AddFile((root / "gone.txt").string());
    list.AddFile(write("empty.txt", ""));
    list.AddFile(write("unchecked.txt", "hello\n"));
    list.setChecked(2, false);
    const RunOutcome outcome = driver.run(list, task);
    EXPECT_EQ(list.row(0).Status, RowStatus::Failed);
    EXPECT_EQ(list.row(0).Reason, kNoSuchFileReason);
    EXPECT_EQ(list.row(1).Status, RowStatus::Unchanged) << "a file with no lines is never changed";
    EXPECT_TRUE(outcome.failed) << "a file that could not be read fails the run";
    EXPECT_FALSE(sink.saw("ask")) << "a file gone since it was listed is no question";
    EXPECT_EQ(sink.events.back(), "finished Process done. Modified: 0, Unchanged: 2, Failed: 1")
        << "the empty file and the unchecked row are unchanged; the missing one failed";
    EXPECT_TRUE(sink.saw("progress 2"));
}

TEST_F(RunDriverTest, FailedBackupAnswers)
{
    const std::string a = write("a.txt", "hello\n"), b = write("b.txt", "hello\n");
    list.AddFile(a);
    list.AddFile(b);
    // The fault stays set for both runs below, so the answer alone decides how each of them ends.
    files.failCopiesFrom = {a};

    sink.answers = {Answer::No};
    driver.run(list, task);
    // The whole target path is expected in the reason, built as in the backup check above: date
    // folder, parent folder, file name.
    const std::string backupFailure =
        "cannot write the backup " + (root / "backups" / "12142026" / root.filename() / "a.txt").string() + ": refused";
    EXPECT_TRUE(sink.saw("ask Failed Backup,do you want to stop editing? " + a + ": " + backupFailure))
        << "the reason names the backup";
    EXPECT_EQ(read(a), "bye\r\n") << "No writes the file without a backup";
    EXPECT_EQ(list.row(0).Status, RowStatus::Changed);

    // The first run changed both files, so their text is put back; otherwise the second would find
    // nothing to replace and would need no backup.
    write("a.txt", "hello\n");
    write("b.txt", "hello\n");
    // Yes means stop editing: a keeps its text, its row is Failed, and b is not reached although
    // it could have been edited.
    sink.answers = {Answer::Yes};
    const RunOutcome stopped = driver.run(list, task);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.failed);
    EXPECT_EQ(read(a), "hello\n");
    EXPECT_EQ(list.row(0).Status, RowStatus::Failed) << "a row whose backup failed never reads as unchanged";
    // The first run already made 12142026 for the same date, so the second run's backups go to
    // 12142026(2).
    EXPECT_EQ(list.row(0).Reason, "cannot write the backup " +
                                      (root / "backups" / "12142026(2)" / root.filename() / "a.txt").string() +
                                      ": refused");
    EXPECT_EQ(read(b), "hello\n") << "the loop ends before the next row";
}

TEST_F(RunDriverTest, FailedReadOrSaveFailsTheRowAndAsks)
{
    const std::string a = write("a.txt", "hello\n"), b = write("b.txt", "hello\n");
    list.AddFile(a);
    list.AddFile(b);
    task.save.MakeBackup = false;
    files.failReads = {a};
    files.failWrites = {b};
    sink.answers = {Answer::No, Answer::No};

    const RunOutcome outcome = driver.run(list, task);
    EXPECT_TRUE(outcome.failed);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(sink.saw("ask Failed Read,do you want to stop editing? " + a + ": cannot be read: refused"))
        << "a read failure has its own question and names the read";
    EXPECT_TRUE(sink.saw("ask Failed Save Result,do you want to stop editing? " + b + ": refused"));
    EXPECT_TRUE(sink.saw("row 0 Failed: cannot be read: refused"));
    EXPECT_TRUE(sink.saw("row 1 Failed: refused"));
    EXPECT_EQ(list.row(0).Status, RowStatus::Failed);
    EXPECT_EQ(list.row(1).Status, RowStatus::Failed);
    EXPECT_EQ(read(b), "hello\n");
    EXPECT_EQ(sink.events.back(), "finished Process done. Modified: 0, Unchanged: 0, Failed: 2");
    EXPECT_FALSE(driver.RunInProgress());
    EXPECT_FALSE(driver.busy());
}

// A runaway pattern fails its file, which stays as it was, and the run goes on.
TEST_F(RunDriverTest, RunawayMatchFailsItsFileUnwritten)
{
#ifdef QUENBROOK_NO_PCRE2
    GTEST_SKIP() << "this build has no regular expression engine";
#endif
    // The pattern (a+)+$ can split a run of a's in exponentially many ways, and the final "!"
    // makes each of them fail, so the engine reaches its limit instead of an answer.
    const std::string runaway = std::string(5000, 'a') + "!";
    // The first line of a does match, so a change has already been found when the second line
    // fails. The file must stay as it was all the same.
    const std::string a = write("a.txt", "aa\n" + runaway + "\n"), b = write("b.txt", "aa\n");
    list.AddFile(a);
    list.AddFile(b);
    task.save.MakeBackup = false;
    task.match.RegularExpression = true;
    task.text.OldText = {u"(a+)+$"};
    sink.answers = {Answer::No};

    const RunOutcome outcome = driver.run(list, task);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(list.row(0).Status, RowStatus::Failed);
    // Checks just one word, as the rest of the message comes from the engine and may be worded
    // differently.
    EXPECT_NE(list.row(0).Reason.find("limit"), std::string::npos) << list.row(0).Reason;
    EXPECT_EQ(read(a), "aa\n" + runaway + "\n");
    EXPECT_EQ(list.row(1).Status, RowStatus::Changed);
    EXPECT_EQ(read(b), "bye\r\n");

    // Puts the row back to New and clears its reason, so the preview does not start from what the
    // run left.
    list.setStatus(0, RowStatus::New, "");
    const PreviewOutcome preview = driver.preview(list, NoSelection(), task);
    EXPECT_TRUE(preview.failed);
    EXPECT_FALSE(preview.previewPath.has_value());
}

TEST_F(RunDriverTest, RunawayMatchAfterTheFirstChangeLeavesTheFileAsItWas)
{
#ifdef QUENBROOK_NO_PCRE2
    GTEST_SKIP() << "this build has no regular expression engine";
#endif
    // In the Keep form the file is written while the walk goes on past its first change:
    // a failure further down must still drop everything written.
    const std::string original = "aa\n" + std::string(5000, 'a') + "!\n";
    const std::string a = write("a.txt", original);
    list.AddFile(a);
    task.save.Form = SaveForm::KeepFormat;
    task.match.RegularExpression = true;
    task.text.OldText = {u"(a+)+$"};
    sink.answers = {Answer::No};

    const RunOutcome outcome = driver.run(list, task);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(list.row(0).Status, RowStatus::Failed);
    EXPECT_NE(list.row(0).Reason.find("limit"), std::string::npos) << list.row(0).Reason;
    EXPECT_EQ(read(a), original);
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find(".qb-"), std::string::npos) << entry.path();
}

TEST_F(RunDriverTest, BadPatternIsRefusedBeforeAnyFile)
{
#ifdef QUENBROOK_NO_PCRE2
    GTEST_SKIP() << "this build has no regular expression engine";
#endif
    const std::string a = write("a.txt", "hello\n");
    list.AddFile(a);
    task.match.RegularExpression = true;
    task.text.OldText = {u"hel(lo"};
    const RunOutcome outcome = driver.run(list, task);
    EXPECT_TRUE(outcome.refused);
    EXPECT_TRUE(sink.saw("refused The regular expression is not valid!\nOld text, position 7: missing closing parenthesis"))
        << "the refusal carries the box, position and reason";
    EXPECT_EQ(read(a), "hello\n");
    EXPECT_EQ(PatternRefusalText(task),
              "The regular expression is not valid!\nOld text, position 7: missing closing parenthesis");
}

TEST_F(RunDriverTest, PreviewTakesTheSelectedRowAndRecordsItsFile)
{
    const std::string a = write("a.txt", "hello\n"), b = write("b.txt", "say hello\n");
    list.AddFile(a);
    list.AddFile(b);
    // Row 1 is unchecked but selected below. Row 0 stays checked, since without a checked row
    // there would be no preview at all.
    list.setChecked(1, false);

    driver.preview(list, 1, task);
    const std::string previewFile = b + "-Preview1.txt";
    // A preview sends this one event, with none of the start, row or progress events of a run, and
    // it leaves the row's status alone.
    EXPECT_EQ(sink.events, std::vector<std::string>{"preview " + previewFile});
    EXPECT_EQ(read(previewFile), "say bye\r\n");
    EXPECT_EQ(read(b), "say hello\n");
    EXPECT_EQ(list.row(1).Status, RowStatus::New);

    // A second preview of the same row gets the next number and leaves the first file in place;
    // both are remembered for deletion.
    driver.preview(list, 1, task);
    EXPECT_EQ(driver.PreviewFiles(), (std::vector<std::string>{previewFile, b + "-Preview2.txt"}));
    // One of the remembered files is removed beforehand, so the deletion must get past it and
    // still remove the other.
    fs::remove(previewFile);
    driver.DeletePreviewFiles();
    EXPECT_FALSE(fs::exists(b + "-Preview2.txt"));

    write("c.txt", "nothing here\n");
    list.AddFile((root / "c.txt").string());
    driver.preview(list, 2, task);
    // When nothing would change, the sink gets "unchanged" with the path of the source instead of
    // a preview path.
    EXPECT_EQ(sink.events.back(), "unchanged " + (root / "c.txt").string());
}

// Checks the choice of row without a driver. With no checked row the result is empty whatever is
// selected; otherwise a selection inside the list wins, and failing that the first checked row is
// taken.
TEST(PreviewRow, SelectedRowOnlyWhileSomeRowIsChecked)
{
    FileList list;
    EXPECT_EQ(PreviewRow(list, std::nullopt), std::nullopt);
    for (const char* path : {"/a", "/b", "/c"})
        list.AddFile(path);
    list.setChecked(0, false);
    EXPECT_EQ(PreviewRow(list, std::nullopt), 1u) << "the first checked row";
    EXPECT_EQ(PreviewRow(list, 0), 0u) << "a selected row, even unchecked";
    EXPECT_EQ(PreviewRow(list, 7), 1u) << "a selection past the end is none";
    list.setChecked(1, false);
    list.setChecked(2, false);
    EXPECT_EQ(PreviewRow(list, 0), std::nullopt) << "no checked row, no preview";
}

TEST_F(RunDriverTest, RefusalsComeInTheCommandsOrderAndReentryIsIgnored)
{
    EXPECT_TRUE(driver.preview(list, NoSelection(), task).refused);
    EXPECT_TRUE(driver.run(list, task).refused);
    list.AddFile(write("a.txt", "hello\n"));
    EditTask none = task;
    none.TaskKind = TaskKind::None;
    driver.preview(list, NoSelection(), none);
    driver.run(list, none);
    task.text.OldText.clear();
    driver.preview(list, NoSelection(), task);
    EXPECT_EQ(sink.events, (std::vector<std::string>{
                               "refused You have not specified any files, click Files button to choose",
                               "refused You have not specified any files, click Files button to choose",
                               "refused You have not specified a task to run, click Replace or Insert button to proceed",
                               "refused You have not specified a task to run, click Replace or Insert button to proceed",
                               "refused There is no any input to replace!",
                           }));

    // A click on Run or Preview while a preview walks is ignored.
    task.text.OldText = {u"hello"};
    sink.events.clear();
    bool reentered = false;
    files.afterRead = [&](const std::string&) {
        if (!reentered) {
            reentered = true;
            EXPECT_TRUE(driver.run(list, task).refused);
            EXPECT_TRUE(driver.preview(list, NoSelection(), task).refused);
        }
    };
    driver.preview(list, NoSelection(), task);
    EXPECT_TRUE(reentered);
    EXPECT_EQ(sink.events.size(), 1u);
}

TEST_F(RunDriverTest, FolderCheckFailureRefusesBeforeTheTaskChecks)
{
    list.AddFile(write("a.txt", "hello\n"));
    task.save.OverwriteOriginal = false;
    // The blanks around the path are there to be trimmed. Once trimmed, it equals the backup
    // folder, which is the conflict this test needs.
    task.save.ResultsFolder = "  " + (root / "x" / "y").string() + " ";
    task.save.BackupFolder = (root / "x" / "y").string();
    // This alone would be refused too. Its message must not appear, as the folder check comes
    // first and ends the run.
    task.text.OldText.clear();
    const RunOutcome outcome = driver.run(list, task);
    EXPECT_TRUE(outcome.refused);
    const std::string trimmed = (root / "x" / "y").string();
    // The folders event already shows the trimmed paths, and two refusals follow it: one for the
    // folder and one for the clash.
    EXPECT_EQ(sink.events, (std::vector<std::string>{
                               "folders " + trimmed + "|" + trimmed,
                               "refused You have not set a valid results folder!",
                               "refused Results folder can't be same as backup folder!",
                           }));
}

TEST_F(RunDriverTest, ReadsAndSavesASeveralMebibyteFileThroughTheRealFileSystem)
{
    // Large enough for the mapped read and for several pieces of the streamed save, in both
    // the Keep form (untouched lines copied) and the plain one (every line encoded).
    std::string before, kept, plain;
    for (int i = 0; i < 400000; ++i) {
        const std::string number = std::to_string(i);
        before += i % 3 ? "line " + number + " hello world\n" : "line " + number + " \xC3\xA9\n";
        kept += i % 3 ? "line " + number + " bye world\n" : "line " + number + " \xC3\xA9\n";
        plain += i % 3 ? "line " + number + " bye world\r\n" : "line " + number + " \xC3\xA9\r\n";
    }
    ASSERT_GT(before.size(), 4u << 20);
    const std::string a = write("big.txt", before);
    list.AddFile(a);
    task.save.MakeBackup = false;
    LocalFileSystem real;
    RunDriver realDriver{real, sink, [] { return std::string("12/14/2026"); }};
    // The record hashes a file this big on a thread of its own, a piece at a time.
    RunRecordFolder recorder(real, (root / "Runs").string() + "/");
    realDriver.setRecorder(&recorder);
    for (const bool keepFormat : {true, false}) {
        write("big.txt", before);
        task.save.Form = keepFormat ? SaveForm::KeepFormat : SaveForm::Plain;
        const RunOutcome outcome = realDriver.run(list, task);
        EXPECT_EQ(outcome.summary.modified, 1u);
        EXPECT_TRUE(read(a) == (keepFormat ? kept : plain)) << "the saved file differs; Keep form: " << keepFormat;
        std::string reason;
        const std::optional<RunRecord> record = ReadRunRecord(real, recorder.recordPath(), reason);
        ASSERT_TRUE(record) << reason;
        ASSERT_EQ(record->entries.size(), 1u);
        EXPECT_EQ(record->entries[0].hash, kRunHashKind);
        EXPECT_EQ(record->entries[0].before, ContentHashHex(kRunHashKind, before));
        EXPECT_EQ(record->entries[0].after, ContentHashHex(kRunHashKind, keepFormat ? kept : plain));
    }
}

}  // namespace

namespace {

// Many small files, several with the same name in different folders so that
// results and backups need conflict names.
class ParallelRunTest : public RunDriverTest {
protected:
    // Names repeat after 28 files, since i % 4 picks the folder and i % 7 the file. With a count
    // of 28 each name occurs in four folders, all with a parent called "same", so four rows
    // compete for each backup name. Every fifth file has nothing to change, which makes 6 of the
    // 28.
    void writeTree(int count)
    {
        for (int i = 0; i < count; ++i) {
            fs::create_directories(root / ("d" + std::to_string(i % 4)) / "same");
            const std::string name = "d" + std::to_string(i % 4) + "/same/f" + std::to_string(i % 7) + ".txt";
            // For counts above 28 this keeps a file from being rewritten and listed twice.
            if (!fs::exists(root / name)) {
                write(name, i % 5 == 0 ? "nothing\n" : "hello " + std::to_string(i) + "\n");
                list.AddFile((root / name).string());
            }
        }
    }
    // Every file under root, with its bytes, relative to root.
    std::map<std::string, std::string> snapshot()
    {
        // The map sorts by path, so the order in which the disk lists its entries does not matter.
        // Backups, results and any leftover temporary are included.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), root).string()] = read(entry.path().string());
        return files;
    }

    // What a run is compared by: all files with their bytes, the events in order, and the number
    // of modified files.
    struct RunSeen {
        std::map<std::string, std::string> tree;
        std::vector<std::string> events;
        std::size_t modified = 0;
    };
    // Runs the task once for each number of jobs, every time on a fresh root that makeFiles fills and lists.
    std::vector<RunSeen> runWithJobs(std::initializer_list<std::size_t> jobCounts, const std::function<void()>& makeFiles)
    {
        std::vector<RunSeen> runs;
        for (const std::size_t jobs : jobCounts) {
            // The folder is emptied but keeps its path, because events contain full paths and
            // could not be compared between two different roots.
            fs::remove_all(root);
            fs::create_directories(root);
            list.clear();
            sink.events.clear();
            // Called after the list and events are cleared, as it adds the rows. It must also set
            // faults and answers again where a run uses them up.
            makeFiles();
            driver.setJobs(jobs);
            const RunOutcome outcome = driver.run(list, task);
            EXPECT_FALSE(outcome.refused);
            runs.push_back({snapshot(), sink.events, outcome.summary.modified});
        }
        return runs;
    }
    // Compares each later run with the first, so callers put one job first in their list of
    // counts.
    static void expectAlike(const std::vector<RunSeen>& runs, const std::string& label)
    {
        for (std::size_t i = 1; i < runs.size(); ++i) {
            EXPECT_EQ(runs[0].tree, runs[i].tree) << label << ", run " << i;
            EXPECT_EQ(runs[0].events, runs[i].events) << label << ", run " << i;
            EXPECT_EQ(runs[0].modified, runs[i].modified) << label << ", run " << i;
        }
    }
};

TEST_F(ParallelRunTest, SeveralJobsGiveTheResultsAndEventsOfOneJob)
{
    for (const bool overwrite : {true, false}) {
        task.save.OverwriteOriginal = overwrite;
        // The results folder lies under root, so the snapshot includes what is written there.
        task.save.ResultsFolder = (root / "out").string();
        expectAlike(runWithJobs({1, 4}, [&] { writeTree(28); }), "overwrite " + std::to_string(overwrite));
    }
}

TEST_F(ParallelRunTest, RowsTakenAFolderAtATimeGiveTheEventsOfOneJob)
{
    // Listed folder by folder, with nothing to name: workers take stretches of rows.
    task.save.MakeBackup = false;
    const std::vector<RunSeen> runs = runWithJobs({1, 3}, [&] {
        for (int folder = 0; folder < 3; ++folder) {
            for (int i = 0; i < 60; ++i) {
                const std::string name = "d" + std::to_string(folder) + "/f" + std::to_string(i) + ".txt";
                fs::create_directories(root / ("d" + std::to_string(folder)));
                write(name, i % 7 == 0 ? "nothing\n" : "hello " + std::to_string(i) + "\n");
                list.AddFile((root / name).string());
            }
        }
        // A row that fails in the middle of a stretch.
        fs::remove(root / "d1" / "f30.txt");
        // A folder now stands at the listed path, so the row can neither be read as a file nor be
        // passed over as missing.
        fs::create_directories(root / "d1" / "f30.txt");
    });
    expectAlike(runs, "folder by folder");
    // Of the 180 rows, i % 7 == 0 leaves 9 unchanged in each of 3 folders, which is 27. The
    // replaced f30 would have been changed, as 30 % 7 is 2, so one more comes off and 152 remain.
    EXPECT_EQ(runs.back().modified, 180u - 27u - 1u);
}

TEST_F(ParallelRunTest, AFileListedUnderTwoNamesIsEditedAsOneJobWould)
{
    // Each file is listed under its own name and through a link or a second hard link:
    // the later row must see what the earlier one wrote, never the bytes both read.
    expectAlike(runWithJobs({1, 2, 4},
                            [&] {
                                fs::create_directories(root / "links");
                                for (int i = 0; i < 40; ++i) {
                                    const std::string name = "f" + std::to_string(i) + ".txt";
                                    const fs::path other = root / "links" / name;
                                    write(name, "hello " + std::to_string(i) + "\n");
                                    // Taking an error code keeps a system without symbolic links
                                    // from throwing; such files get a hard link further down
                                    // instead.
                                    std::error_code noSymbolicLink;
                                    if (i % 2)
                                        fs::create_symlink(root / name, other, noSymbolicLink);
                                    if (i % 2 == 0 || noSymbolicLink)
                                        fs::create_hard_link(root / name, other);
                                    // The file's own name is listed first, so in list order it is
                                    // this row that makes the change and the link's row that finds
                                    // it done.
                                    list.AddFile((root / name).string());
                                    list.AddFile(other.string());
                                }
                            }),
                "two names");
}

TEST_F(ParallelRunTest, RowsFarDownTheListWaitForTheFileTheyShareWithAnEarlierRow)
{
    // Whole folders go to different workers at once, so rows of the last folders are
    // identified by workers out of list order; each link there names a file of the first
    // folder and must see what that row wrote.
    task.save.MakeBackup = false;
    expectAlike(runWithJobs({1, 8},
                            [&] {
                                for (int folder = 0; folder < 6; ++folder) {
                                    fs::create_directories(root / ("d" + std::to_string(folder)));
                                    for (int i = 0; i < 100; ++i) {
                                        const std::string name =
                                            "d" + std::to_string(folder) + "/f" + std::to_string(i) + ".txt";
                                        const fs::path path = root / name;
                                        // Links 34 of the 100 files. Folder 0 was filled first, so
                                        // each target exists by now. The link to d0/f0.txt is row
                                        // 500 and has to wait for row 0.
                                        if (folder == 5 && i % 3 == 0) {
                                            fs::create_hard_link(root / ("d0/f" + std::to_string(i) + ".txt"), path);
                                        } else {
                                            write(name, "hello " + std::to_string(i) + "\n");
                                        }
                                        list.AddFile(path.string());
                                    }
                                }
                            }),
                "links in the last folder");
}

TEST_F(ParallelRunTest, OutputsThatMayShareANameAreNamedAndWrittenAsOneJobWould)
{
    // Folders of one name in several places, names that look like conflict names, long
    // names, a name whose conflict names are cut short into another name listed, files that
    // stay unchanged between those that share a name, and outputs that fail.
    const std::string longStem(230, 'x');
    // The first name has 254 characters. Adding "(2)" would make 257, so two of the y's are
    // dropped: 248 + 3 + 4 is 255.
    const std::string cutShort = std::string(250, 'y') + ".txt", cutTo = std::string(248, 'y') + "(2).txt";
    // The case depends on the shortened name being the same as the one listed, so a change in how
    // names are cut ends the test here.
    ASSERT_EQ(ConflictNameWithin(cutShort, 2), cutTo);
    const auto makeFiles = [&] {
        fs::create_directories(root / "out");
        // Counts the files across all folders and goes into the text, so each file has bytes of
        // its own. Every fourth one has no hello in it.
        int number = 0;
        for (const std::string top : {"a", "b", "c"}) {
            for (const std::string sub : {"site", "docs", "site/site"}) {
                const fs::path folder = root / top / sub;
                fs::create_directories(folder);
                for (const std::string& name : std::vector<std::string>{"index.html", "index(2).html", "index(2)(3).html",
                                                                        "notes", "(2)notes", longStem + ".txt",
                                                                        longStem + "(2).txt", cutShort, cutTo}) {
                    ++number;
                    const std::string path = (folder / name).string();
                    const std::string line = (number % 4 == 0 ? "nothing " : "hello ") + std::to_string(number) + '\n';
                    // One file takes long to write, so that the next row of its name (the
                    // last) would overtake it if it could.
                    const bool slow = top == "c" && sub == "docs" && name == "index.html";
                    std::ofstream out(path, std::ios::binary);
                    for (int i = 0; i < (slow ? 100000 : 1); ++i)
                        out << line;
                    list.AddFile(path);
                }
            }
        }
        // Taken before the run, as a file and as a folder.
        std::ofstream(root / "out" / "index.html") << "there before\n";
        // With this folder in place both index.html and its first conflict name are taken, so a
        // check that looked for files alone would pick a name that cannot be written.
        fs::create_directories(root / "out" / "index(2).html");
        // An output that fails frees its name for the next row: a backup (answered: go on
        // without it) and a result.
        files.failCopiesFrom = {(root / "a" / "site" / "index.html").string()};
        files.failWrites = {(root / "out" / "notes").string()};
        // Assigning replaces what the previous run left unused, so every run starts with the same
        // hundred answers.
        sink.answers.assign(100, Answer::No);  // go on past every failure
    };
    struct Case {
        const char* label;
        bool overwrite, subfolders, renameConflict;
    };
    // The first case edits in place, so backups compete for names; the others write to the results
    // folder. In the last one, rows of one name write to the same path, and the content left there
    // must be the one a single job leaves.
    for (const Case c : {Case{"backups", true, true, true}, Case{"flat results", false, false, true},
                         Case{"results by folder", false, true, true},
                         Case{"results overwriting each other", false, false, false}}) {
        task.save.OverwriteOriginal = c.overwrite;
        task.save.MakeBackup = true;
        task.save.SaveToSubfolders = c.subfolders;
        task.save.RenameConflict = c.renameConflict;
        task.save.ResultsFolder = (root / "out").string();
        expectAlike(runWithJobs({1, 3, 8}, makeFiles), c.label);
    }
}

TEST_F(ParallelRunTest, EveryQuestionOfARowIsAskedAsOneJobWould)
{
    // The first row's backup fails (answered: go on without it), then its save fails too.
    const auto twoFailures = [&](Answer second) {
        // Captures the answer by value, since the parameter is gone by the time runWithJobs calls
        // this.
        return [this, second] {
            const std::string a = write("a.txt", "hello\n");
            list.AddFile(a);
            list.AddFile(write("b.txt", "hello\n"));
            files.failCopiesFrom = {a};
            files.failWrites = {a};
            sink.answers = {Answer::No, second};
        };
    };
    expectAlike(runWithJobs({1, 2}, twoFailures(Answer::No)), "went on");

    // Yes stops the run; a later row may have been written meanwhile, as with any stopping question.
    for (const RunSeen& run : runWithJobs({1, 2}, twoFailures(Answer::Yes))) {
        // Matches the start of an event, as the path and reason follow the question.
        const auto asked = [&](const std::string& question) {
            return std::any_of(run.events.begin(), run.events.end(), [&](const std::string& event) {
                return event.rfind("ask " + question, 0) == 0;
            });
        };
        // After a stop the runs may differ in their later rows, so they are not compared with each
        // other; each is checked for what holds with either number of jobs.
        EXPECT_TRUE(asked("Failed Backup") && asked("Failed Save Result"));
        EXPECT_EQ(run.tree.at("a.txt"), "hello\n");
        EXPECT_NE(run.events.back().find("Stopped by user"), std::string::npos) << run.events.back();
    }
}

TEST_F(ParallelRunTest, ManyQuestionsAreAskedInListOrderAsOneJobWould)
{
    // Every third file fails to read; each question is answered "go on". A row taken
    // before a later row's question must still start, or the run waits for ever.
    for (int round = 0; round < 5; ++round) {
        expectAlike(runWithJobs({1, 4},
                                [&] {
                                    // The set outlives a run, so it is emptied before the paths
                                    // are added again.
                                    files.failReads.clear();
                                    for (int i = 0; i < 60; ++i) {
                                        const std::string path =
                                            write("f" + std::to_string(i) + ".txt", "hello " + std::to_string(i) + "\n");
                                        list.AddFile(path);
                                        if (i % 3 == 1)
                                            files.failReads.insert(path);
                                    }
                                    // i % 3 == 1 picks 20 of the 60 files, from 1 to 58, so there
                                    // is one answer for each failed read.
                                    sink.answers.assign(20, Answer::No);
                                }),
                    "round " + std::to_string(round));
    }
}

TEST_F(ParallelRunTest, StopAtRandomPointsLeavesEveryFileWholeAndItsRowTrue)
{
    std::mt19937 random(20261214);
    for (int round = 0; round < 12; ++round) {
        fs::remove_all(root);
        fs::create_directories(root / "links");
        list.clear();
        for (int i = 0; i < 200; ++i) {
            write("f" + std::to_string(i) + ".txt", "hello " + std::to_string(i) + "\n");
            list.AddFile((root / ("f" + std::to_string(i) + ".txt")).string());
        }
        // Every tenth file is listed again at the end through a link, whose row waits for it
        // (where the system makes links).
        constexpr std::size_t kFiles = 200;
        for (std::size_t i = 0; i < kFiles; i += 10) {
            const fs::path link = root / "links" / ("f" + std::to_string(i) + ".txt");
            std::error_code noLink;
            fs::create_symlink(root / ("f" + std::to_string(i) + ".txt"), link, noLink);
            if (noLink)
                break;
            list.AddFile(link.string());
        }
        const std::size_t links = list.size() - kFiles;
        task.save.MakeBackup = false;
        driver.setJobs(1 + round % 4);
        const int stopAfter = std::uniform_int_distribution<int>(0, 220)(random);
        std::size_t finished = 0;
        sink.events.clear();
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(stopAfter * 20));
            driver.requestStop();
        });
        const RunOutcome outcome = driver.run(list, task);
        stopper.join();
        const auto changed = [&](std::size_t row) { return list.row(row).Status == RowStatus::Changed; };
        for (std::size_t row = 0; row < list.size(); ++row)
            finished += changed(row) ? 1 : 0;
        for (std::size_t row = 0; row < kFiles; ++row) {
            const std::string bytes = read(list.row(row).Path);
            const std::string number = std::to_string(row);
            const bool throughLink = row % 10 == 0 && row / 10 < links && changed(kFiles + row / 10);
            EXPECT_FALSE(changed(row) && throughLink) << "the link's row sees the file changed, round " << round;
            if (changed(row) || throughLink)
                EXPECT_EQ(bytes, "bye " + number + "\r\n") << "round " << round << " row " << row;
            else
                EXPECT_EQ(bytes, "hello " + number + "\n") << "round " << round << " row " << row;
        }
        EXPECT_EQ(finished, outcome.summary.modified) << "round " << round;
        if (finished < kFiles) {
            EXPECT_TRUE(outcome.stopped && outcome.summary.stopped) << "round " << round;
        }
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(root))
            ++files;
        EXPECT_EQ(files, kFiles + 1 + links) << "no temporary file is left behind, round " << round;
    }
}

}  // namespace
