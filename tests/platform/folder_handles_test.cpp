// POSIX behaviour: folders held open for a run, and links swapped in while they are held.
#ifndef _WIN32

#include "platform/folder_handles.h"
#include "platform/local_file_system.h"
#include "tests/platform/local_tree.h"

#include <fcntl.h>

namespace {

using namespace platform_test;

std::shared_ptr<const HeldFolder> OpenedFolder(const fs::path& path)
{
    auto folder = std::make_shared<HeldFolder>();
    folder->descriptor.reset(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    EXPECT_TRUE(folder->descriptor.valid()) << path;
    fstat(folder->descriptor.get(), &folder->info);
    return folder;
}

class HeldFoldersTest : public LocalTree {
protected:
    void SetUp() override
    {
        LocalTree::SetUp();
        for (const char* name : {"tree/sub/one.html", "tree/sub/two.html", "tree/sub/three.html"})
            write(name, "tree's own");
        write("out/sub/two.html", "precious");
        write("out/sub/three.html", "precious");
    }
    IoStatus save(const std::string& file, const std::string& bytes) { return save(files, file, bytes); }
    static IoStatus save(LocalFileSystem& on, const std::string& file, const std::string& bytes)
    {
        return on.replaceFileGuarded(file, [&](const ByteSink& sink) {
            sink(bytes);
            return IoStatus{};
        }, {});
    }
    // The folder moved aside and a link out of the tree put at its path.
    void swapFolder() const
    {
        fs::rename(root / "tree/sub", root / "moved-sub");
        fs::create_directory_symlink(root / "out/sub", root / "tree/sub");
    }

    LocalFileSystem files;
};

TEST_F(HeldFoldersTest, AHeldFolderIsTheOneWrittenWhateverIsSwappedOntoItsPath)
{
    for (const bool listed : {true, false}) {
        TearDown();
        SetUp();
        LocalFileSystem own;  // no listing left from the case before
        if (listed)
            own.listFolder(path("tree/sub"));
        const std::shared_ptr<void> run = own.keepFoldersOpen();
        FileBytes first;
        ASSERT_TRUE(own.readDocument(path("tree/sub/one.html"), first));
        swapFolder();
        FileBytes second;
        ASSERT_TRUE(own.readDocument(path("tree/sub/two.html"), second)) << listed;
        EXPECT_EQ(second.view(), "tree's own");
        EXPECT_TRUE(save(own, path("tree/sub/three.html"), "run's edit")) << listed;
        EXPECT_EQ(read("moved-sub/three.html"), "run's edit");
        EXPECT_EQ(read("out/sub/two.html"), "precious");
        EXPECT_EQ(read("out/sub/three.html"), "precious");
    }
}

TEST_F(HeldFoldersTest, ARunAfterTheHoldEndedOpensTheFolderAgain)
{
    files.listFolder(path("tree/sub"));
    {
        const std::shared_ptr<void> run = files.keepFoldersOpen();
        FileBytes bytes;
        ASSERT_TRUE(files.readDocument(path("tree/sub/one.html"), bytes));
        // A second hold ending leaves the first holding.
        files.keepFoldersOpen().reset();
        swapFolder();
        ASSERT_TRUE(files.readDocument(path("tree/sub/two.html"), bytes));
        EXPECT_EQ(bytes.view(), "tree's own");
    }
    FileBytes bytes;
    EXPECT_EQ(files.readDocument(path("tree/sub/two.html"), bytes).reason, kThroughLinkReason);
    EXPECT_EQ(save(path("tree/sub/two.html"), "run's edit").reason, kThroughLinkReason);
    EXPECT_EQ(read("out/sub/two.html"), "precious");
}

TEST_F(HeldFoldersTest, AFolderListedAnewWhileHeldIsCheckedAgainstTheNewListing)
{
    files.listFolder(path("tree/sub"));
    const std::shared_ptr<void> run = files.keepFoldersOpen();
    FileBytes bytes;
    ASSERT_TRUE(files.readDocument(path("tree/sub/one.html"), bytes));
    // Another folder at the path, listed as the tree's: the held one is no longer the listed one.
    fs::rename(root / "tree/sub", root / "moved-sub");
    fs::create_directories(root / "tree/sub");
    WriteBytes(root / "tree/sub/two.html", "listed anew");
    files.listFolder(path("tree/sub"));
    ASSERT_TRUE(files.readDocument(path("tree/sub/two.html"), bytes));
    EXPECT_EQ(bytes.view(), "listed anew");
    EXPECT_TRUE(save(path("tree/sub/two.html"), "run's edit"));
    EXPECT_EQ(read("tree/sub/two.html"), "run's edit");
    EXPECT_EQ(read("moved-sub/two.html"), "tree's own");
}

TEST_F(HeldFoldersTest, NoMoreThanTheMostHeldStayOpenAndTheLeastRecentlyUsedGoesFirst)
{
    for (const char* name : {"a", "b", "c", "d"})
        fs::create_directories(root / name);
    for (const std::size_t most : {1u, 2u, 3u}) {
        FolderHandles handles(most);
        handles.keep(path("a"), OpenedFolder(root / "a"));
        EXPECT_EQ(handles.find(path("a")), nullptr) << "kept without a hold";
        const std::shared_ptr<void> run = handles.hold();
        const std::vector<std::string> names = {"a", "b", "c"};
        std::shared_ptr<const HeldFolder> inUse = OpenedFolder(root / "a");
        handles.keep(path("a"), inUse);
        for (std::size_t i = 1; i < names.size(); ++i) {
            handles.find(path("a"));  // used last: "b" goes before it
            handles.keep(path(names[i]), OpenedFolder(root / names[i]));
        }
        const std::size_t held = std::count_if(names.begin(), names.end(),
                                               [&](const std::string& name) { return handles.find(path(name)); });
        EXPECT_EQ(held, std::min<std::size_t>(most, names.size())) << most;
        EXPECT_NE(handles.find(path("c")), nullptr) << most;
        EXPECT_EQ(handles.find(path("a")) != nullptr, most >= 2) << most;
        EXPECT_EQ(handles.find(path("b")) != nullptr, most >= 3) << most;
        // A folder let go while a save uses it stays open for that save.
        EXPECT_GE(fcntl(inUse->descriptor.get(), F_GETFD), 0);
    }
}

TEST(FolderHandles, TheLastHoldLetsEveryFolderGoAndTheUserIsTheEffectiveOne)
{
    FolderHandles handles;
    EXPECT_FALSE(handles.held());
    EXPECT_EQ(handles.effectiveUser(), geteuid());
    std::shared_ptr<void> first = handles.hold();
    std::shared_ptr<void> second = handles.hold();
    handles.keep("/", OpenedFolder("/"));
    EXPECT_EQ(handles.effectiveUser(), geteuid());
    second.reset();
    EXPECT_TRUE(handles.held());
    EXPECT_NE(handles.find("/"), nullptr);
    first.reset();
    EXPECT_FALSE(handles.held());
    EXPECT_EQ(handles.find("/"), nullptr);
}

}  // namespace

#endif
