// The scan's list held against git's own on repositories made for the case.

#ifndef _WIN32

#include "tests/fakes/forwarding_file_system.h"
#include "tests/filelist/git_oracle.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

using namespace git_oracle;

namespace {

class GitOracle : public testing::Test {
protected:
    void SetUp() override
    {
        if (!GitScratch::GitWorks())
            GTEST_SKIP() << "git is not installed";
        scratch.git(scratch.tree(), "init -q");
    }

    void expectGitsListing(const std::string& what)
    {
        EXPECT_EQ(scratch.scanListing(scratch.tree(), WithHidden()), scratch.gitListing(scratch.tree())) << what;
        // Hidden files left out (the default), the rest as git has it.
        EXPECT_EQ(scratch.scanListing(scratch.tree(), FolderScanSettings{}),
                  WithoutHidden(scratch.gitListing(scratch.tree())))
            << what << ", hidden left out";
    }

    GitScratch scratch;
};

TEST_F(GitOracle, NestedRulesNegationsAnchorsAndFolderPatterns)
{
    scratch.write(".gitignore",
                  "# a comment\n"
                  "*.log\n"
                  "!keep.log\n"
                  "/top-only.txt\n"
                  "build/\n"
                  "!build/rescued.txt\n"  // no use: build/ itself is left out
                  "logs/*\n"
                  "!logs/wanted.txt\n"    // works: logs/ itself is not
                  "doc/**/draft-*.md\n"
                  "**/cache\n"
                  "a/**\n"
                  "!a/b/\n"
                  "name-only\n"
                  "trail\\ \n"
                  "spaces   \n"
                  "\\#hash\n"
                  "\\!bang\n"
                  "[Tt]mp?.dat\n"
                  "*.[!c]pp\n"
                  "odd[\n");
    scratch.write("sub/.gitignore", "!*.log\n/local.txt\nnested-only/\n*.tmp\n!important.tmp\n");
    scratch.write("sub/deeper/.gitignore", "*.tmp\n");
    // A byte-order mark, CR LF line ends, an escaped and an unescaped trailing space, no final line end.
    scratch.write("crlf/.gitignore", "\xEF\xBB\xBF" "first.txt\r\nsecond.txt  \r\nthird\\ \r\n#not.txt\r\nlast.txt");
    for (const char* file : {"crlf/first.txt", "crlf/second.txt", "crlf/third ", "crlf/third", "crlf/#not.txt",
                             "crlf/last.txt", "crlf/other.txt"})
        scratch.write(file);
    for (const char* file :
         {"a.log", "keep.log", "top-only.txt", "sub/top-only.txt", "build/x.c", "build/rescued.txt", "src/build/y.c",
          "logs/old.txt", "logs/wanted.txt", "logs/deep/z.txt", "doc/draft-1.md", "doc/x/y/draft-2.md", "doc/final.md",
          "cache/c.bin", "x/cache/d.bin", "x/cache", "a/one.txt", "a/b/two.txt", "a/c/three.txt", "name-only",
          "deep/name-only", "deep/name-only-not", "trail ", "trail", "spaces", "#hash", "!bang", "hash", "tmp1.dat",
          "Tmp2.dat", "tmp12.dat", "main.cpp", "main.hpp", "odd[", "odd", "sub/a.log", "sub/local.txt",
          "sub/x/local.txt", "sub/nested-only/n.txt", "sub/b.tmp", "sub/important.tmp", "sub/deeper/important.tmp",
          "sub/deeper/c.tmp", "caf\xC3\xA9 [1].txt", "with\ttab.txt", ".hidden/file.txt", ".dotfile"})
        scratch.write(file);
    expectGitsListing("nested rules");
}

TEST_F(GitOracle, TrackedFilesStayThoughIgnoredAndInfoExcludeAndGlobalFileApply)
{
    scratch.write("tracked.log");
    scratch.write("vendor/lib/tracked.js");
    scratch.write("vendor/lib/other.js");
    scratch.write("vendor/untracked/u.js");
    scratch.git(scratch.tree(), "add tracked.log vendor/lib/tracked.js");
    scratch.git(scratch.tree(), "commit -q -m one");
    scratch.write(".gitignore", "*.log\nvendor/\n");
    scratch.write("new.log");
    scratch.write("from-info.txt");
    scratch.write("from-global.txt");
    scratch.write("from-config.txt");
    scratch.write("kept.txt");
    GitScratch::Write(scratch.tree() / ".git/info/exclude", "from-info.txt\n");
    GitScratch::Write(scratch.home() / ".config/git/ignore", "from-global.txt\n");
    expectGitsListing("global file by default");

    // core.excludesFile of the repository's config names another file, "~/" from the home.
    GitScratch::Write(scratch.home() / "my-excludes", "from-config.txt\n");
    scratch.git(scratch.tree(), "config core.excludesFile '~/my-excludes'");
    expectGitsListing("core.excludesFile");
    // info/exclude outranks the global file, and a .gitignore outranks both.
    GitScratch::Write(scratch.tree() / ".git/info/exclude", "!from-config.txt\n*.txt\n");
    scratch.write(".gitignore", "*.log\nvendor/\n!kept.txt\n");
    expectGitsListing("precedence");
}

TEST_F(GitOracle, RepositoriesInsideHaveRulesOfTheirOwn)
{
    scratch.write(".gitignore", "*.o\ninner-ignored/\n");
    scratch.write("outer.c");
    scratch.write("outer.o");
    const fs::path inner = scratch.tree() / "clone";
    fs::create_directories(inner);
    scratch.git(inner, "init -q");
    GitScratch::Write(inner / ".gitignore", "*.c\n");
    GitScratch::Write(inner / "inner.c", "x");
    GitScratch::Write(inner / "inner.o", "x");  // the outer rule does not reach in
    GitScratch::Write(inner / "inner.txt", "x");
    const fs::path ignored = scratch.tree() / "inner-ignored";
    fs::create_directories(ignored);
    scratch.git(ignored, "init -q");
    GitScratch::Write(ignored / "never.txt", "x");
    // A submodule-like repository the outer one tracks as a gitlink.
    const fs::path module = scratch.tree() / "module";
    fs::create_directories(module);
    scratch.git(module, "init -q");
    GitScratch::Write(module / "m.txt", "x");
    GitScratch::Write(module / "m.o", "x");
    scratch.git(module, "add m.txt");
    scratch.git(module, "commit -q -m m");
    scratch.git(scratch.tree(), "add module outer.c");
    expectGitsListing("repositories inside");
    EXPECT_EQ(scratch.scanListing(scratch.tree(), WithHidden()).count("clone/inner.o"), 1u);
}

TEST_F(GitOracle, ASubfolderScanTakesTheRulesAboveIt)
{
    scratch.write(".gitignore", "*.tmp\n/site/generated/\nsite/assets/*.map\n");
    scratch.write("site/.gitignore", "drafts/\n");
    for (const char* file : {"site/a.html", "site/b.tmp", "site/generated/g.html", "site/assets/app.js",
                             "site/assets/app.js.map", "site/drafts/d.html", "site/pages/drafts/e.html",
                             "site/pages/p.html"})
        scratch.write(file);
    const fs::path site = scratch.tree() / "site";
    EXPECT_EQ(scratch.scanListing(site, WithHidden()), scratch.gitListing(site));
}

// Random trees under random rules: every pattern form git knows, in any mix.
TEST_F(GitOracle, RandomTreesAndRules)
{
    const std::vector<std::string> names = {"a", "b", "ab", "a.c", "b.c", "x.log", "Make", "build", "deep", "é.txt", "[x]"};
    const std::vector<std::string> patterns = {
        "a", "/a", "a/", "!a", "*.c", "!*.c", "b*", "deep/", "**/b", "deep/**", "deep/**/a", "!deep/a", "*/a",
        "a/*", "!b/", "?.c", "[ab].c", "[!a]*", "build", "!build/a", "**", "/deep/a/", "x.*", "!x.log", "\\[x]",
        "*[x]*", "a/**/b", "Make", "!/b", "d*/", "**/a/**", "[a-b]b", "b/a.c"};
    std::mt19937 random(20250101);
    for (int round = 0; round < 40; ++round) {
        fs::remove_all(scratch.tree());
        fs::create_directories(scratch.tree());
        scratch.git(scratch.tree(), "init -q");
        const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
        for (int i = 0; i < 30; ++i) {
            std::string path = pick(names);
            for (int depth = static_cast<int>(random() % 4); depth > 0; --depth)
                path = pick(names) + "/" + path;
            std::error_code clash;  // a name already a file cannot be a folder, and back
            fs::create_directories((scratch.tree() / path).parent_path(), clash);
            if (!clash && !fs::is_directory(scratch.tree() / path))
                GitScratch::Write(scratch.tree() / path, "x");
        }
        std::string description;
        for (const char* folder : {"", "a/", "deep/", "b/deep/"}) {
            if (!fs::is_directory(scratch.tree() / folder))
                continue;
            std::string rules;
            for (int i = static_cast<int>(random() % 6); i > 0; --i)
                rules += pick(patterns) + "\n";
            GitScratch::Write(scratch.tree() / folder / ".gitignore", rules);
            description += std::string(folder) + ".gitignore: " + rules;
        }
        EXPECT_EQ(scratch.scanListing(scratch.tree(), WithHidden()), scratch.gitListing(scratch.tree()))
            << "round " << round << "\n" << description;
    }
}

// Every index form git writes keeps its tracked files listed: version 4's compressed
// paths, version 3's extended entries (intent to add), a split index, SHA-256 ids.
TEST_F(GitOracle, TrackedFilesOfEveryIndexForm)
{
    const auto fill = [&](const fs::path& tree) {
        GitScratch::Write(tree / ".gitignore", "*.gen\nout/\n");
        for (const char* file : {"a.gen", "src/b.gen", "src/long-folder-name/c.gen", "src/long-folder-name/d.gen",
                                 "out/e.txt", "out/deeper/f.txt", "plain.txt", "later.gen"})
            GitScratch::Write(tree / file, "x");
        scratch.git(tree, "add -f a.gen src out/e.txt out/deeper/f.txt plain.txt");
    };
    struct Form { const char* name; const char* init; const char* after; };
    const Form forms[] = {
        {"version 2", "init -q", "update-index --index-version 2"},
        {"version 4", "init -q", "update-index --index-version 4"},
        {"intent to add", "init -q", "add -N -f later.gen"},
        {"split index", "init -q", "update-index --split-index"},
        {"sha256", "init -q --object-format=sha256", "update-index --index-version 4"},
    };
    for (const Form& form : forms) {
        const fs::path tree = scratch.tree() / form.name;
        fs::create_directories(tree);
        scratch.git(tree, form.init);
        fill(tree);
        scratch.git(tree, form.after);
        const std::set<std::string> listed = scratch.gitListing(tree);
        EXPECT_EQ(scratch.scanListing(tree, WithHidden()), listed) << form.name;
        EXPECT_EQ(listed.count("out/deeper/f.txt"), 1u) << form.name;
    }
}

TEST_F(GitOracle, ALinkedWorkTreeReadsTheSharedRules)
{
    scratch.write("committed.txt");
    scratch.git(scratch.tree(), "add committed.txt");
    scratch.git(scratch.tree(), "commit -q -m one");
    GitScratch::Write(scratch.tree() / ".git/info/exclude", "*.local\n");
    const fs::path linked = scratch.tree().parent_path() / "linked";
    scratch.git(scratch.tree(), "worktree add -q " + Quoted(ProgramString(linked)));
    GitScratch::Write(linked / "mine.local", "x");
    GitScratch::Write(linked / "mine.txt", "x");
    const std::set<std::string> listed = scratch.gitListing(linked);
    EXPECT_EQ(scratch.scanListing(linked, WithHidden()), listed);
    EXPECT_EQ(listed.count("mine.local"), 0u);
    fs::remove_all(linked);
}

// Each switch held against git's listing changed by what the switch means.
TEST_F(GitOracle, EachSwitchOnItsOwn)
{
    scratch.write(".gitignore", "*.log\nnode_modules/\n");
    for (const char* file : {"app.js", "app.min.js", "debug.log", "node_modules/dep/index.js", ".env", ".config/c.txt",
                             "dist/bundle.js", "src/dist/inner.js", "big.bin"})
        scratch.write(file);
    scratch.write("big.bin", std::string(3 * 1024 * 1024, 'b'));
    scratch.write("limit.bin", std::string(1024 * 1024, 'l'));
    const std::set<std::string> git = scratch.gitListing(scratch.tree());
    std::set<std::string> everything;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.tree()))
        if (entry.is_regular_file()) {
            const std::u8string relative = fs::relative(entry.path(), scratch.tree()).generic_u8string();
            everything.insert(std::string(relative.begin(), relative.end()));
        }
    const auto without = [](std::set<std::string> paths, const std::function<bool(const std::string&)>& drop) {
        std::erase_if(paths, drop);
        return paths;
    };
    const auto inGit = [](const std::string& path) { return path.starts_with(".git/"); };

    FolderScanResult result;
    EXPECT_EQ(scratch.scanListing(scratch.tree(), FolderScanSettings{}, &result), WithoutHidden(git)) << "defaults";
    EXPECT_EQ(result.leftOut[LeftOutBy::GitIgnore], (ScanLeftOut::Count{1, 1}));
    EXPECT_EQ(result.leftOut[LeftOutBy::VersionControl], (ScanLeftOut::Count{0, 1}));
    EXPECT_EQ(result.leftOut[LeftOutBy::Hidden], (ScanLeftOut::Count{2, 1}));

    FolderScanSettings noIgnore = WithHidden();
    noIgnore.Exclusions.GitIgnore = GitIgnoreRules::Disregard;
    EXPECT_EQ(scratch.scanListing(scratch.tree(), noIgnore), without(everything, inGit)) << "Git's rules off, .git still out";

    FolderScanSettings vcs = WithHidden();
    vcs.Exclusions.VersionControlFolders = EntryChoice::Include;
    std::set<std::string> gitAndItsFolder = git;
    for (const std::string& path : everything)
        if (inGit(path))
            gitAndItsFolder.insert(path);
    EXPECT_EQ(scratch.scanListing(scratch.tree(), vcs), gitAndItsFolder) << "version-control folders in";

    // Version-control folders stay out when hidden ones are in, and come in when only they are asked for.
    FolderScanSettings vcsOnly;
    vcsOnly.Exclusions.VersionControlFolders = EntryChoice::Include;
    const std::set<std::string> vcsListing = scratch.scanListing(scratch.tree(), vcsOnly);
    EXPECT_EQ(vcsListing.count(".git/HEAD"), 1u);
    EXPECT_EQ(vcsListing.count(".env"), 0u);

    FolderScanSettings patterns = WithHidden();
    patterns.Exclusions.ExcludePatterns = "*.min.js; dist/ ;";
    EXPECT_EQ(scratch.scanListing(scratch.tree(), patterns, &result),
              without(git, [](const std::string& p) { return p.ends_with(".min.js") || p.find("dist/") != std::string::npos; }))
        << "exclude globs";
    EXPECT_EQ(result.leftOut[LeftOutBy::ExcludePattern], (ScanLeftOut::Count{1, 2}));

    FolderScanSettings sized = WithHidden();
    sized.Exclusions.MaxFileMegabytes = 1;
    EXPECT_EQ(scratch.scanListing(scratch.tree(), sized, &result), without(git, [](const std::string& p) { return p == "big.bin"; }))
        << "a file of exactly the limit stays";
    EXPECT_EQ(result.leftOut[LeftOutBy::Size], (ScanLeftOut::Count{1, 0}));
    sized.Exclusions.MaxFileMegabytes = 0.99;
    EXPECT_EQ(scratch.scanListing(scratch.tree(), sized).count("limit.bin"), 0u) << "just below the limit's size";
}

// A folder the rules leave out, chosen itself, is scanned as rg walks it: the rules still
// meet everything below it, but not the folder as a whole (git would list nothing there).
TEST_F(GitOracle, AnIgnoredFolderChosenItselfListsWhatTheRulesBelowItLeave)
{
    if (!GitScratch::Works("rg --version"))
        GTEST_SKIP() << "rg is not installed";
    scratch.write(".gitignore", "build/\n*.o\nbuild/deep/**\n");
    for (const char* file : {"build/a.txt", "build/b.o", "build/deep/c.txt", "build/sub/d.txt", "build/sub/e.o"})
        scratch.write(file);
    const fs::path build = scratch.tree() / "build";
    std::set<std::string> rg;
    std::istringstream lines(scratch.run(build, "rg --files --hidden"));
    for (std::string line; std::getline(lines, line);)
        rg.insert(line);
    EXPECT_EQ(scratch.scanListing(build, WithHidden()), rg);
    EXPECT_EQ(rg, (std::set<std::string>{"a.txt", "sub/d.txt"}));
}

// Looks beyond the listings: what finding the repository and reading its rules take,
// however many files the tree holds.
class LookCounter final : public ForwardingFileSystem {
public:
    bool fileExists(const std::string& path) const override { return ++looks, ForwardingFileSystem::fileExists(path); }
    bool folderExists(const std::string& path) const override
    {
        return ++looks, ForwardingFileSystem::folderExists(path);
    }
    IoStatus readFile(const std::string& path, std::string& bytes) override
    {
        return ++looks, ForwardingFileSystem::readFile(path, bytes);
    }
    bool isLink(const std::string& path) const override { return ++looks, ForwardingFileSystem::isLink(path); }
    std::optional<FileStamp> stampOf(const std::string& path) const override
    {
        return ++looks, ForwardingFileSystem::stampOf(path);
    }
    mutable int looks = 0;
};

TEST_F(GitOracle, TheRulesTakeNoLookPerFile)
{
    scratch.write(".gitignore", "*.o\n");
    scratch.write("a/.gitignore", "!keep.o\n");
    scratch.write("tracked.o");
    scratch.git(scratch.tree(), "add -f tracked.o");
    std::vector<int> looks;
    for (int files : {10, 200}) {
        for (int i = 0; i < files; ++i)
            scratch.write((i % 2 ? "a/f" : "b/f") + std::to_string(i) + (i % 3 ? ".c" : ".o"));
        LookCounter counter;
        FileList list;
        FolderScanObserver quiet;
        const GitUserPlaces user = scratch.places();
        FolderScan scan(counter, list, quiet, CanonicalFolder, ProbeOnDisk, [user] { return user; });
        scan.run(ProgramString(scratch.tree()), WithHidden());
        looks.push_back(counter.looks);
    }
    EXPECT_EQ(looks[0], looks[1]);
}

TEST_F(GitOracle, TheProjectsOwnCheckout)
{
    const fs::path checkout = fs::path(__FILE__).parent_path().parent_path().parent_path();
    if (!fs::exists(checkout / ".git"))
        GTEST_SKIP() << "not built from a checkout";
    FolderScanResult result;
    const std::set<std::string> scanned = scratch.scanListing(checkout, WithHidden(), &result);
    EXPECT_EQ(scanned, scratch.gitListing(checkout));
    EXPECT_GT(scanned.size(), 100u);
    EXPECT_EQ(result.leftOut[LeftOutBy::VersionControl].files + result.leftOut[LeftOutBy::VersionControl].folders, 1u)
        << "the checkout's own .git";
}

}  // namespace

#endif
