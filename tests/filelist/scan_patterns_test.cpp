#include "filelist/folder_scan.h"
#include "filelist/git_repository.h"
#include "filelist/scan_patterns.h"
#include "filelist/scan_summary.h"
#include "filelist/wildmatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SplitPatternList, SemicolonsSeparateAndBlanksAroundGo)
{
    EXPECT_EQ(SplitPatternList("*.html;*.php;*.css"), (std::vector<std::string>{"*.html", "*.php", "*.css"}));
    EXPECT_EQ(SplitPatternList("  node_modules/ ;; dist/;  "), (std::vector<std::string>{"node_modules/", "dist/"}));
    EXPECT_EQ(SplitPatternList("my file.txt"), (std::vector<std::string>{"my file.txt"}));
    EXPECT_TRUE(SplitPatternList(" ; ").empty());
}

TEST(ScanPatterns, IncludeGlobsChooseFilesByNameOrPath)
{
    struct Case { const char* include; const char* path; bool listed; };
    const Case cases[] = {
        {"", "any/thing.bin", true},
        {"*.html;*.php", "deep/page.html", true},
        {"*.html;*.php", "index.php", true},
        {"*.html;*.php", "style.css", false},
        {"src/*.cpp", "src/main.cpp", true},
        {"src/*.cpp", "src/sub/main.cpp", false},       // a "*" stays in one folder
        {"src/*.cpp", "lib/src/main.cpp", false},       // a "/" anchors at the scanned folder
        {"src/**/*.cpp", "src/sub/deep/main.cpp", true},
        {"src/", "lib/src/a/b.txt", true},              // a folder: every file below one of that name
        {"src/", "src.txt", false},
        {"lib/src/", "lib/src/x.txt", true},
        {"lib/src/", "other/lib/src/x.txt", false},
        {"*.js;!*.min.js", "app.js", true},             // "!" takes back
        {"*.js;!*.min.js", "app.min.js", false},
        {"!*.min.js", "app.js", true},                  // take-backs alone choose every file but theirs
        {"!*.min.js", "app.min.js", false},
        {"*.js;!*.min.js", "page.html", false},
    };
    for (const Case& c : cases) {
        const ScanPatterns patterns(c.include, "");
        const std::string path = c.path;
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(patterns.includesFile(path, name), c.listed) << c.include << " / " << c.path;
    }
}

TEST(ScanPatterns, ExcludeGlobsMeetFoldersAndFiles)
{
    struct Case { const char* exclude; const char* path; bool isFolder; bool excluded; };
    const Case cases[] = {
        {"node_modules/", "web/node_modules", true, true},
        {"node_modules/", "node_modules", false, false},  // a file of that name is no folder
        {"*.min.js", "dist/app.min.js", false, true},
        {"build", "build", false, true},                  // no "/": files and folders alike
        {"build", "x/build", true, true},
        {"/build", "x/build", true, false},               // a leading "/" anchors
        {"docs/*.md", "docs/a.md", false, true},
        {"docs/*.md", "x/docs/a.md", false, false},
        {"**/gen/", "a/b/gen", true, true},
        {"*.log;!keep.log", "keep.log", false, false},
        {"", "anything", true, false},
    };
    for (const Case& c : cases) {
        const ScanPatterns patterns("", c.exclude);
        const std::string path = c.path;
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(patterns.excludes(path, name, c.isFolder), c.excluded) << c.exclude << " / " << c.path;
    }
}

// Cases from Git's own wildmatch tests that the random trees seldom meet.
TEST(WildMatch, GitsCases)
{
    struct Case { const char* pattern; const char* text; bool inPath; bool matches; };
    const Case cases[] = {
        {"foo/**/bar", "foo/bar", true, true},
        {"foo/**/bar", "foo/a/b/bar", true, true},
        {"foo/**bar", "foo/a/bar", true, false},
        {"**/foo", "foo", true, true},
        {"**/foo", "x/y/foo", true, true},
        {"foo/**", "foo/a/b", true, true},
        {"foo/**", "foo", true, false},
        {"*", "a/b", true, false},
        {"*", "a/b", false, true},
        {"a?c", "a/c", true, false},
        {"[a-c]x", "bx", true, true},
        {"[!a-c]x", "bx", true, false},
        {"[^a-c]x", "dx", true, true},
        {"[]]", "]", true, true},
        {"[]-]", "-", true, true},
        {"[a-]", "-", true, true},
        {"[[:digit:]]*", "7up", true, true},
        {"[[:alpha:][:digit:]]", "_", true, false},
        {"[[:nope:]]", "n", true, false},
        {"[a", "[a", true, false},  // an unclosed class matches nothing
        {"\\*", "*", true, true},
        {"\\*", "x", true, false},
        {"a\\", "a", true, false},
        {"*.TXT", "notes.txt", true, false},
        {"[/]", "/", true, false},
        {"-*-*-*-*-*-*-12-*-*-*-m-*-*-*", "-adobe-courier-bold-o-normal--12-120-75-75-m-70-iso8859-1", true, true},
        {"**/*a*b*g*n*t", "abcd/abcdefg/abcdefghijk/abcdefghijklmnop.txtz", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildMatch(c.pattern, c.text, WildOptions{c.inPath, false}), c.matches) << c.pattern << " / " << c.text;
    EXPECT_TRUE(WildMatch("*.TXT", "notes.txt", WildOptions{true, true}));
    EXPECT_TRUE(WildMatch("[A-Z].c", "q.c", WildOptions{true, true}));
}

TEST(ScanSummaryText, NamesEachRuleThatLeftSomethingOut)
{
    ScanLeftOut none;
    EXPECT_EQ(ScanSummaryText(3120, none, std::nullopt), "3,120 added");
    ScanLeftOut some;
    for (int i = 0; i < 41006; ++i)
        some.add(LeftOutBy::GitIgnore, false);
    some.add(LeftOutBy::GitIgnore, true);
    some.add(LeftOutBy::VersionControl, true);
    some.add(LeftOutBy::VersionControl, true);
    some.add(LeftOutBy::Hidden, false);
    for (int i = 0; i < 18; ++i)
        some.add(LeftOutBy::Size, false);
    EXPECT_EQ(ScanSummaryText(3120, some, 10.0),
              "3,120 added; left out: 41,006 files and 1 folder ignored by Git, 2 version-control folders, "
              "1 hidden file, 18 files larger than 10 MB");
    EXPECT_EQ(GroupedNumber(0), "0");
    EXPECT_EQ(GroupedNumber(999), "999");
    EXPECT_EQ(GroupedNumber(1000), "1,000");
    EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
}

TEST(ReadGitConfig, TheKeysTheRulesNeed)
{
    const GitConfigValues values = ReadGitConfig("[user]\n\tname = x\n"
                                                 "[Core]\n"
                                                 "\tExcludesFile = \"~/my ignore\" ; a comment\n"
                                                 "\tignorecase\n"
                                                 "[core \"sub\"]\n\texcludesfile = /not/this\n"
                                                 "[extensions]\n\tobjectFormat = SHA256\n",
                                                 "/home/me");
    const std::string expanded = std::string("/home/me") + kNativeSeparator + "my ignore";
    EXPECT_EQ(values.excludesFile, expanded);
    EXPECT_EQ(values.ignoreCase, true);
    EXPECT_EQ(values.objectFormat, "sha256");
    // A later file wins over an earlier one.
    const GitConfigValues later = ReadGitConfig("[core]\nignoreCase = false\n", "/home/me", values);
    EXPECT_EQ(later.ignoreCase, false);
    EXPECT_EQ(later.excludesFile, expanded);
}

}  // namespace
