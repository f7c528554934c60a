#include "platform/local_file_system.h"
#include "platform/native_path.h"
#include "platform/separator_style.h"
#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// café, €uro, Привет: no single 8-bit code page holds all three.
const std::vector<std::string> kNames = {"caf\xC3\xA9.html", "\xE2\x82\xACuro.html",
                                         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.html"};

TEST(NativePath, ProgramStringsAndSystemPathsConvertBothWays)
{
    for (const std::string& name : kNames) {
        const fs::path native = NativePathOf(name);
        EXPECT_EQ(ProgramPathOf(native), name);
        // char8_t is a type of its own, so the characters are copied into a std::string before
        // they can be compared with name.
        const std::u8string utf8 = native.u8string();
        EXPECT_EQ(std::string(utf8.begin(), utf8.end()), name) << "the system sees the characters, not the bytes";
    }
#ifndef _WIN32
    // Linux names are bytes: one that is no UTF-8 passes through unchanged.
    const std::string bytes = "a\xFF\xFE.txt";
    EXPECT_EQ(NativePathOf(bytes).native(), bytes);
    EXPECT_EQ(ProgramPathOf(fs::path(bytes)), bytes);
#endif
}

class LocalNames : public testing::Test {
protected:
    std::string at(const std::string& name) const { return ProgramPathOf(root_) + kNativeSeparator + name; }

    std::vector<std::string> listed(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const FolderEntry& entry : files_.listFolder(folder))
            names.push_back(entry.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    scratch::ScratchFolder scratch_;
    const fs::path& root_ = scratch_.root();
    LocalFileSystem files_;
};

TEST_F(LocalNames, EveryCallReachesNamesBeyondAscii)
{
    const std::string folder = at("\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0");
    ASSERT_TRUE(files_.createFolder(folder));
    EXPECT_TRUE(files_.folderExists(folder));
    for (const std::string& name : kNames) {
        const std::string path = folder + kNativeSeparator + name;
        ASSERT_TRUE(files_.replaceFile(path, "first " + name)) << name;
        ASSERT_TRUE(files_.replaceFile(path, "second " + name)) << name;
        EXPECT_TRUE(files_.fileExists(path)) << name;
        EXPECT_FALSE(files_.folderExists(path)) << name;
        std::string bytes;
        EXPECT_TRUE(files_.readFile(path, bytes)) << name;
        EXPECT_EQ(bytes, "second " + name);
        FileBytes document;
        EXPECT_TRUE(files_.readDocument(path, document)) << name;
        EXPECT_EQ(document.view(), "second " + name);
        EXPECT_TRUE(files_.copyFile(path, path + ".bak")) << name;
    }
    std::vector<std::string> expected = kNames;
    for (const std::string& name : kNames)
        expected.push_back(name + ".bak");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed(folder), expected) << "every name is listed as written, and no temporary file is left";

    for (const std::string& name : kNames) {
        files_.deleteFile(folder + kNativeSeparator + name + ".bak");
        EXPECT_FALSE(files_.fileExists(folder + kNativeSeparator + name + ".bak")) << name;
    }
    EXPECT_EQ(listed(folder).size(), kNames.size());
}

TEST_F(LocalNames, AStampTellsOneFileThroughEveryNameAndSeesItChange)
{
    const std::string path = at(kNames[0]), secondName = at(kNames[1]), other = at(kNames[2]);
    ASSERT_TRUE(files_.replaceFile(path, "one"));
    ASSERT_TRUE(files_.replaceFile(other, "one"));
    // The standard library is called directly here, so the program's strings have to be turned
    // into native paths first.
    fs::create_hard_link(NativePathOf(path), NativePathOf(secondName));
    const std::optional<FileStamp> stamp = files_.stampOf(path), twin = files_.stampOf(secondName),
                                   another = files_.stampOf(other);
    ASSERT_TRUE(stamp && twin && another);
    EXPECT_EQ(*stamp, *twin) << "two names of one file";
    // An inode number is unique only within its device, so two names mean one file just when both
    // numbers match. Size and bytes are the same here and cannot tell the files apart.
    EXPECT_FALSE(stamp->device == another->device && stamp->inode == another->inode) << "two files alike in bytes";
    EXPECT_EQ(stamp->size, 3u);

    // Three bytes become six, so the stamps differ in size even where the clock is too coarse to
    // tell the two saves apart.
    ASSERT_TRUE(files_.replaceFile(path, "longer"));
    const std::optional<FileStamp> after = files_.stampOf(path);
    ASSERT_TRUE(after);
    EXPECT_NE(*after, *stamp);
    EXPECT_EQ(after->size, 6u);
    EXPECT_FALSE(files_.stampOf(at("missing.txt")));
}

TEST_F(LocalNames, ReplacingAReadOnlyFileLeavesItWritable)
{
    const std::string path = at("ro.txt");
    ASSERT_TRUE(files_.replaceFile(path, "old"));
    // Called without options, permissions replaces the whole mode, so no write bit is left.
    fs::permissions(root_ / "ro.txt", fs::perms::owner_read);
    EXPECT_TRUE(files_.replaceFile(path, "new"));
    std::string bytes;
    EXPECT_TRUE(files_.readFile(path, bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_NE(fs::status(root_ / "ro.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(listed(ProgramPathOf(root_)), std::vector<std::string>{"ro.txt"});
}

TEST_F(LocalNames, PathsLongerThanTheOldLimitOf260)
{
    std::string folder = ProgramPathOf(root_);
    for (int level = 0; level < 6; ++level) {
        folder += kNativeSeparator + std::string(50, static_cast<char>('a' + level));
        ASSERT_TRUE(files_.createFolder(folder)) << folder.size();
    }
    const std::string path = folder + kNativeSeparator + kNames[2];
    ASSERT_GT(path.size(), 300u);
    ASSERT_TRUE(files_.replaceFile(path, "one"));
    ASSERT_TRUE(files_.replaceFile(path, "two"));
    EXPECT_TRUE(files_.fileExists(path));
    EXPECT_TRUE(files_.folderExists(folder));
    EXPECT_TRUE(files_.copyFile(path, path + ".bak"));
    std::string bytes;
    EXPECT_TRUE(files_.readFile(path + ".bak", bytes));
    EXPECT_EQ(bytes, "two");
    EXPECT_EQ(listed(folder), (std::vector<std::string>{kNames[2], kNames[2] + ".bak"}));
}

TEST_F(LocalNames, MissingFilesAndFoldersFailWithAReason)
{
    std::string bytes;
    const IoStatus read = files_.readFile(at("missing.txt"), bytes);
    EXPECT_FALSE(read);
    EXPECT_FALSE(read.reason.empty());
    EXPECT_FALSE(files_.copyFile(at("missing.txt"), at("copy.txt")));
    const IoStatus written = files_.replaceFile(at("no folder") + kNativeSeparator + "a.txt", "x");
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.reason.empty());
    EXPECT_TRUE(files_.listFolder(at("no folder")).empty());
    EXPECT_FALSE(files_.fileExists(""));
    EXPECT_FALSE(files_.folderExists(""));
}

}  // namespace
