// POSIX behaviour: Windows keeps its own data location and file calls.
#ifndef _WIN32

#include "platform/local_file_system.h"
#include "tests/platform/local_tree.h"

#include <sys/xattr.h>

#include <cstdlib>

namespace {

using namespace platform_test;

// Returns the raw bytes of an extended attribute, for comparing rather than reading. An attribute
// that is absent, or larger than the 256-byte buffer, gives "(none)", whereas one that is present
// but empty gives an empty string.
std::string AttributeOf(const std::string& file, const char* name)
{
    char value[256] = {};
    const ssize_t size = getxattr(file.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
}

class LocalSaveTest : public LocalTree {
protected:
    IoStatus save(const std::string& file, const std::string& bytes, const ReplaceGuard& guard = {})
    {
        return files.replaceFileGuarded(file, [&](const ByteSink& sink) {
            sink(bytes);
            return IoStatus{};
        }, guard);
    }
    static ReplaceGuard ResultOf(const std::string& original)
    {
        ReplaceGuard guard;
        guard.throughLink = false;
        guard.accessOf = original;
        return guard;
    }

    LocalFileSystem files;
};

TEST_F(LocalSaveTest, OverwriteKeepsOwnerGroupModeAndAttributes)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    const std::string file = write("a.txt", "old");
    // The owner is set before the mode because chown may clear the set-group bit that the next
    // line turns on.
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(file.c_str(), 02640), 0);
    if (setxattr(file.c_str(), "user.origin", "scan", 4, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here";
    if (std::system(("setfacl -m u:123:rw " + file + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "setfacl (package acl) is missing";
    const std::string acl = AttributeOf(file, "system.posix_acl_access");
    ASSERT_NE(acl, "(none)");
    // Taken after setfacl, because the mask of an ACL shows up as the group bits of the mode:
    // granting user 123 rw can turn 0640 into 0660. The later check therefore compares with this
    // mode and not with 02640.
    const struct stat before = StatOf(file);

    ASSERT_TRUE(save(file, "new"));
    const struct stat after = StatOf(file);
    EXPECT_EQ(read("a.txt"), "new");
    // The new inode shows that a different file now has the name, so the owner, mode, attribute
    // and ACL checked below must have been carried over to it.
    EXPECT_NE(after.st_ino, before.st_ino) << "a file with one name is replaced by rename";
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << "setgid stays while the group is kept";
    EXPECT_EQ(AttributeOf(file, "user.origin"), "scan");
    EXPECT_EQ(AttributeOf(file, "system.posix_acl_access"), acl) << "the ACL naming user 123 is kept";
    EXPECT_TRUE(LeftoverNames(root).empty());
}

TEST_F(LocalSaveTest, AnOrdinaryUserReplacesOnlyFilesTheyMayWrite)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    // root's files in a folder anyone may write: the folder would let nobody rename over them.
    ASSERT_EQ(chmod(root.c_str(), 0777), 0);
    struct Case {
        const char* name;
        mode_t mode;
        gid_t group;
        bool hardLinked;
        bool saved;
        mode_t modeAfter;  // when saved: the set-user bit goes with root's ownership
    };
    const Case cases[] = {
        {"root-only.txt", 0644, 0, false, false, 0},
        {"root-only-linked.txt", 0644, 0, true, false, 0},
        {"set-user-tool", 04755, 0, false, false, 0},
        {"group-writable-tool", 04775, 65534, false, true, 0775},
    };
    for (const Case& c : cases) {
        const std::string file = write(c.name, "old");
        if (c.hardLinked) {
            ASSERT_EQ(link(file.c_str(), path(std::string(c.name) + ".second").c_str()), 0);
        }
        ASSERT_EQ(chown(file.c_str(), 0, c.group), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        const int code = AsNobody([&] {
            LocalFileSystem own;
            const IoStatus saved = own.replaceFile(file, "new");
            return saved ? 0 : saved.reason == kMayNotWriteReason ? 1 : 2;
        });
        const struct stat after = StatOf(file);
        EXPECT_EQ(code, c.saved ? 0 : 1) << c.name;
        EXPECT_EQ(read(c.name), c.saved ? "new" : "old") << c.name;
        EXPECT_EQ(after.st_uid, c.saved ? 65534u : 0u) << c.name;
        EXPECT_EQ(after.st_mode & 07777, c.saved ? c.modeAfter : c.mode) << c.name;
    }
    EXPECT_TRUE(LeftoverNames(root).empty());

    // A read-only file nobody owns is theirs to make writable and save.
    const std::string own = write("own.txt", "old");
    ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(own.c_str(), 0444), 0);
    EXPECT_EQ(AsNobody([&] {
                  LocalFileSystem files;
                  return files.replaceFile(own, "new") ? 0 : 1;
              }),
              0);
    EXPECT_EQ(read("own.txt"), "new");
    EXPECT_EQ(StatOf(own).st_mode & 07777, 0644u);
}

// A file with several names has to keep its inode. Renaming a new file over a.txt would leave
// b.txt with the old content, so the unchanged inode is checked along with the text under both
// names.
TEST_F(LocalSaveTest, EveryHardLinkShowsTheEditAndNoTemporaryStays)
{
    const std::string file = write("a.txt", "old content");
    ASSERT_EQ(link(file.c_str(), path("b.txt").c_str()), 0);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    const struct stat before = StatOf(file);

    ASSERT_TRUE(save(file, "new"));
    EXPECT_EQ(read("a.txt"), "new");
    EXPECT_EQ(read("b.txt"), "new");
    EXPECT_EQ(StatOf(file).st_ino, before.st_ino);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0444u) << "a read-only file stays read-only unless asked";
    EXPECT_TRUE(LeftoverNames(root).empty());

    ReplaceGuard original;
    // Asks for the owner's write bit to be added on a successful save: 0444 with 0200 added is
    // 0644.
    original.ownerMayWrite = true;
    ASSERT_TRUE(save(file, "newer", original));
    EXPECT_EQ(read("b.txt"), "newer");
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0644u);
}

// Covers both ways a save can run out of room. With a single name, 200 KiB do not even fit as a
// temporary on the 64 KiB disk. With a hard link the temporary fits, but it and the rewritten file
// would need 72 KiB together, so the shortage appears only once the original itself is due to be
// written.
TEST_F(LocalSaveTest, FullDiskLeavesTheOriginalAsItWas)
{
    if (!mountSmallDisk("small", "64k"))
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    struct Case {
        const char* name;
        bool hardLinked;
        std::size_t newSize;
    };
    // 36 KiB fit as a temporary beside the file, but not a second time in the file itself.
    for (const Case& c : {Case{"single name", false, 200 * 1024}, Case{"hard-linked", true, 36 * 1024}}) {
        const std::string big(c.newSize, 'x');
        const std::string file = write(std::string("small/") + c.name + ".txt", "old");
        if (c.hardLinked) {
            ASSERT_EQ(link(file.c_str(), path("small/second.txt").c_str()), 0);
        }
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
        const struct stat before = StatOf(file);
        ReplaceGuard original;
        // Asking for the write bit makes the mode check below meaningful: the request may take
        // effect only if the save succeeds, so after a failure the mode must still be 0444.
        original.ownerMayWrite = true;
        const IoStatus saved = save(file, big, original);
        EXPECT_FALSE(saved) << c.name;
        EXPECT_EQ(saved.reason, "No space left on device") << c.name;
        EXPECT_EQ(ReadBytes(file), "old") << c.name;
        const struct stat after = StatOf(file);
        EXPECT_EQ(after.st_mode & 07777, 0444u) << c.name << ": a failed save keeps the read-only state";
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_TRUE(LeftoverNames(root / "small").empty()) << c.name;
        // Both names have to go, or the blocks would stay taken and the next case would start with
        // less room. Removing second.txt is harmless in the single-name case, where it does not
        // exist.
        fs::remove(file);
        fs::remove(path("small/second.txt"));
    }
}

TEST_F(LocalSaveTest, ResultsNeverGrantMoreAndNeverFollowALink)
{
    const std::string original = write("in/a.txt", "old");
    ASSERT_EQ(chmod(original.c_str(), 0600), 0);
    const std::string victim = write("elsewhere/victim.txt", "precious");
    fs::create_directories(root / "out");
    fs::create_symlink(victim, root / "out/a.txt");
    fs::create_symlink(root / "elsewhere/new.txt", root / "out/dangling.txt");

    // The three destinations are a link to an existing file, a link whose target does not exist,
    // and a name not yet in use. Each must end as a regular file with the original's mode 0600.
    for (const char* name : {"out/a.txt", "out/dangling.txt", "out/fresh.txt"}) {
        ASSERT_TRUE(save(path(name), "result", ResultOf(original))) << name;
        const struct stat written = StatOf(path(name));
        EXPECT_TRUE(S_ISREG(written.st_mode)) << name << ": the link itself is replaced";
        EXPECT_EQ(written.st_mode & 07777, 0600u) << name;
    }
    EXPECT_EQ(read("elsewhere/victim.txt"), "precious");
    // fs::exists follows links, but this path is the former target itself, so the check shows that
    // nothing was created through the dangling link.
    EXPECT_FALSE(fs::exists(root / "elsewhere/new.txt"));
}

TEST_F(LocalSaveTest, OriginalThroughALinkIsSavedWhereTheLinkPoints)
{
    const std::string real = write("real.txt", "old");
    fs::create_symlink(real, root / "link.txt");
    // With the default guard the file behind the link is replaced and the link stays. The link
    // holds a path, not an inode, so it still leads to real.txt after the save.
    ASSERT_TRUE(save(path("link.txt"), "new"));
    EXPECT_TRUE(fs::is_symlink(root / "link.txt"));
    EXPECT_EQ(read("real.txt"), "new");

    // A link to a link is followed to the end.
    fs::create_symlink(root / "link.txt", root / "link-to-link.txt");
    ASSERT_TRUE(save(path("link-to-link.txt"), "newer"));
    EXPECT_TRUE(fs::is_symlink(root / "link-to-link.txt"));
    EXPECT_TRUE(fs::is_symlink(root / "link.txt"));
    EXPECT_EQ(read("real.txt"), "newer");
}

TEST_F(LocalSaveTest, AFileChangedSinceItsReadIsNotOverwritten)
{
    const std::string file = write("a.txt", "as loaded");
    FileBytes loaded;
    ASSERT_TRUE(files.readDocument(file, loaded));
    ASSERT_TRUE(loaded.stamp.has_value());
    // The stamp delivered with the bytes must equal one taken separately by path, or an untouched
    // file would look changed at its save.
    EXPECT_EQ(loaded.stamp, files.stampOf(file));

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The second change puts a different file with the same bytes under the name, so comparing
    // size or content alone would miss it. The third checks that a save does not bring back a file
    // that was removed.
    const std::vector<Change> changes = {
        {"content of another size", [&] { WriteBytes(file, "someone else's edit"); }},
        {"replaced by another file", [&] {
             WriteBytes(path("other.txt"), "as loaded");
             fs::rename(path("other.txt"), file);
         }},
        {"removed", [&] { fs::remove(file); }},
    };
    // The save may be handed the read's own descriptor, or open the file itself.
    for (const bool handedTheRead : {false, true}) {
        for (const Change& change : changes) {
            // Each pass writes the file again, which also recreates it after a removal, and reads
            // it again, so that the stamp and the open descriptor belong to this pass and not to
            // the file of an earlier change.
            WriteBytes(file, "as loaded");
            ASSERT_TRUE(files.readDocument(file, loaded));
            change.apply();
            // Recorded after the change, because a refused save must leave the other party's state
            // in place, including the absence of the file.
            const std::string before = fs::exists(file) ? ReadBytes(file) : "(none)";
            ReplaceGuard guard;
            guard.unchangedSince = loaded.stamp;
            if (handedTheRead)
                guard.asRead = loaded.opened;
            const IoStatus saved = save(file, "run's edit", guard);
            EXPECT_FALSE(saved) << change.name << (handedTheRead ? ", handed the read" : "");
            EXPECT_EQ(saved.reason, kChangedOnDiskReason) << change.name;
            EXPECT_EQ(fs::exists(file) ? ReadBytes(file) : "(none)", before) << change.name;
        }
    }
}

TEST_F(LocalSaveTest, ASaveHandedTheReadKeepsTheFilesMetadataAsItIsAtTheSave)
{
    const std::string file = write("a.txt", "as loaded");
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    FileBytes loaded;
    ASSERT_TRUE(files.readDocument(file, loaded));
    ASSERT_NE(loaded.opened, nullptr) << "a file the path names itself is kept open for its save";
    const ino_t readInode = StatOf(file).st_ino;
    // The mode changes but the content does not, so the save must still be accepted. The
    // replacement then has to take the 0600 found at the save; going by the 0644 of the time of
    // the read would open the file to others again.
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);  // between the read and the save; the stamp stays

    ReplaceGuard guard;
    guard.unchangedSince = loaded.stamp;
    guard.asRead = loaded.opened;
    ASSERT_TRUE(save(file, "run's edit", guard));
    EXPECT_EQ(read("a.txt"), "run's edit");
    // Holding the read's descriptor does not turn the save into a rewrite in place: the path ends
    // up with a new inode.
    EXPECT_NE(StatOf(file).st_ino, readInode);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0600u);
    EXPECT_TRUE(LeftoverNames(root).empty());

    // A link is read through but not kept: its save finds the file the link names.
    fs::create_symlink(file, root / "link.txt");
    FileBytes throughLink;
    ASSERT_TRUE(files.readDocument(path("link.txt"), throughLink));
    EXPECT_EQ(throughLink.view(), "run's edit");
    // For a link the pointer is null while the bytes and the read itself are good, so code using
    // opened must not take null for a failed read.
    EXPECT_EQ(throughLink.opened, nullptr);
}

}  // namespace

#endif
