#include "platform/local_file_system.h"
#include "run/output_files.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/racing_file_system.h"
#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <barrier>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(BackupOriginal, EightyFilesOfOneNameAreAllBackedUp)
{
    MemoryFileSystem files;
    files.addFolder("/backup");
    files.addFolder("/backup/run");
    std::set<std::string> backups;
    for (int i = 0; i < 80; ++i) {
        // The folders differ, but each file sits in a parent named www, so all 80 backups aim at
        // /backup/run/www/index.html and must get different names.
        const std::string folder = "/site" + std::to_string(i);
        files.addFolder(folder);
        files.addFolder(folder + "/www");
        files.addFile(folder + "/www/index.html", "copy " + std::to_string(i));
        ASSERT_TRUE(BackupOriginal(files, "/backup/run/", folder + "/www/index.html", SeparatorStyle::Posix)) << i;
    }
    for (const FolderEntry& entry : files.listFolder("/backup/run/www")) {
        EXPECT_LE(entry.name.size(), kMaxNameBytes);
        // The contents differ by number, so a set of them counts the originals that survived. A
        // backup that overwrote another would leave fewer than 80.
        backups.insert(files.bytesOf("/backup/run/www/" + entry.name));
    }
    EXPECT_EQ(backups.size(), 80u) << "every original has its own backup";
}

TEST(ResultPathFor, TheSearchForAFreeNameEnds)
{
    MemoryFileSystem files;
    files.addFolder("/out");
    SaveSettings save;
    save.OverwriteOriginal = false;
    save.SaveToSubfolders = false;
    save.RenameConflict = true;
    save.ResultsFolder = "/out/";
    std::string target;
    // The callback reports each candidate as taken, so the search can end just by giving up. The
    // reason names the path first wanted, not the last one tried.
    const IoStatus placed =
        ResultPathFor(files, save, "/in/a.txt", [](const std::string&) { return true; }, target, SeparatorStyle::Posix);
    EXPECT_FALSE(placed);
    EXPECT_EQ(placed.reason, "no free name for /out/a.txt");
    std::string backup;
    EXPECT_FALSE(BackupPathFor(files, "/out/", "/in/a.txt", [](const std::string&) { return true; }, backup,
                               SeparatorStyle::Posix));
}

TEST(OutputNameFamily, OutputsThatMayMeetShareAFamily)
{
    SaveSettings backups;  // over the originals, with backups by parent folder
    SaveSettings flat;
    flat.OverwriteOriginal = false;
    flat.SaveToSubfolders = false;
    SaveSettings byFolder = flat;
    byFolder.SaveToSubfolders = true;
    const auto P = SeparatorStyle::Posix;
    const auto W = SeparatorStyle::Windows;
    struct Case {
        const SaveSettings& save;
        SeparatorStyle style;
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {backups, P, "/x/site/index.html", "/y/site/index(2).html", true},
        {backups, P, "/x/site/index.html", "/x/docs/index.html", false},
        {backups, P, "/x/site/index.html", "/x/site/index.htm", false},
        {flat, P, "/x/site/index.html", "/x/docs/index(7).html", true},
        {byFolder, P, "/x/site/index.html", "/x/docs/index.html", false},
        {byFolder, P, "/x/site/a.txt", "/y/site/a.txt", true},
        {backups, P, "/x/Site/a.txt", "/x/site/a.txt", false},
        {backups, W, "C:\\x\\Site\\A.txt", "C:\\y\\site\\a(2).txt", true},
        {flat, W, "C:\\x\\\xC3\x89t\xC3\xA9.txt", "C:\\y\\\xC3\xA9t\xC3\xA9.txt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputNameFamily(c.save, c.a, c.style) == OutputNameFamily(c.save, c.b, c.style), c.same)
            << c.a << " and " << c.b;
}

#ifndef _WIN32
// Symbolic and hard links as POSIX systems make them.
class OutputLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root / "in/site");
        fs::create_directories(root / "out");
        fs::create_directories(root / "elsewhere");
        std::ofstream(root / "in/site/a.txt") << "a";
        save.OverwriteOriginal = false;
        save.ResultsFolder = (root / "out").string() + "/";
    }
    scratch::ScratchFolder scratch_;
    const fs::path& root = scratch_.root();
    SaveSettings save;
    LocalFileSystem files;
};

TEST_F(OutputLinksTest, ALinkInTheResultsFolderIsNeverWrittenThrough)
{
    const std::string original = (root / "in/site/a.txt").string();
    std::string target;

    // With subfolders the result would be out/site/a.txt, and out/site leads to another folder, so
    // the placement must fail.
    fs::create_symlink(root / "elsewhere", root / "out/site");
    save.SaveToSubfolders = true;
    const IoStatus placed = ResultPathFor(files, save, original, target, SeparatorStyle::Posix);
    EXPECT_FALSE(placed) << target;
    EXPECT_EQ(placed.reason, (root / "out/site").string() + " is a symbolic link; nothing is written through it");

    save.SaveToSubfolders = false;
    save.RenameConflict = true;
    // The link's target does not exist, so a check that follows links would call a.txt free.
    // Writing there would then create a file in the other folder.
    fs::create_symlink(root / "elsewhere/gone.txt", root / "out/a.txt");
    ASSERT_TRUE(ResultPathFor(files, save, original, target, SeparatorStyle::Posix));
    EXPECT_EQ(target, (root / "out/a(2).txt").string()) << "a dangling link still takes its name";
}

TEST_F(OutputLinksTest, AResultNeverReplacesTheOriginal)
{
    const std::string original = (root / "in/site/a.txt").string();
    save.SaveToSubfolders = false;
    save.RenameConflict = false;
    // A hard link is the same file under a second path, so comparing path texts could not reveal
    // that writing it changes the original.
    fs::create_hard_link(original, root / "out/a.txt");
    // The original's own folder comes in two spellings, the second with a doubled separator,
    // followed by the folder with the hard link. All three lead to the same file.
    for (const std::string& folder : {(root / "in/site").string() + "/", (root / "in/site").string() + "//",
                                      (root / "out").string() + "/"}) {
        save.ResultsFolder = folder;
        std::string target;
        const IoStatus placed = ResultPathFor(files, save, original, target, SeparatorStyle::Posix);
        EXPECT_FALSE(placed) << folder;
        // The target is filled in even when the placement is refused, and the reason quotes it.
        EXPECT_EQ(placed.reason, "the result " + target + " would replace the original") << folder;
    }
}

TEST_F(OutputLinksTest, BackupSubfolderThatIsALinkFailsTheBackup)
{
    fs::create_directories(root / "backup/run");
    // The original's parent is named site, so its backup would go through this link. The folder
    // behind it must still be empty at the end.
    fs::create_symlink(root / "elsewhere", root / "backup/run/site");
    const IoStatus backup =
        BackupOriginal(files, (root / "backup/run/").string(), (root / "in/site/a.txt").string(), SeparatorStyle::Posix);
    EXPECT_FALSE(backup);
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

#endif

// Runs started together over one backup folder: each makes a dated folder of its own, also
// when another makes the same name between this one's look and its making.
TEST(PrepareRunBackupFolder, RunsStartedTogetherNeverShareADatedFolder)
{
    const scratch::ScratchFolder scratch;
    const fs::path& root = scratch.root();
    fs::create_directories(root / "backups");
    SaveSettings save;
    save.OverwriteOriginal = true;
    save.MakeBackup = true;
    save.BackupFolder = (root / "backups").string() + "/";

    RacingFileSystem racing;
    racing.raceFor = {save.BackupFolder + "1214"};
    std::string folder;
    ASSERT_TRUE(PrepareRunBackupFolder(racing, save, "1214", folder, SeparatorStyle::Posix));
    EXPECT_EQ(racing.madeByTheOther, std::set<std::string>{save.BackupFolder + "1214"});
    EXPECT_EQ(folder, save.BackupFolder + "1214(2)/");

    constexpr int kRuns = 6;
    LocalFileSystem local;
    std::vector<std::string> folders(kRuns);
    std::barrier ready(kRuns);
    std::vector<std::thread> runs;
    for (int run = 0; run < kRuns; ++run)
        runs.emplace_back([&, run] {
            ready.arrive_and_wait();
            folders[run] = PrepareRunBackupFolder(local, save, "1215", SeparatorStyle::Posix);
        });
    for (std::thread& run : runs)
        run.join();
    EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()).size(), std::size_t(kRuns));
    for (const std::string& made : folders)
        EXPECT_TRUE(fs::is_directory(made)) << made;

    // No backups: nothing is made. A backup folder that cannot hold one: a failure.
    save.MakeBackup = false;
    ASSERT_TRUE(PrepareRunBackupFolder(local, save, "1216", folder, SeparatorStyle::Posix));
    EXPECT_FALSE(fs::exists(root / "backups" / "1216"));
    save.MakeBackup = true;
    save.BackupFolder = (root / "missing").string() + "/";
    const IoStatus failed = PrepareRunBackupFolder(local, save, "1216", folder, SeparatorStyle::Posix);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.reason, "cannot make the run's backup folder " + save.BackupFolder + "1216");
}

}  // namespace
