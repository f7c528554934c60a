/*
 * Checks the order of the file list: one test runs each pair of sample texts through both the
 * UTF-8 and the UTF-16 comparison, the other sorts a small list by status and then by path.
 */
#include "filelist/list_order.h"
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ListOrder, Utf8ComparisonAgreesWithTheUtf16Rule)
{
    // Comparing bytes puts the text starting with F0 after the one starting with EF, but UTF-16
    // code units put it first, because its surrogate pair lies below the other's single unit.
    const std::vector<std::string> texts = {"a", "B", "_", "xa", "x", "\xc3\xa9", "Z", "c:\\A.txt", "C:\\a.txt",
                                            "\xf0\x9f\x98\x80", "\xef\xbd\x81", ""};
    for (const std::string& a : texts)
        for (const std::string& b : texts) {
            const int utf8 = CompareListTextUtf8(a, b);
            const int utf16 = CompareListText(Utf8ToUtf16(a), Utf8ToUtf16(b));
            EXPECT_EQ(utf8 < 0, utf16 < 0) << a << " / " << b;
            EXPECT_EQ(utf8 == 0, utf16 == 0) << a << " / " << b;
        }
}

TEST(ListOrder, SortsByEitherColumnAndKeepsEqualRowsInOrder)
{
    FileList list;
    for (const char* path : {"/c", "/a", "/b", "/d"})
        list.AddFile(path);
    // Rows are still numbered in insertion order here: /c becomes Unchanged and /b Failed, while
    // /a and /d tie and must stay in that order.
    list.setStatus(0, RowStatus::Unchanged);
    list.setStatus(2, RowStatus::Failed);
    const auto paths = [&list] {
        std::vector<std::string> rows;
        for (const FileEntry& row : list.rows())
            rows.push_back(row.Path);
        return rows;
    };
    SortFileList(list, ListColumn::Status, true);  // "Failed", "New", "New", "Unchange"
    EXPECT_EQ(paths(), (std::vector<std::string>{"/b", "/a", "/d", "/c"}));
    SortFileList(list, ListColumn::Path, false);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/d", "/c", "/b", "/a"}));
    EXPECT_EQ(list.find("/a"), 3u) << "the path index follows the sort";
}

}  // namespace
