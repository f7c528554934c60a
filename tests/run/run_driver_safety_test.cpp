#include "run/run_driver.h"
#include "run/status_keeping_sink.h"
#include "core/line_gate.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/recording_sink.h"
#include "tests/fakes/watched_file_system.h"
#include "tests/run/hello_to_bye_task.h"
#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// A fixed date keeps the runs independent of the day they are made on.
std::string ShortDate() { return "12/14/2026"; }

// Someone saves a file just after the run has read it.
class EditedOnceRead final : public ForwardingFileSystem {
public:
    EditedOnceRead(MemoryFileSystem& files, std::string path, std::string edit)
        : ForwardingFileSystem(files), files_(files), path_(std::move(path)), edit_(std::move(edit))
    {
    }
    IoStatus readDocument(const std::string& path, FileBytes& bytes) override
    {
        const IoStatus read = ForwardingFileSystem::readDocument(path, bytes);
        if (path == path_ && !std::exchange(edited_, true))
            files_.addFile(path_, edit_);
        return read;
    }

private:
    MemoryFileSystem& files_;
    std::string path_, edit_;
    bool edited_ = false;
};

TEST(RunDriverSafety, AFileChangedDuringTheWalkIsNotOverwritten)
{
    MemoryFileSystem files;
    files.addFolder("/w");
    files.addFile("/w/a.txt", "hello\n");
    files.addFile("/w/b.txt", "hello\n");
    RecordingSink sink;
    EditedOnceRead editing(files, "/w/a.txt", "someone's edit\n");
    sink.answers = {Answer::No};
    FileList list;
    StatusKeepingSink statuses(sink, list);
    RunDriver driver(editing, statuses, ShortDate);
    list.AddFile("/w/a.txt");
    list.AddFile("/w/b.txt");

    const RunOutcome outcome = driver.run(list, HelloToByeTask());
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(files.bytesOf("/w/a.txt"), "someone's edit\n");
    EXPECT_EQ(list.row(0).Status, RowStatus::Failed);
    EXPECT_EQ(list.row(0).Reason, kChangedOnDiskReason);
    EXPECT_TRUE(sink.saw(std::string("ask Failed Save Result,do you want to stop editing? /w/a.txt: ") +
                         kChangedOnDiskReason));
    EXPECT_EQ(files.bytesOf("/w/b.txt"), "bye\n") << "the answer No goes on with the next file";
}

TEST(RunDriverSafety, AFileThatShrankWhileItWasReadIsWalkedToItsEndAndFails)
{
    MemoryFileSystem memory;
    memory.addFolder("/w");
    // Past the binary test's first bytes, as the end of a big file is; without the find
    // text, so the walk goes on to the end before the change to the file is seen.
    const std::string content = std::string(10'000, 'x') + "\n";
    memory.addFile("/w/a.txt", content);
    // A file that shrinks under its mapping reads as zeros past its new end: one long line
    // without the find text, which the walk must pass over to its end and then fail the file.
    WatchedFileSystem files(memory);
    files.onDocumentRead = [](const std::string&, FileBytes& bytes) {
        auto cut = std::make_shared<std::string>(std::string(bytes.view()) + std::string(3 * kGateWindowBytes, '\0'));
        bytes.data = std::shared_ptr<const char[]>(cut, cut->data());
        bytes.size = cut->size();
        bytes.cutShort = std::make_shared<const std::atomic<bool>>(true);
    };
    RecordingSink sink;
    sink.answers = {Answer::No};
    FileList list;
    StatusKeepingSink statuses(sink, list);
    RunDriver driver(files, statuses, ShortDate);
    list.AddFile("/w/a.txt");

    const RunOutcome outcome = driver.run(list, HelloToByeTask());
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(list.row(0).Status, RowStatus::Failed);
    EXPECT_EQ(list.row(0).Reason, CannotBeReadText(kChangedWhileReadReason));
    EXPECT_EQ(memory.bytesOf("/w/a.txt"), content);
}

TEST(RunDriverSafety, OutOfMemoryForOneFileFailsThatFileOnly)
{
    MemoryFileSystem memory;
    memory.addFolder("/w");
    for (const char* name : {"/w/a.txt", "/w/b.txt"})
        memory.addFile(name, "hello\n");
    FaultyFileSystem files(memory);
    files.outOfMemoryReading = {"/w/a.txt"};
    RecordingSink sink;
    sink.answers = {Answer::No};
    FileList list;
    StatusKeepingSink statuses(sink, list);
    RunDriver driver(files, statuses, ShortDate);
    list.AddFile("/w/a.txt");
    list.AddFile("/w/b.txt");

    const RunOutcome outcome = driver.run(list, HelloToByeTask());
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(sink.saw("row 0 Failed: Cannot allocate memory"));
    EXPECT_EQ(list.row(1).Status, RowStatus::Changed);
    EXPECT_EQ(memory.bytesOf("/w/b.txt"), "bye\n");
    EXPECT_FALSE(driver.busy());
}

// A preview goes through the stages a run does, so it meets a file too big for memory, or
// a path the system cannot name, as a run does: the file fails, with its reason, alone.
TEST(RunDriverSafety, APreviewFailsAsARunWouldWhereTheFileCannotBeHandled)
{
    struct PreviewCase {
        const char* name;
        std::string path;
        bool outOfMemory;
        std::string asked;
    };
    const std::string longName = "/w/" + std::string(300, 'n') + ".txt";
    const std::vector<PreviewCase> cases = {
        {"out of memory", "/w/a.txt", true, "ask Failed Save Result,do you want to stop editing? /w/a.txt: Cannot allocate memory"},
        {"a name past the limit", longName, false,
         "ask Failed Read,do you want to stop editing? " + longName + ": cannot be read: File name too long"},
    };
    for (const PreviewCase& c : cases) {
        MemoryFileSystem memory;
        memory.addFolder("/w");
        memory.addFile(c.path, "hello\n");
        FaultyFileSystem files(memory);
        if (c.outOfMemory)
            files.outOfMemoryReading = {c.path};
        RecordingSink sink;
        sink.answers = {Answer::No};
        FileList list;
        StatusKeepingSink statuses(sink, list);
        RunDriver driver(files, statuses, ShortDate);
        list.AddFile(c.path);
        const PreviewOutcome outcome = driver.preview(list, std::nullopt, HelloToByeTask());
        EXPECT_TRUE(outcome.failed) << c.name;
        EXPECT_FALSE(outcome.previewPath) << c.name;
        EXPECT_TRUE(sink.saw(c.asked)) << c.name << ": " << (sink.events.empty() ? "" : sink.events.back());
        EXPECT_EQ(memory.bytesOf(c.path), "hello\n") << c.name;
        EXPECT_TRUE(driver.PreviewFiles().empty()) << c.name;
    }
}

#ifndef _WIN32
// The Windows save still leaves its temporary when its content runs out of memory.
TEST(RunDriverSafety, OutOfMemoryWhileSavingLeavesNoTemporaryAndTheOriginalWhole)
{
    const scratch::ScratchFolder scratch;
    const fs::path& root = scratch.root();
    const std::string file = (root / "a.txt").string();
    std::ofstream(file) << "hello\n";
    FaultyFileSystem files;
    files.outOfMemoryWriting = {file};
    RecordingSink sink;
    FileList list;
    StatusKeepingSink statuses(sink, list);
    RunDriver driver(files, statuses, ShortDate);
    list.AddFile(file);

    driver.run(list, HelloToByeTask());
    EXPECT_EQ(list.row(0).Status, RowStatus::Failed);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"a.txt"});
}
#endif

TEST(RunDriverSafety, APathTooLongIsReportedNotPassedOver)
{
    MemoryFileSystem files;
    RecordingSink sink;
    sink.answers = {Answer::No};
    FileList list;
    StatusKeepingSink statuses(sink, list);
    RunDriver driver(files, statuses, ShortDate);
    const std::string path = "/w/" + std::string(300, 'n') + ".txt";
    list.AddFile(path);

    const RunOutcome outcome = driver.run(list, HelloToByeTask());
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(list.row(0).Status, RowStatus::Failed);
    EXPECT_EQ(list.row(0).Reason, "cannot be read: File name too long");
    EXPECT_TRUE(sink.saw("ask Failed Read,do you want to stop editing? " + path + ": cannot be read: File name too long"));
}

#ifndef _WIN32
TEST(RunDriverSafety, ResultsAndPreviewsGrantNoMoreThanTheOriginal)
{
    const scratch::ScratchFolder scratch;
    const fs::path& root = scratch.root();
    fs::create_directories(root / "out");
    const std::string file = (root / "secret.txt").string();
    std::ofstream(file) << "hello\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    FaultyFileSystem files;
    RecordingSink sink;
    FileList list;
    StatusKeepingSink statuses(sink, list);
    RunDriver driver(files, statuses, ShortDate);
    list.AddFile(file);
    EditTask task = HelloToByeTask();
    task.save.OverwriteOriginal = false;
    task.save.ResultsFolder = (root / "out").string();
    task.save.SaveToSubfolders = false;

    driver.run(list, task);
    const PreviewOutcome preview = driver.preview(list, std::nullopt, task);
    ASSERT_TRUE(preview.previewPath);
    for (const fs::path& written : {root / "out/secret.txt", fs::path(*preview.previewPath)}) {
        struct stat info {};
        ASSERT_EQ(stat(written.c_str(), &info), 0) << written;
        EXPECT_EQ(info.st_mode & 07777, 0600u) << written;
    }
}

#endif

}  // namespace
