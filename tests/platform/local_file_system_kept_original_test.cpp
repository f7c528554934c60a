// POSIX behaviour: Windows keeps its backups as copies made before the save.
#ifndef _WIN32

#include "platform/local_file_system.h"
#include "tests/platform/local_tree.h"

#include <fcntl.h>

namespace {

using namespace platform_test;

class KeptOriginalTest : public LocalTree {
protected:
    IoStatus saveKeeping(const std::string& file, const std::string& backup, IoStatus answer = {})
    {
        ReplaceGuard guard;
        guard.keepReplacedAt = backup;
        guard.unchangedSince = files.stampOf(file);
        return files.replaceFileGuarded(file, [&](const ByteSink& sink) {
            sink("new content\n");
            return answer;
        }, guard);
    }
    bool exists(const std::string& name) const { return fs::exists(fs::symlink_status(path(name))); }

    LocalFileSystem files;
};

TEST_F(KeptOriginalTest, ASaveThatFailsLeavesTheOriginalOfOneNameAndNoBackup)
{
    struct Case {
        const char* label;
        IoStatus answer;
        bool renameFails;  // after the link: the new file is gone from under the rename
    };
    for (const Case& c : {Case{"the content fails", IoStatus::Failed("refused"), false},
                          Case{"a stop", IoStatus::Stopped(), false}, Case{"the rename fails", {}, true}}) {
        SCOPED_TRACE(c.label);
        const std::string file = write("a.txt", "old content\n");
        fs::create_directories(path("backups"));
        const struct stat before = StatOf(file);
        bool linked = false;
        files.setSaveStepHook([&](SaveStep step) {
            if (step != SaveStep::OriginalKept || !c.renameFails)
                return;
            linked = StatOf(path("backups/a.txt")).st_ino == before.st_ino;
            for (const std::string& name : LeftoverNames(path(".")))
                fs::remove(path(name));
        });
        EXPECT_FALSE(saveKeeping(file, path("backups/a.txt"), c.answer));
        files.setSaveStepHook({});
        EXPECT_EQ(linked, c.renameFails) << "the link stood just before the rename";
        EXPECT_EQ(read("a.txt"), "old content\n");
        EXPECT_EQ(StatOf(file).st_ino, before.st_ino);
        EXPECT_EQ(StatOf(file).st_nlink, 1u) << "no link is left beside the original";
        EXPECT_FALSE(exists("backups/a.txt"));
        EXPECT_TRUE(LeftoverNames(path(".")).empty());
        EXPECT_TRUE(LeftoverNames(path("backups")).empty());
        fs::remove_all(path("backups"));
    }
}

TEST_F(KeptOriginalTest, ANameAlreadyAtTheBackupIsReplacedByACopy)
{
    const std::string file = write("a.txt", "old content\n");
    write("backups/a.txt", "stale");
    const struct stat before = StatOf(file);
    ASSERT_TRUE(saveKeeping(file, path("backups/a.txt")));
    EXPECT_EQ(read("backups/a.txt"), "old content\n");
    EXPECT_NE(StatOf(path("backups/a.txt")).st_ino, before.st_ino) << "the link was refused, so a copy";
    EXPECT_EQ(StatOf(path("backups/a.txt")).st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(read("a.txt"), "new content\n");
}

TEST_F(KeptOriginalTest, ALinkIsOfferedOnlyForAPlainFileOfOneNameOnTheBackupsDevice)
{
    const std::string plain = write("plain.txt", "x");
    const std::string twice = write("twice.txt", "x");
    fs::create_hard_link(twice, path("twice again.txt"));
    fs::create_symlink(plain, path("link.txt"));
    fs::create_directories(path("backups"));
    const bool small = mountSmallDisk("elsewhere", "64k");
    struct Case {
        const char* label;
        std::string file, backup;
        bool offered;
    };
    std::vector<Case> cases = {
        {"plain", plain, path("backups/plain.txt"), true},
        {"odd bytes", write("odd \x01\xff.txt", "x"), path("backups/odd \x01\xff.txt"), true},
        {"two names", twice, path("backups/twice.txt"), false},
        {"a symbolic link", path("link.txt"), path("backups/link.txt"), false},
        {"missing", path("gone.txt"), path("backups/gone.txt"), false},
        {"no backup folder", plain, path("nowhere/plain.txt"), false},
    };
    if (small)
        cases.push_back({"another device", plain, path("elsewhere/plain.txt"), false});
    for (const Case& c : cases)
        EXPECT_EQ(files.canLinkBackup(c.file, c.backup), c.offered) << c.label;
}

TEST_F(KeptOriginalTest, AFullDiskFailsTheSaveBeforeAnyLinkAndLeavesNoBackup)
{
    if (!mountSmallDisk("small", "64k"))
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string file = path("small/a.txt");
    WriteBytes(file, std::string(8000, 'o'));
    fs::create_directories(path("small/backups"));
    {
        std::ofstream fill(path("small/fill"), std::ios::binary);
        fill << std::string(200 * 1024, 'f');
    }
    ASSERT_TRUE(files.canLinkBackup(file, path("small/backups/a.txt")));
    ReplaceGuard guard;
    guard.keepReplacedAt = path("small/backups/a.txt");
    const IoStatus saved = files.replaceFileGuarded(file, [](const ByteSink& sink) {
        sink(std::string(64 * 1024, 'n'));
        return IoStatus{};
    }, guard);
    EXPECT_FALSE(saved);
    EXPECT_EQ(read("small/a.txt"), std::string(8000, 'o'));
    EXPECT_EQ(StatOf(file).st_nlink, 1u);
    EXPECT_FALSE(exists("small/backups/a.txt"));
}

}  // namespace

#endif
