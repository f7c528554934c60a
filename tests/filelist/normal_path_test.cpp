/*
 * Runs a table of paths, working folders and separator styles through NormalPath and compares each
 * result with the one spelling expected for that file.
 */
#include "filelist/normal_path.h"

#include <gtest/gtest.h>

namespace {

TEST(NormalPath, EverySpellingOfAFileHasOneNormalForm)
{
    struct Case {
        const char* path;
        const char* working;
        SeparatorStyle style;
        const char* normal;
    };
    const auto P = SeparatorStyle::Posix;
    const auto W = SeparatorStyle::Windows;
    // Under Posix a backslash is an ordinary character, and ".." at the root stays there, so
    // "../../../../a.txt" from "/w" gives "/a.txt". Under Windows "\w\a.txt" takes just the drive
    // of the working folder, "C:a.txt" ignores a working folder on D:, and a share acts as the
    // root, so ".." cannot climb above "\\srv\share".
    const Case cases[] = {
        {"/w/a.txt", "/home", P, "/w/a.txt"},
        {"a.txt", "/w", P, "/w/a.txt"},
        {"./a.txt", "/w", P, "/w/a.txt"},
        {"d/../a.txt", "/w", P, "/w/a.txt"},
        {"/w/d/./../a.txt", "/", P, "/w/a.txt"},
        {"../a.txt", "/w/d", P, "/w/a.txt"},
        {"../../../../a.txt", "/w", P, "/a.txt"},
        {"//w///a.txt/", "/", P, "/w/a.txt"},
        {".", "/w", P, "/w"},
        {"..", "/", P, "/"},
        {"a\\b.txt", "/w", P, "/w/a\\b.txt"},
        {"...", "/w", P, "/w/..."},
        {"C:\\w\\a.txt", "D:\\x", W, "C:\\w\\a.txt"},
        {"a.txt", "D:\\x", W, "D:\\x\\a.txt"},
        {".\\d\\..\\a.txt", "D:\\x", W, "D:\\x\\a.txt"},
        {"C:/w/./a.txt", "D:\\x", W, "C:\\w\\a.txt"},
        {"C:\\..\\a.txt", "D:\\x", W, "C:\\a.txt"},
        {"\\w\\a.txt", "D:\\x", W, "D:\\w\\a.txt"},
        {"C:a.txt", "D:\\x", W, "C:\\a.txt"},
        {"\\\\srv\\share\\w\\..\\..\\a.txt", "D:\\x", W, "\\\\srv\\share\\a.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalPath(c.path, c.working, c.style), c.normal) << c.path << " from " << c.working;
}

}  // namespace
