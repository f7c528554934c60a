#include "platform/paths.h"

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
        {"../a.txt", P, "a.txt", "../", ".txt", "/"},
        {"./a.txt", P, "a.txt", "./", ".txt", "/"},
        {"a.txt", P, "a.txt", "", ".txt", "/"},
        {"..\\a.txt", W, "a.txt", "..\\", ".txt", "\\"},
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
    EXPECT_FALSE(EndsWithSeparator("/out\\", P));
    EXPECT_FALSE(EndsWithSeparator("", W));
}

TEST(Paths, ConflictNameInsertsBeforeTheFirstDot)
{
    EXPECT_EQ(ConflictName("index.html", 2), "index(2).html");
    EXPECT_EQ(ConflictName("my.page.htm", 2), "my(2).page.htm");
    EXPECT_EQ(ConflictName("README", 2), "(2)README");
    EXPECT_EQ(ConflictName(".htaccess", 3), "(3).htaccess");
    EXPECT_EQ(ConflictName(ConflictName("a.html", 2), 3), "a(2)(3).html");
}

TEST(Paths, ConflictNamesStayWithinTheNameLimit)
{
    const std::string long254 = std::string(250, 'a') + ".txt";
    EXPECT_EQ(ConflictNameWithin("a.txt", 2), "a(2).txt");
    EXPECT_EQ(ConflictNameWithin(long254, 2), std::string(248, 'a') + "(2).txt");
    // A two-byte letter at the cut is dropped whole.
    const std::string accented = std::string(246, 'a') + "\xC3\xA9\xC3\xA9.txt";
    EXPECT_EQ(ConflictNameWithin(accented, 12), std::string(246, 'a') + "(12).txt");

    std::set<std::string> names;
    for (int n = 2; n <= 80; ++n) {
        const std::string name = BackupName("index.html", n);
        EXPECT_LE(name.size(), kMaxNameBytes) << n;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_EQ(BackupName("a.txt", 3), "a(2)(3).txt") << "the classic accumulation while it fits";
    EXPECT_EQ(BackupName("index.html", 80), "index(80).html") << "a plain counter once it would not";
    EXPECT_EQ(BackupName(long254, 2), std::string(248, 'a') + "(2).txt");
}

TEST(Paths, ConflictAndBackupNamesKeepTheirNamesFamily)
{
    const std::string names[] = {"index.html", "index(2).html", "my.page.htm", "README", ".htaccess", "(2)notes",
                                 "a(b.txt", "a(12", "a(.txt", "((3).x", "a(1)b(x).txt", "caf\xC3\xA9.txt",
                                 std::string(190, 'n') + ".txt"};
    for (const std::string& name : names) {
        const std::string family = NameFamily(name);
        for (const int n : {2, 3, 10, 123, kMaxNameAttempts}) {
            const std::string conflict = ConflictNameWithin(name, n), backup = BackupName(name, n);
            EXPECT_EQ(NameFamily(conflict), family) << conflict;
            if (backup.size() <= kNameFamilyBytes) {
                EXPECT_EQ(NameFamily(backup), family) << backup;
            }
        }
    }
    EXPECT_EQ(NameFamily("a(2)(3).html"), "a.html");
    EXPECT_EQ(NameFamily("a(b)(7.html"), "a(b)(7.html") << "only digits between the brackets make an insert";
    EXPECT_NE(NameFamily("a.txt"), NameFamily("a.htm"));
    EXPECT_NE(NameFamily("a.txt"), NameFamily("b.txt"));
}

TEST(Paths, PathTooLongForTheSystem)
{
    EXPECT_FALSE(PathTooLong("/a/" + std::string(255, 'n'), SeparatorStyle::Posix));
    EXPECT_TRUE(PathTooLong("/a/" + std::string(256, 'n') + "/b", SeparatorStyle::Posix));
    std::string deep;
    for (int i = 0; i < 30; ++i)
        deep += "/" + std::string(200, 'd');
    EXPECT_TRUE(PathTooLong(deep, SeparatorStyle::Posix));
    EXPECT_TRUE(PathTooLong("C:\\" + std::string(256, 'n'), SeparatorStyle::Windows));
    EXPECT_FALSE(PathTooLong("C:\\a\\b.txt", SeparatorStyle::Windows));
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
    EXPECT_EQ(PreviewPathFor("/w/x", [](const std::string&) { return true; }, SeparatorStyle::Posix), std::nullopt)
        << "the search for a free name ends";
}

TEST(Paths, RunDateStampDropsSlashesOnly)
{
    EXPECT_EQ(RunDateStamp("12/14/2026"), "12142026");
    EXPECT_EQ(RunDateStamp("14.12.2026"), "14.12.2026");
    EXPECT_EQ(RunDateStamp("2026-12-14"), "2026-12-14");
}

}  // namespace
