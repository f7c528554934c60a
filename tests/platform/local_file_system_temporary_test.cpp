// POSIX behaviour: Windows keeps its own data location and file calls.
#ifndef _WIN32

#include "platform/local_file_system.h"
#include "platform/temporary_name.h"
#include "tests/platform/local_tree.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>

#include <atomic>
#include <thread>

namespace {

using namespace platform_test;

TEST(TemporaryName, OnlyNamesThisProgramMakesAreRecognised)
{
    const std::string name = TemporaryName(123456789);
    EXPECT_TRUE(IsTemporaryName(name));
    EXPECT_TRUE(IsDisposableTemporaryName(name));
    EXPECT_FALSE(IsJournalName(name));
    EXPECT_TRUE(IsJournalName(TemporaryName(123456789, kJournalSuffix)));
    EXPECT_NE(TemporaryName(1), TemporaryName(2));

    // A user's names of the same look, and ours with one letter changed, are not ours.
    std::string oneLetterOff = name;
    oneLetterOff[5] = oneLetterOff[5] == 'A' ? 'B' : 'A';
    std::string checkOff = name;
    checkOff[15] = checkOff[15] == 'A' ? 'B' : 'A';
    for (const std::string& user : {std::string(".qb-backup.tmp"), std::string(".qb-Ab3xY9.tmp"),
                                    std::string(".qb-Ab3xY9.old"), std::string(".qb-AAAAAAAAAAAAAA.tmp"),
                                    oneLetterOff, checkOff, name.substr(0, name.size() - 4) + ".TMP",
                                    name + ".txt", std::string("a.txt")})
        EXPECT_FALSE(IsTemporaryName(user)) << user;
}

class LocalTemporaryTest : public LocalTree {
protected:
    LocalFileSystem files;
};

TEST_F(LocalTemporaryTest, ASaveRemovesOnlyItsOwnAbandonedTemporaries)
{
    const std::string file = write("a.txt", "old");
    const std::string killed = TemporaryName(11), living = TemporaryName(22);
    write(killed, "left by a killed run");
    write(living, "being written");
    const std::vector<std::string> users = {".qb-backup.tmp", ".qb-Killed.tmp", ".qb-Undone.old", ".qb-x.tmp"};
    for (const std::string& name : users)
        write(name, "the user's own");
    const int live = open(path(living).c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    ASSERT_TRUE(files.replaceFile(file, "new"));
    EXPECT_FALSE(fs::exists(root / killed));
    EXPECT_TRUE(fs::exists(root / living)) << "a live writer holds its lock";
    for (const std::string& name : users)
        EXPECT_EQ(read(name), "the user's own") << name;
    close(live);
}

TEST_F(LocalTemporaryTest, AnotherUsersFileUnderATemporarysNameIsLeftAlone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    // A folder anyone may write, where nobody's cleaning could remove root's files.
    ASSERT_EQ(chmod(root.c_str(), 0777), 0);
    const std::string file = write("a.txt", "old");
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    const std::string roots = TemporaryName(33), nobodys = TemporaryName(44);
    write(roots, "root's");
    write(nobodys, "nobody's, left by a killed run");
    ASSERT_EQ(chown(path(nobodys).c_str(), 65534, 65534), 0);
    const int code = AsNobody([&] {
        LocalFileSystem own;
        return own.replaceFile(file, "new") ? 0 : 1;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(read(roots), "root's");
    EXPECT_FALSE(fs::exists(root / nobodys));
}

TEST_F(LocalTemporaryTest, TheBackupFolderIsCleanedOfItsOwnTemporariesToo)
{
    const std::string original = write("a.txt", "original");
    const std::string killed = "backup/" + TemporaryName(55);
    write(killed, "a killed copy");
    write("backup/.qb-backup.tmp", "the user's own");
    ASSERT_TRUE(files.copyFile(original, path("backup/a.txt")));
    EXPECT_FALSE(fs::exists(root / killed));
    EXPECT_EQ(read("backup/.qb-backup.tmp"), "the user's own");
    EXPECT_EQ(read("backup/a.txt"), "original");
}

TEST_F(LocalTemporaryTest, BackupCopyKeepsTimesAndModeAndReplacesALinkAtItsName)
{
    const std::string original = write("a.txt", "original");
    ASSERT_EQ(chmod(original.c_str(), 0640), 0);
    const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimes(original.c_str(), old), 0);
    const std::string victim = write("elsewhere/victim.txt", "precious");
    fs::create_directories(root / "backup");
    // Writing through the destination's name would follow this link and overwrite victim.txt, so
    // the copy has to replace the link itself.
    fs::create_symlink(victim, root / "backup/a.txt");

    ASSERT_TRUE(files.copyFile(original, path("backup/a.txt")));
    // StatOf uses lstat, which does not follow links: had the link survived, S_ISREG would be
    // false although its target is a regular file.
    const struct stat copy = StatOf(path("backup/a.txt"));
    EXPECT_TRUE(S_ISREG(copy.st_mode));
    EXPECT_EQ(copy.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(copy.st_mode & 07777, 0640u);
    EXPECT_EQ(read("backup/a.txt"), "original");
    EXPECT_EQ(read("elsewhere/victim.txt"), "precious");
}

TEST_F(LocalTemporaryTest, BackupOnAFullDiskFailsWholeWithTheSystemsReason)
{
    if (!mountSmallDisk("small", "64k"))
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const std::string original = write("big.txt", std::string(200 * 1024, 'x'));
    const IoStatus copied = files.copyFile(original, path("small/big.txt"));
    EXPECT_FALSE(copied);
    EXPECT_EQ(copied.reason, "No space left on device");
    EXPECT_FALSE(fs::exists(root / "small/big.txt")) << "no cut-off copy under the backup's name";
    EXPECT_TRUE(LeftoverNames(root / "small").empty());
}

TEST_F(LocalTemporaryTest, ReadRefusesWhatIsNotARegularFileAtOnce)
{
    // Opening a pipe for reading normally waits for a writer. None comes here, so a reader that
    // just opened the path would hang instead of failing.
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    FileBytes bytes;
    const IoStatus read = files.readDocument(path("pipe"), bytes);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.reason, "not a regular file");
    EXPECT_FALSE(files.readDocument(root.string(), bytes));
}

TEST_F(LocalTemporaryTest, AFileShrinkingWhileItIsReadFailsCleanlyOrReadsWhole)
{
    // A big file is mapped: pages cut off under the mapping must read as zeros and say
    // so, never kill the process with SIGBUS.
    const std::string content(4 << 20, 'x');
    const std::string file = write("shrinking.txt", content);
    std::atomic<bool> done = false;
    std::thread cutter([&] {
        while (!done) {
            truncate(file.c_str(), 0);
            WriteBytes(file, content);
        }
    });
    int failures = 0;
    for (int i = 0; i < 40; ++i) {
        FileBytes bytes;
        const IoStatus read = files.readDocument(file, bytes);
        if (!read) {
            ++failures;
            EXPECT_EQ(read.reason, "the file changed while it was read");
        } else {
            // The bytes are touched before wasCutShort is asked, as a missing page shows only when
            // it is read. An empty view counts as whole: a read just after the truncation may find
            // no bytes.
            const bool whole = bytes.view().find_first_not_of('x') == std::string_view::npos;
            // A failed ASSERT would leave the function with cutter still joinable, and destroying
            // such a thread ends the process. EXPECT lets the loop go on to the join.
            EXPECT_TRUE(whole || bytes.wasCutShort() || files.stampOf(file) != bytes.stamp);
            failures += whole ? 0 : 1;
        }
    }
    done = true;
    cutter.join();
    std::cout << failures << " of 40 reads saw the file change\n";
}

TEST_F(LocalTemporaryTest, AMappedFileCutShortReadsZerosAndSaysSo)
{
    const std::string content(3 << 20, 'x');
    const std::string file = write("cut.txt", content);
    FileBytes bytes;
    ASSERT_TRUE(files.readDocument(file, bytes));
    // Checked before anything is cut, cutShort tells that there is a mapping; wasCutShort below
    // tells that pages were lost.
    ASSERT_TRUE(bytes.cutShort) << "a file of several MiB is mapped";
    ASSERT_EQ(truncate(file.c_str(), 1 << 20), 0);
    const std::string_view view = bytes.view();
    EXPECT_EQ(view.substr(0, 1 << 20).find_first_not_of('x'), std::string_view::npos);
    // The view has to keep its length after the cut, else substr from 2 MiB would throw.
    EXPECT_EQ(view.substr(2 << 20).find_first_not_of('\0'), std::string_view::npos);
    EXPECT_TRUE(bytes.wasCutShort());
}

}  // namespace

#endif
