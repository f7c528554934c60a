// POSIX behaviour: links swapped into a listed tree, and writers that keep appending.
#ifndef _WIN32

#include "platform/local_file_system.h"
#include "tests/platform/local_tree.h"

#include <fcntl.h>

namespace {

using namespace platform_test;

class LinkSwapTest : public LocalTree {
protected:
    void SetUp() override
    {
        LocalTree::SetUp();
        write("tree/a.html", "tree's own");
        write("tree/sub/b.html", "tree's own");
        write("tree/real.html", "linked at the scan");
        fs::create_symlink(root / "tree/real.html", root / "tree/link.html");
        write("out/secret.html", "precious");
        // The scan lists every folder of the tree.
        files.listFolder(path("tree"));
        files.listFolder(path("tree/sub"));
    }
    IoStatus save(const std::string& file, const std::string& bytes, const ReplaceGuard& guard = {})
    {
        return files.replaceFileGuarded(file, [&](const ByteSink& sink) {
            sink(bytes);
            return IoStatus{};
        }, guard);
    }
    // A file swapped for a link out of the tree, or a folder on its path swapped likewise.
    void swapFile() const
    {
        fs::remove(root / "tree/a.html");
        fs::create_symlink(root / "out/secret.html", root / "tree/a.html");
    }
    void swapFolder() const
    {
        fs::rename(root / "tree/sub", root / "moved-sub");
        fs::create_directories(root / "out/sub");
        WriteBytes(root / "out/sub/b.html", "precious");
        fs::create_directory_symlink(root / "out/sub", root / "tree/sub");
    }

    LocalFileSystem files;
};

TEST_F(LinkSwapTest, ALinkSwappedInAfterTheListingIsNeitherReadNorWritten)
{
    swapFile();
    swapFolder();
    for (const char* name : {"tree/a.html", "tree/sub/b.html"}) {
        FileBytes bytes;
        const IoStatus read = files.readDocument(path(name), bytes);
        EXPECT_FALSE(read) << name;
        EXPECT_EQ(read.reason, kThroughLinkReason) << name;
        std::string text;
        EXPECT_EQ(files.readFile(path(name), text).reason, kThroughLinkReason) << name;
        EXPECT_EQ(save(path(name), "run's edit").reason, kThroughLinkReason) << name;
        EXPECT_EQ(files.copyFile(path(name), path("backup.html")).reason, kThroughLinkReason) << name;
    }
    EXPECT_EQ(read("out/secret.html"), "precious");
    EXPECT_EQ(read("out/sub/b.html"), "precious");
    EXPECT_FALSE(fs::exists(root / "backup.html"));
}

TEST_F(LinkSwapTest, ALinkThatWasThereAtTheListingIsStillFollowed)
{
    FileBytes bytes;
    ASSERT_TRUE(files.readDocument(path("tree/link.html"), bytes));
    EXPECT_EQ(bytes.view(), "linked at the scan");
    ReplaceGuard guard;
    guard.unchangedSince = bytes.stamp;
    ASSERT_TRUE(save(path("tree/link.html"), "edited", guard));
    EXPECT_TRUE(fs::is_symlink(root / "tree/link.html"));
    EXPECT_EQ(read("tree/real.html"), "edited");
}

TEST_F(LinkSwapTest, ASwapBetweenTheReadAndTheSaveFailsTheSave)
{
    struct Case {
        const char* name;
        const char* file;
        std::function<void()> swap;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"the file", "tree/a.html", [&] { swapFile(); }, kThroughLinkReason},
        // The read's folder is held: the save writes into it, never through the new link.
        {"a folder on its path", "tree/sub/b.html", [&] { swapFolder(); }, nullptr},
    };
    for (const bool handedTheRead : {true, false}) {
        for (const Case& c : cases) {
            TearDown();  // a fresh tree for each case
            SetUp();
            FileBytes bytes;
            ASSERT_TRUE(files.readDocument(path(c.file), bytes)) << c.name;
            c.swap();
            ReplaceGuard guard;
            guard.unchangedSince = bytes.stamp;
            if (handedTheRead)
                guard.asRead = bytes.opened;
            const IoStatus saved = save(path(c.file), "run's edit", guard);
            EXPECT_EQ(read("out/secret.html"), "precious") << c.name;
            EXPECT_EQ(read("out/sub/b.html"), fs::exists(root / "out/sub") ? "precious" : "") << c.name;
            if (c.reason != nullptr || !handedTheRead) {
                EXPECT_FALSE(saved) << c.name << (handedTheRead ? ", handed the read" : "");
                if (c.reason != nullptr) {
                    EXPECT_EQ(saved.reason, c.reason) << c.name;
                }
            } else {
                EXPECT_TRUE(saved) << c.name;
                EXPECT_EQ(read("moved-sub/b.html"), "run's edit") << "the file read, where it went";
            }
        }
    }
}

TEST_F(LinkSwapTest, AWriterAppendingAfterTheLoadFailsTheSaveAndKeepsItsBytes)
{
    for (const bool hardLinked : {false, true}) {
        const std::string file = write("log.txt", "line one\n");
        if (hardLinked)
            fs::create_hard_link(file, root / "log-second-name.txt");
        FileBytes bytes;
        ASSERT_TRUE(files.readDocument(file, bytes));
        // The writer holds the file open from before the load and appends while the new
        // content is written, after the save's first look.
        const int writer = open(file.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(writer, 0);
        files.setSaveStepHook([&](SaveStep step) {
            if (step == SaveStep::TemporaryWritten || step == SaveStep::JournalSynced) {
                ASSERT_EQ(::write(writer, "line two\n", 9), 9);
            }
        });
        ReplaceGuard guard;
        guard.unchangedSince = bytes.stamp;
        guard.asRead = bytes.opened;
        const IoStatus saved = save(file, "LINE ONE\n", guard);
        files.setSaveStepHook({});
        close(writer);
        EXPECT_FALSE(saved) << (hardLinked ? "hard-linked" : "one name");
        EXPECT_EQ(saved.reason, kChangedOnDiskReason);
        EXPECT_EQ(read("log.txt"), "line one\nline two\n");
        EXPECT_TRUE(LeftoverNames(root).empty());
        fs::remove(file);
        fs::remove(root / "log-second-name.txt");
    }
}

}  // namespace

#endif
