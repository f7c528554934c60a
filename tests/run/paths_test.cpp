#include "run/paths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Paths, SplittingInBothStyles)
{
    struct Case {
        const char* path;
        SeparatorStyle style;
        const char* name;
        const char* folder;
        const char* extension;
        const char* parent;
    };
    const auto W = SeparatorStyle::Windows;
    const auto P = SeparatorStyle::Posix;
    const Case cases[] = {
        {"C:\\web\\site\\index.html", W, "index.html", "C:\\web\\site\\", ".html", "site\\"},
        {"C:\\index.html", W, "index.html", "C:\\", ".html", "\\"},
        {"C:a.b.txt", W, "a.b.txt", "C:", ".txt", "\\"},
        {"C:\\web.d\\README", W, "README", "C:\\web.d\\", "", "web.d\\"},
        {"C:/web/site/index.html", W, "index.html", "C:/web/site/", ".html", "site\\"},
        {"C:\\web/site\\index.html", W, "index.html", "C:\\web/site\\", ".html", "site\\"},
        {"C:/index.html", W, "index.html", "C:/", ".html", "\\"},
        {"//server/share/a.txt", W, "a.txt", "//server/share/", ".txt", "share\\"},
        {"C:\\caf\xC3\xA9\\\xD0\x9F.html", W, "\xD0\x9F.html", "C:\\caf\xC3\xA9\\", ".html", "caf\xC3\xA9\\"},
        {"/web/site/index.html", P, "index.html", "/web/site/", ".html", "site/"},
        {"/index.html", P, "index.html", "/", ".html", "/"},
        {"/web.d/README", P, "README", "/web.d/", "", "web.d/"},
        {"/a/b\\c.txt", P, "b\\c.txt", "/a/", ".txt", "a/"},
        {"/a/.profile", P, ".profile", "/a/", ".profile", "a/"},
        {"/a:b/c.txt", P, "c.txt", "/a:b/", ".txt", "a:b/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameOf(c.path, c.style), c.name) << c.path;
        EXPECT_EQ(FolderPartOf(c.path, c.style), c.folder) << c.path;
        EXPECT_EQ(ExtensionOf(c.path, c.style), c.extension) << c.path;
        EXPECT_EQ(ParentFolderName(c.path, c.style), c.parent) << c.path;
    }
}

TEST(Paths, EndsWithSeparatorKnowsBothSlashesOnWindows)
{
    const auto W = SeparatorStyle::Windows;
    const auto P = SeparatorStyle::Posix;
    EXPECT_TRUE(EndsWithSeparator("C:\\out\\", W));
    EXPECT_TRUE(EndsWithSeparator("C:/out/", W));
    EXPECT_FALSE(EndsWithSeparator("C:\\out", W));
    EXPECT_TRUE(EndsWithSeparator("/out/", P));
    // A backslash is an ordinary character in a Posix name.
    EXPECT_FALSE(EndsWithSeparator("/out\\", P));
    EXPECT_FALSE(EndsWithSeparator("", W));
}

TEST(Paths, ConflictNameInsertsBeforeTheFirstDot)
{
    // The number goes before the first dot, not before the extension. Without a dot, or with one
    // at the start, it comes first in the name. A second call leaves the earlier number in place
    // and adds its own after it.
    EXPECT_EQ(ConflictName("index.html", 2), "index(2).html");
    EXPECT_EQ(ConflictName("my.page.htm", 2), "my(2).page.htm");
    EXPECT_EQ(ConflictName("README", 2), "(2)README");
    EXPECT_EQ(ConflictName(".htaccess", 3), "(3).htaccess");
    EXPECT_EQ(ConflictName(ConflictName("a.html", 2), 3), "a(2)(3).html");
}

TEST(Paths, PreviewPathSkipsNamesThatExist)
{
    std::set<std::string> existing;
    const auto exists = [&](const std::string& path) { return existing.count(path) != 0; };
    EXPECT_EQ(PreviewPathFor("C:\\web\\index.html", exists, SeparatorStyle::Windows),
              "C:\\web\\index.html-Preview1.html");
    existing = {"/w/index.html-Preview1.html", "/w/index.html-Preview2.html"};
    EXPECT_EQ(PreviewPathFor("/w/index.html", exists, SeparatorStyle::Posix), "/w/index.html-Preview3.html");
    EXPECT_EQ(PreviewPathFor("/w/README", exists, SeparatorStyle::Posix), "/w/README-Preview1");
}

TEST(Paths, RunDateStampDropsSlashesOnly)
{
    // The slashes have to go because they would split a file or folder name; dots and dashes can
    // stay.
    EXPECT_EQ(RunDateStamp("12/14/2026"), "12142026");
    EXPECT_EQ(RunDateStamp("14.12.2026"), "14.12.2026");
    EXPECT_EQ(RunDateStamp("2026-12-14"), "2026-12-14");
}

}  // namespace
