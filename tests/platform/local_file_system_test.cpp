// The POSIX side of the local file system; the Windows side has native_names_test.cpp.
#ifndef _WIN32

#include "platform/local_file_system.h"
#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class LocalFileSystemTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return scratch_.path(name); }
    std::string write(const std::string& name, const std::string& bytes) const { return scratch_.write(name, bytes); }
    static std::string read(const std::string& file) { return scratch::ReadBytes(scratch::PathOf(file)); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(root_))
            found.push_back(entry.path().filename().string());
        // Folder order is unspecified; sorting makes the list comparable. Hidden names are
        // included, so a leftover temporary shows up.
        std::sort(found.begin(), found.end());
        return found;
    }

    static std::string Patterned(std::size_t size)
    {
        std::string bytes(size, '\0');
        // 251 is prime and so never in step with a power of two: byte 0 is 0, but byte 4096 is
        // 4096 % 251 = 80. A block read into the wrong place therefore changes the content.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i % 251);
        return bytes;
    }

    LocalFileSystem files;
    scratch::ScratchFolder scratch_;
    const fs::path& root_ = scratch_.root();
};

// Below a mebibyte a document is read into memory, from there on it is mapped;
// either way the bytes stay readable after the file is gone.
TEST_F(LocalFileSystemTest, ReadDocumentGivesEveryByteOnBothSidesOfTheMappingSize)
{
    constexpr std::size_t kMiB = 1 << 20;
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, kMiB - 1, kMiB, kMiB + 1, 3 * kMiB + 7}) {
        const std::string bytes = Patterned(size);
        const std::string file = write("doc.bin", bytes);
        FileBytes got;
        ASSERT_TRUE(files.readDocument(file, got)) << size;
        fs::remove(file);
        ASSERT_EQ(got.size, size);
        EXPECT_TRUE(got.view() == bytes) << "size " << size;
    }
}

// A copy goes in chunks of 64 KiB: every byte arrives on both sides of a chunk's edge, in
// the copy and in the pieces it hands on.
TEST_F(LocalFileSystemTest, CopyGivesEveryByteOnBothSidesOfAChunk)
{
    constexpr std::size_t kChunk = 1 << 16;
    for (std::size_t size : {std::size_t{0}, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk + 5}) {
        const std::string bytes = Patterned(size);
        const std::string file = write("original.bin", bytes);
        const std::string copy = (root_ / "copy.bin").string();
        std::string handed;
        std::size_t pieces = 0;
        ASSERT_TRUE(files.copyFile(file, copy, {}, [&](std::string_view piece) {
            handed += piece;
            ++pieces;
        })) << size;
        std::string got;
        ASSERT_TRUE(files.readFile(copy, got)) << size;
        EXPECT_TRUE(got == bytes) << "size " << size;
        EXPECT_TRUE(handed == bytes) << "size " << size;
        EXPECT_LE(pieces, size / kChunk + 1) << "no piece is handed twice";
        fs::remove(copy);
    }
}

TEST_F(LocalFileSystemTest, ReadsFailWithTheSystemsReason)
{
    FileBytes document;
    const IoStatus missing = files.readDocument(path("missing.txt"), document);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.reason.empty());

    std::string bytes = "stale";
    const IoStatus folder = files.readFile(root_.string(), bytes);
    EXPECT_FALSE(folder) << "a folder is not a file";
    EXPECT_FALSE(files.readDocument(root_.string(), document));

    ASSERT_TRUE(files.readFile(write("small.txt", "a\r\nb"), bytes));
    EXPECT_EQ(bytes, "a\r\nb");
}

TEST_F(LocalFileSystemTest, SaveReplacesTheFileWholeAndKeepsItsPermissions)
{
    struct Case { fs::perms before; fs::perms after; };
    using P = fs::perms;
    // In octal the rows are 0640 to 0640, 0751 to 0751 and 0444 to 0644: only a missing owner
    // write bit is added.
    const Case cases[] = {
        {P::owner_read | P::owner_write | P::group_read, P::owner_read | P::owner_write | P::group_read},
        {P::owner_all | P::group_read | P::group_exec | P::others_exec,
         P::owner_all | P::group_read | P::group_exec | P::others_exec},
        {P::owner_read | P::group_read | P::others_read,  // read-only: the owner may write it afterwards
         P::owner_read | P::owner_write | P::group_read | P::others_read},
    };
    for (const Case& c : cases) {
        const std::string file = write("target.txt", "old content");
        fs::permissions(file, c.before);
        // Not a byte is read yet, so the content seen at the end comes from the inode the
        // descriptor holds, not from a buffer filled before the save.
        std::ifstream openBefore(file, std::ios::binary);

        ASSERT_TRUE(files.replaceFile(file, "new"));
        EXPECT_EQ(read(file), "new");
        EXPECT_EQ(fs::status(file).permissions(), c.after) << static_cast<int>(c.before);
        EXPECT_EQ(names(), std::vector<std::string>{"target.txt"}) << "no temporary is left beside it";
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(openBefore), std::istreambuf_iterator<char>()),
                  "old content")
            << "the new file is renamed over the old one, not written into it";
        // An existing file keeps its mode when it is opened for writing, so each case starts from
        // a new one.
        fs::remove(file);
    }
}

TEST_F(LocalFileSystemTest, SaveCreatesAMissingFileFromPieces)
{
    const std::string file = path("new.txt");
    ASSERT_TRUE(files.replaceFileWith(file, [](const ByteSink& sink) {
        sink("one ");
        sink("");
        sink("two");
        return IoStatus{};
    }));
    EXPECT_EQ(read(file), "one two");
    EXPECT_EQ(names(), std::vector<std::string>{"new.txt"});
    EXPECT_FALSE(files.replaceFile(path("no/such/folder/x.txt"), "x"));
    EXPECT_EQ(names(), std::vector<std::string>{"new.txt"});
}

// A file-size limit makes the write fail even for root, as a full disk would.
TEST_F(LocalFileSystemTest, FailedWriteKeepsTheOldContentAndRemovesTheTemporary)
{
    const std::string file = write("target.txt", "old content");
    // By default SIGXFSZ ends the process. Ignored, it leaves write to fail with an error the save
    // can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous {};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // Just the soft limit is lowered; it can be raised again up to the untouched hard limit
    // without privileges.
    limited.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    const IoStatus saved = files.replaceFile(file, std::string(64 * 1024, 'x'));

    // Limit and handler are put back before the checks, so that test output going to a file is not
    // cut at 1024 bytes too.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.reason.empty());
    EXPECT_EQ(read(file), "old content");
    EXPECT_EQ(names(), std::vector<std::string>{"target.txt"});
}

TEST_F(LocalFileSystemTest, ListFolderNamesFilesFoldersAndLinks)
{
    write("file.txt", "x");
    write(".hidden", "x");
    fs::create_directory(root_ / "folder");
    fs::create_symlink(root_ / "file.txt", root_ / "link-to-file");
    fs::create_directory_symlink(root_ / "folder", root_ / "link-to-folder");
    fs::create_symlink(root_ / "gone", root_ / "dangling");

    // Each entry as name, then F for a folder and L for a link.
    std::vector<std::string> listed;
    // isFolder follows a link and isLink looks at the entry itself, so a link to a folder carries
    // both marks and a dangling link L alone.
    for (const FolderEntry& e : files.listFolder(root_.string()))
        listed.push_back(e.name + (e.isFolder ? " F" : "") + (e.isLink ? " L" : ""));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{".hidden", "dangling L", "file.txt", "folder F", "link-to-file L",
                                                 "link-to-folder F L"}));

    // A missing folder and a plain file both give an empty list, so the result does not tell them
    // from an empty folder.
    EXPECT_TRUE(files.listFolder(path("missing")).empty());
    EXPECT_TRUE(files.listFolder(path("file.txt")).empty());
}

}  // namespace

#endif
