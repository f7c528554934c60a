#include "platform/local_file_system.h"
#include "records/content_hash.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/watched_file_system.h"
#include "tests/run/hello_to_bye_task.h"
#include "run/row_job.h"
#include "records/run_record.h"
#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A stop that only threads other than the row's own see: the hash of a big original,
// taken on a thread of its own, is cut short while the row's walk and save go on.
class StopSeenElsewhereHost final : public WalkHost {
public:
    bool StopRequested() const override { return std::this_thread::get_id() != rowThread_; }
    void Yield() override {}

private:
    // Taken at construction, so the host must be built on the thread that calls ProcessRow.
    std::thread::id rowThread_ = std::this_thread::get_id();
};

class OneRowGate final : public RowGate {
public:
    explicit OneRowGate(FileSystem& files) : files_(files) {}
    NameTaken beginNaming() override
    {
        return [this](const std::string& path) { return files_.fileExists(path); };
    }
    void reserve(const std::string&) override {}
    void endNaming() override {}
    Answer ask(const FileFailure&) override { return Answer::No; }
    // A run that is stopping lets no row write.
    bool mayWrite() override { return stopping == nullptr || !*stopping; }
    const std::atomic<bool>* stopping = nullptr;

private:
    FileSystem& files_;
};

TEST(RowJobTest, AFileWrittenAfterItsHashWasCutShortIsRecordedWithItsWholeHash)
{
    const scratch::ScratchFolder scratch;
    const fs::path& root = scratch.root();
    std::string before, after;
    for (int i = 0; i < 300000; ++i) {
        before += "line " + std::to_string(i) + " hello world\n";
        after += "line " + std::to_string(i) + " bye world\n";
    }
    ASSERT_GT(before.size(), std::size_t(2) << 20);
    const std::string path = (root / "big.txt").string();
    std::ofstream(path, std::ios::binary) << before;

    for (const bool keepFormat : {true, false}) {
        std::ofstream(path, std::ios::binary) << before;
        EditTask task = HelloToByeTask();
        task.save.Form = keepFormat ? SaveForm::KeepFormat : SaveForm::Plain;
        const auto finds = CompileTaskFinds(task);
        LocalFileSystem files;
        RunRecordFolder recorder(files, (root / ("Runs" + std::to_string(keepFormat))).string() + "/");
        recorder.runStarted();
        const std::string noBackups;
        RowContext context{files, task, noBackups, std::get_if<CompiledTaskFinds>(&finds), {}, nullptr, nullptr, nullptr};
        context.recorder = &recorder;
        StopSeenElsewhereHost host;
        OneRowGate gate(files);

        const RowOutcome outcome = ProcessRow(context, 0, path, host, gate);
        EXPECT_EQ(outcome.status, RowStatus::Changed) << outcome.reason;
        recorder.runFinished();
        std::string reason;
        const std::optional<RunRecord> record = ReadRunRecord(files, recorder.recordPath(), reason);
        ASSERT_TRUE(record) << reason;
        ASSERT_EQ(record->entries.size(), 1u);
        EXPECT_EQ(record->entries[0].hash, kRunHashKind);
        EXPECT_EQ(record->entries[0].before, ContentHashHex(kRunHashKind, before)) << "Keep form: " << keepFormat;
        std::ifstream in(path, std::ios::binary);
        const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(record->entries[0].after, ContentHashHex(kRunHashKind, written));
    }
}

// A stop that comes once the backup copy, or the save, has begun.
class StopOnceCopyingHost final : public WalkHost {
public:
    bool StopRequested() const override { return stop; }
    void Yield() override {}
    std::atomic<bool> stop = false;
};

TEST(RowJobTest, AStopBeforeTheOriginalIsReplacedLeavesTheFileAndNoBackup)
{
    const scratch::ScratchFolder scratch;
    const fs::path& root = scratch.root();
    std::string before;
    for (int i = 0; i < 100000; ++i)
        before += "line " + std::to_string(i) + " hello world\n";
    const std::string path = (root / "big.txt").string();
    EditTask task = HelloToByeTask();
    task.save.MakeBackup = true;
    const auto finds = CompileTaskFinds(task);

    // Copied: the stop comes once the copy has begun. Linked: as the save writes, before the link.
    for (const bool linked : {false, true}) {
        fs::remove_all(root / "backups");
        fs::create_directories(root / "backups");
        std::ofstream(path, std::ios::binary) << before;
        StopOnceCopyingHost host;
        WatchedFileSystem watched;
        watched.refusesLinks = !linked;
        watched.onCopyStart = [&host](const std::string&) { host.stop = true; };
        FaultyFileSystem files(watched);
        files.onFirstBytes = [&host](const std::string&) { host.stop = true; };
        const std::string backups = (root / "backups").string() + "/";
        RowContext context{files, task, backups, std::get_if<CompiledTaskFinds>(&finds), {}, nullptr, nullptr, nullptr};
        OneRowGate gate(files);
        gate.stopping = &host.stop;

        const RowOutcome outcome = ProcessRow(context, 0, path, host, gate);
        EXPECT_EQ(outcome.kind, RowOutcome::Kind::Abandoned) << "linked: " << linked;
        {
            std::ifstream in(path, std::ios::binary);
            EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == before);
        }
        EXPECT_EQ(fs::hard_link_count(path), 1u);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "backups"))
            EXPECT_FALSE(entry.is_regular_file()) << entry.path() << ": no backup, part of a copy or temporary is left";
    }
}

}  // namespace
