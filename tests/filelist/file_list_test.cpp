/*
 * Exercises the file list's rows together with the path lookups that must stay in step with them,
 * then the text comparison used for ordering. The list tests change the rows by adding, removing,
 * sorting and clearing, and after each kind of change ask for paths again, since a stale lookup
 * would give a wrong row number or refuse a path that is gone.
 */
#include "filelist/file_list.h"
#include "filelist/list_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Paths(const FileList& list)
{
    std::vector<std::string> paths;
    for (const FileEntry& row : list.rows())
        paths.push_back(row.Path);
    return paths;
}

TEST(FileList, AddFileSkipsExactDuplicatesOnly)
{
    FileList list;
    EXPECT_TRUE(list.AddFile("/a/b.txt"));
    EXPECT_FALSE(list.AddFile("/a/b.txt"));
    EXPECT_TRUE(list.AddFile("/a/B.txt")) << "paths differing in case are two rows";
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.row(0).Status, RowStatus::New);
    EXPECT_TRUE(list.row(0).Checked);
    EXPECT_TRUE(list.containsIgnoringCase("/A/b.TXT"));
    EXPECT_FALSE(list.containsIgnoringCase("/a/c.txt"));
    EXPECT_EQ(list.find("/a/B.txt"), 1u);
    // find compares exact text and returns size() for a path it does not hold, so callers must
    // check for that before using the result as a row number.
    EXPECT_EQ(list.find("/A/b.txt"), list.size());
    EXPECT_FALSE(list.AddFileIgnoringCase("/A/B.TXT"));
    EXPECT_TRUE(list.AddFileIgnoringCase("/a/c.txt"));
    // The refused add above left no row behind, so this path is the third row, number 2.
    EXPECT_EQ(list.find("/a/c.txt"), 2u);
}

TEST(FileList, IndexFollowsRemovalSortAndClear)
{
    FileList list;
    for (const char* path : {"/c", "/a", "/b", "/d"})
        list.AddFile(path);
    // Removing "/a" and "/d" moves "/b" from row 2 to row 1, so row numbers kept from before a
    // removal are no longer valid.
    list.removeIf([](const FileEntry& row) { return row.Path == "/a" || row.Path == "/d"; });
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/c", "/b"}));
    EXPECT_EQ(list.find("/b"), 1u);
    EXPECT_TRUE(list.AddFile("/a")) << "a removed path can be added again";

    list.sort([](const FileEntry& x, const FileEntry& y) { return x.Path < y.Path; });
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/a", "/b", "/c"}));
    // Sorting moved "/c" from row 0 to row 2, and the lookup has to follow.
    EXPECT_EQ(list.find("/c"), 2u);
    EXPECT_FALSE(list.AddFile("/b"));

    list.clear();
    EXPECT_FALSE(list.containsIgnoringCase("/a"));
    EXPECT_TRUE(list.AddFile("/a"));
}

TEST(FileList, ManyRowsStayFindableThroughGrowthAndRebuild)
{
    FileList list;
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(list.AddFile("/f/" + std::to_string(i)));
    list.removeIf([](const FileEntry& row) { return row.Path == "/f/0"; });
    // With row 0 gone, "/f/8" must be found at row 7, and so on; steps of 7 sample the whole
    // range.
    for (int i = 1; i < 5000; i += 7)
        EXPECT_EQ(list.find("/f/" + std::to_string(i)), static_cast<std::size_t>(i - 1));
    EXPECT_FALSE(list.AddFile("/f/4999"));
    EXPECT_TRUE(list.containsIgnoringCase("/F/4999"));
}

TEST(CompareListText, FoldsOnlyLowerAsciiLetters)
{
    EXPECT_EQ(CompareListText(u"c:\\A.txt", u"C:\\a.txt"), 0);
    EXPECT_LT(CompareListText(u"x", u"xa"), 0);
    EXPECT_GT(CompareListText(u"\u00e9", u"z"), 0);
    EXPECT_GT(CompareListText(u"\u00e9", u"Z"), 0);
    EXPECT_LT(CompareListText(u"Changed", u"New"), 0);
    // The direction of folding shows here: "_" is 0x5F, above "A" (0x41) but below "a" (0x61), so
    // folding to lower case would reverse the result.
    EXPECT_GT(CompareListText(u"_", u"a"), 0) << "a folds to A, which sorts before _";
}

}  // namespace
