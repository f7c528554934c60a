#include "platform/local_file_system.h"
#include "run/paths.h"
#include "run/run_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The real file system, except for the calls a test makes fail.
class FaultyFileSystem final : public FileSystem {
public:
    std::set<std::string> failReads, failCopiesFrom, failWrites;

    bool fileExists(const std::string& p) const override { return real.fileExists(p); }
    bool folderExists(const std::string& p) const override { return real.folderExists(p); }
    bool createFolder(const std::string& p) override { return real.createFolder(p); }
    IoStatus copyFile(const std::string& s, const std::string& t) override
    {
        return failCopiesFrom.count(s) ? IoStatus::Failed("copy refused") : real.copyFile(s, t);
    }
    void resetAttributes(const std::string& p) override { real.resetAttributes(p); }
    void deleteFile(const std::string& p) override { real.deleteFile(p); }
    IoStatus readFile(const std::string& p, std::string& bytes) override
    {
        return failReads.count(p) ? IoStatus::Failed("read refused") : real.readFile(p, bytes);
    }
    IoStatus replaceFileWith(const std::string& p, const ContentWriter& write) override
    {
        return failWrites.count(p) ? IoStatus::Failed("write refused") : real.replaceFileWith(p, write);
    }
    std::vector<FolderEntry> listFolder(const std::string& f) override { return real.listFolder(f); }

private:
    LocalFileSystem real;
};

// Records what the driver tells its user and answers questions from a script.
class RecordingFrontEnd final : public RunFrontEnd {
public:
    std::vector<std::string> events;
    std::vector<bool> answers;  // consumed in order; Yes when empty
    std::function<void()> onYield;
    std::size_t yields = 0;

    void runStarted(std::size_t rows) override { events.push_back("started " + std::to_string(rows)); }
    void setProgress(std::size_t position) override { events.push_back("progress " + std::to_string(position)); }
    void setStatusText(const std::string& text) override { events.push_back("status " + text); }
    void rowStatusChanged(std::size_t row) override { events.push_back("row " + std::to_string(row)); }
    void runFinished() override { events.push_back("finished"); }
    void foldersChanged(const std::string& r, const std::string& b) override
    {
        events.push_back("folders " + r + "|" + b);
    }
    void folderCheckFailed() override { events.push_back("folder check failed"); }
    bool ask(const std::string& question) override
    {
        events.push_back("ask " + question);
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void inform(const std::string& message) override { events.push_back("inform " + message); }
    void reportFailure(const std::string& path, const std::string& reason) override
    {
        events.push_back("failure " + path + ": " + reason);
    }
    void openPreview(const std::string& path) override { events.push_back("open " + path); }
    void yield() override
    {
        ++yields;
        if (onYield)
            onYield();
    }

    bool saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

class RunDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("quenbrook-driver-" + std::to_string(std::random_device{}()));
        fs::create_directories(root);
        task.TaskKind = TaskKind::Replace;
        task.ReplaceKind = ReplaceKind::Text;
        task.text.OldText = {u"hello"};
        task.text.NewText = {u"bye"};
        task.save.BackupFolder = (root / "backups").string();
    }
    void TearDown() override { fs::remove_all(root); }

    std::string write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(root / name, std::ios::binary) << bytes;
        return (root / name).string();
    }
    std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path root;
    EditTask task;
    FaultyFileSystem files;
    RecordingFrontEnd frontEnd;
    RunDriver driver{files, frontEnd, [] { return std::string("12/14/2026"); }};
    FileList list;
};

TEST_F(RunDriverTest, UncheckedRowIsSkippedAndProgressEndsShort)
{
    const std::string a = write("a.txt", "hello\n"), b = write("b.txt", "hello\n"), c = write("c.txt", "hello\n");
    for (const auto& path : {a, b, c})
        list.AddFile(path);
    list.setChecked(1, false);

    const RunOutcome outcome = driver.run(list, task, false);
    EXPECT_EQ(outcome.ModifiedCount, 2);
    const std::vector<std::string> expected = {
        "folders |" + task.save.BackupFolder,
        "started 3",
        "folders |" + task.save.BackupFolder + SeparatorOf(NativeSeparatorStyle()),
        "status Processing 0/3," + a,
        "row 0",
        "progress 1",
        "status Processing 2/3," + c,
        "row 2",
        "progress 2",
        "finished",
        "status Process done. Modified: 2, Unchanged: 1",
    };
    EXPECT_EQ(frontEnd.events, expected);
    EXPECT_EQ(list.row(1).Status, kStatusNew);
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
    list.setStatus(2, "Changed");
    frontEnd.onYield = [&] {
        if (frontEnd.yields == 10)
            driver.requestStop();
    };

    const RunOutcome outcome = driver.run(list, task, false);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(list.row(0).Status, kStatusChanged);
    EXPECT_EQ(list.row(1).Status, kStatusUnchanged);
    EXPECT_EQ(list.row(2).Status, "Changed") << "a row not taken keeps its status";
    EXPECT_EQ(read(b), big);
    EXPECT_EQ(frontEnd.events.back(), "status Process done. Modified: 1, Stopped by user");

    // The next preview clears the flag and still previews.
    list.setSelected(1, true);
    const RunOutcome preview = driver.preview(list, task);
    EXPECT_FALSE(preview.stopped);
    EXPECT_TRUE(frontEnd.saw("open " + b + "-Preview1.txt"));
}

TEST_F(RunDriverTest, MissingFileKeepsItsStatusAndCountsAsUnchanged)
{
    list.AddFile((root / "gone.txt").string());
    list.AddFile(write("empty.txt", ""));
    driver.run(list, task, false);
    EXPECT_EQ(list.row(0).Status, kStatusNew);
    EXPECT_EQ(list.row(1).Status, kStatusUnchanged) << "a file with no lines is never changed";
    EXPECT_EQ(frontEnd.events.back(), "status Process done. Modified: 0, Unchanged: 2");
    EXPECT_TRUE(frontEnd.saw("progress 2"));
}

TEST_F(RunDriverTest, FailedBackupAnswers)
{
    const std::string a = write("a.txt", "hello\n"), b = write("b.txt", "hello\n");
    list.AddFile(a);
    list.AddFile(b);
    files.failCopiesFrom = {a};

    frontEnd.answers = {false};
    driver.run(list, task, false);
    EXPECT_TRUE(frontEnd.saw("ask Failed Backup,do you want to stop editing?"));
    EXPECT_EQ(read(a), "bye\r\n") << "No writes the file without a backup";
    EXPECT_EQ(list.row(0).Status, kStatusChanged);

    write("a.txt", "hello\n");
    write("b.txt", "hello\n");
    frontEnd.answers = {true};
    const RunOutcome stopped = driver.run(list, task, false);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(read(a), "hello\n");
    EXPECT_EQ(list.row(0).Status, kStatusUnchanged);
    EXPECT_EQ(read(b), "hello\n") << "the loop ends before the next row";
}

TEST_F(RunDriverTest, FailedReadOrSaveIsReportedAndKeepsTheStatus)
{
    const std::string a = write("a.txt", "hello\n"), b = write("b.txt", "hello\n");
    list.AddFile(a);
    list.AddFile(b);
    task.save.MakeBackup = false;
    files.failReads = {a};
    files.failWrites = {b};
    frontEnd.answers = {false, false};

    const RunOutcome outcome = driver.run(list, task, false);
    EXPECT_TRUE(outcome.ioFailed);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(frontEnd.saw("failure " + a + ": read refused"));
    EXPECT_TRUE(frontEnd.saw("failure " + b + ": write refused"));
    EXPECT_EQ(std::count(frontEnd.events.begin(), frontEnd.events.end(),
                         "ask Failed Save Result,do you want to stop editing?"),
              2);
    EXPECT_EQ(list.row(0).Status, kStatusNew);
    EXPECT_EQ(list.row(1).Status, kStatusNew);
    EXPECT_EQ(frontEnd.events.back(), "status Process done. Modified: 0, Unchanged: 2");
    EXPECT_FALSE(driver.RunInProgress());
    EXPECT_FALSE(driver.busy());
}

TEST_F(RunDriverTest, PreviewTakesTheSelectedRowAndRecordsItsFile)
{
    const std::string a = write("a.txt", "hello\n"), b = write("b.txt", "say hello\n");
    list.AddFile(a);
    list.AddFile(b);
    list.setChecked(1, false);
    list.setSelected(1, true);

    driver.preview(list, task);
    const std::string previewFile = b + "-Preview1.txt";
    EXPECT_EQ(frontEnd.events, std::vector<std::string>{"open " + previewFile});
    EXPECT_EQ(read(previewFile), "say bye\r\n");
    EXPECT_EQ(read(b), "say hello\n");
    EXPECT_EQ(list.row(1).Status, kStatusNew);

    driver.preview(list, task);
    EXPECT_EQ(driver.PreviewFiles(), (std::vector<std::string>{previewFile, b + "-Preview2.txt"}));
    fs::remove(previewFile);
    driver.DeletePreviewFiles();
    EXPECT_FALSE(fs::exists(b + "-Preview2.txt"));
}

TEST_F(RunDriverTest, PreviewRefusalsAndReentry)
{
    driver.preview(list, task);
    list.AddFile(write("a.txt", "hello\n"));
    EditTask none = task;
    none.TaskKind = TaskKind::None;
    driver.preview(list, none);
    task.text.OldText.clear();
    driver.preview(list, task);
    EXPECT_EQ(frontEnd.events, (std::vector<std::string>{
                                   "inform You have not specified any files, click Files button to choose",
                                   "inform You have not specified a task to run, click Replace or Insert button to proceed",
                                   "inform There is no any input to replace!",
                               }));

    // A click on Run or Preview while a preview walks is ignored.
    task.text.OldText = {u"hello"};
    frontEnd.events.clear();
    bool reentered = false;
    frontEnd.onYield = [&] {
        if (!reentered) {
            reentered = true;
            EXPECT_TRUE(driver.run(list, task, false).refused);
            EXPECT_TRUE(driver.preview(list, task).refused);
        }
    };
    driver.preview(list, task);
    EXPECT_TRUE(reentered);
    EXPECT_EQ(frontEnd.events.size(), 1u);
}

TEST_F(RunDriverTest, FolderCheckFailureSwitchesToFilesAndStops)
{
    list.AddFile(write("a.txt", "hello\n"));
    task.save.OverwriteOriginal = false;
    task.save.ResultsFolder = "  " + (root / "x" / "y").string() + " ";
    task.save.BackupFolder = (root / "x" / "y").string();
    const RunOutcome outcome = driver.run(list, task, false);
    EXPECT_TRUE(outcome.refused);
    const std::string trimmed = (root / "x" / "y").string();
    EXPECT_EQ(frontEnd.events, (std::vector<std::string>{
                                   "folders " + trimmed + "|" + trimmed,
                                   "inform You have not set a valid results folder!",
                                   "inform Results folder can't be same as backup folder!",
                                   "folder check failed",
                               }));
}

}  // namespace
