#include "platform/local_file_system.h"
#include "platform/temporary_name.h"
#include "run/run_driver.h"
#include "records/run_record.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/gated_file_system.h"
#include "tests/fakes/recording_sink.h"
#include "tests/run/hello_to_bye_task.h"
#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Waits for a condition another thread brings about; false if it never comes.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

using Files = std::map<std::string, std::string>;

// The files that differ between two trees, added or gone ones too: a failure names them only.
std::vector<std::string> Differing(const Files& a, const Files& b)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a)
        if (const auto found = b.find(name); found == b.end() || found->second != bytes)
            names.push_back(name);
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            names.push_back(name);
    return names;
}
using Names = std::vector<std::string>;

// Asks a test what to answer, on the thread that reports the run.
class AskingSink final : public RunSink {
public:
    explicit AskingSink(RecordingSink& events) : events_(events) {}
    std::function<void()> onAsk;

    void runStarted(std::size_t rows) override { events_.runStarted(rows); }
    void rowStarted(std::size_t row, const std::string& path) override { events_.rowStarted(row, path); }
    void rowFinished(std::size_t row, RowStatus status, const std::string& reason) override
    {
        events_.rowFinished(row, status, reason);
    }
    void progress(std::size_t taken) override { events_.progress(taken); }
    Answer ask(const FileFailure& failure) override
    {
        if (onAsk)
            onAsk();
        return events_.ask(failure);
    }
    void runFinished(const RunSummary& summary) override { events_.runFinished(summary); }

private:
    RecordingSink& events_;
};

// Files "hello N" in root/in, edited to "bye N" through a gate on every write: the run is
// held at a moment when every write it started waits at its start, before any byte of it.
class RunHoldTest : public ::testing::Test {
protected:
    static constexpr int kFiles = 120;
    static constexpr std::size_t kWritesBeforeTheGate = 20;

    struct Case {
        const char* name;
        std::size_t jobs;
        bool overOriginals;  // with backups; else into a results folder
    };
    static constexpr Case kCases[] = {
        {"one job, over the originals with backups", 1, true},
        {"four jobs, over the originals with backups", 4, true},
        {"four jobs, into a results folder", 4, false},
    };

    // What a run left on disk, without temporaries, by path under root.
    struct Tree {
        Files files;
        std::size_t temporaries = 0;
    };

    void TearDown() override { driver.setRecorder(nullptr); }

    // A fresh root with its files listed, and the task for the case.
    void prepare(const Case& c)
    {
        files.open();
        fs::remove_all(root);
        fs::create_directories(root / "in");
        list.clear();
        sink.events.clear();
        for (int i = 0; i < kFiles; ++i) {
            const fs::path path = root / "in" / ("f" + std::to_string(1000 + i) + ".txt");
            std::ofstream(path, std::ios::binary) << "hello " << i << "\n";
            list.AddFile(path.string());
        }
        task = HelloToByeTask();
        task.save.OverwriteOriginal = c.overOriginals;
        task.save.MakeBackup = c.overOriginals;
        task.save.BackupFolder = (root / "backups").string();
        task.save.ResultsFolder = (root / "out").string();
        driver.setJobs(c.jobs);
    }

    // withRecord: the run record's files too, which a run finishes as it ends.
    Tree tree(bool withRecord) const
    {
        Tree seen;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            const std::string name = fs::relative(entry.path(), root).generic_string();
            if (IsTemporaryName(entry.path().filename().string()))
                ++seen.temporaries;
            else if (withRecord || name.rfind("runs/", 0) != 0)
                seen.files[name] = Read(entry.path());
        }
        return seen;
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t editedOriginals() const
    {
        std::size_t edited = 0;
        for (std::size_t row = 0; row < list.size(); ++row)
            edited += Read(list.row(row).Path).rfind("bye", 0) == 0 ? 1 : 0;
        return edited;
    }

    // The run with its record kept, on a thread of its own; then while runs, then the run's end.
    RunOutcome runWhile(const std::function<void()>& whileRuns)
    {
        RunRecordFolder recorder(real, (root / "runs").string() + "/");
        driver.setRecorder(&recorder);
        RunOutcome outcome;
        std::thread run([&] { outcome = driver.run(list, task); });
        whileRuns();
        run.join();
        driver.setRecorder(nullptr);
        recordedFiles = 0;
        std::string reason;
        if (const std::optional<RunRecord> record = ReadRunRecord(real, recorder.recordPath(), reason))
            recordedFiles = record->entries.size();
        return outcome;
    }

    scratch::ScratchFolder scratch_;
    const fs::path& root = scratch_.root();
    LocalFileSystem real;  // the record's: its writes do not pass the gate
    FaultyFileSystem faulty;
    GatedFileSystem files{faulty};
    RecordingSink sink;
    AskingSink asking{sink};
    RunDriver driver{files, asking, [] { return std::string("12/14/2026"); }};
    FileList list;
    EditTask task;
    std::size_t recordedFiles = 0;
};

// Held while files are in flight, the run writes nothing until the hold goes: then Yes
// writes nothing more, and No ends as a run never held does.
TEST_F(RunHoldTest, NothingIsWrittenWhileHeldAndTheAnswerDecidesWhatFollows)
{
    for (const Case& c : kCases) {
        for (const bool stop : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (stop ? ", stopped" : ", gone on"));
            prepare(c);
            runWhile([] {});
            const Tree unheld = tree(false);
            const std::vector<std::string> unheldEvents = sink.events;

            prepare(c);
            files.shutAfter(kWritesBeforeTheGate);
            Tree atTheHold, whileHeld;
            Files outsideTheRecord;
            bool wereWaiting = false;
            bool becameStill = false;
            const RunOutcome outcome = runWhile([&] {
                wereWaiting = WaitFor([&] { return !files.waiting().empty() && files.inFlight() == 0; });
                const RunHold::Guard held = driver.hold();
                atTheHold = tree(true);
                outsideTheRecord = tree(false).files;
                files.open();
                becameStill = WaitFor([&] { return driver.still(); });
                whileHeld = tree(true);
                if (stop)
                    driver.requestStop();
            });

            ASSERT_TRUE(wereWaiting && becameStill);
            EXPECT_EQ(Differing(atTheHold.files, whileHeld.files), Names{}) << "written while held";
            EXPECT_EQ(tree(true).temporaries, 0u);
            if (stop) {
                EXPECT_TRUE(outcome.stopped);
                const Tree end = tree(false);
                EXPECT_EQ(Differing(end.files, outsideTheRecord), Names{}) << "written after the hold";
                const std::size_t written = c.overOriginals ? editedOriginals() : end.files.size() - kFiles;
                EXPECT_EQ(recordedFiles, written);
                EXPECT_LT(written, std::size_t(kFiles));
            } else {
                EXPECT_FALSE(outcome.stopped);
                EXPECT_EQ(Differing(tree(false).files, unheld.files), Names{});
                EXPECT_EQ(sink.events, unheldEvents);
                EXPECT_EQ(recordedFiles, std::size_t(kFiles));
            }
        }
    }
}

// A failure question waits while later rows are in flight on other workers: none of them
// takes its new content's place before the answer, so Yes leaves every file as it was.
TEST_F(RunHoldTest, FilesInFlightWaitWhileAnEarlierRowsQuestionWaits)
{
    const Case overOriginals{"four jobs, over the originals", 4, true};
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "stopped" : "gone on");
        prepare(overOriginals);
        task.save.MakeBackup = false;
        faulty.failWrites = {list.row(0).Path};
        driver.setJobs(1);
        sink.answers = {answer};
        runWhile([] {});
        const Tree oneJob = tree(false);
        const std::vector<std::string> oneJobEvents = sink.events;

        prepare(overOriginals);
        task.save.MakeBackup = false;
        const Tree before = tree(false);
        // The first row's save fails only once a later row's save waits at the gate.
        files.shutAfter(0);
        files.leadWith(list.row(0).Path);
        std::vector<std::string> inFlightWhenAsked;
        asking.onAsk = [&] {
            inFlightWhenAsked = files.waiting();
            files.open();
        };
        sink.answers = {answer};
        const RunOutcome outcome = runWhile([] {});
        asking.onAsk = nullptr;

        EXPECT_FALSE(inFlightWhenAsked.empty());
        if (answer == Answer::Yes) {
            EXPECT_TRUE(outcome.stopped);
            EXPECT_EQ(Differing(tree(false).files, before.files), Names{});
            EXPECT_EQ(recordedFiles, 0u);
        } else {
            EXPECT_EQ(Differing(tree(false).files, oneJob.files), Names{});
            EXPECT_EQ(sink.events, oneJobEvents);
        }
        faulty.failWrites.clear();
    }
}

}  // namespace
