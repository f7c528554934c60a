// A run whose record cannot be kept: asked before anything is written, and a file whose
// entry does not reach the record left as it was.

#include "run/run_driver.h"
#include "run/status_keeping_sink.h"
#include "records/run_record.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/recording_sink.h"
#include "tests/run/hello_to_bye_task.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::string ShortDate() { return "12/14/2026"; }

// Fails to start, or to note the files named.
class FailingRecorder final : public RunRecorder {
public:
    bool startFails = false;
    std::set<std::string> cannotNote;
    std::vector<std::string> notedPaths;

    IoStatus startRecord() override { return startFails ? IoStatus::Failed("No space left on device") : IoStatus{}; }
    void runStarted() override {}
    void writing(const RecordEntry& entry) override { notedPaths.push_back(entry.path); }
    IoStatus noted(const RecordEntry& entry) override
    {
        if (cannotNote.count(entry.path))
            return IoStatus::Failed("No space left on device");
        writing(entry);
        return {};
    }
    void runFinished() override {}
    std::string folder() const override { return "/data/Runs"; }
};

class RecordFailureTest : public ::testing::Test {
protected:
    RecordFailureTest()
    {
        files.addFolder("/w");
        for (const char* name : {"/w/a.txt", "/w/b.txt"}) {
            files.addFile(name, "hello\n");
            list.AddFile(name);
        }
        driver.setRecorder(&recorder);
    }

    MemoryFileSystem files;
    RecordingSink sink;
    FailingRecorder recorder;
    FileList list;
    StatusKeepingSink statuses{sink, list};
    RunDriver driver{files, statuses, ShortDate};
};

TEST_F(RecordFailureTest, ARecordThatCannotBeStartedIsAskedAboutBeforeAnyFile)
{
    recorder.startFails = true;
    sink.answers = {Answer::Yes};
    const RunOutcome stopped = driver.run(list, HelloToByeTask());
    EXPECT_TRUE(stopped.refused) << "nothing was run";
    EXPECT_EQ(sink.events.back(),
              "ask " + std::string(QuestionText(Question::FailedRecord)) + " /data/Runs: No space left on device");
    EXPECT_FALSE(sink.saw("started 2")) << "the run never started";
    EXPECT_EQ(files.bytesOf("/w/a.txt"), "hello\n");
    EXPECT_EQ(list.row(0).Status, RowStatus::New);

    sink.events.clear();
    sink.answers = {Answer::No};
    const RunOutcome unrecorded = driver.run(list, HelloToByeTask());
    EXPECT_FALSE(unrecorded.refused);
    EXPECT_FALSE(unrecorded.failed);
    EXPECT_EQ(files.bytesOf("/w/a.txt"), "bye\n") << "No runs without a record";
    EXPECT_TRUE(recorder.notedPaths.empty()) << "and notes nothing";
}

TEST_F(RecordFailureTest, AFileWhoseEntryCannotBeNotedIsLeftAsItWas)
{
    recorder.cannotNote = {"/w/a.txt"};
    sink.answers = {Answer::No};
    const RunOutcome outcome = driver.run(list, HelloToByeTask());
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(files.bytesOf("/w/a.txt"), "hello\n");
    EXPECT_EQ(list.row(0).Status, RowStatus::Failed);
    EXPECT_EQ(list.row(0).Reason, RecordFailedText("No space left on device"));
    EXPECT_EQ(files.bytesOf("/w/b.txt"), "bye\n");
    EXPECT_EQ(recorder.notedPaths, std::vector<std::string>{"/w/b.txt"});
}

}  // namespace
