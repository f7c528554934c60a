// A backup made by linking the original just before the rename, and the copy it falls back to.
// POSIX behaviour: Windows keeps its backups as copies made before the save.
#ifndef _WIN32

#include "platform/local_file_system.h"
#include "records/content_hash.h"
#include "records/run_record.h"
#include "records/run_undo.h"
#include "run/row_job.h"
#include "tests/fakes/scratch_folder.h"
#include "tests/fakes/watched_file_system.h"
#include "tests/run/hello_to_bye_task.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>

namespace {

namespace fs = std::filesystem;

class GoOnGate final : public RowGate {
public:
    explicit GoOnGate(FileSystem& files) : files_(files) {}
    NameTaken beginNaming() override
    {
        return [this](const std::string& path) { return files_.fileExists(path); };
    }
    void reserve(const std::string&) override {}
    void endNaming() override {}
    Answer ask(const FileFailure&) override { return Answer::No; }
    bool mayWrite() override { return true; }

private:
    FileSystem& files_;
};

class NeverStops final : public WalkHost {
public:
    bool StopRequested() const override { return false; }
    void Yield() override {}
};

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct stat Stat(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

// A folder of its own on another device, gone with the test.
struct FolderElsewhere {
    explicit FolderElsewhere(const fs::path& device)
        : root(device / ("quenbrook-test-" + std::to_string(std::random_device()())))
    {
        fs::create_directories(root);
    }
    ~FolderElsewhere()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

// The one file a run left in its backup folder.
fs::path OnlyBackup(const fs::path& backups)
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(backups))
        if (entry.is_regular_file())
            found.push_back(entry.path());
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? fs::path() : found[0];
}

TEST(LinkedBackupTest, TheBackupIsTheOriginalsInodeWhereALinkCanBeMadeAndACopyElse)
{
    const scratch::ScratchFolder scratch;
    const fs::path& root = scratch.root();
    const fs::path otherDevice = "/dev/shm";
    const bool haveOtherDevice = fs::is_directory(otherDevice) && Stat(otherDevice).st_dev != Stat(root).st_dev;
    struct Case {
        const char* label;
        std::string name;
        bool secondName;     // the original has another hard link: saved in place
        bool backupsElsewhere;  // the backups are on another device
        bool refusesLinks;   // the file system answers that it cannot link
        bool linked;
    };
    const Case cases[] = {
        {"plain", "a.txt", false, false, false, true},
        {"odd bytes in the name", "odd \x01\xff\xfe name.txt", false, false, false, true},
        {"a file of two names", "two.txt", true, false, false, false},
        {"backups on another device", "far.txt", false, true, false, false},
        {"no links through the seam", "seam.txt", false, false, true, false},
    };
    std::string before;
    for (int i = 0; i < 5000; ++i)
        before += "line " + std::to_string(i) + " hello world\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.backupsElsewhere && !haveOtherDevice) {
            ADD_FAILURE() << "no folder on another device to test with";
            continue;
        }
        const FolderElsewhere elsewhere(c.backupsElsewhere ? otherDevice : root);
        const fs::path folder = root / c.label;
        fs::create_directories(folder);
        const fs::path backups = (c.backupsElsewhere ? elsewhere.root : folder) / "backups";
        fs::create_directories(backups);
        const fs::path path = folder / c.name;
        std::ofstream(path, std::ios::binary) << before;
        if (c.secondName)
            fs::create_hard_link(path, folder / "second name");
        chmod(path.c_str(), 0640);
        const timespec times[2] = {{1000000000, 5}, {1200000000, 7}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        const struct stat original = Stat(path);

        EditTask task = HelloToByeTask();
        task.save.MakeBackup = true;
        const auto finds = CompileTaskFinds(task);
        WatchedFileSystem files;
        files.refusesLinks = c.refusesLinks;
        int copies = 0;
        files.onCopyStart = [&copies](const std::string&) { ++copies; };
        RunRecordFolder recorder(files, (folder / "Runs").string() + "/");
        recorder.runStarted();
        const std::string backupFolder = backups.string() + "/";
        RowContext context{files, task, backupFolder, std::get_if<CompiledTaskFinds>(&finds), {}, nullptr, nullptr,
                           nullptr};
        context.recorder = &recorder;
        NeverStops host;
        GoOnGate gate(files);
        const RowOutcome outcome = ProcessRow(context, 0, path.string(), host, gate);
        recorder.runFinished();
        ASSERT_EQ(outcome.status, RowStatus::Changed) << outcome.reason;

        const fs::path backup = OnlyBackup(backups);
        const struct stat kept = Stat(backup);
        EXPECT_EQ(kept.st_ino == original.st_ino && kept.st_dev == original.st_dev, c.linked);
        EXPECT_EQ(copies, c.linked ? 0 : 1) << "a linked backup copies nothing before the save";
        EXPECT_TRUE(Read(backup) == before);
        EXPECT_EQ(kept.st_mode, original.st_mode);
        EXPECT_EQ(kept.st_mtim.tv_sec, original.st_mtim.tv_sec);
        EXPECT_EQ(kept.st_mtim.tv_nsec, original.st_mtim.tv_nsec);
        EXPECT_EQ(kept.st_nlink, 1u) << "the original's name now holds the new file";
        if (c.linked) {
            EXPECT_EQ(kept.st_uid, original.st_uid);
        }
        if (c.secondName) {
            EXPECT_EQ(Stat(path).st_ino, original.st_ino) << "saved in place, so the backup had to be a copy";
            EXPECT_EQ(Read(folder / "second name"), Read(path));
        } else {
            EXPECT_NE(Stat(path).st_ino, original.st_ino);
        }
        EXPECT_EQ(Read(path).find("hello"), std::string::npos);

        std::string reason;
        const std::optional<RunRecord> record = ReadRunRecord(files, recorder.recordPath(), reason);
        ASSERT_TRUE(record) << reason;
        ASSERT_EQ(record->entries.size(), 1u);
        EXPECT_EQ(record->entries[0].backup, backup.string());
        EXPECT_EQ(record->entries[0].before, ContentHashHex(kRunHashKind, before));

        const UndoPlan undone = UndoRun(files, recorder.recordPath());
        ASSERT_EQ(undone.items.size(), 1u);
        EXPECT_EQ(undone.items[0].action, UndoAction::Restored) << undone.items[0].reason;
        EXPECT_TRUE(Read(path) == before);
        EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);
    }
}

}  // namespace

#endif
